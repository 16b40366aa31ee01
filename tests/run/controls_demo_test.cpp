// The controls demonstration through the frame loop: in a fresh run it drops in after three
// seconds and makes way once the run has its first point; on another screen it stays; its
// picture follows the chosen way to steer.
#include "run/controls_demo.hpp"

#include <gtest/gtest.h>

#include "run/run_fixture.hpp"
#include "support/show_stage.hpp"

namespace glacimo {
namespace {

using test::RunFixture;
using test::ShowStage;

// Drops the penguin through the first row's gap, so that it scores the first point.
void through_first_gap(RunFixture& run) {
  objSolid* left = run.platform_at(320, -1);
  objSolid* right = run.platform_at(320, 1);
  ASSERT_TRUE(left && right);
  run.penguin()->x = (left->right_edge() + 1 + right->left_edge()) / 2;
  ASSERT_GT(run.until([&] { return !run.camera().start; }), 0);
}

TEST(ControlsDemo, DropsInThreeSecondsIntoARunAndRisesAwayOnceTheRunHasItsFirstPoint) {
  RunFixture run(1);
  World& w = run.world();
  ASSERT_EQ(w.count<objControls>(), 1);
  objControls& demo = *w.first<objControls>();
  EXPECT_EQ(demo.x, 90);
  EXPECT_EQ(demo.y, -128);  // above the view, in view pixels
  EXPECT_EQ(demo.y_target, 213);
  run.frames(3 * kFramesPerSecond - 1);
  EXPECT_EQ(demo.y, -128);
  EXPECT_EQ(demo.image_alpha, 0);
  run.frames(1);
  EXPECT_GT(demo.y, -128);
  EXPECT_NEAR(demo.image_alpha, 0.05, 1e-9);
  run.frames(3 * kFramesPerSecond);
  EXPECT_NEAR(demo.y, 213, 0.5);
  EXPECT_EQ(demo.image_alpha, 1);
  ASSERT_TRUE(run.camera().start) << "no point yet";

  const EntityHandle h = demo.handle();
  through_first_gap(run);
  double y = demo.y, alpha = demo.image_alpha;
  int frames = 0;
  while (w.resolve(h) != nullptr && frames < 60) {
    run.frames(1);
    ++frames;
    if (w.resolve(h) == nullptr) break;
    EXPECT_LT(demo.y, y);
    EXPECT_NEAR(demo.image_alpha, alpha - 0.05, 1e-9);
    EXPECT_GT(demo.y, 213 - 128);
    y = demo.y;
    alpha = demo.image_alpha;
  }
  // Gone once its opacity, a twentieth less every frame, has fallen through 0.
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 21);
}

TEST(ControlsDemo, APenguinThatScoresBeforeItShowsMeansItNeverShows) {
  RunFixture run(1);
  World& w = run.world();
  const EntityHandle h = w.first<objControls>()->handle();
  run.frames(1);
  through_first_gap(run);
  run.frames(1);
  EXPECT_EQ(w.resolve(h), nullptr);
  run.frames(3 * kFramesPerSecond);
  EXPECT_EQ(w.count<objControls>(), 0);
}

TEST(ControlsDemo, OnAnotherScreenItShowsAtItsPlaceNextFrameAndNeverFades) {
  ShowStage s;
  World& w = s.world();
  show_controls_demo(w, 90, 100);
  objControls& demo = show_controls_demo(w, 90, 120);  // the one shown replaces the first
  EXPECT_EQ(w.count<objControls>(), 1);
  // Even with a camera past its start: only the run makes it go.
  w.create<objCamera>().start = false;
  s.frames(1);
  EXPECT_NEAR(demo.image_alpha, 0.05, 1e-9);
  s.frames(10 * kFramesPerSecond);
  ASSERT_EQ(w.count<objControls>(), 1);
  EXPECT_EQ(demo.y, 120);
  EXPECT_EQ(demo.image_alpha, 1);
  EXPECT_FALSE(demo.fade_out);
}

TEST(ControlsDemo, ShowsTheChosenWayToSteer) {
  struct Case {
    bool mobile;
    int controls;
    const char* picture;
  };
  const Case cases[] = {
      {false, 0, "spr_controls_keys"}, {false, 2, "spr_controls_keys"},
      {true, 0, "spr_controls_tilt"},  {true, 1, "spr_controls_touch"},
      {true, 2, "spr_controls_swipe"}, {true, 9, "spr_controls_tilt"},
      {true, -1, "spr_controls_tilt"},
  };
  for (const Case& c : cases) {
    ShowStage s;
    s.state().mobile = c.mobile;
    s.state().controls = c.controls;
    objControls& demo = show_controls_demo(s.world(), 90, 120);
    ASSERT_NE(demo.sprite, nullptr);
    EXPECT_EQ(demo.sprite->name, c.picture) << c.mobile << " " << c.controls;
    s.frames(10);
    EXPECT_NEAR(demo.image_index, 2, 1e-9) << "a fifth of a frame per frame";
  }
}

}  // namespace
}  // namespace glacimo
