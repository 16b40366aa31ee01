// The values the save records read and write: the settings, the current episode's upgrades,
// the statistics shared by all episodes and the current episode's objective queue, with the
// current episode and its running balance that the records are read for. The game's global
// state derives from it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace glacimo {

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

  // Upgrade record of the current episode, in its stored order. Levels count purchases; flags
  // say owned (0 or 1).
  int penguinjump = 1;  // every load sets it to 1
  int playerspeed = 0;
  int groundpound = 0;
  int penguinsmash = 0;
  int rechargeshield = 0;
  int magnetized = 0;
  int glacimo = 0;
  int redcoins = 0;
  int redcoinchance = 0;
  int redcoindistance = 0;
  int bluecoins = 0;
  int bluecoinchance = 0;
  int bluecoindistance = 0;
  int coinvalue = 1;  // every load sets it to 1
  int coinchance = 0;
  int stars = 1;  // 0 in episode 4 (lightning gems)
  int starduration = 0;
  int starfrequency = 0;
  int starspeed = 0;
  int freezes = 0;
  int freezeduration = 0;
  int freezefrequency = 0;
  int freezespeed = 0;
  int bubbles = 0;
  int bubbleduration = 0;
  int bubblefrequency = 0;
  int bubblespeed = 0;
  int magnets = 0;
  int magnetduration = 0;
  int magnetfrequency = 0;
  int magnetpower = 0;
  int hearts = 0;
  int shields = 0;
  int jumps = 0;
  int powerupfrequency = 0;  // may be negative
  int biggems = 0;
  int biggemfrequency = 0;
  int armour = 0;
  int bombs = 0;
  int bombfrequency = 0;
  int slowmo = 0;
  int slowmoduration = 0;
  int slowmofrequency = 0;
  int slowmospeed = 0;
  int demonpenguin = 0;
  int soulsuck = 0;
  int enemysouls = 0;
  int plasma = 0;
  int plasmafrequency = 0;
  int plasmaballs = 0;
  int doublesouls = 0;
  int doublesoulsduration = 0;
  int doublesoulsfrequency = 0;
  int demonplasma = 0;
  int demonarmour = 0;
  int plasmaspeed = 0;
  int skeletonpenguin = 0;
  int lightningkills = 0;
  int lightningshield = 0;
  int lightningshieldicicles = 0;
  int lightningshieldzap = 0;
  int lightningneeded = 0;
  int lightningshieldzaptime = 0;
  int bigrubies = 0;
  int bigrubydistance = 0;
  int bigrubychance = 0;
  int firerubies = 0;
  int firerubysize = 0;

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

}  // namespace glacimo
