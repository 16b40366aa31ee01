/*
 * Decides which objectives an episode offers and creates them. default_objectives shuffles the
 * pool of each tier into two parallel lists in the game state, kinds and tiers, and next_objective
 * takes the head of both until they run out, then draws from the fallback set. restore_objectives
 * instead rebuilds the slots from a stored record. Both ways end in create_objective, which sets
 * the tier before setupTier reads it. The two lists must stay the same length and order, since an
 * entry's tier is found only by its position.
 */
#include "objectives/queue.hpp"

#include <algorithm>
#include <string>

#include "engine/world.hpp"
#include "frame/game.hpp"
#include "objectives/catalogue.hpp"
#include "objectives/objective.hpp"

namespace glacimo {

namespace {

using Names = std::span<const std::string_view>;

// The kinds every tier of an episode holds.
constexpr std::string_view kGlacierBase[] = {
    "objObjectiveTime",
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
    "objObjectivePlatforms",
};
// Unlike the glacier's base this one has no objObjectivePlatforms.
constexpr std::string_view kHalloweenBase[] = {
    "objObjectiveTime",
    "objObjectiveTotalTime",
    "objObjectiveKills",
    "objObjectiveSlimeKills",
    "objObjectiveSkullKills",
    "objObjectiveTotalKills",
    "objObjectiveTotalSlimeKills",
    "objObjectiveTotalSkullKills",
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
    "objObjectiveTotalSlimesOutrun",
};
// No time kinds here and no objObjectiveTotalStarKills, which the other two bases have.
constexpr std::string_view kIceCavesBase[] = {
    "objObjectiveKills",           "objObjectiveTotalKills",
    "objObjectiveDistance",        "objObjectiveTotalDistance",
    "objObjectiveCoins",           "objObjectiveTotalCoins",
    "objObjectiveScore",           "objObjectivePowerups",
    "objObjectiveTotalPowerups",   "objObjectiveDistanceWithoutKill",
    "objObjectiveMovingPlatforms", "objObjectivePlatforms",
    "objObjectiveAngryYetiKills",  "objObjectiveTotalAngryYetiKills",
    "objObjectiveIcicleKills",     "objObjectiveTotalIcicleKills",
    "objObjectiveTotalYetiKills",  "objObjectiveIcicleDodges",
    "objObjectiveBlueCrabKills",   "objObjectiveTotalBigRubies",
};

// The kinds an episode adds from tier 2 on, and from tier 3 on.
constexpr std::string_view kGlacierFrom2[] = {
    "objObjectiveKillCombo", "objObjectiveKillsDistance", "objObjectiveTotalMagnetCoins",
    "objObjectiveTotalBubbleDistance", "objObjectivePowerupCombo"};
constexpr std::string_view kGlacierFrom3[] = {"objObjectiveTotalFreezeKills",
                                              "objObjectiveTotalPlatformKills"};
constexpr std::string_view kCastleFrom2[] = {"objObjectiveTotalBombKills", "objObjectiveBigGems",
                                             "objObjectiveTotalBigGems"};
constexpr std::string_view kHalloweenFrom2[] = {
    "objObjectiveKillsDistance", "objObjectiveTotalMagnetCoins",
    "objObjectivePlasmaKills",   "objObjectiveTotalPlasmaKills",
    "objObjectiveDemonDistance", "objObjectiveTotalDemonDistance"};
constexpr std::string_view kHalloweenFrom3[] = {"objObjectivePreDemonDistance",
                                                "objObjectiveSkeletonDistance",
                                                "objObjectiveTotalSkeletonDistance"};
constexpr std::string_view kIceCavesFrom2[] = {
    "objObjectiveLightningKills", "objObjectiveTotalLightningKills", "objObjectiveStarIcicles",
    "objObjectiveTotalExplosionKills"};

// Spans over the tables above; an empty one means the episode adds nothing at that tier.
struct EpisodeQueue {
  Names base, from_tier2, from_tier3;
};
// By lvl; the castle's base is the glacier's.
constexpr EpisodeQueue kQueues[] = {
    {kGlacierBase, kGlacierFrom2, kGlacierFrom3},
    {kGlacierBase, kCastleFrom2, {}},
    {kHalloweenBase, kHalloweenFrom2, kHalloweenFrom3},
    {kIceCavesBase, kIceCavesFrom2, {}},
};

// Every name must be a registered kind, because next_objective uses the lookup's result without a
// null test. The set serves all episodes, so objObjectiveKillsDistance can turn up in the castle,
// whose own tables lack it.
constexpr std::string_view kFallback[] = {
    "objObjectiveTotalKills",      "objObjectiveTotalDistance",
    "objObjectiveTotalCoins",      "objObjectiveTotalPowerups",
    "objObjectiveKills",           "objObjectiveDistance",
    "objObjectiveCoins",           "objObjectiveKillsDistance",
    "objObjectiveScore",           "objObjectiveDistanceWithoutKill",
    "objObjectiveMovingPlatforms", "objObjectivePlatforms",
};
constexpr int kFallbackTier = 4;

// An lvl outside 1..4 takes the nearest episode's queue: 0 gives the first, 7 the last.
const EpisodeQueue& episode_queue(int lvl) { return kQueues[size_t(std::clamp(lvl, 1, 4) - 1)]; }

}  // namespace

// Later tiers add to the base instead of replacing it. For lvl 1 the pools hold 15 kinds at tier
// 1, 20 at tier 2 and 22 at tiers 3 and 4. The returned names point into the constant tables, so
// they stay valid.
std::vector<std::string_view> objective_pool(int lvl, int tier) {
  const EpisodeQueue& q = episode_queue(lvl);
  std::vector<std::string_view> pool(q.base.begin(), q.base.end());
  if (tier >= 2) pool.insert(pool.end(), q.from_tier2.begin(), q.from_tier2.end());
  if (tier >= 3) pool.insert(pool.end(), q.from_tier3.begin(), q.from_tier3.end());
  return pool;
}

std::span<const std::string_view> fallback_objectives() { return kFallback; }

void default_objectives(Game& game) {
  GlobalState& s = game.state;
  s.objectives_list.clear();
  s.tier_list.clear();
  for (int tier = 1; tier <= 4; ++tier) {
    // Each tier is shuffled by itself, so the tiers stay in ascending order. A base kind comes
    // back once in each tier; for lvl 1 that makes 15 + 20 + 22 + 22 = 79 entries.
    std::vector<std::string_view> pool = objective_pool(s.lvl, tier);
    game.objective_random.shuffle(std::span<std::string_view>(pool));
    for (std::string_view kind : pool) {
      s.objectives_list.emplace_back(kind);
      s.tier_list.push_back(tier);
    }
  }
}

// The kind must be objObjective or one derived from it, as the cast is not checked.
objObjective& create_objective(Game& game, const KindInfo& kind, int tier, double x, double y) {
  Entity* e = game.world().create_kind(kind, x, y);
  auto& o = static_cast<objObjective&>(*e);
  o.tier = tier;
  o.setupTier();
  return o;
}

// Does not store the new objective in a slot; that is left to the caller.
objObjective& next_objective(Game& game, double x, double y) {
  GlobalState& s = game.state;
  while (!s.objectives_list.empty() && !s.tier_list.empty()) {
    const KindInfo* kind = objective_kind(s.objectives_list.front());
    const int tier = s.tier_list.front();
    // Both heads go before the kind is tested, so an unknown name is dropped together with its
    // tier and the lists stay aligned.
    s.objectives_list.erase(s.objectives_list.begin());
    s.tier_list.erase(s.tier_list.begin());
    if (kind != nullptr) return create_objective(game, *kind, tier, x, y);
  }
  // Picks can repeat: nothing is removed from the fallback set.
  const auto pick = size_t(game.objective_random.irandom_range(0, std::ssize(kFallback) - 1));
  return create_objective(game, *objective_kind(kFallback[pick]), kFallbackTier, x, y);
}

void restore_objectives(Game& game, const StoredSlots& slots) {
  GlobalState& s = game.state;
  // Whatever another episode left behind gives way to this episode's own.
  remove_all_objectives(game);
  for (size_t i = 0; i < slots.size(); ++i) {
    // Cleared first, so a slot skipped below ends up empty instead of keeping an old handle.
    s.objective[i].reset();
    if (!slots[i]) continue;
    const KindInfo* kind = objective_kind(slots[i]->kind);
    if (kind == nullptr) continue;
    objObjective& o =
        create_objective(game, *kind, slots[i]->tier, s.objective_x[i], s.objective_y[i]);
    const double p = slots[i]->progress;
    // With 120 stored and a target of 100, progress starts at 120 and progress_target at 100;
    // on_end_step evens them out once the panel shows.
    o.progress = p;
    o.progress_target = std::min(p, o.progress_max);
    o.complete = p >= o.progress_max;
    // Setting both flags directly puts the tick in place at once. markComplete would play the
    // sound and the drop again.
    o.drawtick = o.complete;
    s.objective[i] = o.handle();
  }
}

}  // namespace glacimo
