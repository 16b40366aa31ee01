// The keyboard's focus through the frame loop: where the highlight starts, the arrows moving it
// to the nearest widget their way, Enter and space pressing it, a message box taking the keys, a
// touch device showing nothing until a key is used, sliders and tick boxes under the keys, and
// the pause screen.
#include "frame/focus.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "frame/buttons.hpp"
#include "frame/sliders.hpp"
#include "frame/tickboxes.hpp"
#include "frame/widget_fixture.hpp"
#include "persistence/settings_record.hpp"
#include "run/run_fixture.hpp"
#include "screens/pause.hpp"

namespace glacimo {
namespace {

using test::WidgetFixture;

// Two rows of two and one below, each leading to a screen of its own:
//   about     stats
//   credits   back
//        reset
struct Grid {
  // `before` runs before the first frame, while the highlight is still to be placed.
  explicit Grid(bool mobile = false, const std::function<void(Grid&)>& before = {})
      : w("options", mobile) {
    about = &w.world().create<objAboutButton>(50, 100);
    stats = &w.world().create<objStatsButton>(130, 100);
    credits = &w.world().create<objCreditsButton>(50, 160);
    back = &w.world().create<objBackButton>(130, 160);
    reset = &w.world().create<objResetButton>(90, 240);
    if (before) before(*this);
    w.frames(1);
  }
  // The highlighted one, or null.
  objButton* lit() {
    objButton* found = nullptr;
    w.world().each<objButton>([&](objButton& b) {
      if (b.highlighted()) found = &b;
    });
    return found;
  }
  WidgetFixture w;
  objButton *about, *stats, *credits, *back, *reset;
};

TEST(Focus, TheArrowsMoveTheHighlightToTheNearestWidgetTheirWay) {
  struct Case {
    std::vector<Key> keys;
    objButton* Grid::*lit;
  } cases[] = {
      {{}, &Grid::about},  // the top-left one leads where none is marked
      {{Key::Right}, &Grid::stats},
      {{Key::Down}, &Grid::credits},
      {{Key::Right, Key::Down}, &Grid::back},
      {{Key::Down, Key::Down}, &Grid::reset},
      {{Key::Right, Key::Down, Key::Down, Key::Up}, &Grid::credits},  // a tie: the first made
      {{Key::Up, Key::Left}, &Grid::about},                           // the edge stops it
      {{Key::Down, Key::Down, Key::Right, Key::Down}, &Grid::reset},
  };
  for (const Case& c : cases) {
    Grid g;
    for (Key k : c.keys) g.w.key(k);
    objButton* want = g.*c.lit;
    EXPECT_EQ(g.lit(), want) << want->text << " after " << c.keys.size() << " keys";
    EXPECT_EQ(want->look(), objButton::kHighlightedLook);
    EXPECT_EQ(g.w.screen(), "options");
  }
}

TEST(Focus, EnterOrSpacePressTheHighlightedWidgetWithItsClicks) {
  for (Key press : {Key::Enter, Key::Space}) {
    Grid g;
    g.w.key(Key::Right);
    g.w.key(press);
    EXPECT_EQ(g.w.screen(), "statistics");
    EXPECT_EQ(g.w.heard("snd_click"), 2);
  }
}

TEST(Focus, TheHighlightStartsOnTheWidgetThatLeadsOn) {
  struct Case {
    const char* what;
    bool play;    // a PLAY! button, whose kind takes the Enter key
    bool marked;  // BACK marked to lead on
  } cases[] = {
      {"nothing marked: the top-left one", false, false},
      {"a kind that takes Enter", true, false},
      {"a marked widget before all", true, true},
  };
  for (const Case& c : cases) {
    objButton* play = nullptr;
    Grid g(false, [&](Grid& g) {
      if (c.play) play = &g.w.world().create<objPlayButton>(90, 280);
      g.back->leads_on = c.marked;
    });
    objButton* want = c.marked ? g.back : c.play ? play : g.about;
    EXPECT_EQ(g.lit(), want) << c.what;
  }
}

TEST(Focus, AScreenMovesTheHighlightWhenItChoosesAWidgetToLeadOn) {
  Grid g;
  g.back->leads_on = true;
  g.w.key(Key::Down);
  auto& later = g.w.world().create<objPlayButton>(90, 290);
  lead_on(later);
  g.w.frames(1);
  EXPECT_EQ(g.lit(), &later);
  EXPECT_FALSE(g.back->leads_on);
}

// Reads the keys itself, as a screen's own entity might.
class objKeyWatcher : public Entity {
  GLACIMO_KIND(objKeyWatcher, Entity)
 public:
  int seen = 0;
  void on_step() override {
    const InputState& in = game(*this).input();
    for (Key k : {Key::Enter, Key::Space, Key::Down}) seen += in.key_pressed(k);
  }
};

TEST(Focus, AKeyTheFocusActsOnIsUsedUp) {
  for (bool widget : {true, false}) {
    WidgetFixture w;
    auto& watcher = w.world().create<objKeyWatcher>();
    if (widget) w.world().create<objResetButton>(90, 160);
    w.frames(1);
    for (Key k : {Key::Enter, Key::Space, Key::Down}) w.key(k);
    EXPECT_EQ(watcher.seen, widget ? 0 : 3) << widget;
  }
}

TEST(Focus, DisabledAndOffScreenWidgetsArePassedBy) {
  Grid g;
  g.stats->enabled = false;
  g.credits->y = 400;  // below the view
  g.reset->x = 60;
  g.w.key(Key::Right);
  EXPECT_EQ(g.lit(), g.back);
  g.w.key(Key::Left);
  EXPECT_EQ(g.lit(), g.about);
  g.w.key(Key::Down);
  EXPECT_EQ(g.lit(), g.reset);
}

TEST(Focus, AnOpenMessageBoxTakesEveryKey) {
  Grid g;
  g.w.key(Key::Right);
  ASSERT_EQ(g.lit(), g.stats);
  messagebox(g.w.game(), "first");
  objMessageBox& top = messagebox(g.w.game(), "on top");
  g.w.frames(1);
  EXPECT_EQ(g.lit(), &top);  // the box holds the focus
  g.w.key(Key::Left);
  g.w.key(Key::Enter);  // closes the box on top, presses nothing under it
  ASSERT_EQ(g.w.world().count<objMessageBox>(), 1);
  EXPECT_EQ(g.w.world().first<objMessageBox>()->text, "first");
  EXPECT_EQ(g.w.screen(), "options");
  g.w.key(Key::Space);
  EXPECT_EQ(g.w.world().count<objMessageBox>(), 0);
  EXPECT_EQ(g.w.screen(), "options");
  EXPECT_EQ(g.lit(), g.stats);  // back where the player left it
  messagebox(g.w.game(), "one");
  messagebox(g.w.game(), "two");
  g.w.key(Key::Back);  // closes them all, and nothing else
  EXPECT_EQ(g.w.world().count<objMessageBox>(), 0);
  EXPECT_EQ(g.w.screen(), "options");
}

// A question box pauses the game: only its NO and YES (which work while paused) take the
// highlight, and once it closes the highlight is back where the player left it.
TEST(Focus, AQuestionBoxLendsTheHighlightToItsButtons) {
  Grid g;
  g.w.key(Key::Down);
  g.w.key(Key::Down);
  ASSERT_EQ(g.lit(), g.reset);
  objQuestionBox& box = questionbox(g.w.game(), "Sure?", -1);
  g.w.frames(1);
  objButton* no = g.lit();
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(no->text, "NO");
  g.w.key(Key::Right);
  EXPECT_EQ(g.lit()->text, "YES");
  g.w.key(Key::Up);  // nothing else can be reached
  EXPECT_EQ(g.lit()->text, "YES");
  box.destroy();
  g.w.frames(1);
  EXPECT_EQ(g.lit(), g.reset);
}

TEST(Focus, OnATouchDeviceNothingIsHighlightedUntilAKeyIsUsed) {
  Grid g(true);
  g.w.frames(30);
  EXPECT_EQ(g.lit(), nullptr);
  EXPECT_EQ(g.about->look(), objButton::kIdleLook);
  g.w.tap(10, 300);  // touches keep working and show nothing
  EXPECT_EQ(g.lit(), nullptr);
  g.w.key(Key::Down);  // the first key shows where the highlight is
  EXPECT_EQ(g.lit(), g.about);
  g.w.key(Key::Down);
  EXPECT_EQ(g.lit(), g.credits);
}

TEST(Focus, OnATouchDeviceEnterLeadsOnAtOnce) {
  Grid g(true);
  g.w.key(Key::Enter);
  EXPECT_EQ(g.w.screen(), "about");
}

TEST(Focus, LeftAndRightMoveAHighlightedSliderAndCommit) {
  WidgetFixture w;
  w.state().soundvolume = 0.5;
  auto& sound = w.world().create<objSoundSlider>(90, 100);
  auto& about = w.world().create<objAboutButton>(90, 160);
  w.frames(1);
  ASSERT_TRUE(sound.highlighted());
  w.key(Key::Right);
  EXPECT_TRUE(sound.highlighted());
  EXPECT_DOUBLE_EQ(w.state().soundvolume, 0.6);
  GlobalState read;
  ASSERT_EQ(load_settings(read, w.f.storage()), LoadOutcome::kLoaded);
  EXPECT_DOUBLE_EQ(read.soundvolume, 0.6);
  for (int i = 0; i < 8; ++i) w.key(Key::Left);
  EXPECT_EQ(sound.value, 0);  // held at the end
  EXPECT_EQ(w.state().soundvolume, 0);
  w.key(Key::Enter);  // nothing on a slider
  EXPECT_EQ(w.screen(), "options");
  w.key(Key::Down);
  EXPECT_TRUE(about.highlighted());
}

TEST(Focus, EnterTicksAHighlightedTickBox) {
  WidgetFixture w;
  w.state().controls = 0;
  auto& tilt = w.world().create<objTiltTickBox>(140, 100);
  auto& touch = w.world().create<objTouchTickBox>(140, 121);
  w.frames(1);
  EXPECT_TRUE(tilt.highlighted());
  w.key(Key::Down);
  w.key(Key::Enter);
  EXPECT_TRUE(touch.enabled);
  EXPECT_FALSE(tilt.enabled);
  EXPECT_EQ(w.state().controls, 1);
  EXPECT_EQ(w.heard("snd_click"), 2);
  GlobalState read;
  ASSERT_EQ(load_settings(read, w.f.storage()), LoadOutcome::kLoaded);
  EXPECT_EQ(read.controls, 1);
}

// During a run the keys steer the penguin, and the pause button is not the focus's; on the
// pause screen the arrows choose between RESUME and QUIT.
TEST(Focus, ThePauseScreensButtonsAndNothingDuringTheRun) {
  test::RunFixture run(1);
  run.frames(30);
  ASSERT_NE(run.world().first<objPauseButton>(), nullptr);
  EXPECT_FALSE(run.f.game->focus.shown());
  run.platform().tap(Key::Back);
  run.frames(2);
  ASSERT_TRUE(run.state().paused);
  auto* resume = run.world().first<objResumeButton>();
  ASSERT_NE(resume, nullptr);
  EXPECT_TRUE(resume->highlighted());
  run.platform().tap(Key::Down);
  run.frames(2);
  EXPECT_TRUE(run.world().first<objEndGameButton>()->highlighted());
  run.platform().tap(Key::Enter);
  run.frames(4);
  EXPECT_EQ(run.penguin(), nullptr);
  EXPECT_FALSE(run.state().paused);
  EXPECT_EQ(run.state().totalgames, 1);  // QUIT ended the run, RESUME was not pressed too
}

}  // namespace
}  // namespace glacimo
