// The upgrade record: what the player bought in one episode's shop, one file per episode
// (data_file_name[lvl]).
#pragma once

#include <span>
#include <string>

#include "engine/random.hpp"
#include "persistence/record_io.hpp"
#include "persistence/saved_state.hpp"
#include "platform/storage.hpp"

namespace glacimo {

// Sets every upgrade field, and its stored number, to its default; the star power-up is owned
// from the start except in episode 4.
void default_data(SavedState& state);

// The 68 fields in stored order; lo and hi are the levels play knows.
std::span<const Field> upgrade_fields();

// Reads the current episode's upgrade record. The defaults come first, so fields the file does
// not hold keep them. Each level is kept as the file holds it (upgrades_as_stored) and goes into
// its field within its range (see saved_state.hpp); an item that is not a whole number an int
// holds leaves its field at the default (in episode 4 the lightning gems are then not owned).
// A record of exactly the older layout's 46 items, before the first finished run (played1_2 0)
// and always in episode 1, is read in that layout without fields 36 to 57: those stay 0 and
// items 36 to 46 feed fields 58 to 68. Any other record, the whole 68 fields above all, is read
// in the current layout whatever the flags say (a short one leaves the rest at the defaults).
// coinvalue and penguinjump are 1 in play after every load. Outside episodes 1
// to 4 only the defaults are set.
LoadOutcome load_data(SavedState& state, Storage& storage);

// Writes all 68 fields of the current episode's upgrade record; nothing outside episodes 1 to 4.
bool save_data(const SavedState& state, Storage& storage, Random& random);

// The record text of the upgrade record, as save_data stores it: for each field its stored
// number while the field holds what loading made of it, else the field's value.
std::string data_record_text(const SavedState& state);
void append_data_record(std::string& text, const SavedState& state);

}  // namespace glacimo
