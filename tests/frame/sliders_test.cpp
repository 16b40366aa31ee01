// The volume sliders through the frame loop: a drag follows the pointer along the track and stops
// at its ends, the volume changes on the release, and the settings are saved then.
#include "frame/sliders.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "frame/widget_fixture.hpp"
#include "persistence/settings_record.hpp"

namespace glacimo {
namespace {

using test::WidgetFixture;

constexpr double kX = 100, kY = 120;  // the track runs from 96 to 144

TEST(Sliders, ADragPastAnEndStopsThereAndTheVolumeChangesOnTheRelease) {
  struct Case {
    const char* what;
    std::function<objSlider&(World&)> make;
    double SavedState::*volume;
    double before;
    double drag_x;
    double value;
  } cases[] = {
      {"music past the end",
       [](World& w) -> objSlider& { return w.create<objMusicSlider>(kX, kY); },
       &SavedState::musicvolume, 0.25, 300, 1},
      {"music past the start",
       [](World& w) -> objSlider& { return w.create<objMusicSlider>(kX, kY); },
       &SavedState::musicvolume, 0.75, -40, 0},
      {"sound past the start",
       [](World& w) -> objSlider& { return w.create<objSoundSlider>(kX, kY); },
       &SavedState::soundvolume, 0.5, 20, 0},
      {"sound a quarter along",
       [](World& w) -> objSlider& { return w.create<objSoundSlider>(kX, kY); },
       &SavedState::soundvolume, 0.5, 96 + 12, 0.25},
  };
  for (const Case& c : cases) {
    WidgetFixture w;
    w.state().*c.volume = c.before;
    objSlider& s = c.make(w.world());
    EXPECT_EQ(s.value, c.before) << c.what;
    w.touch_down(kX + 20, kY + 5);
    EXPECT_TRUE(s.pressed) << c.what;
    EXPECT_DOUBLE_EQ(s.value, 24.0 / 48) << c.what;
    w.touch_move(c.drag_x, kY + 80);  // the pointer may wander off the track while it holds
    EXPECT_DOUBLE_EQ(s.value, c.value) << c.what;
    EXPECT_EQ(w.state().*c.volume, c.before) << c.what;
    EXPECT_FALSE(w.f.storage().exists(kSettingsFile)) << c.what;
    w.touch_up();
    EXPECT_FALSE(s.pressed) << c.what;
    EXPECT_DOUBLE_EQ(w.state().*c.volume, c.value) << c.what;
    GlobalState read;
    ASSERT_EQ(load_settings(read, w.f.storage()), LoadOutcome::kLoaded) << c.what;
    EXPECT_DOUBLE_EQ(read.*c.volume, c.value) << c.what;
  }
}

TEST(Sliders, APressTakesTheSliderOnlyNearItsTrack) {
  struct Case {
    double x, y;
    bool held;
  } cases[] = {
      {92.5, kY, true},      {92, kY, false},       {147.5, kY, true},     {148, kY, false},
      {120, kY - 9.5, true}, {120, kY + 10, false}, {120, kY - 10, false},
  };
  for (const Case& c : cases) {
    WidgetFixture w;
    auto& s = w.world().create<objSoundSlider>(kX, kY);
    w.touch_down(c.x, c.y);
    EXPECT_EQ(s.pressed, c.held) << c.x << ", " << c.y;
  }
}

}  // namespace
}  // namespace glacimo
