// The control schemes' tick boxes through the frame loop: exactly the chosen scheme is ticked, a
// tap on another chooses it, and a release on a box saves the settings.
#include "frame/tickboxes.hpp"

#include <gtest/gtest.h>

#include "frame/widget_fixture.hpp"
#include "frame/widgets.hpp"
#include "persistence/settings_record.hpp"

namespace glacimo {
namespace {

using test::WidgetFixture;

// The boxes stand 21 apart, so a slide of 40 down from the touch box ends at 161, past the swipe
// box at 142 and on none of them.
constexpr double kX = 140, kTiltY = 100, kTouchY = 121, kSwipeY = 142;

struct ControlBoxes {
  // The scheme is stored before the boxes are created and the first frame runs, so they come up
  // showing it. The counter is static so that the hook can reach it without a capture; being
  // shared by all fixtures, it is zeroed here.
  explicit ControlBoxes(int controls) {
    w.state().controls = controls;
    w.game().hooks.show_controls = [](Game&) { ++shown; };
    shown = 0;
    tilt = &w.world().create<objTiltTickBox>(kX, kTiltY);
    touch = &w.world().create<objTouchTickBox>(kX, kTouchY);
    swipe = &w.world().create<objSwipeTickBox>(kX, kSwipeY);
    w.frames(1);
  }
  // In the order of the controls value, 0 tilt, 1 touch, 2 swipe, so that value can serve as the
  // index of the expected tick.
  std::array<bool, 3> ticked() const { return {tilt->enabled, touch->enabled, swipe->enabled}; }
  WidgetFixture w;
  objTickBox *tilt, *touch, *swipe;
  static inline int shown = 0;
};

TEST(TickBoxes, TheChosenSchemeStartsTicked) {
  for (int controls : {0, 1, 2}) {
    ControlBoxes b(controls);
    std::array<bool, 3> want{};
    want[size_t(controls)] = true;
    EXPECT_EQ(b.ticked(), want) << controls;
    EXPECT_EQ(b.tilt->text, "TILT CONTROLS");
    EXPECT_EQ(b.touch->text, "TOUCH CONTROLS");
    EXPECT_EQ(b.swipe->text, "SWIPE CONTROLS");
  }
}

TEST(TickBoxes, ATapOnAnotherSchemeChoosesItAndEveryReleaseOnABoxSaves) {
  struct Case {
    const char* what;
    double down_y, up_y;
    int controls;  // chosen afterwards
    // An unticked box clicks once on the press and once more when the release on it makes the
    // choice, hence 2 for a tap and 1 for a slide away. The ticked box is silent.
    int clicks;
    bool saved;
  } cases[] = {
      {"the ticked box", kTiltY, kTiltY, 0, 0, true},
      {"an unticked box", kSwipeY, kSwipeY, 2, 2, true},
      {"slid off an unticked box", kTouchY, kTouchY + 40, 0, 1, false},
      {"slid from one box onto another", kTouchY, kSwipeY, 0, 1, true},
  };
  for (const Case& c : cases) {
    ControlBoxes b(0);
    b.w.touch_down(kX, c.down_y);
    b.w.touch_move(kX, c.up_y);
    b.w.touch_up();
    EXPECT_EQ(b.w.state().controls, c.controls) << c.what;
    std::array<bool, 3> want{};
    want[size_t(c.controls)] = true;
    EXPECT_EQ(b.ticked(), want) << c.what;
    EXPECT_FALSE(b.tilt->pressed || b.touch->pressed || b.swipe->pressed) << c.what;
    EXPECT_EQ(b.w.heard("snd_click"), c.clicks) << c.what;
    // Each case starts from scheme 0, so a nonzero result means the choice changed, and only then
    // is the hook called, once.
    EXPECT_EQ(ControlBoxes::shown, c.controls != 0 ? 1 : 0) << c.what;
    GlobalState read;
    // No scheme has the value -1, so a match further down can only come from the saved file.
    read.controls = -1;
    EXPECT_EQ(load_settings(read, b.w.f.storage()) == LoadOutcome::kLoaded, c.saved) << c.what;
    if (c.saved) {
      EXPECT_EQ(read.controls, c.controls) << c.what;
    }
  }
}

TEST(TickBoxes, AHeldBoxShowsItAndAnOpenMessageBoxKeepsTheBoxesStill) {
  ControlBoxes b(0);
  b.w.touch_down(kX, kSwipeY);
  EXPECT_TRUE(b.swipe->pressed);
  b.w.touch_up();
  messagebox(b.w.game(), "hello");
  b.w.frames(1);
  b.w.touch_down(kX, kTouchY);
  EXPECT_FALSE(b.touch->pressed);
  b.w.touch_up();
  // Still the swipe scheme chosen by the first tap; had the tap under the message box counted,
  // this would be 1.
  EXPECT_EQ(b.w.state().controls, 2);
}

}  // namespace
}  // namespace glacimo
