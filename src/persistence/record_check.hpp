// Whether a save record's contents would be taken by the game's own loader as they are: a file
// the loader would set aside (damaged, or with items it cannot use) is refused. Used before a
// record from outside (an imported progress file) replaces the player's own.
#pragma once

#include <string>
#include <string_view>

namespace glacimo {

enum class RecordKind { kSettings, kStats, kUpgrades, kObjectives };

// `lvl` is the episode an upgrade or objectives record belongs to (1..4); `name` the file's
// name, for the reason given in `why` when the record is refused.
bool record_file_is_valid(RecordKind kind, int lvl, std::string_view name,
                          std::string_view contents, std::string* why);

}  // namespace glacimo
