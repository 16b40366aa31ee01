// The ice caves' icicles through the frame loop: what sets one off, the shaking and the fall,
// what a falling one does to the penguin (protected or not), to enemies and hazards and to the
// ground, and the explosion that takes one away without a trace.
#include "world/icicles.hpp"

#include "world/enemy_arena.hpp"
#include "world/explosion.hpp"
#include "world/hazards.hpp"
#include "world/shields.hpp"
#include "world/solids.hpp"

namespace glacimo {
namespace {

using test::EnemyArena;

// An ice caves' arena with no icicles of the shaft's own.
struct IcicleArena : EnemyArena {
  explicit IcicleArena(const std::function<void(GlobalState&)>& setup = {}) : EnemyArena(setup, 4) {
    run.world().each<objIcicle>([](objIcicle& i) {
      i.smash = false;
      i.destroy();
    });
    run.frames(1);
  }
  // An icicle hanging `above` px over the standing penguin, `dx` px to its side.
  objIcicle& hang(double dx, double above = 20, double length = 40) {
    auto& icicle = make<objIcicle>(penguin().x + dx, penguin().y - above);
    icicle.length = length;
    return icicle;
  }
  // An icicle already falling onto the penguin from just above its head.
  objIcicle& falling_on_penguin() {
    auto& icicle = make<objIcicle>(penguin().x, penguin().y - 24);
    icicle.falling = true;
    icicle.vspeed = 3;
    return icicle;
  }
  int ice_pieces() {
    int n = 0;
    run.world().each<objSolidPiece>([&](objSolidPiece& p) { n += p.destroy_on_touch; });
    return n;
  }
};

TEST(Icicles, ThePenguinSetsOneOffPassingWithinTenPixelsAndWithinItsLength) {
  struct Case {
    double dx, length;
    bool shakes;
  };
  for (const Case c : {Case{9, 40, true}, Case{-9, 40, true}, Case{10, 40, false},
                       Case{-10, 40, false}, Case{0, 0, false}, Case{0, 20, false}}) {
    IcicleArena a;
    objIcicle& icicle = a.hang(c.dx, 20, c.length);
    a.run.frames(1);
    EXPECT_EQ(icicle.wobble, c.shakes) << c.dx << " " << c.length;
  }
}

TEST(Icicles, OneShakesForTwentyFiveFramesThenFallsNoFasterThanFive) {
  IcicleArena a;
  objIcicle& icicle = a.hang(0, 150, 200);
  a.run.frames(1);
  ASSERT_TRUE(icicle.wobble);
  a.penguin().x += 60;  // out of its way
  int frames = 0;
  while (!icicle.falling && frames < 100) {
    a.run.frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 25);
  double fastest = 0;
  for (int i = 0; i < 30 && icicle.alive(); ++i) {
    a.run.frames(1);
    fastest = std::max(fastest, icicle.vspeed);
  }
  EXPECT_DOUBLE_EQ(fastest, 5);
}

TEST(Icicles, AFallingOneKillsAnUnprotectedPenguinWithoutAKiller) {
  IcicleArena a;
  a.falling_on_penguin();
  a.run.until([&] { return a.run.penguin() == nullptr; }, 30);
  ASSERT_EQ(a.run.penguin(), nullptr);
  EXPECT_EQ(a.run.level().killer_kind, &objIcicle::static_kind());
  EXPECT_EQ(a.run.level().deaths, 1);
  EXPECT_GT(a.ice_pieces(), 0);
}

TEST(Icicles, AFallingOneBreaksEveryShieldUnlessTheyAreLightningProof) {
  struct Case {
    int lightningshieldicicles;
    bool shields_left;
  };
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    IcicleArena a([&](GlobalState& s) {
      s.rechargeshield = 1;
      s.armour = 1;
      s.lightningshieldicicles = c.lightningshieldicicles;
    });
    ASSERT_EQ(a.run.world().count<objShield>(), 2);  // the shield and the armour plate
    a.falling_on_penguin();
    a.run.frames(12);
    EXPECT_NE(a.run.penguin(), nullptr) << c.lightningshieldicicles;
    EXPECT_EQ(a.run.world().count<objShield>(), c.shields_left ? 2 : 0);
    EXPECT_EQ(a.run.level().iciclesdestroyed, 1);
    EXPECT_EQ(a.run.world().count<objIcicle>(), 0);
  }
}

TEST(Icicles, InTheSecondAfterAStarAFallingOneOnlyBreaks) {
  IcicleArena a;
  a.penguin().invincible = -kFramesPerSecond + 10;  // the star ran out 50 frames ago
  a.falling_on_penguin();
  a.run.frames(8);
  EXPECT_NE(a.run.penguin(), nullptr);
  EXPECT_EQ(a.run.level().iciclesdestroyed, 1);
}

TEST(Icicles, AProtectedPenguinBreaksAHangingOneAnUnprotectedOnePassesIt) {
  for (const bool star : {false, true}) {
    IcicleArena a;
    if (star) a.penguin().invincible = 100;
    auto& icicle = a.hang(0, 6, 0);  // touching the penguin's head, never set off
    const EntityHandle h = icicle.handle();
    a.run.frames(1);
    EXPECT_EQ(a.alive(h), !star);
    EXPECT_NE(a.run.penguin(), nullptr);
    EXPECT_EQ(a.run.level().iciclesdestroyed, star ? 1 : 0);
  }
}

TEST(Icicles, AFallingOnePassesThroughAHazardAndKnocksOutAnEnemy) {
  IcicleArena a;
  const double x = a.open_x() + 30;
  a.penguin().x = x - 60;
  auto& crab = a.make<objCrab>(x, 320);
  crab.spd = 0;
  auto& ball = a.make<objSpikeyBall>(x, 240);
  ball.length = 0;
  ball.rotation = 0;
  auto& icicle = a.make<objIcicle>(x, 200);
  icicle.falling = true;
  icicle.gravity = 0.3;
  const EntityHandle crab_h = crab.handle(), ball_h = ball.handle(), icicle_h = icicle.handle();
  a.run.until([&] { return !a.alive(icicle_h); }, 120);
  EXPECT_TRUE(a.alive(ball_h));
  EXPECT_FALSE(a.alive(crab_h));
  EXPECT_EQ(a.run.level().iciclekills, 1);
}

TEST(Icicles, OneLandingOnTheGroundShattersAndCountsAsDodged) {
  IcicleArena a;
  const double x = a.open_x() + 30;
  a.penguin().x = x - 60;
  auto& icicle = a.make<objIcicle>(x, 250);
  icicle.falling = true;
  icicle.gravity = 0.3;
  const EntityHandle h = icicle.handle();
  a.run.until([&] { return !a.alive(h); }, 120);
  EXPECT_FALSE(a.alive(h));
  EXPECT_EQ(a.run.level().iciclesdodged, 1);
  EXPECT_EQ(a.ice_pieces(), 5);
}

TEST(Icicles, AnExplosionTakesOneAwayWithoutPiecesAndCountsIt) {
  IcicleArena a;
  const double x = a.open_x() + 30;
  a.penguin().x = x - 80;
  auto& icicle = a.make<objIcicle>(x, 250);
  const EntityHandle h = icicle.handle();
  a.make<objExplosion>(x, 260).max_radius = 32;
  a.run.frames(2);
  EXPECT_FALSE(a.alive(h));
  EXPECT_EQ(a.run.level().iciclesdestroyed, 1);
  EXPECT_EQ(a.ice_pieces(), 0);
}

TEST(Icicles, TwoHungOnOneSpotLeaveOne) {
  IcicleArena a;
  objSolid& platform = *a.right;
  // The same column twice, and one well apart.
  for (double x : {platform.x, platform.x, platform.x + 30}) {
    auto& icicle = a.make<objIcicle>(x, platform.y + 8);
    icicle.set_timer(objIcicle::kCleanUpTimer, 1);
  }
  a.run.frames(2);
  EXPECT_EQ(a.run.world().count<objIcicle>(), 2);
  EXPECT_EQ(a.ice_pieces(), 0);  // the one that went did not shatter
}

TEST(Icicles, TheIceCavesHangThemUnderPlatformsWithRoomBelowOnly) {
  IcicleArena a;
  // Rows laid from here on: every icicle hangs 8 px under a platform of its row, at a multiple
  // of 5 px, set off from the distance to the next row, which is more than 32 px.
  objLevel& level = a.run.level();
  for (int i = 0; i < 12; ++i) {
    level.icicle_chance = 100;
    level.icicle_timer = 100;
    level.lay_row();
  }
  a.run.frames(2);
  int hung = 0;
  a.run.world().each<objIcicle>([&](objIcicle& i) {
    if (i.falling || i.wobble) return;
    ++hung;
    EXPECT_EQ(std::fmod(i.x, 5), 0);
    EXPECT_GT(i.length, 32);
    EXPECT_NE(a.run.world().at_point<objSolid>(i.x, i.y - 1), nullptr);
  });
  EXPECT_GT(hung, 0);
}

}  // namespace
}  // namespace glacimo
