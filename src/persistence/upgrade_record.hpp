// The upgrade record: what the player bought in one episode's shop, one file per episode
// (data_file_name[lvl]).
#pragma once

#include <string>

#include "engine/random.hpp"
#include "persistence/record_io.hpp"
#include "persistence/saved_state.hpp"
#include "platform/storage.hpp"

namespace glacimo {

// Sets every upgrade field to its default; the star power-up is owned from the start except in
// episode 4.
void default_data(SavedState& state);

// Reads the current episode's upgrade record. The defaults come first, so fields the file does
// not hold keep them. Before the first finished run (played1_2 0), and always in episode 1, the
// file is read in the older layout without fields 36 to 57: those stay 0 and the items from
// position 36 on feed fields 58 to 68. coinvalue and penguinjump are 1 after every load.
// Outside episodes 1 to 4 only the defaults are set.
LoadOutcome load_data(SavedState& state, Storage& storage);

// Writes all 68 fields of the current episode's upgrade record; nothing outside episodes 1 to 4.
bool save_data(const SavedState& state, Storage& storage, Random& random);

// The record text of the upgrade record, as save_data stores it.
std::string data_record_text(const SavedState& state);

}  // namespace glacimo
