// The run's pause: the back key (or a lost focus) freezes the run under the pause screen;
// RESUME or the back key again brings it back; QUIT ends the run as a death does.
#include "screens/pause.hpp"

#include <gtest/gtest.h>

#include "frame/buttons.hpp"
#include "run/run_fixture.hpp"
#include "world/penguin/player.hpp"

namespace glacimo {
namespace {

// Every test starts 30 frames into a run, so the penguin and the pause button are already there
// before anything is pressed.
struct PauseScreen : ::testing::Test {
  PauseScreen() : run(1) { run.frames(30); }
  // The same key pauses a running game and resumes a paused one, so calling this twice returns to
  // play. The tap takes effect only through the frames run after it.
  void back() {
    run.platform().tap(Key::Back);
    run.frames(2);
  }
  test::RunFixture run;
};

TEST_F(PauseScreen, TheBackKeyFreezesTheRunAndResumesIt) {
  objPlayer* penguin = run.penguin();
  ASSERT_NE(penguin, nullptr);
  back();
  EXPECT_TRUE(run.state().paused);
  EXPECT_EQ(run.world().count<objPause>(), 1);
  EXPECT_EQ(run.world().count<objPauseSurface>(), 1);
  EXPECT_EQ(run.world().count<objResumeButton>(), 1);
  EXPECT_EQ(run.world().count<objEndGameButton>(), 1);
  EXPECT_EQ(run.penguin(), nullptr);  // suspended: no query sees it
  // The pointer taken before the pause is still good: the penguin is suspended, not destroyed, so
  // its position can be read although run.penguin() gives null.
  const double x = penguin->x, y = penguin->y, view_y = run.view().y;
  run.frames(30);
  EXPECT_EQ(penguin->x, x);
  EXPECT_EQ(penguin->y, y);
  EXPECT_EQ(run.view().y, view_y);
  back();
  EXPECT_FALSE(run.state().paused);
  EXPECT_EQ(run.world().count<objPause>(), 0);
  EXPECT_EQ(run.world().count<objPauseSurface>(), 0);
  EXPECT_EQ(run.world().count<objResumeButton>(), 0);
  ASSERT_NE(run.penguin(), nullptr);
}

TEST_F(PauseScreen, ALostFocusPausesTheRun) {
  run.platform().lose_focus();
  run.frames(1);
  EXPECT_TRUE(run.state().paused);
  EXPECT_EQ(run.world().count<objPause>(), 1);
}

TEST_F(PauseScreen, QuitEndsTheRunAsADeathDoes) {
  back();
  run.world().first<objEndGameButton>()->onPress();
  // Checked before another frame runs: the press itself lifts the pause, while the penguin and the
  // pause screen are given two frames to go.
  EXPECT_FALSE(run.state().paused);
  run.frames(2);
  EXPECT_EQ(run.world().count<objPlayer>(), 0);
  EXPECT_EQ(run.world().count<objPause>(), 0);
  EXPECT_EQ(run.world().count<objEndGameButton>(), 0);
  EXPECT_EQ(run.state().totalgames, 1);  // the run was booked
}

TEST_F(PauseScreen, ThePauseButtonKeepsToTheViewsCornerPausesAndGoesWithThePenguin) {
  auto* button = run.world().first<objPauseButton>();
  ASSERT_NE(button, nullptr);
  run.frames(60);  // the camera has moved down the shaft
  // The button's position is in world coordinates and has to follow the camera, whereas the tap
  // below is given in view coordinates, measured from the view's own corner.
  EXPECT_EQ(button->x, run.view().right() - objPauseButton::kInset);
  EXPECT_EQ(button->y, run.view().top() + objPauseButton::kInset);
  run.platform().touch_tap(0, run.view().width - objPauseButton::kInset, objPauseButton::kInset);
  run.frames(2);
  EXPECT_TRUE(run.state().paused);
  EXPECT_EQ(run.world().count<objPause>(), 1);
  EXPECT_FALSE(button->pressed);
  back();
  ASSERT_FALSE(run.state().paused);
  run.penguin()->destroy();
  // No frame runs in between, so the button must go together with the penguin's destruction.
  EXPECT_EQ(run.world().count<objPauseButton>(), 0);
}

TEST_F(PauseScreen, ALostPictureRedoesThePause) {
  back();
  run.f.game->canvas().lose_surfaces();
  run.frames(1);
  EXPECT_TRUE(run.state().paused);
  EXPECT_EQ(run.world().count<objPause>(), 1);
  // Looked up only after the loss, since redoing the pause may replace the object as well as its
  // surface.
  const auto* surface = run.world().first<objPauseSurface>();
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(run.f.game->canvas().surface_exists(surface->surface));
}

}  // namespace
}  // namespace glacimo
