// The statistics record ("set.vkd"): the four currency balances, lifetime totals, best scores,
// unlocked episodes and the two format flags, shared by all episodes.
#pragma once

#include <span>
#include <string>

#include "engine/random.hpp"
#include "persistence/record_io.hpp"
#include "persistence/saved_state.hpp"
#include "platform/storage.hpp"

namespace glacimo {

inline constexpr std::string_view kStatsFile = "set.vkd";

// The balance field that holds the running balance of an episode (balance_field[lvl]); coins
// for an episode without one.
double& episode_balance(SavedState& state, int lvl);

// The 27 fields in stored order.
std::span<const Field> stats_fields();

// Every statistics field to its default, and the running balance to 0.
void default_stats(SavedState& state);

// Reads the statistics over their defaults, takes the running balance of the current episode
// from its balance field (not when nothing is stored), then: a record from before the first
// finished run gives its best score to episode 1; episode 1 is unlocked; in October (month 10)
// a locked episode 3 and in December (12) a locked episode 4 get a pending unlock and newlevel.
//
// The format flags played1_2 and played1_3 come from the file, or are 0 for a record that ends
// whole before them (an older one) and on a first start (no file). Where the file does not tell
// them, they are taken as set, so that nothing is read in an older layout nor cleared: with a
// damaged record (kDamaged), and with a flag whose item is unusable or lost in a cut-off file.
LoadOutcome load_stats(SavedState& state, Storage& storage, int month);

// Stores the running balance into the current episode's balance field, then writes the record.
bool save_stats(SavedState& state, Storage& storage, Random& random);

std::string stats_record_text(const SavedState& state);

}  // namespace glacimo
