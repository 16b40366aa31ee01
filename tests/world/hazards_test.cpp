// The flying enemies, the hazards and the explosion through the frame loop: the fireball's
// first pull, the skull's turn at the sides, the spikey block's charge and rest, the spikey
// ball falling apart, and the explosion's rings.
#include "world/hazards.hpp"

#include <cmath>

#include "world/bodies.hpp"
#include "world/enemy_arena.hpp"
#include "world/explosion.hpp"
#include "world/flying_enemies.hpp"
#include "world/ground_enemies.hpp"
#include "world/solids.hpp"

namespace glacimo {
namespace {

using test::EnemyArena;

TEST(Flyers, AFireballAtItsOwnHeightPullsDownFirstThenBobsAboutIt) {
  EnemyArena a;
  auto& fire = a.make<objFireball>(90, 250);
  fire.hspeed = fire.vspeed = 0;
  a.run.frames(1);
  EXPECT_DOUBLE_EQ(fire.vspeed, 0.025);
  auto& bobbing = a.make<objFireball>(90, 250);
  bobbing.vspeed = 0.75;
  double lowest = 0, highest = 0;
  for (int i = 0; i < 240; ++i) {
    a.run.frames(1);
    lowest = std::max(lowest, bobbing.y - 250);
    highest = std::min(highest, bobbing.y - 250);
  }
  EXPECT_NEAR(lowest, 11.25, 1.5);
  EXPECT_NEAR(highest, -11.25, 1.5);
}

TEST(Flyers, AFlyingSkullNearASideTurnsBackTowardTheMiddle) {
  EnemyArena a;
  const double w = a.run.view().width;
  struct Case {
    double x;
    double acceleration;
  };
  for (const Case c : {Case{20, 0.025}, Case{w - 20, -0.025}}) {
    auto& skull = a.make<objFlyingSkull>(c.x, 250);
    skull.acceleration = -c.acceleration;  // the timer chose the way out
    a.run.frames(1);
    EXPECT_EQ(skull.acceleration, c.acceleration) << c.x;
    EXPECT_EQ(skull.image_index, 3 + 3 * skull.hspeed / 0.75);
  }
}

TEST(Flyers, StopTimeHoldsABatAndItFliesOnAfterwards) {
  EnemyArena a;
  auto& bat = a.make<objBat>(90, 250);
  a.run.frames(2);
  a.run.level().timestop = 1;
  refresh_every_enemy(a.run.world());
  const double x = bat.x;
  a.run.frames(20);
  EXPECT_EQ(bat.x, x);
  a.run.level().timestop = 0;
  refresh_every_enemy(a.run.world());
  a.run.frames(2);
  EXPECT_NE(bat.x, x);
}

struct SpikeyBlock : ::testing::Test {
  SpikeyBlock() {
    objPlayer& p = a.penguin();
    p.g = 0;  // the penguin hangs where the test puts it
    p.ground = false;
    p.vspeed = 0;
    p.y = 100;
    block = &a.make<objSpikeyBlock>(60, 200);
  }
  EnemyArena a;
  objSpikeyBlock* block = nullptr;
};

TEST_F(SpikeyBlock, ItWaitsWhileThePenguinIsLevelOrAboveThenChargesUntilItHitsAndRests) {
  objPlayer& p = a.penguin();
  p.x = 150;
  p.y = 200;  // level
  a.run.frames(3 * kFramesPerSecond);
  EXPECT_TRUE(block->ready);
  EXPECT_EQ(block->hspeed, 0);
  p.y = 201;
  a.run.frames(1);
  EXPECT_EQ(block->acceleration, 0.25);
  p.y = 300;  // out of its way
  for (int i = 2; i <= 5; ++i) {
    a.run.frames(1);
    EXPECT_DOUBLE_EQ(block->hspeed, 0.25 * i);
  }
  // The side edge stops it; it rebounds a little and rests a second.
  a.run.until([&] { return block->acceleration == 0; }, 120);
  EXPECT_EQ(block->x, a.run.view().width - 8);
  EXPECT_LT(block->hspeed, 0);
  EXPECT_FALSE(block->ready);
  a.run.frames(kFramesPerSecond - 2);  // the collision's frame was the first of the rest
  EXPECT_FALSE(block->ready);
  EXPECT_EQ(block->acceleration, 0);
  a.run.frames(1);
  EXPECT_TRUE(block->ready);
  a.run.frames(1);
  ASSERT_NE(a.run.penguin(), nullptr);
  EXPECT_EQ(block->acceleration, -0.25);  // at the penguin again
}

TEST_F(SpikeyBlock, ASolidInTheWayStopsTheCharge) {
  auto& wall = a.run.world().create<objBlock>(100, 192);
  ASSERT_TRUE(wall.alive());
  a.penguin().x = 170;
  a.penguin().y = 300;
  ASSERT_GT(a.run.until([&] { return block->acceleration > 0; }, 2 * kFramesPerSecond), 0);
  a.run.until([&] { return block->acceleration == 0; }, kFramesPerSecond);
  EXPECT_EQ(block->x, wall.left_edge() - 8 - 1);  // put back beside it, on its left
  EXPECT_LT(block->hspeed, 0);
}

TEST(SpikeyBall, KnockedOutItLeavesItsAnchorAndScattersBallAndLinks) {
  EnemyArena a([](GlobalState& s) { s.enemysouls = 1; });
  auto& ball = a.make<objSpikeyBall>(90, 250);
  ball.length = 40;  // links at 4, 12, 20, 28, 36
  ball.rotation = 0;
  a.run.frames(1);
  const double ox = ball.origin_x, oy = ball.origin_y;
  ball.destroy();
  const objSpikeyBallOrigin* anchor = a.run.world().first<objSpikeyBallOrigin>();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->x, ox);
  EXPECT_EQ(anchor->y, oy);
  EXPECT_EQ(anchor->image_index, 2);
  int balls = 0, links = 0;
  a.run.world().each<objDeadEntity>([&](objDeadEntity& b) {
    EXPECT_FALSE(b.rotate);
    (b.image_index == 0 ? balls : links) += 1;
  });
  EXPECT_EQ(balls, 1);
  EXPECT_EQ(links, 5);
  const EntityHandle anchor_h = anchor->handle();
  a.run.frames(3 * kFramesPerSecond);
  EXPECT_TRUE(a.alive(anchor_h));  // until swept away
}

TEST(Explosion, RingByRingNearerEnemiesFirstCountingKillsAndBombKills) {
  EnemyArena a;
  objPlayer& p = a.penguin();
  p.g = 0;
  p.ground = false;
  p.y = 100;
  const double cx = 90, cy = 250;
  auto& near = a.make<objSpikes>(cx + 20, cy);
  auto& middle = a.make<objBat>(cx, cy - 40);
  auto& far = a.make<objSpikeyBlock>(cx - 60, cy);
  middle.spd = 0;
  auto& blast = a.make<objExplosion>(cx, cy);
  blast.max_radius = 64;
  const EntityHandle near_h = near.handle(), middle_h = middle.handle(), far_h = far.handle();
  a.run.frames(1);  // the first ring: 32 px
  EXPECT_FALSE(a.alive(near_h));
  EXPECT_TRUE(a.alive(middle_h));
  EXPECT_EQ(a.run.level().bombkills, 1);
  a.run.frames(blast.spd);  // 48 px
  EXPECT_FALSE(a.alive(middle_h));
  EXPECT_TRUE(a.alive(far_h));
  a.run.frames(blast.spd);  // 64 px, the last
  EXPECT_FALSE(a.alive(far_h));
  EXPECT_EQ(a.run.level().kills, 3);
  EXPECT_EQ(a.run.level().bombkills, 3);
  EXPECT_EQ(blast.timer(0), -1);
}

}  // namespace
}  // namespace glacimo
