// The penguin meets enemies through the frame loop: stomps and side touches, the star's
// protection to its last frame, shields, the afterlife chain with its camera hold, and the
// marks a killer leaves on the body.
#include "world/penguin/hits.hpp"

#include <cmath>

#include "world/bodies.hpp"
#include "world/enemy_arena.hpp"
#include "world/explosion.hpp"
#include "world/flash.hpp"
#include "world/flying_enemies.hpp"
#include "world/ground_enemies.hpp"
#include "world/hazards.hpp"
#include "world/shields.hpp"

namespace glacimo {
namespace {

using test::EnemyArena;

// A crab standing still beside the penguin, a step ahead on its right.
objCrab& crab_beside(EnemyArena& a) {
  // The penguin is stood on the platform under open_x() before the crab is placed, so a call also
  // works after an earlier bounce or hit. It needs a living penguin, since it dereferences the
  // current one.
  objPlayer& p = a.penguin();
  const double x = a.open_x();
  a.run.stand(p, *a.under(x), x);
  auto& crab = a.make<objCrab>(x + 13, 320);
  crab.spd = 0;
  crab.hspeed = 0;
  // With the crab at rest, this speed alone carries the penguin into its side, so the touch comes
  // when the caller runs the next frame, not here.
  p.hspeed = 1;
  return crab;
}

TEST(Hits, FallingOntoACrabKnocksItOutAndBouncesButASideTouchEndsTheRun) {
  EnemyArena a;
  // Handles rather than references are kept across frames, because a crab that is knocked out may
  // be gone when the checks run.
  const EntityHandle below = a.crab_below(a.open_x()).handle();
  a.run.frames(1);
  EXPECT_FALSE(a.alive(below));
  EXPECT_NEAR(a.penguin().vspeed, -3 + a.penguin().g, 1e-9);  // the bounce, then one gravity
  EXPECT_EQ(a.run.level().kills, 1);
  EXPECT_EQ(a.penguin().killcombo, 1);
  EXPECT_EQ(a.run.level().starkills, 0);
  EXPECT_EQ(a.run.world().count<objDeadEntity>(), 1);

  a.run.frames(30);
  const EntityHandle beside = crab_beside(a).handle();
  a.run.frames(1);
  EXPECT_TRUE(a.alive(beside));
  EXPECT_EQ(a.run.penguin(), nullptr);
  EXPECT_EQ(a.run.level().killer_kind, &objCrab::static_kind());
  EXPECT_EQ(a.run.level().deaths, 1);
}

TEST(Hits, TheStarProtectsUntilItsLastFrameAndAHazardUnderItDoesNothing) {
  struct Case {
    int invincible;
    bool survives;
  };
  // The counter goes on below zero once the star has run out, and protection lasts through that
  // tail: at -59 the touch still knocks the crab out, at -60 it ends the run.
  for (const Case c : {Case{100, true}, Case{-59, true}, Case{-60, false}}) {
    EnemyArena a;
    const EntityHandle crab = crab_beside(a).handle();
    a.penguin().invincible = c.invincible;
    a.run.frames(1);
    EXPECT_EQ(a.run.penguin() != nullptr, c.survives) << c.invincible;
    EXPECT_EQ(a.alive(crab), !c.survives) << c.invincible;
    EXPECT_EQ(a.run.level().starkills, c.survives ? 1 : 0) << c.invincible;
    if (c.survives) {
      EXPECT_EQ(a.penguin().vspeed, 0) << "no bounce";
    }
  }
  EnemyArena a;
  objPlayer& p = a.penguin();
  p.invincible = 100;
  // The anchor sits 48 px above the penguin's feet; a 40 px chain pointing down at 270 degrees
  // puts the ball at p.y - 8, the penguin's middle. Zero rotation keeps it there for the frame.
  auto& ball = a.make<objSpikeyBall>(p.x, p.y - 8 - 40);
  ball.length = 40;
  ball.angle = 270;
  ball.rotation = 0;
  ball.place();
  // Counted before the touch, so that flashes already present don't matter and only a new one
  // would fail the check.
  const int flashes = a.run.world().count<objFlash>();
  const EntityHandle hazard = ball.handle();
  a.run.frames(1);
  EXPECT_TRUE(a.alive(hazard));
  EXPECT_NE(a.run.penguin(), nullptr);
  EXPECT_EQ(a.run.world().count<objFlash>(), flashes);
}

TEST(Hits, EveryActiveShieldTakesTheHitAndTheHazardIsKnockedOut) {
  EnemyArena a;
  objPlayer& p = a.penguin();
  auto& shield = a.make<objShield>(p.x, p.y);
  auto& armour = a.make<objShield>(p.x, p.y);
  auto& idle = a.make<objShield>(p.x, p.y);
  shield.target = armour.target = idle.target = p.handle();
  // An inactive shield must neither absorb the hit nor be used up by it, while both active ones go
  // in the same touch.
  idle.active = false;
  auto& ball = a.make<objSpikeyBall>(p.x, p.y - 8 - 40);
  ball.length = 40;
  ball.angle = 270;
  ball.rotation = 0;
  ball.place();
  const EntityHandle shield_h = shield.handle(), armour_h = armour.handle(), idle_h = idle.handle(),
                     ball_h = ball.handle();
  a.run.frames(1);
  EXPECT_NE(a.run.penguin(), nullptr);
  EXPECT_FALSE(a.alive(shield_h));
  EXPECT_FALSE(a.alive(armour_h));
  EXPECT_TRUE(a.alive(idle_h));
  EXPECT_FALSE(a.alive(ball_h));
  EXPECT_EQ(a.run.level().kills, 1);
}

TEST(Hits, TwoAfterlifeFormsSaveThePenguinAndTheThirdTouchEndsTheRun) {
  EnemyArena a([](GlobalState& s) {
    s.demonpenguin = 1;
    s.skeletonpenguin = 1;
  });
  objLevel& lv = a.run.level();
  const EntityHandle first = crab_beside(a).handle();
  a.run.frames(1);
  ASSERT_NE(a.run.penguin(), nullptr);
  EXPECT_FALSE(a.alive(first));
  EXPECT_TRUE(lv.demon);
  EXPECT_EQ(lv.kills, 0);  // removed, not counted
  EXPECT_EQ(a.run.world().count<objExplosion>(), 1);
  // The hold is checked right after the hit, while its timer still has the full two seconds;
  // running exactly that many frames then has to release it.
  EXPECT_EQ(a.run.camera().lock, 1);
  EXPECT_EQ(a.run.camera().lock_y, 160);
  EXPECT_EQ(a.run.camera().timer(0), 2 * kFramesPerSecond);
  EXPECT_EQ(a.penguin().sprIdle->name, "spr_demon_idle");
  a.run.frames(2 * kFramesPerSecond);
  EXPECT_EQ(a.run.camera().lock, 0);  // the camera scrolls again

  const EntityHandle second = crab_beside(a).handle();
  a.run.frames(1);
  ASSERT_NE(a.run.penguin(), nullptr);
  EXPECT_FALSE(a.alive(second));
  EXPECT_TRUE(lv.skeleton);
  // The forms replace each other: taking the skeleton clears the demon, so the third touch finds
  // no form left to save the penguin.
  EXPECT_FALSE(lv.demon);
  EXPECT_EQ(a.penguin().sprIdle->name, "spr_skeleton_idle");

  a.run.frames(10);
  crab_beside(a);
  // Picture and frame are read before the fatal touch, because the penguin they come from no
  // longer exists afterwards.
  const Sprite* skeleton_picture = a.penguin().sprite;
  const double skeleton_frame = a.penguin().image_index;
  a.run.frames(1);
  EXPECT_EQ(a.run.penguin(), nullptr);
  // The skeleton falls as a skeleton, not as the penguin's body.
  int skeleton_bodies = 0;
  // Other bodies may lie about, so the check looks for exactly one with the saved picture instead
  // of relying on their order.
  a.run.world().each<objDeadEntity>([&](objDeadEntity& b) {
    EXPECT_NE(b.sprite->name, "spr_penguin_dead");
    if (b.sprite == skeleton_picture) {
      ++skeleton_bodies;
      EXPECT_EQ(b.image_index, skeleton_frame);
    }
  });
  EXPECT_EQ(skeleton_bodies, 1);
}

TEST(Hits, TheDemonsExplosionCountsKillsAndBombKills) {
  EnemyArena a([](GlobalState& s) { s.demonpenguin = 1; });
  crab_beside(a);
  objPlayer& p = a.penguin();
  // One bat is about 20 px from the blast and the other about 90 px. The crab that set it off is
  // removed uncounted, so the single kill expected below is the near bat's.
  auto& near = a.make<objBat>(p.x - 20, p.y - 8);
  auto& far = a.make<objBat>(p.x, p.y - 8 - 90);
  // Bats that flew could change their distance from the blast before its last ring.
  near.spd = far.spd = 0;
  const EntityHandle near_h = near.handle(), far_h = far.handle();
  a.run.frames(20);
  EXPECT_FALSE(a.alive(near_h));
  EXPECT_TRUE(a.alive(far_h));  // beyond the demon's 64 px
  EXPECT_EQ(a.run.level().kills, 1);
  EXPECT_EQ(a.run.level().bombkills, 1);
}

TEST(Hits, AFireballSetsTheBodyAlightAndGoesOutWithIt) {
  EnemyArena a;
  objPlayer& p = a.penguin();
  auto& fire = a.make<objFireball>(p.x, p.y - 8);
  // Without speed the fireball stays on the penguin's middle, so the first frame is sure to bring
  // the touch.
  fire.hspeed = fire.vspeed = 0;
  const EntityHandle fire_h = fire.handle();
  a.run.frames(1);
  ASSERT_EQ(a.run.penguin(), nullptr);
  EXPECT_FALSE(a.alive(fire_h));
  bool burning = false;
  a.run.world().each<objDeadEntity>(
      [&](objDeadEntity& b) { burning = burning || b.sprite->name == "spr_penguin_burning"; });
  EXPECT_TRUE(burning);
}

TEST(Hits, ASpikeyBallFlingsTheBodyAlongItsSwing) {
  EnemyArena a;
  objPlayer& p = a.penguin();
  // Hanging straight down onto the penguin, swinging counter-clockwise: along +x.
  auto& ball = a.make<objSpikeyBall>(p.x, p.y - 8 - 40);
  ball.length = 40;
  // Starting one step short lets the frame's own rotation of 2 bring the ball to 270 degrees,
  // straight down.
  ball.angle = 270 - 2;
  ball.rotation = 2;
  ball.place();
  a.run.frames(1);
  ASSERT_EQ(a.run.penguin(), nullptr);
  const objDeadEntity* body = a.run.world().first<objDeadEntity>();
  ASSERT_NE(body, nullptr);
  // The speed expected is the rotation value, 2, not the arc of about 1.4 px that a 40 px chain
  // sweeps in 2 degrees. At 268 degrees the parts are about 2.00 along and 0.07 across, hence the
  // wider tolerance on vspeed.
  EXPECT_NEAR(body->hspeed, 2, 0.01);  // along the tangent at 268 degrees
  EXPECT_NEAR(body->vspeed, 0, 0.1);
}

}  // namespace
}  // namespace glacimo
