// The player's assist options and the assisted-run marks in a file of their own,
// "options.txt": plain text, one "key=value" a line, so that it reads at a glance and carries
// between machines with the other progress.
//
//   # Glacimo options
//   fewer_flashes=0
//   game_speed=100
//   strong_outline=0
//   ghost=1
//   assisted_runs=0,0,0,0      runs played slower, episodes 1 to 4
//   best_assisted=0,0,0,0      each episode's best score was set in one of them
//
// Read tolerantly: a missing file gives the defaults; a key this game does not know (a newer
// game's) is kept and written back as it was; a line it cannot use (a bad value, no "=") takes
// that option's default and a copy of the file is kept aside as options.txt.bad; a file that
// is not text at all, blank, or far too large is moved aside and the defaults are used. The
// menu tells the player about either.
#pragma once

#include <string>
#include <string_view>

#include "frame/game.hpp"
#include "persistence/saved_state.hpp"

namespace glacimo {

inline constexpr std::string_view kOptionsFile = "options.txt";

std::string options_file_text(const PlayerOptions& options, const AssistRecord& record);

// What a file's text holds: the options and marks over their defaults, and whether every line
// was usable (`why` names the first that was not).
struct ParsedOptions {
  PlayerOptions options;
  AssistRecord record;
  bool text = false;    // printable text with at least one line this game reads or keeps
  bool usable = false;  // and every line was usable
  std::string why;
};
ParsedOptions parse_options_file(std::string_view contents);

// True if the contents are an options file this game loads whole; otherwise `why` (if given)
// says what is wrong. For carrying the file between machines: it is checked before it replaces
// anything.
bool options_file_is_valid(std::string_view contents, std::string* why);

// At start-up: Game::options and Game::assist from the storage's file, with the notices above.
LoadOutcome load_options(Game& game);
// Writes the file (atomically, through the storage); false if it could not be written.
bool save_options(Game& game);

}  // namespace glacimo
