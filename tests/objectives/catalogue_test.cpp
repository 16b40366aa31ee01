// The objective kinds and the queue: every kind booked at the end of a real run (one that meets
// its target and one that falls one short), running totals over several runs, the texts the
// panels show, and each episode's queue from its first tier to the fallback objectives.
#include "objectives/catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/world.hpp"
#include "objectives/objective.hpp"
#include "objectives/queue.hpp"
#include "run/gameover.hpp"
#include "run/run_fixture.hpp"

namespace glacimo {
namespace {

using test::GameFixture;
using test::RunFixture;

// --- Every kind, as the game's rules list them -----------------------------------------------

struct Kind {
  const char* name;
  // Points at the field of the run's statistics that the objective counts. Two kinds may share a
  // field, as the bomb and the explosion kills do.
  double RunStats::*statistic;
  // True when a single run has to meet the target, false when runs add up; compared with the
  // objective's singlegame flag.
  bool one_run;
  // Indexed by tier - 1, as tiers count from 1. Targets do not fall from one tier to the next, but
  // they may repeat: both combo kinds ask for 2 in tiers 1 and 2.
  std::array<double, 4> targets;
};
constexpr bool kOne = true, kTotal = false;
using R = RunStats;
// Written out by hand and not taken from the catalogue, so that the tests compare two separate
// lists. A kind added to the catalogue, or a changed target, has to be entered here as well.
const Kind kKinds[] = {
    {"objObjectiveTime", &R::time, kOne, {60, 90, 120, 180}},
    {"objObjectiveTotalTime", &R::time, kTotal, {120, 240, 360, 480}},
    {"objObjectiveKills", &R::kills, kOne, {1, 5, 10, 40}},
    {"objObjectiveTotalKills", &R::kills, kTotal, {5, 20, 100, 300}},
    {"objObjectiveKillsDistance", &R::killdistance, kOne, {150, 200, 250, 300}},
    {"objObjectiveTotalStarKills", &R::starkills, kTotal, {2, 10, 20, 60}},
    {"objObjectiveDistance", &R::distance, kOne, {100, 300, 800, 2000}},
    {"objObjectiveTotalDistance", &R::distance, kTotal, {500, 1200, 2500, 5000}},
    {"objObjectiveCoins", &R::coins, kOne, {10, 50, 250, 1000}},
    {"objObjectiveTotalCoins", &R::coins, kTotal, {50, 300, 800, 3000}},
    {"objObjectiveTotalMagnetCoins", &R::magnetcoins, kTotal, {10, 20, 100, 400}},
    {"objObjectiveScore", &R::points, kOne, {20, 100, 300, 500}},
    {"objObjectivePowerups", &R::powerups, kOne, {1, 5, 10, 30}},
    {"objObjectiveTotalPowerups", &R::powerups, kTotal, {10, 50, 100, 300}},
    {"objObjectiveDistanceWithoutKill", &R::distancewithoutkill, kOne, {100, 150, 200, 250}},
    {"objObjectiveMovingPlatforms", &R::movingplatforms, kTotal, {10, 20, 40, 100}},
    {"objObjectivePlatforms", &R::bestplatformcombo, kOne, {3, 4, 5, 6}},
    {"objObjectiveTotalFreezeKills", &R::freezekills, kTotal, {2, 10, 20, 60}},
    {"objObjectiveTotalBubbleDistance", &R::bubbledistance, kTotal, {50, 100, 200, 500}},
    {"objObjectiveKillCombo", &R::bestkillcombo, kOne, {2, 2, 3, 4}},
    {"objObjectiveTotalPlatformKills", &R::platformkills, kTotal, {1, 2, 5, 10}},
    {"objObjectivePowerupCombo", &R::bestpowerupcombo, kOne, {2, 2, 3, 4}},
    {"objObjectiveTotalBombKills", &R::bombkills, kTotal, {10, 40, 100, 200}},
    {"objObjectiveBigGems", &R::biggems, kOne, {3, 8, 15, 30}},
    {"objObjectiveTotalBigGems", &R::biggems, kTotal, {10, 20, 50, 100}},
    {"objObjectiveSlimeKills", &R::slimekills, kOne, {1, 5, 10, 40}},
    {"objObjectiveTotalSlimeKills", &R::slimekills, kTotal, {5, 20, 100, 300}},
    {"objObjectiveSkullKills", &R::skullkills, kOne, {1, 5, 10, 40}},
    {"objObjectiveTotalSkullKills", &R::skullkills, kTotal, {5, 20, 100, 300}},
    {"objObjectiveTotalSlimesOutrun", &R::slimesoutrun, kTotal, {10, 20, 60, 150}},
    {"objObjectivePlasmaKills", &R::plasmakills, kOne, {2, 5, 15, 40}},
    {"objObjectiveTotalPlasmaKills", &R::plasmakills, kTotal, {5, 20, 60, 150}},
    {"objObjectiveDemonDistance", &R::demondistance, kOne, {50, 300, 500, 800}},
    {"objObjectiveTotalDemonDistance", &R::demondistance, kTotal, {100, 500, 1200, 2000}},
    {"objObjectivePreDemonDistance", &R::penguindistance, kOne, {50, 200, 400, 600}},
    {"objObjectiveSkeletonDistance", &R::skeletondistance, kOne, {50, 300, 500, 800}},
    {"objObjectiveTotalSkeletonDistance", &R::skeletondistance, kTotal, {100, 500, 1200, 2000}},
    {"objObjectiveAngryYetiKills", &R::angryyetikills, kOne, {1, 5, 10, 40}},
    {"objObjectiveTotalAngryYetiKills", &R::angryyetikills, kTotal, {5, 15, 50, 100}},
    {"objObjectiveTotalYetiKills", &R::yetikills, kTotal, {5, 20, 100, 300}},
    {"objObjectiveBlueCrabKills", &R::bluecrabkills, kOne, {1, 2, 5, 10}},
    {"objObjectiveIcicleKills", &R::iciclekills, kOne, {1, 3, 8, 15}},
    {"objObjectiveTotalIcicleKills", &R::iciclekills, kTotal, {5, 10, 20, 30}},
    {"objObjectiveIcicleDodges", &R::iciclesdodged, kTotal, {10, 30, 100, 300}},
    {"objObjectiveStarIcicles", &R::iciclesdestroyed, kTotal, {5, 10, 30, 100}},
    {"objObjectiveLightningKills", &R::lightningkills, kOne, {1, 5, 10, 30}},
    {"objObjectiveTotalLightningKills", &R::lightningkills, kTotal, {5, 15, 30, 50}},
    {"objObjectiveTotalBigRubies", &R::bigrubies, kTotal, {10, 20, 50, 100}},
    {"objObjectiveTotalExplosionKills", &R::bombkills, kTotal, {10, 40, 100, 200}},
};

// Three objectives in the slots of a run's episode.
std::array<objObjective*, 3> put_in_slots(Game& g, std::array<const char*, 3> kinds,
                                          std::array<int, 3> tiers) {
  // Starts as three nulls, so after an unknown kind the slots not yet filled stay null. The check
  // is an EXPECT with a return of its own because gtest's ASSERT macros work only in functions
  // that return void.
  std::array<objObjective*, 3> made{};
  for (size_t i = 0; i < 3; ++i) {
    const KindInfo* kind = objective_kind(kinds[i]);
    EXPECT_NE(kind, nullptr) << kinds[i];
    if (kind == nullptr) return made;
    made[i] = &create_objective(g, *kind, tiers[i], g.state.objective_x[i], g.state.objective_y[i]);
    // The state refers to the objective by handle; the caller gets the plain pointer as well, to
    // set its progress beforehand and read it after the run.
    g.state.objective[i] = made[i]->handle();
  }
  return made;
}

// Ends the run with a statistic as given, in the frame the penguin is lost: the booking reads it.
void end_run_with(RunFixture& run, double RunStats::*statistic, double value) {
  // The frames come before the value is written: the statistics that grow during play, such as
  // time, would otherwise change it again. Once the penguin is destroyed it is too late to write,
  // as the run is booked by then.
  run.frames(5);
  run.level().*statistic = value;
  ASSERT_NE(run.penguin(), nullptr);
  // The callers run no further frame before they look at the result, so the game over and its
  // booking have to come out of this call itself.
  run.penguin()->destroy();
}

TEST(ObjectiveKinds, EachIsRegisteredAsAnObjectiveAndNoneIsMissing) {
  std::set<std::string_view> listed;
  for (const Kind& k : kKinds) listed.insert(k.name);
  std::set<std::string_view> built;
  for (const ObjectiveRow& row : objective_catalogue()) built.insert(row.kind);
  // Comparing the sets catches a kind missing on either side, but a set hides duplicates, so the
  // row count is compared as well.
  EXPECT_EQ(built, listed);
  EXPECT_EQ(objective_catalogue().size(), std::size(kKinds));  // and none twice
  for (const Kind& k : kKinds) {
    const KindInfo* kind = KindRegistry::instance().find(k.name);
    ASSERT_NE(kind, nullptr) << k.name;
    EXPECT_TRUE(kind->is_a(objObjective::static_kind())) << k.name;
    // The lookup by objective name has to end at the very same registry entry, not merely one with
    // an equal name.
    EXPECT_EQ(objective_kind(k.name), kind) << k.name;
  }
  EXPECT_EQ(objective_kind("objObjective"), nullptr);  // the plain base has no target
  EXPECT_EQ(objective_kind("objShopItemStars"), nullptr);
}

// A run that meets the target reaches the objective; one short of it does not. The tiers go
// round the table so that every tier's target of some kind is played.
TEST(ObjectiveKinds, ARunMeetingTheTargetReachesItAndOneShortDoesNot) {
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    const Kind& k = kKinds[i];
    // Row 0 plays tier 1 with a target of 60, row 5 plays tier 2 with a target of 10, and row 4
    // starts again at tier 1.
    const int tier = int(i % 4) + 1;
    const double target = k.targets[size_t(tier - 1)];
    for (const double run_value : {target, target - 1}) {
      SCOPED_TRACE(std::string(k.name) + " tier " + std::to_string(tier) + " run " +
                   std::to_string(run_value));
      // Each value gets a game of its own. For the kinds that add up, progress booked by the first
      // run would otherwise count towards the second.
      RunFixture run(1);
      // All three slots hold the kind under test, so no other objective takes part in the booking;
      // slot 0 is the one looked at.
      auto slots = put_in_slots(*run.f.game, {k.name, k.name, k.name}, {tier, tier, tier});
      objObjective& o = *slots[0];
      EXPECT_EQ(o.singlegame, k.one_run);
      EXPECT_EQ(o.progress_max, target);
      end_run_with(run, k.statistic, run_value);
      ASSERT_EQ(run.world().count<objGameover>(), 1);
      // Neither value goes past the target, so the cap does not come into play here. The next test
      // passes it, with 15 + 9 against a target of 20.
      EXPECT_EQ(o.progress_target, std::min(run_value, target));
      EXPECT_EQ(o.progress_target == o.progress_max, run_value >= target);
    }
  }
}

// Several runs one after another, each booked into the same objectives.
struct Runs {
  struct Step {
    // What the run's statistic is set to just before it ends.
    double value;
    // The progress_target expected once that run is booked; it is also what the next run starts
    // from.
    double target_after;
  };
  const char* kind;
  int tier;
  double stored;  // progress_target before the first run
  std::vector<Step> runs;
};

TEST(ObjectiveKinds, RunningTotalsAddUpToTheirTargetAndSingleGamesTakeEachRunAlone) {
  // A single game short of its target keeps the latest run and not the best: 4 knock-outs followed
  // by 2 leave 2. Totals add up, 300 + 200 = 500. Once a single game is reached it holds: 120 is
  // capped at 100, and a run of 30 does not lower it.
  const Runs cases[] = {
      // 15 knock-outs stored and a run with 9: the total stops at 20.
      {"objObjectiveTotalKills", 2, 15, {{9, 20}}},
      // Two runs with a best of 2 each: a single game needs 4 at once.
      {"objObjectivePlatforms", 2, 0, {{2, 2}, {2, 2}}},
      {"objObjectiveTotalDemonDistance", 2, 0, {{300, 300}, {200, 500}}},
      {"objObjectiveTotalSkeletonDistance", 2, 0, {{499, 499}, {1, 500}}},
      {"objObjectiveTime", 2, 0, {{89, 89}, {90, 90}}},
      // Reached in one game, it stays reached through worse games until it is claimed.
      {"objObjectiveDistance", 1, 0, {{120, 100}, {30, 100}}},
      {"objObjectiveKills", 3, 0, {{4, 4}, {2, 2}}},
  };
  for (const Runs& c : cases) {
    SCOPED_TRACE(c.kind);
    // The row supplies the statistic, so these cases need only name the kind.
    const ObjectiveRow* row = objective_row(c.kind);
    ASSERT_NE(row, nullptr);
    double target = c.stored;
    bool first = true;
    for (const Runs::Step& step : c.runs) {
      RunFixture run(1);
      auto slots = put_in_slots(*run.f.game, {c.kind, c.kind, c.kind}, {c.tier, c.tier, c.tier});
      objObjective& o = *slots[0];
      // Each run is a new game with new objectives, so the progress of the run before is carried
      // over by hand. Both fields are set, as for an objective whose shown progress has caught up
      // with its target.
      o.progress_target = o.progress = target;
      // Only from the second run on, since before the first nothing has been shown. In the
      // distance case 100 >= 100 marks it complete before the run of 30; with the platforms 2 >= 4
      // leaves it open.
      if (!first) o.complete = target >= o.progress_max;  // shown on the menu in between
      end_run_with(run, row->statistic, step.value);
      EXPECT_EQ(o.progress_target, step.target_after) << step.value;
      target = o.progress_target;
      first = false;
    }
  }
}

// --- The texts -------------------------------------------------------------------------------

TEST(ObjectiveKinds, TextsNameTheTiersNumbersAndTheEpisodesCurrency) {
  struct Case {
    // The first tier of some kinds has a wording of its own, with a hint or in the singular, so
    // those kinds appear here at tier 1 and at a later one.
    const char* kind;
    int tier, lvl;
    const char* text;
  };
  const Case cases[] = {
      {"objObjectiveTime", 1, 1, "Survive for over 1 minute in a game"},
      {"objObjectiveTime", 2, 1, "Survive for over 1.5 minutes in a game"},
      {"objObjectiveTime", 4, 2, "Survive for over 3 minutes in a game"},
      {"objObjectiveTotalTime", 3, 1, "Play the game for 6 minutes"},
      {"objObjectiveKills", 1, 1, "Knock out an enemy; jumping on them should do the trick"},
      {"objObjectiveKills", 4, 1, "Knock out 40 enemies in a single game"},
      {"objObjectiveTotalKills", 1, 4, "Knock out 5 enemies, jumping on them should do the trick"},
      {"objObjectiveTotalKills", 2, 4, "Knock out 20 enemies"},
      {"objObjectiveCoins", 1, 1, "Pick up at least 10 coins in one game"},
      {"objObjectiveCoins", 3, 2, "Pick up at least 250 gems in one game"},
      {"objObjectiveCoins", 2, 3, "Pick up at least 50 souls in one game"},
      {"objObjectiveCoins", 4, 4, "Pick up at least 1000 rubies in one game"},
      {"objObjectiveTotalCoins", 1, 4, "Pick up 50 rubies"},
      {"objObjectiveTotalMagnetCoins", 4, 3, "Pull in 400 coins using the soul suck ability"},
      {"objObjectiveTotalMagnetCoins", 2, 1, "Pull in 20 coins using the magnet powerup"},
      {"objObjectiveKillCombo", 2, 1, "Stomp 2 enemies in a row without touching the ground"},
      {"objObjectiveTotalPlatformKills", 1, 1, "Knock out an enemy by destroying a platform"},
      {"objObjectiveTotalPlatformKills", 4, 1, "Knock out 10 enemies by destroying platforms"},
      {"objObjectiveSkullKills", 1, 3,
       "Knock out a flying skull; jumping on them should do the trick"},
      {"objObjectiveAngryYetiKills", 1, 4, "Reach 100m and knock out an Angry Yeti!"},
      {"objObjectiveTotalAngryYetiKills", 1, 4, "Reach 100m and knock out 5 Angry Yetis"},
      {"objObjectiveTotalAngryYetiKills", 3, 4, "Knock out a total of 50 Angry Yetis"},
      {"objObjectiveBlueCrabKills", 1, 4, "Reach 300m and knock out the elusive blue crab"},
      {"objObjectiveBlueCrabKills", 2, 4, "Reach 300m and knock out 2 blue crabs in one game"},
      {"objObjectiveStarIcicles", 3, 4, "Use shields or explosions to destroy 30 icicles."},
      {"objObjectiveLightningKills", 1, 4, "Zap an enemy with lightning"},
      {"objObjectiveTotalExplosionKills", 2, 4, "Explode 40 enemies using fire rubies"},
      {"objObjectivePreDemonDistance", 3, 3,
       "Travel at least 400m before becoming a demon penguin"},
  };
  GameFixture f;
  f.start();
  f.frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " tier " + std::to_string(c.tier));
    // Set before the objective is created, because the text is made then and takes the episode's
    // currency from it: coins, gems, souls and rubies for 1 to 4.
    f.state().lvl = c.lvl;
    objObjective& o = create_objective(*f.game, *objective_kind(c.kind), c.tier, 0, 0);
    // The number comes from the tier's target, turned into minutes for times: tier 2 of
    // objObjectiveTime has 90 seconds and reads 1.5 minutes, while 60 reads 1 minute in the
    // singular.
    EXPECT_EQ(o.text, c.text);
    EXPECT_EQ(o.tier, c.tier);
    o.destroy();
  }
  // No text is left with a mark to fill in, at any tier in any episode.
  for (const ObjectiveRow& row : objective_catalogue()) {
    // Each row is tried in all four episodes, also those whose queue never hands it out, so a text
    // cannot depend on being asked for in the right one.
    for (int lvl = 1; lvl <= 4; ++lvl) {
      for (int tier = 1; tier <= 4; ++tier) {
        const std::string text = objective_text(row, tier, lvl);
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        EXPECT_EQ(text.find('#'), std::string::npos) << text;  // '#' would break the line
      }
    }
  }
}

// --- The queue -------------------------------------------------------------------------------

struct Queue {
  // The episode has to be set before default_objectives, which fills the queue from that episode's
  // pools.
  explicit Queue(int lvl) {
    f.start();
    f.frames(1);
    f.state().lvl = lvl;
    default_objectives(*f.game);
  }
  // The next objective of the queue, taken off at once.
  std::pair<std::string, int> take() {
    objObjective& o = next_objective(*f.game, 0, 0);
    // The name is copied into a string before the objective is destroyed, so the returned pair
    // does not depend on it. Destroying it at once keeps hundreds of objectives from piling up in
    // the world.
    std::pair<std::string, int> made{o.kind().name, o.tier};
    EXPECT_EQ(o.progress_max, objective_row(made.first)->targets[size_t(made.second - 1)]);
    o.destroy();
    return made;
  }
  GameFixture f;
};

// Twelve kinds, listed by hand and compared with what the used-up queue really hands out.
const std::set<std::string> kFallback = {
    "objObjectiveTotalKills",      "objObjectiveTotalDistance",
    "objObjectiveTotalCoins",      "objObjectiveTotalPowerups",
    "objObjectiveKills",           "objObjectiveDistance",
    "objObjectiveCoins",           "objObjectiveKillsDistance",
    "objObjectiveScore",           "objObjectiveDistanceWithoutKill",
    "objObjectiveMovingPlatforms", "objObjectivePlatforms",
};

TEST(ObjectiveQueue, EachEpisodeHandsOutEveryTierInTurnWithoutRepeatsThenTheFallbackSet) {
  struct Case {
    int lvl;
    // How many objectives each tier holds, which is also the number of takes after which the next
    // tier has to begin.
    std::array<size_t, 4> per_tier;
  };
  for (const Case& c : {Case{1, {15, 20, 22, 22}}, Case{2, {15, 18, 18, 18}},
                        Case{3, {19, 25, 28, 28}}, Case{4, {20, 24, 24, 24}}}) {
    SCOPED_TRACE(c.lvl);
    Queue q(c.lvl);
    size_t total = 0;
    for (size_t t : c.per_tier) total += t;
    EXPECT_EQ(q.f.state().objectives_list.size(), total);  // 79, 69, 100, 92
    std::array<std::set<std::string>, 4> seen;
    for (int tier = 1; tier <= 4; ++tier) {
      for (size_t n = 0; n < c.per_tier[size_t(tier - 1)]; ++n) {
        const auto [kind, t] = q.take();
        // Taking exactly the tier's number and checking each one proves the order: in episode 1
        // the first 15 are tier 1 and the next 20 tier 2. An ASSERT, since after one slip all
        // later takes would be off too.
        ASSERT_EQ(t, tier) << kind;
        EXPECT_TRUE(seen[size_t(tier - 1)].insert(kind).second) << kind << " twice in a tier";
      }
    }
    // Across tiers a kind comes back with its next tier: every tier-1 kind is in every pool.
    for (int tier = 2; tier <= 4; ++tier) {
      // std::includes needs both ranges sorted, which a std::set provides. It is true when each
      // tier-1 kind is also among this tier's.
      EXPECT_TRUE(std::includes(seen[size_t(tier - 1)].begin(), seen[size_t(tier - 1)].end(),
                                seen[0].begin(), seen[0].end()));
    }
    EXPECT_TRUE(q.f.state().objectives_list.empty());
    // Used up: tier-4 objectives of the fallback set, drawn at random, repeats allowed.
    std::set<std::string> drawn;
    // Enough draws to see all twelve kinds. If each is equally likely, the chance that a given one
    // stays out of 120 draws is (11/12)^120, about 0.00003.
    for (int n = 0; n < 120; ++n) {
      const auto [kind, t] = q.take();
      EXPECT_EQ(t, 4);
      EXPECT_TRUE(kFallback.contains(kind)) << kind;
      drawn.insert(kind);
    }
    // The check in the loop rules out strangers; this one shows that no kind of the set is left
    // out of the draw.
    EXPECT_EQ(drawn, kFallback);
  }
}

TEST(ObjectiveQueue, AFreshGlacierQueueStartsWithEachOfItsFifteenKindsOnce) {
  const std::set<std::string> base = {"objObjectiveTime",
                                      "objObjectiveTotalTime",
                                      "objObjectiveKills",
                                      "objObjectiveTotalKills",
                                      "objObjectiveTotalStarKills",
                                      "objObjectiveDistance",
                                      "objObjectiveTotalDistance",
                                      "objObjectiveCoins",
                                      "objObjectiveTotalCoins",
                                      "objObjectiveScore",
                                      "objObjectivePowerups",
                                      "objObjectiveTotalPowerups",
                                      "objObjectiveDistanceWithoutKill",
                                      "objObjectiveMovingPlatforms",
                                      "objObjectivePlatforms"};
  Queue q(1);
  std::set<std::string> first;
  // Fifteen takes that fill a set of fifteen leave no room for a repeat, and the sixteenth already
  // belongs to tier 2.
  for (int n = 0; n < 15; ++n) {
    const auto [kind, tier] = q.take();
    EXPECT_EQ(tier, 1);
    first.insert(kind);
  }
  EXPECT_EQ(first, base);
  EXPECT_EQ(q.take().second, 2);
  // The order is shuffled, and differently for another start.
  Queue a(1), b(1);
  // The seed has to be set before the queue is built again, because the order is drawn while
  // default_objectives runs.
  b.f.game->objective_random.set_seed(99);
  default_objectives(*b.f.game);
  EXPECT_NE(a.f.state().objectives_list, b.f.state().objectives_list);
}

TEST(ObjectiveQueue, TheTierPoolsOfEachEpisode) {
  // Drops the order of the pool, so that pools can be compared by content alone. It drops repeats
  // as well, which is why the sizes are compared separately further down.
  const auto as_set = [](int lvl, int tier) {
    const std::vector<std::string_view> pool = objective_pool(lvl, tier);
    return std::set<std::string_view>(pool.begin(), pool.end());
  };
  // The castle adds its three from tier 2 on; tiers 3 and 4 hold what tier 2 holds.
  const std::set<std::string_view> castle2 = as_set(2, 2);
  EXPECT_EQ(as_set(2, 3), castle2);
  EXPECT_EQ(as_set(2, 4), castle2);
  std::set<std::string_view> added;
  std::set_difference(castle2.begin(), castle2.end(), as_set(2, 1).begin(), as_set(2, 1).end(),
                      std::inserter(added, added.end()));
  EXPECT_EQ(added, (std::set<std::string_view>{"objObjectiveTotalBombKills", "objObjectiveBigGems",
                                               "objObjectiveTotalBigGems"}));
  // The glacier and the castle share their base; Halloween adds three more from tier 3 on.
  EXPECT_EQ(as_set(1, 1), as_set(2, 1));
  EXPECT_TRUE(as_set(3, 3).contains("objObjectiveSkeletonDistance"));
  EXPECT_FALSE(as_set(3, 2).contains("objObjectiveSkeletonDistance"));
  // This kind joins at tier 3, in step with the glacier's counts in the queue test, which go from
  // 20 in tier 2 to 22 in tier 3.
  EXPECT_TRUE(as_set(1, 3).contains("objObjectiveTotalFreezeKills"));
  EXPECT_FALSE(as_set(1, 2).contains("objObjectiveTotalFreezeKills"));
  // Every pool and the fallback set name objective kinds only, each once.
  for (int lvl = 1; lvl <= 4; ++lvl) {
    for (int tier = 1; tier <= 4; ++tier) {
      const std::vector<std::string_view> pool = objective_pool(lvl, tier);
      // A kind listed twice in the pool would leave the set smaller than the vector.
      EXPECT_EQ(as_set(lvl, tier).size(), pool.size()) << lvl << " " << tier;
      for (std::string_view kind : pool) EXPECT_NE(objective_kind(kind), nullptr) << kind;
    }
  }
  for (std::string_view kind : fallback_objectives()) EXPECT_NE(objective_kind(kind), nullptr);
}

TEST(ObjectiveQueue, ANameThatIsNoLongerAKindIsPassedOver) {
  Queue q(1);
  GlobalState& s = q.f.state();
  // The two lists run side by side: the tier of a name stands at the same index in the other.
  // Names are plain strings, so the queue can hold one that no kind answers to.
  s.objectives_list = {"objObjectiveRetired", "objObjectiveScore"};
  s.tier_list = {1, 3};
  // Passing over a name has to drop its tier too. If only the name went, the score objective would
  // come out with tier 1 in place of its own 3.
  EXPECT_EQ(q.take(), (std::pair<std::string, int>{"objObjectiveScore", 3}));
  EXPECT_TRUE(s.objectives_list.empty());
  EXPECT_TRUE(s.tier_list.empty());
  EXPECT_EQ(q.take().second, 4);  // and then the fallback
}

}  // namespace
}  // namespace glacimo
