// What the power-ups set going, through the frame loop of a real run: the freeze and its hold
// on the camera, stop-time alone, twice over and against the freeze, the bomb's rings, the
// plasma balls, the power-up combo and double souls.
#include "world/effects.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "world/enemy.hpp"
#include "world/flying_enemies.hpp"
#include "world/ground_enemies.hpp"
#include "world/particles.hpp"
#include "world/pickup_arena.hpp"
#include "world/pickup_art.hpp"

namespace glacimo {
namespace {

using test::PickupArena;

constexpr int kSecond = kFramesPerSecond;

// A bat high above the penguin, clear of everything.
objBat& high_bat(PickupArena& a) { return a.make<objBat>(90, a.mid_y() - 100); }

// How a bat moves over the next frames: the most it went in one frame (0 when it stood still).
// It is put back in the middle of the view first, where it does not turn.
double bat_pace(PickupArena& a, objBat& bat, int frames = 5) {
  bat.x = a.run.view().width / 2;
  double most = 0;
  for (int i = 0; i < frames; ++i) {
    // The largest single step is kept, not the total, so a result of 0 means that the bat stood
    // still in each of the frames. The frames run here also count toward any effect that is
    // running.
    const double x = bat.x;
    a.run.frames(1);
    most = std::max(most, std::fabs(bat.x - x));
  }
  return most;
}

bool freezing(PickupArena& a) { return a.world().exists<objFreezeEffect>(); }
bool stopping(PickupArena& a) { return a.world().exists<objStopTimeEffect>(); }

// --- Freeze -------------------------------------------------------------------------------------

TEST(Freeze, ASecondFreezeRestartsItHoldingTheCameraOnceAndEnemiesThawOnlyAtTheEnd) {
  // Duration level 1 lengthens the freeze and speed level 2 deepens its slowdown. The expected
  // values below are worked out from these two.
  PickupArena a([](GlobalState& s) {
    s.freezeduration = 1;
    s.freezespeed = 2;
  });
  objBat& bat = high_bat(a);
  // A frame may remove the bat and leave the reference dangling, so the handle is checked after
  // the long wait before the bat is read again.
  const EntityHandle h = bat.handle();
  // The lock is a count, so the checks go by the difference from this starting value.
  const int lock = a.run.camera().lock;
  // Six seconds, and one more for duration level 1.
  const int frames = (6 + 1) * kSecond;

  ASSERT_TRUE(a.collect<objFreeze>());
  EXPECT_EQ(a.run.camera().lock, lock + 1);
  EXPECT_TRUE(bat.freeze);
  // The slowdown is a change added to the speed, hence negative: a bat at 0.5 with speed level 2
  // gets -0.3 and moves 0.2 px per frame.
  EXPECT_DOUBLE_EQ(bat.spd_plus, freeze_slowdown(bat.spd, 2));
  EXPECT_LT(bat.spd_plus, 0);
  EXPECT_NEAR(bat_pace(a, bat), bat.spd + bat.spd_plus, 1e-9);

  a.run.frames(3 * kSecond);
  // The first freeze is a little over three seconds in, with about four of its seven left. The
  // second pickup must reuse the running effect, so neither the effect count, the camera lock nor
  // the combo goes up.
  ASSERT_TRUE(a.collect<objFreeze>());
  EXPECT_EQ(a.world().count<objFreezeEffect>(), 1);
  EXPECT_EQ(a.run.camera().lock, lock + 1) << "held once for both";
  EXPECT_EQ(a.penguin().powerupcombo, 1);
  objBat& late = high_bat(a);  // an enemy made during the freeze is frozen too
  EXPECT_TRUE(late.freeze);

  // Counted from the second pickup, the wait must be seven seconds. Adding on what was left of the
  // first would give about eleven, and the limit of fourteen leaves room for that to show.
  const int lasted = a.run.until([&] { return !freezing(a); }, 2 * frames);
  EXPECT_EQ(lasted, frames) << "the second freeze's full length";
  ASSERT_TRUE(a.alive(h));
  EXPECT_EQ(a.run.camera().lock, lock) << "let go once";
  EXPECT_EQ(a.penguin().powerupcombo, 0);
  for (objBat* b : {&bat, &late}) {
    EXPECT_FALSE(b->freeze);
    EXPECT_EQ(b->spd_plus, 0);
  }
  EXPECT_NEAR(bat_pace(a, bat), bat.spd, 1e-9);
}

// --- Freeze and stop-time -----------------------------------------------------------------------

TEST(FreezeAndStopTime, TheFreezeHoldsOverStopTimeAndWhicheverEndsFirstLeavesTheOther) {
  struct Case {
    bool freeze_first;
    int freezeduration, slowmoduration;  // the first ends while the second runs
  };
  // The duration levels are set apart so that the pickup taken first runs out while the other,
  // taken about a second later, is still going.
  for (const Case c : {Case{true, 0, 5}, Case{false, 2, 0}}) {
    const std::string what = c.freeze_first ? "freeze first" : "stop-time first";
    PickupArena a([c](GlobalState& s) {
      s.freezeduration = c.freezeduration;
      s.slowmoduration = c.slowmoduration;
    });
    objBat& bat = high_bat(a);
    const EntityHandle h = bat.handle();
    // This test leaves the freeze's speed upgrade unset, so the slowdown is the one for level 0.
    const double frozen_pace = bat.spd + freeze_slowdown(bat.spd, 0);

    ASSERT_TRUE(c.freeze_first ? a.collect<objFreeze>() : a.collect<objSlowmo>());
    // Each effect is checked on its own first. Under a freeze the bat still moves, while under
    // stop-time both its flight and its animation stand still.
    if (c.freeze_first) {
      EXPECT_NEAR(bat_pace(a, bat), frozen_pace, 1e-9) << what;
    } else {
      EXPECT_EQ(bat.timestop, 1) << what;
      EXPECT_EQ(bat_pace(a, bat), 0) << what;
      EXPECT_EQ(bat.image_speed, 0) << what;
    }
    a.run.frames(kSecond);
    ASSERT_TRUE(c.freeze_first ? a.collect<objSlowmo>() : a.collect<objFreeze>());
    // Both run: the freeze wins, the enemy moves slowed.
    EXPECT_EQ(bat.timestop, 0) << what;
    // The bat's own timestop goes back to 0 under a freeze although the stop-time effect is still
    // running, so that field tells how the enemy is held, not whether the effect exists.
    EXPECT_TRUE(bat.freeze) << what;
    EXPECT_NEAR(bat_pace(a, bat), frozen_pace, 1e-9) << what;

    // The first ends.
    ASSERT_GT(a.run.until([&] { return c.freeze_first ? !freezing(a) : !stopping(a); }), 0);
    // Guards the durations chosen above: if both effects had ended together, the checks below
    // would say nothing about the one left over.
    ASSERT_TRUE(c.freeze_first ? stopping(a) : freezing(a)) << what;
    ASSERT_TRUE(a.alive(h));
    // With the freeze gone, the stop-time still running has to take hold of the bat again. In the
    // other case the end of stop-time must leave the freeze's slowdown as it was. Thirty frames
    // are watched here, so that a late step shows too.
    if (c.freeze_first) {
      EXPECT_EQ(bat.timestop, 1) << what;
      EXPECT_EQ(bat_pace(a, bat, 30), 0) << what;
      EXPECT_EQ(bat.image_speed, 0) << what;
      EXPECT_FALSE(bat.freeze) << what << ": stopped, no longer frozen";
    } else {
      EXPECT_EQ(bat.timestop, 0) << what;
      EXPECT_TRUE(bat.freeze) << what;
      EXPECT_NEAR(bat_pace(a, bat, 30), frozen_pace, 1e-9) << what;
    }

    // Then the other: the bat flies on at its own speed.
    ASSERT_GT(a.run.until([&] { return !freezing(a) && !stopping(a); }), 0);
    EXPECT_EQ(bat.timestop, 0) << what;
    EXPECT_FALSE(bat.freeze) << what;
    EXPECT_NEAR(bat_pace(a, bat), bat.spd, 1e-9) << what;
    EXPECT_GT(bat.image_speed, 0) << what;
  }
}

// --- Stop-time twice over -----------------------------------------------------------------------

TEST(StopTime, TwoOverlappingHoldDustAndPlatformsUntilTheSecondEnds) {
  PickupArena a;
  objLevel& l = a.level();
  auto& puff = a.make<objDust>(40, a.mid_y() - 110);
  puff.hspeed = 0.5;
  // Both the dust's drift and its animation speed have to be given back later, so the animation
  // speed is noted before anything holds it.
  const double puff_animation = puff.image_speed;
  const EntityHandle puff_h = puff.handle();
  auto& ride = a.make<objMovingPlatform>(90, a.mid_y() - 60);
  ride.hspeed = ride.target_hspeed = 0.5;
  // Turning points this far off keep the platform from reversing during the test, so that any
  // change in its speed comes from stop-time.
  ride.reverse = ride.timeout = 100000;
  const EntityHandle ride_h = ride.handle();

  ASSERT_TRUE(a.collect<objSlowmo>());
  EXPECT_EQ(l.timestop, 1);
  // Positions are noted once the hold is on. Later they are compared exactly, since even a tiny
  // drift would mean that something still moved.
  const double puff_x = puff.x, ride_x = ride.x;
  a.run.frames(2 * kSecond);
  ASSERT_TRUE(a.collect<objSlowmo>());
  EXPECT_EQ(l.timestop, 2);
  // The level's timestop counts the running effects. When the first ends it drops from 2 to 1, and
  // it must reach 0 before anything is let go.
  ASSERT_GT(a.run.until([&] { return a.world().count<objStopTimeEffect>() == 1; }), 0);
  EXPECT_EQ(l.timestop, 1);
  a.run.frames(kSecond);  // the first has ended: still held
  ASSERT_TRUE(a.alive(puff_h));
  ASSERT_TRUE(a.alive(ride_h));
  EXPECT_EQ(puff.x, puff_x);
  EXPECT_EQ(puff.image_speed, 0);
  EXPECT_EQ(ride.x, ride_x);

  ASSERT_GT(a.run.until([&] { return !stopping(a); }), 0);
  EXPECT_EQ(l.timestop, 0);
  // These are the values from before the first pickup. Had the second stop-time saved the speeds
  // it found, it would have saved zeros, and the dust would stay still for good.
  EXPECT_EQ(puff.hspeed, 0.5);
  EXPECT_EQ(puff.image_speed, puff_animation);
  const double x = ride.x;
  a.run.frames(1);
  EXPECT_NEAR(ride.x, x + 0.5, 1e-9) << "the platform's old speed";
  // The puff plays out what was left of it and goes by itself.
  EXPECT_GT(a.run.until([&] { return !a.alive(puff_h); }, 30), 0);
}

// --- The bomb -----------------------------------------------------------------------------------

TEST(Bomb, RingsGrowingSixteenAtATimeKnockOutTheNearestFirstAndCountAsBombKills) {
  PickupArena a;
  const double bx = a.mid_x(), by = a.mid_y();
  struct Enemy {
    double distance;  // above the bomb
    EntityHandle h;
    int gone_at = -1;  // frames after the bomb
  };
  // Reached by the first ring (32 px), the second (48 px) and the sixth (112 px).
  std::vector<Enemy> enemies = {{30, {}}, {40, {}}, {100, {}}};
  for (Enemy& e : enemies) {
    auto& crab = a.make<objCrab>(bx, by - e.distance);
    // At speed 0 the crabs do not walk, so the distances set above still hold when the rings
    // arrive.
    crab.spd = 0;
    e.h = crab.handle();
  }
  // The checks go by the increase over these totals, so it doesn't matter what was counted before
  // the bomb.
  const double kills = a.level().kills, bombkills = a.level().bombkills;
  ASSERT_TRUE(a.collect<objBomb>());
  // One frame is run at a time so that each crab's frame of removal is known. The sixth ring comes
  // well within the second, at a ring every 1/16 s.
  for (int frame = 1; frame <= kSecond; ++frame) {
    a.run.frames(1);
    for (Enemy& e : enemies)
      if (e.gone_at < 0 && !a.alive(e.h)) e.gone_at = frame;
  }
  for (const Enemy& e : enemies) ASSERT_GT(e.gone_at, 0) << e.distance;
  // A ring every 1/16 s: three or four frames between rings.
  EXPECT_GE(enemies[1].gone_at - enemies[0].gone_at, 3);
  EXPECT_LE(enemies[1].gone_at - enemies[0].gone_at, 4);
  // The crab at 100 px is missed by the fifth ring (96 px) and reached by the sixth (112 px). That
  // is four rings after the one that reached the crab at 40 px, so four gaps of three to four
  // frames, 12 to 16 in all.
  EXPECT_GE(enemies[2].gone_at - enemies[1].gone_at, 4 * 3);
  EXPECT_LE(enemies[2].gone_at - enemies[1].gone_at, 4 * 4);
  EXPECT_EQ(a.level().kills, kills + 3);
  EXPECT_EQ(a.level().bombkills, bombkills + 3);
}

// --- Plasma balls -------------------------------------------------------------------------------

int plasma_pieces(PickupArena& a) {
  // The pieces are ordinary dust, told apart by pointing to this very sprite.
  const Sprite* pieces = pickup_picture(a.level(), PickupPic::PlasmaPieces);
  int n = 0;
  a.world().each<objDust>([&](objDust& d) { n += d.sprite == pieces; });
  return n;
}

TEST(PlasmaBalls, TwoAndOnePerLevelCircleThePenguinAndBurstWhenItDies) {
  for (const int level : {0, 1, 3}) {
    PickupArena a([level](GlobalState& s) { s.plasmaballs = level; });
    objPlayer& p = a.penguin();
    ASSERT_TRUE(a.collect<objPlasmaballs>());
    // Levels 0, 1 and 3 give two, three and five balls.
    const int n = 2 + level;
    ASSERT_EQ(a.world().count<objPlasmaball>(), n) << level;
    a.run.frames(kSecond);
    std::vector<double> angles;
    a.world().each<objPlasmaball>([&](objPlasmaball& b) {
      // The balls circle a point 8 px above the penguin's own position. The extra 4 px allow for
      // some lag behind it.
      EXPECT_LE(std::hypot(b.x - p.x, b.y - (p.y - 8)), b.radius + 4) << level;
      // The y axis points down, so the difference is negated to get angles that grow
      // anticlockwise, from -pi to pi.
      angles.push_back(std::atan2(-(b.y - (p.y - 8)), b.x - p.x));
    });
    // Evenly spaced round it.
    std::sort(angles.begin(), angles.end());
    // The gap from the last angle round to the first needs no check: if the others are each 1/n of
    // the circle, it is too. With five balls the expected gap is about 1.26, well above the 0.3
    // allowed.
    for (size_t i = 1; i < angles.size(); ++i)
      EXPECT_NEAR(angles[i] - angles[i - 1], 2 * std::numbers::pi / n, 0.3) << level;
    ASSERT_EQ(plasma_pieces(a), 0);

    p.destroy();
    a.run.frames(1);
    EXPECT_EQ(a.world().count<objPlasmaball>(), 0) << level;
    EXPECT_GE(plasma_pieces(a), 3 * n) << level;
  }
}

TEST(PlasmaBalls, ABallTouchingAnEnemyKnocksItOutAndGoes) {
  PickupArena a;
  ASSERT_TRUE(a.collect<objPlasmaballs>());
  a.world().each<objPlasmaball>([](objPlasmaball& b) { b.radius = 40; });  // clear of the penguin
  a.run.frames(kSecond);
  objPlasmaball* ball = a.world().first<objPlasmaball>();
  ASSERT_NE(ball, nullptr);
  // Both the ball and the crab should be gone after the next frame, so handles are taken while the
  // references are still good.
  const EntityHandle b = ball->handle();
  auto& crab = a.make<objCrab>(ball->x, ball->y);
  crab.spd = 0;
  const EntityHandle c = crab.handle();
  const double kills = a.level().kills;
  a.run.frames(1);
  EXPECT_FALSE(a.alive(c));
  EXPECT_FALSE(a.alive(b));
  // No upgrade is set, so there were two balls. One is used up on the crab and the other stays.
  EXPECT_EQ(a.world().count<objPlasmaball>(), 1);
  EXPECT_EQ(a.level().plasmakills, 1);
  EXPECT_EQ(a.level().kills, kills + 1);
  ASSERT_NE(a.run.penguin(), nullptr);
}

// --- The power-up combo -------------------------------------------------------------------------

TEST(PowerUpCombo, CountsThePowerUpsRunningAtOnceAndComesBackToNothing) {
  // A soul suck is not picked up but started directly, so a null kind marks its steps.
  const KindInfo* const kSoulSuck = nullptr;
  struct Step {
    const KindInfo* kind;  // collected where the penguin is; null: a soul suck
    int wait;              // frames after it
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    // The highest combo expected at any moment. In the first case star, freeze, stop-time and
    // magnet bring it to 4, and the repeats and the soul sucks add nothing.
    double best;
  };
  const KindInfo* star = &objStar::static_kind();
  const KindInfo* freeze = &objFreeze::static_kind();
  const KindInfo* stop = &objSlowmo::static_kind();
  const KindInfo* magnet = &objMagnet::static_kind();
  const Case cases[] = {
      {"all of them over each other",
       {{star, 10},
        {freeze, 10},
        {stop, 10},
        {magnet, 10},
        {kSoulSuck, 10},
        {stop, 10},
        {magnet, 10},
        {freeze, 10},
        {star, 10},
        {kSoulSuck, 10}},
       4},
      {"soul sucks alone", {{kSoulSuck, 10}, {kSoulSuck, 10}, {kSoulSuck, 40}}, 0},
      {"stop-time twice at once, then again",
       {{stop, 2 * kSecond}, {stop, 5 * kSecond}, {stop, 0}},
       1},
      {"two magnets", {{magnet, 5 * kSecond}, {magnet, 0}}, 1},
  };
  for (const Case& c : cases) {
    PickupArena a;
    objPlayer& p = a.penguin();
    int lowest = 0, most = 0;
    // The combo is read after each frame, because a brief dip below zero or an extra count would
    // be lost by looking at the end alone.
    auto watch = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        a.run.frames(1);
        lowest = std::min(lowest, p.powerupcombo);
        most = std::max(most, p.powerupcombo);
      }
    };
    for (const Step& s : c.steps) {
      if (s.kind == kSoulSuck) {
        make_soul_suck(p, p);
        watch(1);
      } else {
        ASSERT_TRUE(a.collect(*s.kind)) << c.what;
      }
      // The pickup's own effect on the combo is read before another frame can change it.
      most = std::max(most, p.powerupcombo);
      watch(s.wait);
    }
    watch(20 * kSecond);  // everything has run out
    ASSERT_FALSE(freezing(a) || stopping(a) || a.world().exists<objMagnetEffect>()) << c.what;
    EXPECT_EQ(p.powerupcombo, 0) << c.what;
    // The watch starts from 0, so this fails if the combo went negative at any point, as it would
    // if an effect were taken off twice.
    EXPECT_EQ(lowest, 0) << c.what;
    EXPECT_EQ(most, c.best) << c.what;
    EXPECT_EQ(a.level().bestpowerupcombo, c.best) << c.what;
  }
}

// --- Double souls -------------------------------------------------------------------------------

TEST(DoubleSouls, TheFirstToEndTurnsEverySoulBackEvenWhileALaterOneRuns) {
  PickupArena a({}, 3);
  // This soul exists before the pickup, so the effect has to change it in place, while those made
  // later get their value as they are made.
  auto& before = a.make<objCoin>(40, a.spawn_y());
  ASSERT_EQ(before.value, 1);
  ASSERT_TRUE(a.collect<objDoubleSouls>());
  EXPECT_EQ(before.value, 2);
  EXPECT_EQ(before.look, CoinLook::DoubleSoul);
  a.run.frames(2 * kSecond);
  ASSERT_TRUE(a.collect<objDoubleSouls>());
  auto& during = a.make<objCoin>(80, a.spawn_y());
  EXPECT_EQ(during.value, 2);

  // One effect is left, yet both souls drop to 1 at once. The end of an effect turns back the
  // souls there are, without looking for another still running.
  ASSERT_GT(a.run.until([&] { return a.world().count<objDoubleSoulsEffect>() == 1; }), 0);
  for (objCoin* c : {&before, &during}) {
    EXPECT_EQ(c->value, 1);
    EXPECT_EQ(c->look, CoinLook::Plain);
  }
  // The later one still runs: a soul made now is worth two until it ends.
  auto& late = a.make<objCoin>(120, a.spawn_y());
  EXPECT_EQ(late.value, 2);
  ASSERT_GT(a.run.until([&] { return !a.world().exists<objDoubleSoulsEffect>(); }), 0);
  EXPECT_EQ(late.value, 1);
}

}  // namespace
}  // namespace glacimo
