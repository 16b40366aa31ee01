// The values the save records read and write: the settings, the current episode's upgrades,
// the statistics shared by all episodes and the current episode's objective queue, with the
// current episode and its running balance that the records are read for. The game's global
// state derives from it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Every upgrade variable of an episode's upgrade record, in its stored order, with its default:
// the one list of upgrades. The global state's fields, the upgrade record and the shop's
// catalogue are all made from it. Levels count purchases; flags say owned (0 or 1).
// clang-format off
#define GLACIMO_UPGRADES(X) \
  X(penguinjump, 1)  /* every load sets it to 1 */ \
  X(playerspeed, 0) \
  X(groundpound, 0) \
  X(penguinsmash, 0) \
  X(rechargeshield, 0) \
  X(magnetized, 0) \
  X(glacimo, 0) \
  X(redcoins, 0) \
  X(redcoinchance, 0) \
  X(redcoindistance, 0) \
  X(bluecoins, 0) \
  X(bluecoinchance, 0) \
  X(bluecoindistance, 0) \
  X(coinvalue, 1)  /* every load sets it to 1 */ \
  X(coinchance, 0) \
  X(stars, 1)  /* 0 in episode 4 (lightning gems) */ \
  X(starduration, 0) \
  X(starfrequency, 0) \
  X(starspeed, 0) \
  X(freezes, 0) \
  X(freezeduration, 0) \
  X(freezefrequency, 0) \
  X(freezespeed, 0) \
  X(bubbles, 0) \
  X(bubbleduration, 0) \
  X(bubblefrequency, 0) \
  X(bubblespeed, 0) \
  X(magnets, 0) \
  X(magnetduration, 0) \
  X(magnetfrequency, 0) \
  X(magnetpower, 0) \
  X(hearts, 0) \
  X(shields, 0) \
  X(jumps, 0) \
  X(powerupfrequency, 0)  /* may be negative */ \
  X(biggems, 0) \
  X(biggemfrequency, 0) \
  X(armour, 0) \
  X(bombs, 0) \
  X(bombfrequency, 0) \
  X(slowmo, 0) \
  X(slowmoduration, 0) \
  X(slowmofrequency, 0) \
  X(slowmospeed, 0) \
  X(demonpenguin, 0) \
  X(soulsuck, 0) \
  X(enemysouls, 0) \
  X(plasma, 0) \
  X(plasmafrequency, 0) \
  X(plasmaballs, 0) \
  X(doublesouls, 0) \
  X(doublesoulsduration, 0) \
  X(doublesoulsfrequency, 0) \
  X(demonplasma, 0) \
  X(demonarmour, 0) \
  X(plasmaspeed, 0) \
  X(skeletonpenguin, 0) \
  X(lightningkills, 0) \
  X(lightningshield, 0) \
  X(lightningshieldicicles, 0) \
  X(lightningshieldzap, 0) \
  X(lightningneeded, 0) \
  X(lightningshieldzaptime, 0) \
  X(bigrubies, 0) \
  X(bigrubydistance, 0) \
  X(bigrubychance, 0) \
  X(firerubies, 0) \
  X(firerubysize, 0)
// clang-format on

namespace glacimo {

struct SavedState;

// One upgrade variable of the list.
struct Upgrade {
  std::string_view name;
  int SavedState::*member;
  int fallback;
};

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

  // Upgrade record of the current episode.
#define GLACIMO_UPGRADE_MEMBER(name, fallback) int name = fallback;
  GLACIMO_UPGRADES(GLACIMO_UPGRADE_MEMBER)
#undef GLACIMO_UPGRADE_MEMBER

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
};

// Every upgrade variable, in its stored order.
#define GLACIMO_UPGRADE_ROW(name, fallback) Upgrade{#name, &SavedState::name, fallback},
inline constexpr Upgrade kUpgrades[] = {GLACIMO_UPGRADES(GLACIMO_UPGRADE_ROW)};
#undef GLACIMO_UPGRADE_ROW

}  // namespace glacimo
