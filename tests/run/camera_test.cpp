// The camera through the frame loop: the start, the switch after the first point, a standing
// penguin carried off the top, the catch-up at the bottom edge and the scroll speed steps.
#include <cmath>

#include "run/gameover.hpp"
#include "run/run_fixture.hpp"
#include "world/bodies.hpp"
#include "world/scenery.hpp"

namespace glacimo {
namespace {

using test::RunFixture;

// Drops the penguin through the first row's gap, so that it scores the first point.
void through_first_gap(RunFixture& run) {
  run.frames(1);
  objSolid* left = run.platform_at(320, -1);
  objSolid* right = run.platform_at(320, 1);
  ASSERT_TRUE(left && right);
  run.penguin()->x = (left->right_edge() + 1 + right->left_edge()) / 2;
  ASSERT_GT(run.until([&] { return run.level().points > 0; }), 0);
}

TEST(Camera, StartsAThirdAboveTheShaftFollowingAndSwitchesByEpisodeAfterTheFirstPoint) {
  for (int lvl = 1; lvl <= 4; ++lvl) {
    RunFixture run(lvl);
    EXPECT_EQ(run.view().top(), -320 + 213);
    EXPECT_EQ(run.camera().lock, 1);
    EXPECT_EQ(run.camera().lock_y, 213);
    if (lvl == 2) {
      // The castle starts in a doorway on the first row.
      EXPECT_EQ(run.penguin()->y, 319);
      EXPECT_EQ(run.world().count<objDoor>(), 1);
    }
    through_first_gap(run);
    run.frames(1);
    EXPECT_FALSE(run.camera().start);
    const bool follows = lvl == 2 || lvl == 4;
    EXPECT_EQ(run.camera().lock, follows ? 1 : 0) << lvl;
    EXPECT_EQ(run.camera().lock_y, follows ? 160 : 213) << lvl;
  }
}

TEST(Camera, InTheFirstEpisodeAStandingPenguinIsCarriedOffTheTopAndDies) {
  RunFixture run(1);
  through_first_gap(run);
  objPlayer* penguin = run.penguin();
  ASSERT_GT(run.until([&] { return penguin->ground; }), 0);  // on the second row
  // Clear of the band at the bottom edge, where the view would catch up with it.
  ASSERT_GT(run.until([&] { return penguin->y < run.view().bottom() - 33; }), 0);
  const double games = run.state().totalgames;
  double top = run.view().top();
  double screen_y = penguin->y - top;
  int frames = 0;
  while (run.penguin() != nullptr && frames < 2000) {
    run.frames(1);
    ++frames;
    if (run.penguin() == nullptr) break;
    EXPECT_NEAR(run.view().top() - top, 1, 1e-9);  // the view sinks a pixel a frame
    EXPECT_NEAR(screen_y - (penguin->y - run.view().top()), 1, 1e-9);  // and the penguin rises
    top = run.view().top();
    screen_y = penguin->y - top;
  }
  ASSERT_EQ(run.penguin(), nullptr);
  EXPECT_LT(screen_y, 1);  // it went when it was above the view's top edge
  EXPECT_TRUE(run.level().lost_above_view);
  EXPECT_EQ(run.level().deaths, 0);  // lost above the view: no death and no body
  EXPECT_EQ(run.world().count<objDeadEntity>(), 0);
  EXPECT_EQ(run.world().count<objGameover>(), 1);
  EXPECT_EQ(run.state().totalgames, games + 1);
}

TEST(Camera, ScrollModeKeepsUpWithAPenguinFallingBelowTheBottomEdgeAndThenGainsOnIt) {
  RunFixture run(1);
  through_first_gap(run);
  run.frames(1);
  ASSERT_EQ(run.camera().lock, 0);
  objPlayer& penguin = *run.penguin();
  // Below the bottom edge, falling through everything at full speed.
  penguin.fallthrough = 40;
  penguin.y = run.view().bottom() + 20;
  penguin.vspeed = 5;
  run.frames(2);
  for (int i = 0; i < 20; ++i) {
    const double distance = penguin.y - run.view().bottom();
    run.frames(1);
    EXPECT_NEAR(penguin.y - run.view().bottom(), distance, 1e-9) << i;
  }
  // Landed below the view, the penguin is caught up with at the scroll speed.
  ASSERT_GT(run.until([&] { return penguin.ground; }, 600), 0);
  const double distance = penguin.y - run.view().bottom();
  run.frames(1);
  if (penguin.y > run.view().bottom()) {
    EXPECT_NEAR(distance - (penguin.y - run.view().bottom()), run.camera().spd, 1e-9);
  }
}

TEST(Camera, TheScrollSpeedStepsUpPast500AndPast1000Metres) {
  RunFixture run(1);
  through_first_gap(run);
  objCamera& camera = run.camera();
  objLevel& level = run.level();
  struct Step {
    double depth, spd;
  };
  for (const Step& s :
       {Step{500, 1}, Step{501, 1.25}, Step{1000, 1.25}, Step{1001, 1.5}, Step{5000, 1.5}}) {
    level.distance = s.depth;
    run.frames(1);
    EXPECT_EQ(camera.spd, s.spd) << s.depth;
  }
}

TEST(Camera, BackgroundEntitiesMoveAtHalfTheViewsMotion) {
  RunFixture run(1);
  run.frames(5);
  run.world().each<objCloud>([](objCloud& c) { c.hspeed = 0; });  // no drift of their own
  objCloud* cloud = run.world().first<objCloud>();
  ASSERT_NE(cloud, nullptr);
  const double y = cloud->y, top = run.view().top();
  run.frames(10);
  EXPECT_NEAR(cloud->y - y, (run.view().top() - top) / 2, 1e-9);
  EXPECT_NE(run.view().top(), top);
}

}  // namespace
}  // namespace glacimo
