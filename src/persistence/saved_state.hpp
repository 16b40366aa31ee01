// The values the save records read and write: the settings, the current episode's upgrades,
// the statistics shared by all episodes and the current episode's objective queue, with the
// current episode and its running balance that the records are read for. The game's global
// state derives from it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Every upgrade variable of an episode's upgrade record, in its stored order, with its default
// and the levels play knows (lowest, highest): the one list of upgrades. The global state's
// fields, the upgrade record and the shop's catalogue are all made from it. Levels count
// purchases, from 0 to the number of levels the shop sells; flags say owned (0 or 1).
//
// Stored levels and play's levels. A file may hold any whole number for a level (an edited file,
// another version's). Play sees each level held within its range: loading puts the level,
// clamped, into the field, and keeps the number as the file held it in upgrades_as_stored. Saving
// writes the stored number back for every field that still holds what loading made of it, and
// the field's own value for one that play has changed since (a purchase raises the field, and
// the raised level is what the file gets). So a file keeps what it held until play changes it.
// clang-format off
#define GLACIMO_UPGRADES(X) \
  X(penguinjump, 1, 1, 1)  /* not sold; play always has it, whatever the file holds */ \
  X(playerspeed, 0, 0, 3) \
  X(groundpound, 0, 0, 1) \
  X(penguinsmash, 0, 0, 1) \
  X(rechargeshield, 0, 0, 1) \
  X(magnetized, 0, 0, 1) \
  X(glacimo, 0, 0, 0)  /* not sold: play never has it */ \
  X(redcoins, 0, 0, 1) \
  X(redcoinchance, 0, 0, 3) \
  X(redcoindistance, 0, 0, 3) \
  X(bluecoins, 0, 0, 1) \
  X(bluecoinchance, 0, 0, 3) \
  X(bluecoindistance, 0, 0, 3) \
  X(coinvalue, 1, 1, 1)  /* not sold; play always counts 1, whatever the file holds */ \
  X(coinchance, 0, 0, 5) \
  X(stars, 1, 0, 1)  /* 0 in episode 4 (lightning gems) */ \
  X(starduration, 0, 0, 5) \
  X(starfrequency, 0, 0, 5) \
  X(starspeed, 0, 0, 5) \
  X(freezes, 0, 0, 1) \
  X(freezeduration, 0, 0, 5) \
  X(freezefrequency, 0, 0, 5) \
  X(freezespeed, 0, 0, 5) \
  X(bubbles, 0, 0, 1) \
  X(bubbleduration, 0, 0, 5) \
  X(bubblefrequency, 0, 0, 5) \
  X(bubblespeed, 0, 0, 5) \
  X(magnets, 0, 0, 1) \
  X(magnetduration, 0, 0, 5) \
  X(magnetfrequency, 0, 0, 5) \
  X(magnetpower, 0, 0, 5) \
  X(hearts, 0, 0, 0)  /* not sold: play never has any */ \
  X(shields, 0, 0, 0)  /* not sold: play never has any */ \
  X(jumps, 0, 0, 0)  /* not sold: play never has any */ \
  X(powerupfrequency, 0, -8, 0)  /* one lower for each of the 8 power-ups bought */ \
  X(biggems, 0, 0, 1) \
  X(biggemfrequency, 0, 0, 3) \
  X(armour, 0, 0, 1) \
  X(bombs, 0, 0, 1) \
  X(bombfrequency, 0, 0, 5) \
  X(slowmo, 0, 0, 1) \
  X(slowmoduration, 0, 0, 5) \
  X(slowmofrequency, 0, 0, 5) \
  X(slowmospeed, 0, 0, 0)  /* not sold: play never has any */ \
  X(demonpenguin, 0, 0, 1) \
  X(soulsuck, 0, 0, 1) \
  X(enemysouls, 0, 0, 1) \
  X(plasma, 0, 0, 1) \
  X(plasmafrequency, 0, 0, 5) \
  X(plasmaballs, 0, 0, 3) \
  X(doublesouls, 0, 0, 1) \
  X(doublesoulsduration, 0, 0, 5) \
  X(doublesoulsfrequency, 0, 0, 5) \
  X(demonplasma, 0, 0, 1) \
  X(demonarmour, 0, 0, 1) \
  X(plasmaspeed, 0, 0, 5) \
  X(skeletonpenguin, 0, 0, 1) \
  X(lightningkills, 0, 0, 3) \
  X(lightningshield, 0, 0, 1) \
  X(lightningshieldicicles, 0, 0, 1) \
  X(lightningshieldzap, 0, 0, 1) \
  X(lightningneeded, 0, 0, 2) \
  X(lightningshieldzaptime, 0, 0, 5) \
  X(bigrubies, 0, 0, 1) \
  X(bigrubydistance, 0, 0, 4) \
  X(bigrubychance, 0, 0, 4) \
  X(firerubies, 0, 0, 1) \
  X(firerubysize, 0, 0, 5)
// clang-format on

namespace glacimo {

struct SavedState;

// How loading a record went.
enum class LoadOutcome {
  kMissing,     // no stored value: the record took its defaults
  kLoaded,      // read from the file (a short record leaves the missing fields at their defaults)
  kRepaired,    // read, but some stored items were unusable and took their defaults; a copy of
                // the file was kept aside ("<name>.bad", see kept_aside_name)
  kDamaged,     // the stored value was not a record: the record took its defaults and the file
                // was moved aside ("<name>.bad", see kept_aside_name)
  kUnreadable,  // something is there that cannot be read: the record took its defaults for
                // this run and the file is left untouched (never saved over) until it reads
};

// How the latest load of each record went; each loader sets its own.
struct RecordLoads {
  LoadOutcome settings = LoadOutcome::kMissing;
  LoadOutcome upgrades = LoadOutcome::kMissing;
  LoadOutcome stats = LoadOutcome::kMissing;
  LoadOutcome objectives = LoadOutcome::kMissing;
};

// One upgrade variable of the list.
struct Upgrade {
  std::string_view name;
  int SavedState::*member;
  int fallback;
  int lo, hi;  // the levels play knows
};

#define GLACIMO_UPGRADE_ONE(name, fallback, lo, hi) +1
inline constexpr size_t kUpgradeCount = 0 GLACIMO_UPGRADES(GLACIMO_UPGRADE_ONE);
#undef GLACIMO_UPGRADE_ONE
#define GLACIMO_UPGRADE_FALLBACK(name, fallback, lo, hi) fallback,
inline constexpr std::array<int, kUpgradeCount> kUpgradeDefaults = {
    GLACIMO_UPGRADES(GLACIMO_UPGRADE_FALLBACK)};
#undef GLACIMO_UPGRADE_FALLBACK

struct SavedState {
  int lvl = 0;  // current episode 1..4; 0 before the player has chosen one
  // Running balance of the current episode's currency.
  double currency = 0;

  // The files of each episode's upgrade and objectives records, indexed by lvl; filled from the
  // episodes' table when the game starts.
  std::array<std::string_view, 5> data_file_name{};
  std::array<std::string_view, 5> objectives_file_name{};
  // The statistics field that stores each episode's balance, indexed by lvl; likewise filled
  // from the episodes' table (the coins when none is set).
  std::array<double SavedState::*, 5> balance_field{};
  // Pending episode unlocks, indexed by episode; never stored.
  std::array<bool, 5> unlock{};
  bool newlevel = false;  // some episode was newly unlocked and waits to be shown

  // Settings record.
  double soundvolume = 1;
  double musicvolume = 0;
  int controls = 0;  // 0 tilt, 1 touch, 2 swipe

  // Upgrade record of the current episode: the levels play uses, each within its range.
#define GLACIMO_UPGRADE_MEMBER(name, fallback, lo, hi) int name = fallback;
  GLACIMO_UPGRADES(GLACIMO_UPGRADE_MEMBER)
#undef GLACIMO_UPGRADE_MEMBER
  // The same levels as the file holds them, in stored order (see the top of this file).
  std::array<int, kUpgradeCount> upgrades_as_stored = kUpgradeDefaults;

  // Statistics record, shared by all episodes, in its stored order.
  double coins = 0;  // stored balance of episode 1
  double bestscore = 0;
  double bestdistance = 0;  // metres
  double totalgames = 0;
  double lastdistance = 0;  // metres
  double totaltime = 0;     // whole seconds
  double totalkills = 0;
  double totalpowerups = 0;
  double totaldistance = 0;  // metres
  double coinsspent = 0;     // all episodes together
  double totalscore = 0;
  double totaldeaths = 0;
  double lastscore = 0;
  double objectivescompleted = 0;
  double gems = 0;       // stored balance of episode 2
  double pumpkins = 0;   // stored balance of episode 3 (souls)
  double snowballs = 0;  // stored balance of episode 4 (rubies)
  std::array<bool, 5> unlocked = {false, true, false, false, false};  // indexed by episode
  std::array<double, 5> best{};                                       // indexed by episode
  bool played1_2 = false;                                             // a run has been finished
  bool played1_3 = false;  // the objectives files of the older layout have been cleared

  // Objective queue of the current episode (part of its objectives record): kind names, and
  // the tier 1..4 of each, first to be used first.
  std::vector<std::string> objectives_list;
  std::vector<int> tier_list;

  RecordLoads loads;
  // What the player is to be told about the save files ("A damaged save file was kept as
  // set.vkd.bad; your other progress is safe."): one line per event, each once, at most
  // kMaxNotices. Filled only while records load, never during play; the menu shows them.
  static constexpr size_t kMaxNotices = 8;
  std::vector<std::string> notices;
};

// Every upgrade variable, in its stored order.
#define GLACIMO_UPGRADE_ROW(name, fallback, lo, hi) \
  Upgrade{#name, &SavedState::name, fallback, lo, hi},
inline constexpr Upgrade kUpgrades[] = {GLACIMO_UPGRADES(GLACIMO_UPGRADE_ROW)};
#undef GLACIMO_UPGRADE_ROW

}  // namespace glacimo
