// The penguin's protections through the frame loop: the start shields by upgrade, one hit taken,
// the armour plate going round the back of the penguin, charges banking into a lightning shield,
// its zap at the nearest enemy within reach, and the bolt that finds nothing to strike.
#include "world/shields.hpp"

#include "world/enemy_arena.hpp"
#include "world/ground_enemies.hpp"
#include "world/lightning.hpp"

namespace glacimo {
namespace {

using test::EnemyArena;

TEST(Shields, APenguinStartsWithTheShieldsItsUpgradesGive) {
  EnemyArena a([](GlobalState& s) {
    s.rechargeshield = 1;
    s.armour = 1;
    s.lightningshield = 1;
  });
  World& w = a.run.world();
  EXPECT_EQ(w.count<objShield>(), 2);
  EXPECT_EQ(w.count<objArmour>(), 1);
  ASSERT_EQ(w.count<objLightningShieldCreator>(), 1);
  w.each<objShield>([&](objShield& s) {
    EXPECT_EQ(s.target, a.penguin().handle());
    EXPECT_EQ(s.x, a.penguin().x);  // it sits on the penguin
  });
}

TEST(Shields, ShieldAndArmourTakeOneSideHitTogetherAndThePenguinLives) {
  EnemyArena a([](GlobalState& s) {
    s.rechargeshield = 1;
    s.armour = 1;
  });
  objPlayer& p = a.penguin();
  auto& crab = a.make<objCrab>(p.x + 6, p.y);
  crab.spd = 0;
  const EntityHandle crab_h = crab.handle();
  a.run.frames(1);
  EXPECT_NE(a.run.penguin(), nullptr);
  EXPECT_EQ(a.run.world().count<objShield>(), 0);
  EXPECT_FALSE(a.alive(crab_h));
  EXPECT_EQ(a.run.level().shield_hits, 1);
  // The next side hit ends the run.
  auto& second = a.make<objCrab>(p.x + 6, p.y);
  second.spd = 0;
  a.run.frames(1);
  EXPECT_EQ(a.run.penguin(), nullptr);
}

TEST(Shields, TheArmourPlateGoesBehindThePenguinInItsMiddleFrames) {
  EnemyArena a([](GlobalState& s) { s.armour = 1; });
  objArmour& armour = *a.run.world().first<objArmour>();
  const double penguin_depth = a.penguin().depth;
  for (int frame = 0; frame < 24; ++frame) {
    armour.image_index = frame;
    armour.image_speed = 0;
    a.run.frames(1);
    const bool behind = frame >= 8 && frame <= 19;
    EXPECT_EQ(armour.depth, behind ? penguin_depth + 1 : penguin_depth - 1) << frame;
  }
}

TEST(Shields, CaughtChargesBankIntoALightningShieldAndAreLostWhileOneIsUp) {
  EnemyArena a([](GlobalState& s) {
    s.lightningshield = 1;
    s.lightningneeded = 2;  // three charges
  });
  World& w = a.run.world();
  objPlayer& p = a.penguin();
  auto catch_one = [&] {
    w.create<objLightningCharge>(p.x, p.y - 8);
    a.run.frames(1);
  };
  catch_one();
  catch_one();
  EXPECT_EQ(w.first<objLightningShieldCreator>()->charge, 2);
  EXPECT_EQ(w.count<objLightningShield>(), 0);
  catch_one();
  a.run.frames(1);
  ASSERT_EQ(w.count<objLightningShield>(), 1);
  EXPECT_EQ(w.first<objLightningShieldCreator>()->charge, 0);
  catch_one();  // a shield is up: lost
  EXPECT_EQ(w.first<objLightningShieldCreator>()->charge, 0);
}

TEST(Shields, TheLightningShieldZapsTheNearestEnemyOnlyWithinReach) {
  struct Case {
    double dx;
    bool struck;
  };
  for (const Case c : {Case{30, true}, Case{70, false}}) {
    EnemyArena a([](GlobalState& s) { s.lightningshieldzap = 1; });
    objPlayer& p = a.penguin();
    auto& shield = a.make<objLightningShield>(p.x, p.y);
    shield.target = p.handle();
    p.x = a.open_x();
    auto& crab = a.make<objCrab>(p.x + c.dx, p.y);
    crab.spd = 0;
    auto& far = a.make<objCrab>(p.x + c.dx + 20, p.y);
    far.spd = 0;
    const EntityHandle crab_h = crab.handle(), far_h = far.handle();
    a.run.frames(1);
    shield.timeout = 0;
    a.run.frames(1);
    EXPECT_EQ(a.alive(crab_h), !c.struck) << c.dx;
    EXPECT_TRUE(a.alive(far_h)) << c.dx;
    EXPECT_GE(shield.timeout, 400 - 1) << c.dx;  // the countdown starts again either way
    EXPECT_LE(shield.timeout, 520) << c.dx;
  }
}

TEST(Shields, ABoltWithNothingToStrikeGoesAtOnce) {
  EnemyArena a;
  auto& bolt = a.make<objLightning>(90, 200);
  EXPECT_FALSE(bolt.alive());
  EXPECT_EQ(a.run.level().lightningkills, 0);
}

}  // namespace
}  // namespace glacimo
