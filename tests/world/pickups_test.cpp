// The pickups through the frame loop of a real run: what a spawner becomes and how it paces the
// power-up it made, the currency's variants, what each pickup does when the penguin touches it,
// the lightning gem's bolts, where the row generator puts pickups (and the gold key), and a
// block clearing a pickup out of its way.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "world/effects.hpp"
#include "world/enemy.hpp"
#include "world/explosion.hpp"
#include "world/flash.hpp"
#include "world/lightning.hpp"
#include "world/pickup_arena.hpp"

namespace glacimo {
namespace {

using test::PickupArena;

// The power-ups in the order a spawner tries them.
struct Kind {
  const char* name;
  // Members of SavedState, yet applied to a GlobalState as s.*k->owned. The arrow binds tighter
  // than .*, so no brackets are needed.
  int SavedState::*owned;
  // Counts as due only while negative: the tests below set -1 to get the power-up and 0 to get
  // none.
  double RunStats::*counter;
  const KindInfo& (*pickup)();
};
const Kind kStar{"star", &SavedState::stars, &RunStats::starready, &objStar::static_kind};
const Kind kFreeze{"freeze", &SavedState::freezes, &RunStats::freezeready, &objFreeze::static_kind};
const Kind kBubble{"bubble", &SavedState::bubbles, &RunStats::bubbleready, &objBubble::static_kind};
const Kind kMagnet{"magnet", &SavedState::magnets, &RunStats::magnetready, &objMagnet::static_kind};
const Kind kBomb{"bomb", &SavedState::bombs, &RunStats::bombready, &objBomb::static_kind};
const Kind kStopTime{"stop-time", &SavedState::slowmo, &RunStats::slowmoready,
                     &objSlowmo::static_kind};
const Kind kPlasma{"plasma balls", &SavedState::plasma, &RunStats::plasmaready,
                   &objPlasmaballs::static_kind};
const Kind kDoubleSouls{"double souls", &SavedState::doublesouls, &RunStats::doublesoulsready,
                        &objDoubleSouls::static_kind};
const Kind kBigRuby{"big ruby", &SavedState::bigrubies, &RunStats::bigrubyready,
                    &objBigRuby::static_kind};
const Kind* const kAll[] = {&kStar,     &kFreeze, &kBubble,      &kMagnet, &kBomb,
                            &kStopTime, &kPlasma, &kDoubleSouls, &kBigRuby};

// None of the power-ups owned.
void own_nothing(GlobalState& s) {
  for (const Kind* k : kAll) s.*k->owned = 0;
}

// Compares the addresses of the kind objects, so an entity of any other kind fails, even one that
// shares its code or its name.
bool made(const Entity& e, const KindInfo& k) { return &e.kind() == &k; }

// --- The spawner ----------------------------------------------------------------------------

TEST(Spawner, MakesTheDuePowerUpAndPacesItAgainByItsFrequency) {
  // Each row owns just one power-up, so a failing row points to one branch of the spawner. The
  // levels are mostly unequal, so that a mixed-up upgrade gives a wrong set of pacings.
  struct Case {
    const Kind* kind;
    int lvl;
    void (*levels)(GlobalState&);
    // For the first star row that is 2 + -3 = -1. For stop-time it is 3 + 3 = 6, with the shared
    // -5 left out.
    int frequency;  // what the pacing takes off: the upgrade levels that count for it
    // The kind expected in the world, which can differ from kind->pickup: the star's counter in
    // episode 4 yields a lightning gem.
    const KindInfo& (*made)();
  };
  const Case cases[] = {
      {&kStar, 2,
       [](GlobalState& s) {
         s.starfrequency = 2;
         s.powerupfrequency = -3;
       },
       -1, &objStar::static_kind},
      {&kStar, 4,
       [](GlobalState& s) {
         s.starfrequency = 4;
         s.powerupfrequency = -1;
       },
       3, &objLightningGem::static_kind},  // the ice caves' star
      {&kFreeze, 1,
       [](GlobalState& s) {
         s.freezefrequency = 3;
         s.powerupfrequency = -2;
       },
       1, &objFreeze::static_kind},
      {&kBubble, 1, [](GlobalState& s) { s.bubblefrequency = 5; }, 5, &objBubble::static_kind},
      {&kMagnet, 1,
       [](GlobalState& s) {
         s.magnetfrequency = 1;
         s.powerupfrequency = -4;
       },
       -3, &objMagnet::static_kind},
      {&kBomb, 2,
       [](GlobalState& s) {
         s.bombfrequency = 4;
         s.powerupfrequency = -1;
       },
       3, &objBomb::static_kind},
      // The other four count their own level twice and never the shared frequency.
      {&kStopTime, 2,
       [](GlobalState& s) {
         s.slowmofrequency = 3;
         s.powerupfrequency = -5;
       },
       6, &objSlowmo::static_kind},
      {&kPlasma, 3,
       [](GlobalState& s) {
         s.plasmafrequency = 2;
         s.powerupfrequency = -5;
       },
       4, &objPlasmaballs::static_kind},
      {&kDoubleSouls, 3,
       [](GlobalState& s) {
         s.doublesoulsfrequency = 5;
         s.powerupfrequency = -2;
       },
       10, &objDoubleSouls::static_kind},
      {&kBigRuby, 4,
       [](GlobalState& s) {
         // Counted twice as 6. Had the shared -8 been counted too, the pacings would land well
         // above the expected 10 to 20.
         s.bigrubychance = 3;
         s.powerupfrequency = -8;
       },
       6, &objBigRuby::static_kind},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.kind->name) + " in episode " + std::to_string(c.lvl);
    PickupArena a(
        [&c](GlobalState& s) {
          own_nothing(s);
          s.*c.kind->owned = 1;
          c.levels(s);
        },
        c.lvl);
    a.level().distance = 400;  // deep enough for the big ruby
    std::set<double> paced;
    // 200 draws for 11 possible spreads: the set has to come out complete, and with an even draw
    // the chance of missing a value is far below one in a million.
    for (int i = 0; i < 200; ++i) {
      // Cycles through -1, -2 and -3. The expected set ignores this value, so the test also shows
      // that the counter is set afresh and not added to what it was.
      a.level().*c.kind->counter = -1 - i % 3;
      objPickup& p = a.spawn();
      ASSERT_TRUE(made(p, c.made())) << what << ": made " << p.kind().name;
      // Read after the spawn, when the counter already holds its new pacing. A set is enough,
      // since only the reachable values matter and not how often each came.
      paced.insert(a.level().*c.kind->counter);
      a.clear_pickups();
    }
    std::set<double> expected;
    // With frequency -1 this gives 27 down to 17, with frequency 10 it gives 16 down to 6. All are
    // whole numbers, so comparing doubles exactly is sound.
    for (int spread = 0; spread <= 10; ++spread) expected.insert(26 - (c.frequency + spread));
    EXPECT_EQ(paced, expected) << what;
  }
}

// The pairs walk down the order of kAll one neighbour at a time, which together pins the whole
// order. The star with the big ruby adds the two ends, and the last two rows pass over an earlier
// power-up that is not owned.
TEST(Spawner, OfTwoDuePowerUpsMakesTheEarlierOwnedOneAndTheOtherStaysDue) {
  struct Case {
    const Kind* earlier;
    const Kind* later;
    bool earlier_owned;
    const Kind* made;
  };
  const Case cases[] = {
      {&kStar, &kFreeze, true, &kStar},
      {&kFreeze, &kBubble, true, &kFreeze},
      {&kBubble, &kMagnet, true, &kBubble},
      {&kMagnet, &kBomb, true, &kMagnet},
      {&kBomb, &kStopTime, true, &kBomb},
      {&kStopTime, &kPlasma, true, &kStopTime},
      {&kPlasma, &kDoubleSouls, true, &kPlasma},
      {&kDoubleSouls, &kBigRuby, true, &kDoubleSouls},
      {&kStar, &kBigRuby, true, &kStar},
      {&kStar, &kBomb, false, &kBomb},  // due but not owned: passed over, and stays due
      {&kFreeze, &kDoubleSouls, false, &kDoubleSouls},
  };
  PickupArena a;
  a.level().distance = 400;
  for (const Case& c : cases) {
    const std::string what = std::string(c.earlier->name) + " and " + c.later->name;
    // The arena is shared by all the cases, so what the previous one owned has to go first.
    own_nothing(a.run.state());
    a.run.state().*c.earlier->owned = c.earlier_owned ? 1 : 0;
    a.run.state().*c.later->owned = 1;
    // The later one is the more overdue, -3 against -2, so a spawner that chose by the lowest
    // counter would fail here.
    a.level().*c.earlier->counter = -2;
    a.level().*c.later->counter = -3;
    objPickup& p = a.spawn();
    EXPECT_TRUE(made(p, c.made->pickup())) << what << ": made " << p.kind().name;
    const Kind* other = c.made == c.earlier ? c.later : c.earlier;
    // The one not made must keep exactly the value it was given, whether it lost by order or
    // because it is not owned.
    EXPECT_EQ(a.level().*other->counter, other == c.earlier ? -2 : -3) << what;
    // 6 is the lowest pacing seen in the test above: 26 - (10 + 10).
    EXPECT_GE(a.level().*c.made->counter, 6) << what;  // paced again
    // Far from due, so neither power-up can win a spawn in a later case.
    a.level().*c.earlier->counter = a.level().*c.later->counter = 100;
    a.clear_pickups();
  }
}

TEST(Spawner, WithOnlyStarsOwnedItIsAStarWhileTheStarIsDueAndElseACoin) {
  PickupArena a(
      [](GlobalState& s) {
        own_nothing(s);
        s.stars = 1;
      },
      1);
  objLevel& l = a.level();
  // Due but not owned: if ownership were ignored, one of these would appear in place of the coin.
  for (const Kind* k : kAll) l.*k->counter = -5;  // all due, only the star owned
  struct Case {
    double starready;
    bool star;
  };
  // Zero is on the side of not due. The order alternates so that a coin follows a star and a star
  // follows a coin in the same arena.
  for (const Case c : {Case{-1, true}, Case{0, false}, Case{-7, true}, Case{4, false}}) {
    l.starready = c.starready;
    objPickup& p = a.spawn();
    EXPECT_TRUE(made(p, c.star ? objStar::static_kind() : objCoin::static_kind()))
        << c.starready << ": " << p.kind().name;
    if (c.star) {
      // 26 minus a spread of 0 to 10, with no frequency level taken off.
      EXPECT_GE(l.starready, 16);
      EXPECT_LE(l.starready, 26);
    } else {
      // Making a coin neither paces the star nor counts it down.
      EXPECT_EQ(l.starready, c.starready);
    }
    for (const Kind* k : kAll) {
      if (k != &kStar) {
        // The counters are not reset between the cases, so a change made by any earlier spawn
        // would still show here.
        EXPECT_EQ(l.*k->counter, -5) << k->name;
      }
    }
    a.clear_pickups();
  }
}

// The depth is 300 m less 50 m per level, and the run must be strictly deeper: level 2 gives 200,
// so 200 m yields a coin and 201 m the ruby.
TEST(Spawner, TheBigRubyComesOnlyDeeperThanItsDepthFiftyMetresSoonerPerLevel) {
  struct Case {
    int bigrubydistance;
    double distance;
    bool ruby;
  };
  const Case cases[] = {{0, 300, false}, {0, 301, true},  {2, 200, false},
                        {2, 201, true},  {4, 100, false}, {4, 101, true}};
  PickupArena a(
      [](GlobalState& s) {
        own_nothing(s);
        s.bigrubies = 1;
      },
      4);
  for (const Case& c : cases) {
    a.run.state().bigrubydistance = c.bigrubydistance;
    a.level().distance = c.distance;
    // Set again for each case, because a ruby made in the one before has paced the counter
    // upwards.
    a.level().bigrubyready = -1;
    objPickup& p = a.spawn();
    EXPECT_TRUE(made(p, c.ruby ? objBigRuby::static_kind() : objCoin::static_kind()))
        << c.bigrubydistance << " at " << c.distance << ": " << p.kind().name;
    if (!c.ruby) {
      EXPECT_EQ(a.level().bigrubyready, -1);  // still due, deeper down
    }
    a.clear_pickups();
  }
}

// --- The currency's variants ------------------------------------------------------------------

// Levels that make a variant's chance certain (100 % or more) or nil.
constexpr int kSureRed = 8, kNoRed = -3;   // 25 + 10 x level
// Exactly 10 + 5 x 18 = 100 and 10 + 5 x -2 = 0. The red levels overshoot, to 25 + 80 = 105 and 25
// - 30 = -5, and serve for the blue coin as well.
constexpr int kSureBig = 18, kNoBig = -2;  // 10 + 5 x level

// Red doubles the coin's value and blue triples it, so both give 2 x 3 = 6 with the blue look. Big
// replaces the result with 5 instead of multiplying it. The depths are strict: blue at level 2
// needs more than 500 - 2 x 50 = 400 m.
TEST(CoinVariants, RedThenBlueThenBigByTheirUpgradesDepthsAndChances) {
  struct Case {
    const char* what;
    int redcoins, redcoindistance, redcoinchance;
    int bluecoins, bluecoindistance, bluecoinchance;
    int biggems, biggemfrequency;
    double distance;
    double value;
    CoinLook look;
    // How far above the usual spawn height the coin sits; y grows downwards, so it is subtracted.
    double lift;
  };
  const Case cases[] = {
      {"plain", 0, 0, kSureRed, 0, 0, kSureRed, 0, kSureBig, 1000, 1, CoinLook::Plain, 0},
      {"red", 1, 1, kSureRed, 0, 0, 0, 0, 0, 201, 2, CoinLook::Red, 0},
      {"red too shallow", 1, 1, kSureRed, 0, 0, 0, 0, 0, 200, 1, CoinLook::Plain, 0},
      {"red by chance nil", 1, 3, kNoRed, 0, 0, 0, 0, 0, 1000, 1, CoinLook::Plain, 0},
      {"blue", 0, 0, 0, 1, 2, kSureRed, 0, 0, 401, 3, CoinLook::Blue, 0},
      {"blue too shallow", 0, 0, 0, 1, 2, kSureRed, 0, 0, 400, 1, CoinLook::Plain, 0},
      {"blue at 500 m", 0, 0, 0, 1, 0, kSureRed, 0, 0, 501, 3, CoinLook::Blue, 0},
      {"red then blue", 1, 0, kSureRed, 1, 0, kSureRed, 0, 0, 501, 6, CoinLook::Blue, 0},
      {"red, not yet blue", 1, 0, kSureRed, 1, 0, kSureRed, 0, 0, 500, 2, CoinLook::Red, 0},
      {"big", 0, 0, 0, 0, 0, 0, 1, kSureBig, 0, 5, CoinLook::Big, 1},
      {"big over red and blue", 1, 0, kSureRed, 1, 0, kSureRed, 1, kSureBig, 600, 5, CoinLook::Big,
       1},
      {"big by chance nil", 0, 0, 0, 0, 0, 0, 1, kNoBig, 0, 1, CoinLook::Plain, 0},
  };
  PickupArena a({}, 1);
  for (const Case& c : cases) {
    GlobalState& s = a.run.state();
    // Every field is written in every case, zeros included, since the arena and its state carry
    // over.
    s.redcoins = c.redcoins;
    s.redcoindistance = c.redcoindistance;
    s.redcoinchance = c.redcoinchance;
    s.bluecoins = c.bluecoins;
    s.bluecoindistance = c.bluecoindistance;
    s.bluecoinchance = c.bluecoinchance;
    s.biggems = c.biggems;
    s.biggemfrequency = c.biggemfrequency;
    a.level().distance = c.distance;
    // Ten coins each, so a chance that is not quite certain or not quite nil is likely to show.
    for (int i = 0; i < 10; ++i) {
      objPickup& p = a.spawn();
      ASSERT_TRUE(made(p, objCoin::static_kind())) << c.what;
      auto& coin = static_cast<objCoin&>(p);
      EXPECT_EQ(coin.value, c.value) << c.what;
      EXPECT_EQ(coin.look, c.look) << c.what;
      EXPECT_EQ(coin.y, a.spawn_y() - c.lift) << c.what;
      a.clear_pickups();
    }
  }
}

// The shares are the chance formulas worked out: 25 + 10 x 1 = 35 % for red, 25 + 10 x 3 = 55 %
// for blue, 10 + 5 x 2 = 20 % for big at level 2.
TEST(CoinVariants, ChancesGrowByTheirUpgradeLevels) {
  struct Case {
    const char* what;
    void (*levels)(GlobalState&);
    CoinLook look;
    double share;
  };
  const Case cases[] = {
      {"red, level 1",
       [](GlobalState& s) {
         s.redcoins = 1;
         s.redcoinchance = 1;
       },
       CoinLook::Red, 0.35},
      {"blue, level 3",
       [](GlobalState& s) {
         s.bluecoins = 1;
         s.bluecoinchance = 3;
       },
       CoinLook::Blue, 0.55},
      {"big, level 0",
       [](GlobalState& s) {
         s.biggems = 1;
         s.biggemfrequency = 0;
       },
       CoinLook::Big, 0.10},
      {"big, level 2",
       [](GlobalState& s) {
         s.biggems = 1;
         s.biggemfrequency = 2;
       },
       CoinLook::Big, 0.20},
  };
  for (const Case& c : cases) {
    PickupArena a(c.levels, 1);
    // Deeper than the depths red and blue ask for, so that only the chance decides.
    a.level().distance = 1000;
    int seen = 0;
    constexpr int kCoins = 3000;
    for (int i = 0; i < kCoins; ++i) {
      // The cast checks nothing and relies on the spawner making a coin here. The comparison adds
      // 1 for a match.
      seen += static_cast<objCoin&>(a.spawn()).look == c.look;
      a.clear_pickups();
    }
    // With 3000 coins the standard deviation is at most about 0.009, so 0.03 leaves more than
    // three of them on either side.
    EXPECT_NEAR(double(seen) / kCoins, c.share, 0.03) << c.what;
  }
}

TEST(CoinVariants, UnderDoubleSoulsACoinIsWorthTwoAndARedOneFour) {
  PickupArena a(
      [](GlobalState& s) {
        // The red upgrade is owned but its chance is nil, so the first coin shows double souls
        // alone. The chance is raised later in the same run.
        s.redcoins = 1;
        s.redcoinchance = kNoRed;
      },
      3);
  a.level().distance = 1000;
  // Collected before the spawns, because the coin gets its value and look when it is made.
  ASSERT_TRUE(a.collect<objDoubleSouls>());
  auto& soul = static_cast<objCoin&>(a.spawn());
  EXPECT_EQ(soul.value, 2);
  EXPECT_EQ(soul.look, CoinLook::DoubleSoul);
  a.run.state().redcoinchance = kSureRed;
  auto& red = static_cast<objCoin&>(a.spawn());
  EXPECT_EQ(red.value, 4);
  // Red doubles the 2 of double souls to 4, and its look replaces the double soul's.
  EXPECT_EQ(red.look, CoinLook::Red);
}

// --- Collecting -------------------------------------------------------------------------------

TEST(Collect, ACoinGivesAPointItsValueAndTheFirstCoinNotesTheDepth) {
  PickupArena a({}, 1);
  objLevel& l = a.level();
  // Zero stands for no coin taken yet, which is why the depth set next must not be zero.
  ASSERT_EQ(l.distancewithoutcoin, 0);
  l.distance = 37;
  const double points = l.points, coins = l.coins;
  auto& coin = a.make<objCoin>(a.mid_x(), a.mid_y());
  coin.value = 6;
  // Taken before the frame, since the coin is destroyed in it and the reference must not be used
  // afterwards.
  const EntityHandle h = coin.handle();
  a.run.frames(1);
  ASSERT_FALSE(a.alive(h));
  EXPECT_EQ(l.points, points + 1);
  EXPECT_EQ(l.coins, coins + 6);
  EXPECT_EQ(l.distancewithoutcoin, 37);
  // A high value alone does not make a big gem: this coin is worth 6 but was never given the big
  // look.
  EXPECT_EQ(l.biggems, 0);
  EXPECT_EQ(l.magnetcoins, 0);
  l.distance = 80;
  ASSERT_TRUE(a.collect<objCoin>());
  EXPECT_EQ(l.points, points + 2);
  // 6 from the first coin and 1 from this one, which keeps its default value.
  EXPECT_EQ(l.coins, coins + 7);
  EXPECT_EQ(l.distancewithoutcoin, 37);  // only the first coin's depth
}

TEST(Collect, ABigCoinCountsAsABigGem) {
  PickupArena a(
      [](GlobalState& s) {
        s.biggems = 1;
        s.biggemfrequency = kSureBig;
      },
      2);
  objPickup& big = a.spawn();
  // The spawner made it elsewhere, so it is moved onto the penguin to be touched in the next
  // frame.
  big.x = a.mid_x();
  big.y = a.mid_y();
  const EntityHandle h = big.handle();
  const double coins = a.level().coins;
  a.run.frames(1);
  ASSERT_FALSE(a.alive(h));
  EXPECT_EQ(a.level().coins, coins + 5);
  EXPECT_EQ(a.level().biggems, 1);
}

TEST(Collect, ACoinTakenWhileAnyMagnetRunsIsAMagnetCoin) {
  enum class Magnet { None, PowerUp, Upgrade, SoulSuck };
  // A new arena for each magnet, so that none of them is still running when the next is tried.
  for (const Magnet m : {Magnet::None, Magnet::PowerUp, Magnet::Upgrade, Magnet::SoulSuck}) {
    PickupArena a({}, 1);
    objPlayer& p = a.penguin();
    if (m == Magnet::PowerUp) {
      ASSERT_TRUE(a.collect<objMagnet>());
    }
    if (m == Magnet::Upgrade) make_upgrade_magnet(p);
    if (m == Magnet::SoulSuck) make_soul_suck(p, p);
    ASSERT_TRUE(a.collect<objCoin>());
    EXPECT_EQ(a.level().magnetcoins, m == Magnet::None ? 0 : 1) << int(m);
  }
}

TEST(Collect, EveryPowerUpCountsOnce) {
  const KindInfo* kinds[] = {
      &objStar::static_kind(),        &objLightningGem::static_kind(), &objFreeze::static_kind(),
      &objBubble::static_kind(),      &objMagnet::static_kind(),       &objSlowmo::static_kind(),
      &objPlasmaballs::static_kind(), &objDoubleSouls::static_kind(),  &objBomb::static_kind()};
  PickupArena a;
  // One arena for all, so earlier effects may still be running. That is why each count is compared
  // with the one just before the touch.
  for (const KindInfo* k : kinds) {
    const double powerups = a.level().powerups;
    ASSERT_TRUE(a.collect(*k)) << k->name;
    EXPECT_EQ(a.level().powerups, powerups + 1) << k->name;
  }
  const double powerups = a.level().powerups;
  ASSERT_TRUE(a.collect<objCoin>());
  ASSERT_TRUE(a.collect<objBigRuby>());
  EXPECT_EQ(a.level().powerups, powerups);  // currency is no power-up
}

TEST(Collect, TheStarLastsAndSpeedsByItsUpgradesAndASecondOneRestartsItWithoutACombo) {
  struct Case {
    int starduration, starspeed;
    int frames;
    double spd_up;
  };
  // Lasts 6 s plus 1 s per level at 60 frames a second, so level 3 gives 540 frames. The speed is
  // 1 plus 0.5 per level, so level 3 gives 2.5.
  for (const Case c : {Case{0, 0, 6 * 60, 1}, Case{3, 3, 9 * 60, 2.5}, Case{5, 4, 11 * 60, 3}}) {
    PickupArena a([c](GlobalState& s) {
      s.starduration = c.starduration;
      s.starspeed = c.starspeed;
    });
    objPlayer& p = a.penguin();
    ASSERT_TRUE(a.collect<objStar>());
    // The frame of the touch has already counted one frame of it.
    EXPECT_EQ(p.invincible, c.frames - 1) << c.starduration;
    EXPECT_EQ(p.spd_up, c.spd_up) << c.starspeed;
    EXPECT_EQ(p.powerupcombo, 1);
    a.run.frames(100);
    ASSERT_TRUE(a.collect<objStar>());
    // At level 3 there were 439 frames left after the 100. A restart gives 539 again, whereas
    // adding the two would give far more.
    EXPECT_EQ(p.invincible, c.frames - 1) << "restarted in full";
    EXPECT_EQ(p.powerupcombo, 1) << "still one star";
    EXPECT_EQ(a.level().powerups, 2);
    a.run.until([&] { return p.invincible <= 0; }, c.frames);
    // The speed and the combo end together with the star, even though two stars were taken.
    EXPECT_EQ(p.spd_up, 0);
    EXPECT_EQ(p.powerupcombo, 0);
  }
}

TEST(Collect, ASecondBubbleRestartsTheFirstWithoutAComboOrASecondHoldOnTheCamera) {
  PickupArena a([](GlobalState& s) { s.bubbleduration = 2; });
  objPlayer& p = a.penguin();
  p.invincible = 1000000;  // drifting down past the rows, no enemy ends the run
  // The lock is a count, so it is compared with its value before the bubble and not with zero.
  const int lock = a.run.camera().lock;
  const int frames = (5 + 2) * 60;
  ASSERT_TRUE(a.collect<objBubble>());
  EXPECT_EQ(p.fallthrough, frames - 1);
  EXPECT_EQ(p.powerupcombo, 1);
  EXPECT_EQ(a.run.camera().lock, lock + 1);
  a.run.frames(120);
  ASSERT_TRUE(a.collect<objBubble>());
  EXPECT_EQ(p.fallthrough, frames - 1) << "restarted in full";
  EXPECT_EQ(p.powerupcombo, 1);
  // The end of the bubble gives back one hold. A second one taken here would keep the camera
  // locked after it.
  EXPECT_EQ(a.run.camera().lock, lock + 1);
  // Only 419 frames should remain; the extra 60 are slack for the wait.
  a.run.until([&] { return p.fallthrough <= 0; }, frames + 60);
  EXPECT_EQ(p.powerupcombo, 0);
  EXPECT_EQ(a.run.camera().lock, lock);
}

// The reach is 64 + 8 x level. A crab at 70 px escapes level 0 but not level 1, which reaches 72,
// and one at 108 px escapes level 5, which reaches 104. Without the fire ruby itself the size
// level does nothing.
TEST(Collect, AFireRubyExplodesFromSixteenOutToSixtyFourAndEightMorePerLevel) {
  struct Case {
    int firerubies, firerubysize;
    double distance;  // of the enemy above the ruby
    bool knocked_out;
  };
  // Each level reaches further: 64, 72, 80, ... 104 px.
  const Case cases[] = {{1, 0, 30, true},   {1, 0, 60, true}, {1, 0, 70, false}, {1, 1, 70, true},
                        {1, 1, 75, false},  {1, 2, 75, true}, {1, 2, 85, false}, {1, 5, 100, true},
                        {1, 5, 108, false}, {0, 5, 30, false}};
  for (const Case& c : cases) {
    PickupArena a(
        [c](GlobalState& s) {
          s.firerubies = c.firerubies;
          s.firerubysize = c.firerubysize;
        },
        4);
    auto& crab = a.make<objCrab>(a.mid_x(), a.mid_y() - c.distance);
    // Standing still, it keeps the distance of the case while the rings grow.
    crab.spd = 0;
    const EntityHandle h = crab.handle();
    const double coins = a.level().coins;
    ASSERT_TRUE(a.collect<objBigRuby>());
    EXPECT_EQ(a.level().coins, coins + 5);
    EXPECT_EQ(a.level().bigrubies, 1);
    // Looked up right after the touch and only compared with null, since the explosion may be gone
    // by the end of the 60 frames.
    objExplosion* blast = a.world().first<objExplosion>();
    EXPECT_EQ(blast != nullptr, c.firerubies == 1);
    a.run.frames(60);  // every ring has gone out
    EXPECT_EQ(!a.alive(h), c.knocked_out) << c.firerubysize << " at " << c.distance;
  }
}

TEST(Collect, TheGoldKeyUnlocksTheCastleAndSaysSoFadingThreeTimesSlower) {
  PickupArena a({}, 1);
  ASSERT_FALSE(a.run.state().unlock[2]);
  ASSERT_TRUE(a.collect<objGoldKey>());
  EXPECT_TRUE(a.run.state().unlock[2]);
  EXPECT_TRUE(a.run.state().newlevel);
  const objText* said = nullptr;
  a.world().each<objText>([&](objText& t) {
    if (t.text == "CASTLE UNLOCKED!") said = &t;
  });
  ASSERT_NE(said, nullptr);
  // Made only to read the default, so the test holds if that default changes.
  const double fade = a.world().create<objText>().fade;  // a text's own fade
  EXPECT_DOUBLE_EQ(said->fade, fade / 3);
}

// --- The lightning gem ------------------------------------------------------------------------

TEST(LightningGem, BoltsKnockOutTheNearestEnemiesOnePerBoltAndNoBoltWithoutAnEnemy) {
  // The number knocked out is the smaller of bolts and enemies: level 2 has three bolts, which
  // take three of four crabs but only one when there is one.
  struct Case {
    int lightningkills;  // bolts: one more
    int enemies;
    int knocked_out;
  };
  for (const Case c : {Case{2, 0, 0}, Case{2, 1, 1}, Case{0, 2, 1}, Case{2, 4, 3}, Case{3, 4, 4}}) {
    PickupArena a([c](GlobalState& s) { s.lightningkills = c.lightningkills; }, 4);
    // Enemies further and further above the penguin.
    std::vector<EntityHandle> enemies;
    for (int i = 0; i < c.enemies; ++i) {
      // 40, 70, 100 and 130 px above, so a lower index is always nearer and the crabs knocked out
      // must be the first ones.
      auto& crab = a.make<objCrab>(a.mid_x(), a.mid_y() - 40 - 30 * i);
      crab.spd = 0;
      enemies.push_back(crab.handle());
    }
    ASSERT_TRUE(a.collect<objLightningGem>());
    for (int i = 0; i < c.enemies; ++i)
      EXPECT_EQ(a.alive(enemies[size_t(i)]), i >= c.knocked_out)
          << c.lightningkills << " bolts-1, enemy " << i;
    // The level's own tally of enemies hit, not the upgrade of the same name in the saved state.
    EXPECT_EQ(a.level().lightningkills, c.knocked_out);
    // Bolts left over without an enemy make no entity. Counted at once, before the bolts fade.
    EXPECT_EQ(a.world().count<objLightning>(), c.knocked_out);
  }
}

TEST(LightningGem, TheNextBoltOfARunDrawsOnThePictureTheLastOneLeft) {
  PickupArena a({}, 4);  // one bolt a gem
  Canvas& canvas = a.world().engine().canvas();
  // Each call needs a crab of its own, because the previous one was knocked out and a gem without
  // an enemy makes no bolt.
  auto zap = [&a] {
    auto& crab = a.make<objCrab>(a.mid_x(), a.mid_y() - 60);
    crab.spd = 0;
    return a.collect<objLightningGem>() && a.world().count<objLightning>() == 1;
  };
  ASSERT_TRUE(zap());
  a.run.frames(40);  // faded
  ASSERT_EQ(a.world().count<objLightning>(), 0);
  // The picture a new surface would get now.
  const SurfaceId next = canvas.create_surface(8, 8);
  // Made and freed just to learn the id. The check below relies on ids counting up without reuse,
  // so a picture made by the second bolt would get next + 1.
  canvas.free_surface(next);
  ASSERT_TRUE(zap());
  EXPECT_FALSE(canvas.surface_exists(next + 1)) << "the second bolt made a picture of its own";
  a.run.frames(40);
  EXPECT_EQ(a.world().count<objLightning>(), 0);
}

// --- Where the rows put pickups ---------------------------------------------------------------

// A run of the first episode whose every row but the first carries pickups, laid row after row
// at a depth the test gives.
struct Rows {
  explicit Rows(std::uint64_t seed = 7)
      : run(
            1, [](GlobalState& s) { s.coinchance = 5; }, seed) {
    run.frames(1);  // the first row
  }
  // The depth must be set before follow_depth(), and both must come before the row is laid, or the
  // row would be laid for the previous depth.
  void lay(double distance) {
    objLevel& l = run.level();
    l.distance = distance;
    l.follow_depth();
    l.lay_row();
  }
  test::RunFixture run;
};

TEST(RowPickups, NoneOnTheFirstRowAndNeverTwoInOnePlace) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    Rows rows(seed);
    EXPECT_EQ(rows.run.world().count<objPickup>(), 0) << seed;
    // Each row's pickups, by the row's top edge.
    std::map<double, std::vector<double>> by_row;
    for (int i = 0; i < 400; ++i) {
      // Read before laying, because lay_row() moves it on to the following row.
      const double row = rows.run.level().next;
      rows.lay(100);
      rows.run.world().each<objPickup>([&](objPickup& p) {
        // The loop visits every pickup still in the world, so the height picks out this row's: 10
        // px above its top edge, with 2 px of room for a big coin's lift of 1.
        if (std::fabs(p.y - (row - 10)) < 2) by_row[row].push_back(p.x);
      });
    }
    int pairs = 0;
    for (const auto& [row, xs] : by_row) {
      EXPECT_LE(xs.size(), 2u) << row;
      if (xs.size() == 2) {
        ++pairs;
        EXPECT_NE(xs[0], xs[1]) << "row " << row;
      }
    }
    EXPECT_GT(by_row.size(), 300u) << "most rows keep their pickups";
    // Keeps the check on places from passing merely because hardly any row had two pickups.
    EXPECT_GT(pairs, 100) << seed;
  }
}

TEST(RowPickups, TheFirstPickupDeeperThanTheKeysDepthIsTheGoldKeyAndOnlyOnce) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    Rows rows(seed);
    objLevel& l = rows.run.level();
    ASSERT_TRUE(l.key);
    // Set by hand so that the rows can be laid just on either side of it.
    l.keydepth = 1000;
    World& w = rows.run.world();
    int keys = 0;
    bool first_deeper = true;
    // A few rows at each depth round the key's, then a long way deeper.
    std::vector<double> depths;
    // Three rows at each of 11 depths, then 300 at 1500 m: 333 rows in all, in order of depth.
    for (double d = 995; d <= 1005; ++d) depths.insert(depths.end(), 3, d);
    depths.insert(depths.end(), 300, 1500);
    for (const double d : depths) {
      // The pickups already there, so that the loop after laying looks only at the new row's.
      std::set<const Entity*> before;
      w.each<objPickup>([&](objPickup& p) { before.insert(&p); });
      rows.lay(d);
      w.each<objPickup>([&](objPickup& p) {
        if (before.contains(&p)) return;
        const bool key = p.is<objGoldKey>();
        keys += key;
        // 1000 m itself is still too shallow; the key needs a depth strictly greater.
        if (d <= 1000) {
          EXPECT_FALSE(key) << "at " << d << " m, seed " << seed;
        } else if (first_deeper) {
          EXPECT_TRUE(key) << "the first pickup deeper than 1000 m, seed " << seed;
          first_deeper = false;
        }
      });
    }
    // Without any pickup below 1000 m the check for the key would never have run.
    EXPECT_FALSE(first_deeper) << "pickups deeper down";
    EXPECT_EQ(keys, 1) << seed;
    // The flag goes down once the key is placed, which keeps a second one from appearing.
    EXPECT_FALSE(l.key);
  }
}

// --- Blocks ------------------------------------------------------------------------------------

TEST(Blocks, ABlockMadeOverAPickupTakesItAwayAndLeavesTheNextOne) {
  PickupArena a({}, 1);
  const double bx = 60, by = a.spawn_y();
  for (const KindInfo* k : {&objCoin::static_kind(), &objStar::static_kind(),
                            &objGoldKey::static_kind(), &objBigRuby::static_kind()}) {
    // 8 px in from the block's corner, so the block covers it. The other lies 40 px along, beyond
    // the block but at the same height.
    Entity* under = a.world().create_kind(*k, bx + 8, by + 8);
    Entity* beside = a.world().create_kind(*k, bx + 40, by + 8);
    ASSERT_TRUE(under != nullptr && beside != nullptr);
    const EntityHandle u = under->handle(), b = beside->handle();
    // Made after both pickups, since the test is about a block arriving where one already lies.
    auto& block = a.make<objBlock>(bx, by);
    ASSERT_TRUE(block.alive());
    a.run.frames(1);
    EXPECT_FALSE(a.alive(u)) << k->name;
    EXPECT_TRUE(a.alive(b)) << k->name;
    // The next kind is put in the same place, which has to be free of this block.
    block.destroy();
    a.clear_pickups();
  }
}

}  // namespace
}  // namespace glacimo
