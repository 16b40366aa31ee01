/*
 * Holds the table of objectives and turns its rows into kinds and into the text a player reads. A
 * row names its kind and the run statistic it measures, says whether one run or a total counts,
 * and gives four targets, one per tier, with a text and sometimes a special text for the first
 * tier. The kinds are built from the same table, index for index, so a row's position leads to its
 * kind. Lookups by name search the table first, and objective_text fills the placeholders of the
 * chosen text.
 */
#include "objectives/catalogue.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/kind.hpp"
#include "frame/episodes.hpp"
#include "objectives/objective.hpp"

namespace glacimo {

namespace {

using R = RunStats;
// Names for a row's third value, so that one statistic can serve two objectives: kills with
// kOneRun asks for 10 in a single game at tier 3, while kills with kTotal asks for 100 altogether.
constexpr bool kOneRun = true, kTotal = false;
// The divisor for the time rows, whose targets are kept in seconds. Only the text is divided: the
// target 90 stays 90 and reads as 1.5 minutes.
constexpr double kMinutes = 60;

// clang-format off
constexpr ObjectiveRow kCatalogue[] = {
    // Kinds of several episodes.
    {"objObjectiveTime", &R::time, kOneRun, {60, 90, 120, 180},
     "Survive for over {n} minutes in a game", "Survive for over 1 minute in a game", kMinutes},
    {"objObjectiveTotalTime", &R::time, kTotal, {120, 240, 360, 480},
     "Play the game for {n} minutes", {}, kMinutes},
    {"objObjectiveKills", &R::kills, kOneRun, {1, 5, 10, 40},
     "Knock out {n} enemies in a single game",
     "Knock out an enemy; jumping on them should do the trick"},
    {"objObjectiveTotalKills", &R::kills, kTotal, {5, 20, 100, 300},
     "Knock out {n} enemies", "Knock out 5 enemies, jumping on them should do the trick"},
    {"objObjectiveKillsDistance", &R::killdistance, kOneRun, {150, 200, 250, 300},
     "Knock out all enemies up to a depth of {n}m"},
    {"objObjectiveTotalStarKills", &R::starkills, kTotal, {2, 10, 20, 60},
     "Use the star powerup to knock out {n} enemies"},
    {"objObjectiveDistance", &R::distance, kOneRun, {100, 300, 800, 2000},
     "Reach a depth of over {n}m in a game"},
    {"objObjectiveTotalDistance", &R::distance, kTotal, {500, 1200, 2500, 5000},
     "Travel a total distance of {n}m"},
    {"objObjectiveCoins", &R::coins, kOneRun, {10, 50, 250, 1000},
     "Pick up at least {n} {c} in one game"},
    {"objObjectiveTotalCoins", &R::coins, kTotal, {50, 300, 800, 3000}, "Pick up {n} {c}"},
    {"objObjectiveTotalMagnetCoins", &R::magnetcoins, kTotal, {10, 20, 100, 400},
     "Pull in {n} coins using the {pull}"},
    {"objObjectiveScore", &R::points, kOneRun, {20, 100, 300, 500},
     "Achieve a score of {n} or more in a game"},
    {"objObjectivePowerups", &R::powerups, kOneRun, {1, 5, 10, 30},
     "Pick up at least {n} powerups during a game", "Pick up a powerup during a game"},
    {"objObjectiveTotalPowerups", &R::powerups, kTotal, {10, 50, 100, 300},
     "Pick up {n} powerups"},
    {"objObjectiveDistanceWithoutKill", &R::distancewithoutkill, kOneRun, {100, 150, 200, 250},
     "Reach {n}m without knocking out any enemies"},
    {"objObjectiveMovingPlatforms", &R::movingplatforms, kTotal, {10, 20, 40, 100},
     "Get through a total of {n} moving platforms"},
    {"objObjectivePlatforms", &R::bestplatformcombo, kOneRun, {3, 4, 5, 6},
     "Fall through {n} platforms in a row without touching the ground"},

    // The glacier.
    {"objObjectiveTotalFreezeKills", &R::freezekills, kTotal, {2, 10, 20, 60},
     "Knock out {n} enemies while they're frozen"},
    {"objObjectiveTotalBubbleDistance", &R::bubbledistance, kTotal, {50, 100, 200, 500},
     "Travel {n}m using the bubble powerup"},
    {"objObjectiveKillCombo", &R::bestkillcombo, kOneRun, {2, 2, 3, 4},
     "Stomp {n} enemies in a row without touching the ground"},
    {"objObjectiveTotalPlatformKills", &R::platformkills, kTotal, {1, 2, 5, 10},
     "Knock out {n} enemies by destroying platforms",
     "Knock out an enemy by destroying a platform"},
    {"objObjectivePowerupCombo", &R::bestpowerupcombo, kOneRun, {2, 2, 3, 4},
     "Have {n} different powerups active at once"},

    // The castle.
    {"objObjectiveTotalBombKills", &R::bombkills, kTotal, {10, 40, 100, 200},
     "Knock out {n} enemies using bombs"},
    {"objObjectiveBigGems", &R::biggems, kOneRun, {3, 8, 15, 30},
     "Pick up at least {n} big gems in one game"},
    {"objObjectiveTotalBigGems", &R::biggems, kTotal, {10, 20, 50, 100},
     "Pick up a total of {n} big gems"},

    // Halloween.
    {"objObjectiveSlimeKills", &R::slimekills, kOneRun, {1, 5, 10, 40},
     "Knock out {n} slimes in a single game",
     "Knock out a slime; jumping on them should do the trick"},
    {"objObjectiveTotalSlimeKills", &R::slimekills, kTotal, {5, 20, 100, 300},
     "Knock out {n} slimes"},
    {"objObjectiveSkullKills", &R::skullkills, kOneRun, {1, 5, 10, 40},
     "Knock out {n} flying skulls in a single game",
     "Knock out a flying skull; jumping on them should do the trick"},
    {"objObjectiveTotalSkullKills", &R::skullkills, kTotal, {5, 20, 100, 300},
     "Knock out {n} flying skulls"},
    {"objObjectiveTotalSlimesOutrun", &R::slimesoutrun, kTotal, {10, 20, 60, 150},
     "Outrun a total of {n} Slimes after they chase you"},
    {"objObjectivePlasmaKills", &R::plasmakills, kOneRun, {2, 5, 15, 40},
     "Knock out {n} enemies using Plasma balls in a single game"},
    {"objObjectiveTotalPlasmaKills", &R::plasmakills, kTotal, {5, 20, 60, 150},
     "Knock out a total of {n} enemies using Plasma balls"},
    {"objObjectiveDemonDistance", &R::demondistance, kOneRun, {50, 300, 500, 800},
     "Travel {n}m in a single game as a demon penguin"},
    {"objObjectiveTotalDemonDistance", &R::demondistance, kTotal, {100, 500, 1200, 2000},
     "Travel a total of {n}m as a demon penguin"},
    {"objObjectivePreDemonDistance", &R::penguindistance, kOneRun, {50, 200, 400, 600},
     "Travel at least {n}m before becoming a demon penguin"},
    {"objObjectiveSkeletonDistance", &R::skeletondistance, kOneRun, {50, 300, 500, 800},
     "Travel {n}m in a single game as a skeleton"},
    {"objObjectiveTotalSkeletonDistance", &R::skeletondistance, kTotal, {100, 500, 1200, 2000},
     "Travel a total of {n}m as a skeleton"},

    // The ice caves.
    {"objObjectiveAngryYetiKills", &R::angryyetikills, kOneRun, {1, 5, 10, 40},
     "Knock out {n} Angry Yetis in one game", "Reach 100m and knock out an Angry Yeti!"},
    {"objObjectiveTotalAngryYetiKills", &R::angryyetikills, kTotal, {5, 15, 50, 100},
     "Knock out a total of {n} Angry Yetis", "Reach 100m and knock out 5 Angry Yetis"},
    {"objObjectiveTotalYetiKills", &R::yetikills, kTotal, {5, 20, 100, 300},
     "Knock out a total of {n} Yetis", "Knock out 5 Yetis, jumping on them should do the trick"},
    {"objObjectiveBlueCrabKills", &R::bluecrabkills, kOneRun, {1, 2, 5, 10},
     "Reach 300m and knock out {n} blue crabs in one game",
     "Reach 300m and knock out the elusive blue crab"},
    {"objObjectiveIcicleKills", &R::iciclekills, kOneRun, {1, 3, 8, 15},
     "Knock out {n} enemies in one game using icicles", "Knock out an enemy using an icicle"},
    {"objObjectiveTotalIcicleKills", &R::iciclekills, kTotal, {5, 10, 20, 30},
     "Knock out a total of {n} enemies using icicles"},
    {"objObjectiveIcicleDodges", &R::iciclesdodged, kTotal, {10, 30, 100, 300},
     "Dodge {n} falling icicles"},
    {"objObjectiveStarIcicles", &R::iciclesdestroyed, kTotal, {5, 10, 30, 100},
     "Use shields or explosions to destroy {n} icicles."},
    {"objObjectiveLightningKills", &R::lightningkills, kOneRun, {1, 5, 10, 30},
     "Zap {n} enemies in one game with lightning", "Zap an enemy with lightning"},
    {"objObjectiveTotalLightningKills", &R::lightningkills, kTotal, {5, 15, 30, 50},
     "Zap {n} enemies with lightning"},
    {"objObjectiveTotalBigRubies", &R::bigrubies, kTotal, {10, 20, 50, 100},
     "Pick up a total of {n} big rubies"},
    {"objObjectiveTotalExplosionKills", &R::bombkills, kTotal, {10, 40, 100, 200},
     "Explode {n} enemies using fire rubies"},
};
// clang-format on

using RowKinds = TableKinds<objObjective, kCatalogue>;
// One kind per row, in table order. objective_kind relies on this when it uses a row's index here.
const std::array<const KindInfo*, RowKinds::kRows>& row_kinds() { return RowKinds::kinds(); }

// Registered before main, like every other kind.
[[maybe_unused]] const auto& registered_rows = row_kinds();

// A target as the text names it: whole numbers plainly, 1.5 minutes with its point.
std::string number_text(double n) {
  char buf[32];
  // Whole numbers avoid %g, which keeps six significant digits and would write 1000000 as 1e+06.
  // So 120 / 60 gives "2" and 90 / 60 gives "1.5".
  if (n == std::floor(n)) {
    std::snprintf(buf, sizeof buf, "%.0f", n);
  } else {
    std::snprintf(buf, sizeof buf, "%g", n);
  }
  return buf;
}

// Replaces each occurrence in place and leaves a text without the placeholder as it was. The
// search goes on after the inserted words, so a replacement that contains the placeholder is not
// expanded again. The placeholder must not be empty: an empty one is found at every position and
// the loop would not end.
void replace_all(std::string& text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

// A view of the table itself, not a copy. It stays valid for the whole program, and its elements
// can be handed to objective_kind.
std::span<const ObjectiveRow> objective_catalogue() { return kCatalogue; }

// Compares names in table order and returns the first match, so a kind's name has to be unique for
// its row to be found. The pointer leads into the table and needs no freeing; an unknown name
// gives null.
const ObjectiveRow* objective_row(std::string_view kind) {
  for (const ObjectiveRow& row : kCatalogue)
    if (row.kind == kind) return &row;
  return nullptr;
}

// The row must be an element of the table, not a copy of one: its index comes from subtracting
// addresses, which means nothing for an object stored elsewhere. The fourth row, for example,
// gives index 3 and so the fourth kind.
const KindInfo& objective_kind(const ObjectiveRow& row) {
  return *row_kinds()[size_t(&row - kCatalogue)];
}

// Goes through the row, so a name that is not in the table gives null, even if a kind of that name
// exists elsewhere.
const KindInfo* objective_kind(std::string_view kind) {
  const ObjectiveRow* row = objective_row(kind);
  return row != nullptr ? &objective_kind(*row) : nullptr;
}

// Builds the sentence for one tier of a row in the episode lvl. For objObjectiveTotalMagnetCoins
// at tier 2 and lvl 3, the target is 20 and the result is "Pull in 20 coins using the soul suck
// ability".
std::string objective_text(const ObjectiveRow& row, int tier, int lvl) {
  // Tiers count from 1 and the targets from 0. A tier out of range takes the nearest one, so 0
  // reads as tier 1 and 7 as tier 4, and the index stays within the four targets.
  const size_t t = size_t(std::clamp(tier, 1, 4)) - 1;
  // The special wording is used at the first tier only, where a row has one; it mostly avoids
  // phrases such as "1 enemies". The text is copied because the replacements below change it.
  std::string text(t == 0 && !row.first.empty() ? row.first : row.text);
  // A text with its number written out, such as "Knock out 5 enemies, jumping on them should do
  // the trick", has no {n} and passes through unchanged. Such a number must be edited by hand when
  // the first target changes.
  replace_all(text, "{n}", number_text(row.targets[t] / row.per_unit));
  // The episode is looked up even for texts without {c}, so lvl has to be one that episode()
  // accepts for every row.
  replace_all(text, "{c}", episode(lvl).currency_word);
  // Halloween's penguin draws the souls in itself; elsewhere a magnet does.
  replace_all(text, "{pull}", lvl == 3 ? "soul suck ability" : "magnet powerup");
  return text;
}

}  // namespace glacimo
