// The penguin through the frame loop: the jump and its grace after walking off, the ground
// pound, the side wrap, being carried, breaking blocks, and the mobile control schemes.
#include <cmath>

#include "run/run_fixture.hpp"
#include "world/enemy.hpp"
#include "world/enemy_arena.hpp"
#include "world/ground_enemies.hpp"
#include "world/particles.hpp"

namespace glacimo {
namespace {

using test::RunFixture;

// A castle run: the penguin starts standing on the first row, and the view follows it.
struct OnFirstRow : ::testing::Test {
  explicit OnFirstRow(const std::function<void(GlobalState&)>& setup = {}) : run(2, setup) {
    run.until([&] { return run.penguin()->enabled && run.penguin()->ground; });
    clear_blocks(run);
    left = run.platform_at(320, -1);
    right = run.platform_at(320, 1);
  }
  // The first row may carry a block; these tests want the platforms bare.
  static void clear_blocks(RunFixture& r) {
    r.world().each<objBlock>([](objBlock& b) { b.destroy(); });
  }
  objPlayer& penguin() { return *run.penguin(); }
  double gap_middle() const { return (left->right_edge() + 1 + right->left_edge()) / 2; }
  RunFixture run;
  objSolid* left = nullptr;
  objSolid* right = nullptr;
};

TEST_F(OnFirstRow, AJumpWorksInTheFrameOfWalkingOffAndTheNineAfterButNotTheTenth) {
  for (int late = 0; late <= 10; ++late) {
    // Over the gap with `ground` still set: the next frame finds nothing under its feet.
    penguin().x = gap_middle();
    penguin().y = 300;
    penguin().hspeed = penguin().vspeed = 0;
    penguin().ground = true;
    if (late > 0) {
      run.frames(1);
      EXPECT_EQ(penguin().jump_delay, 0);
      run.frames(late - 1);
    }
    run.platform().tap(Key::Space);
    run.frames(1);
    if (late < 10) {
      EXPECT_DOUBLE_EQ(penguin().vspeed, -3.5) << late;
      EXPECT_EQ(penguin().jump_delay, 100);
      run.platform().tap(Key::Space);  // no second jump in the air
      run.frames(1);
      EXPECT_GT(penguin().vspeed, -3.5) << late;
    } else {
      EXPECT_GT(penguin().vspeed, 0);
    }
  }
}

TEST_F(OnFirstRow, AJumpFromTheGroundStretchesAndRaisesDust) {
  const int dust = run.world().count<objDust>();
  run.platform().tap(Key::Space);
  run.frames(1);
  EXPECT_DOUBLE_EQ(penguin().vspeed, -3.5);
  EXPECT_FALSE(penguin().ground);
  EXPECT_EQ(run.world().count<objDust>(), dust + 4);
  EXPECT_LT(penguin().xscale, 1);
  EXPECT_GT(penguin().yscale, 1);
}

TEST_F(OnFirstRow, WithoutTheJumpTheSpaceKeyDoesNothing) {
  run.state().penguinjump = 0;
  run.platform().tap(Key::Space);
  run.frames(1);
  EXPECT_TRUE(penguin().ground);
  EXPECT_EQ(penguin().vspeed, 0);
}

struct GroundPound : OnFirstRow {
  GroundPound() : OnFirstRow([](GlobalState& s) { s.groundpound = 1; }) {}
  // Drops the penguin onto the wider part of the first row so that it meets it at `speed` px
  // per frame: the frame's motion takes off the friction, and its end adds the gravity.
  void land_at(double speed) {
    objSolid* on = left->right_edge() > 90 ? left : right;
    target = on->handle();
    objSolid* target_solid = on;
    penguin().x = on == left ? left->right_edge() - 20 : right->left_edge() + 20;
    penguin().y = target_solid->top_edge() - 6;
    penguin().hspeed = 0;
    penguin().vspeed = speed + penguin().friction - penguin().g;
    penguin().ground = false;
    run.frames(1);
  }
  bool target_stands() { return run.world().resolve(target) != nullptr; }
  EntityHandle target;  // the platform landed on; it may be gone, and freed, after the frame
};

TEST_F(GroundPound, At4Point8ThePlatformBreaksAndThePenguinFallsOnFromRest) {
  land_at(4.8);
  EXPECT_FALSE(target_stands());
  EXPECT_TRUE(penguin().ground);
  EXPECT_EQ(penguin().vspeed, 0);
  EXPECT_GT(run.world().count<objSolidPiece>(), 0);
  run.frames(1);  // nothing underfoot: it leaves the ground at rest
  EXPECT_FALSE(penguin().ground);
  EXPECT_EQ(penguin().vspeed, 0);
  run.frames(1);
  EXPECT_DOUBLE_EQ(penguin().vspeed, penguin().g);
}

TEST_F(GroundPound, At4Point7ThePlatformHolds) {
  land_at(4.7);
  EXPECT_TRUE(target_stands());
  EXPECT_TRUE(penguin().ground);
  EXPECT_EQ(run.world().count<objSolidPiece>(), 0);
}

TEST_F(OnFirstRow, CrossingASideEdgeComesInAtTheOther) {
  struct Case {
    double x, hspeed, after;
  };
  for (const Case& c : {Case{179.5, 1, 0}, Case{0.5, -1, 180}}) {
    penguin().x = c.x;
    penguin().y = 250;  // in the air, clear of the rows
    penguin().vspeed = 0;
    penguin().hspeed = c.hspeed;
    penguin().ground = false;
    run.frames(1);
    EXPECT_EQ(penguin().x, c.after) << c.x;
  }
}

TEST_F(OnFirstRow, ItRidesAMovingPlatform) {
  auto& ride = run.world().create<objMovingPlatform>(90, 200);
  ride.target_hspeed = ride.hspeed = 0.5;
  ride.reverse = ride.timeout = 1000;
  run.stand(penguin(), ride, 90);
  run.frames(2);
  const double gap = penguin().x - ride.x;
  run.frames(30);
  EXPECT_TRUE(penguin().ground);
  EXPECT_NEAR(penguin().x - ride.x, gap, 0.6);
  EXPECT_GT(ride.x, 100);
}

TEST(PenguinSmash, RunningIntoABlockBreaksItOnlyWithTheUpgrade) {
  for (int smash : {0, 1}) {
    RunFixture run(2, [smash](GlobalState& s) { s.penguinsmash = smash; });
    run.until([&] { return run.penguin()->enabled && run.penguin()->ground; });
    OnFirstRow::clear_blocks(run);
    // A block a step to the right of the penguin, on the platform it stands on.
    const EntityHandle block = run.world().create<objBlock>(104, 304).handle();
    ASSERT_NE(run.world().resolve(block), nullptr);
    run.platform().press(Key::Right);
    run.frames(20);
    EXPECT_EQ(run.world().resolve(block) != nullptr, smash == 0) << smash;
    if (smash == 0) {  // held beside it
      EXPECT_GE(run.penguin()->x, 104 - 7);
      EXPECT_LT(run.penguin()->x, 104 - 6);
    }
  }
}

TEST(KillCombo, ALandingEndsTheComboAndTheRunKeepsItsBest) {
  test::EnemyArena a;
  objPlayer& p = a.penguin();
  const double x = a.open_x();
  struct Case {
    int stomps;
    double best;  // after the landing
  };
  for (const Case c : {Case{3, 3}, Case{1, 3}, Case{4, 4}}) {
    for (int i = 0; i < c.stomps; ++i) {
      // Falling onto a standing crab, bouncing off it in the air.
      a.crab_below(x);
      a.run.frames(1);
      ASSERT_FALSE(p.ground);
      ASSERT_EQ(p.killcombo, i + 1) << c.stomps;
    }
    ASSERT_GT(a.run.until([&] { return p.ground; }, 120), 0);
    EXPECT_EQ(p.killcombo, 0) << c.stomps;
    EXPECT_EQ(a.run.level().bestkillcombo, c.best) << c.stomps;
  }
}

TEST(Controls, TheMobileSchemesSteer) {
  struct Case {
    int controls;
    std::function<void(HeadlessPlatform&)> act;
    int sign;  // of the horizontal speed after a second
  };
  const Case cases[] = {
      {0, [](HeadlessPlatform& p) { p.set_tilt(-0.6); }, 1},  // tilt, toward the low side
      {0, [](HeadlessPlatform& p) { p.set_tilt(0.6); }, -1},
      {1, [](HeadlessPlatform& p) { p.touch_down(0, 30, 200); }, -1},  // touch, left half
      {1, [](HeadlessPlatform& p) { p.touch_down(0, 150, 200); }, 1},
      {2,
       [](HeadlessPlatform& p) {
         p.touch_down(0, 40, 200);
         p.schedule(p.frame() + 3, [](HeadlessPlatform& q) { q.touch_move(0, 56, 200); });
       },
       1},
  };
  for (const Case& c : cases) {
    RunFixture run(2, [&](GlobalState& s) {
      s.mobile = true;
      s.controls = c.controls;
    });
    run.until([&] { return run.penguin()->enabled && run.penguin()->ground; });
    OnFirstRow::clear_blocks(run);
    c.act(run.platform());
    for (int i = 0; i < 60; ++i) {  // steering is all this looks at: no castle hazards
      run.world().each<objEnemy>([](objEnemy& e) { e.destroy(); });
      run.frames(1);
    }
    ASSERT_NE(run.penguin(), nullptr);
    EXPECT_EQ(run.penguin()->hspeed > 0 ? 1 : -1, c.sign) << c.controls;
    if (c.controls == 2) {
      // Dragged 16 px from where the touch began: full speed.
      EXPECT_NEAR(std::fabs(run.penguin()->hspeed), run.penguin()->spd, 1e-9);
    }
  }
}

TEST(Controls, TiltInsideTheDeadZoneKeepsTheSpeedAndTheGainFadesIn) {
  RunFixture run(2, [](GlobalState& s) {
    s.mobile = true;
    s.controls = 0;
  });
  objPlayer& p = *run.penguin();
  EXPECT_EQ(p.sense, 5);  // no gain at the start
  run.until([&] { return p.enabled && p.ground; });
  OnFirstRow::clear_blocks(run);
  run.platform().set_tilt(0.04);
  p.hspeed = 1;
  run.frames(1);
  EXPECT_NEAR(p.hspeed, 0.95, 1e-9);  // only the friction
  run.frames(120);
  EXPECT_LT(p.sense, 0.1);  // the full gain of 5 after two seconds
}

}  // namespace
}  // namespace glacimo
