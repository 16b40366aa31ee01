/*
 * Holds the table of episodes and the two ways it is read. episode() hands out a whole row by
 * position, while fill_episode_tables copies the file names and balance fields into the state,
 * indexed by episode number.
 */
#include "frame/episodes.hpp"

namespace glacimo {

namespace {

constexpr Color kHalloweenClear{118, 66, 138};
constexpr Color kChristmasClear{142, 202, 236};  // the sky blended 25 % toward white

// Rows must stay in order of their number, since episode() finds them by position. A row without a
// clear colour keeps whichever was set before.
constexpr Episode kEpisodes[kEpisodeCount] = {
    {1,
     "THE FIRST EPISODE",
     "stats.vkd",
     "obj.vkd",
     &SavedState::coins,
     "coins",
     "spr_coin",
     "snd_coin",
     "mus_episode1",
     1.0,
     kSky,
     {},
     false,
     kInk,
     false},
    {2,
     "CASTLE",
     "stats2.vkd",
     "obj2.vkd",
     &SavedState::gems,
     "gems",
     "spr_gem",
     "snd_gem",
     "mus_castle",
     1.05,
     std::nullopt,
     {{{"bg_castle"}}},
     true,
     kInk,
     true},
    {3,
     "HALLOWEEN",
     "stats3.vkd",
     "obj3.vkd",
     &SavedState::pumpkins,
     "souls",
     "spr_soul",
     "snd_soul",
     "mus_halloween",
     0.9,
     kHalloweenClear,
     {{{"bg_halloween_overlay", 0.5, 0.25, 0, true, true}}},
     false,
     kInk,
     false},
    {4,
     "CHRISTMAS",
     "stats4.vkd",
     "obj4.vkd",
     &SavedState::snowballs,
     "rubies",
     "spr_ruby",
     "snd_ruby",
     "mus_christmas",
     1.0,
     kChristmasClear,
     {{{"bg_christmas_overlay", 0.5, 0.1, 0.2, true, true},
       {"bg_christmas_back"},
       {"bg_christmas_overlay2", 0.25, 0.05, 0.1}}},
     false,
     kBlack,
     true},
};

}  // namespace

const Episode& episode(int lvl) {
  // Episode 2 reads kEpisodes[1]; 0 or 5 falls back to the first row, so the reference is valid
  // for any number.
  return lvl >= 1 && lvl <= kEpisodeCount ? kEpisodes[lvl - 1] : kEpisodes[0];
}

void fill_episode_tables(SavedState& state) {
  // Slot 0 has no row: its names are empty and its balance pointer is null, so check before using
  // it.
  state.data_file_name[0] = state.objectives_file_name[0] = "";
  state.balance_field[0] = nullptr;
  for (const Episode& e : kEpisodes) {
    state.data_file_name[size_t(e.lvl)] = e.upgrade_file;
    state.objectives_file_name[size_t(e.lvl)] = e.objectives_file;
    state.balance_field[size_t(e.lvl)] = e.balance;
  }
}

}  // namespace glacimo
