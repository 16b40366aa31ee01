// Replays: every run is taped (its start, what it read from the global state, every frame's
// input), the best run of each episode is kept in its own file, and the statistics screen's
// WATCH plays it back on the real run screen. A replay counts for nothing: the player's global
// state, random streams and files are as they were when it ends.
#pragma once

#include <array>
#include <string>

#include "frame/game.hpp"
#include "frame/global_state.hpp"
#include "persistence/replay_record.hpp"

namespace glacimo {

class Canvas;
class Game;
class objLevel;

// A tape of this many runs of equal frames is made once, at the first run: some nine minutes
// of tilt, which changes every frame, and far longer with keys. A longer run grows it.
inline constexpr std::size_t kTapeRuns = std::size_t(1) << 15;
// Updates per shown frame while a replay fast-forwards.
inline constexpr int kFastForwardUpdates = 4;

// What is known of an episode's replay file.
struct KeptReplay {
  bool known = false;     // the file has been looked at
  bool exists = false;    // a replay is there
  bool playable = false;  // of this play version
  double score = 0;
};

struct ReplayDeck {
  // --- Taping the run being played
  bool taping = false;
  Replay taped;
  std::string text;  // the file's text, made at the run's end
  std::array<KeptReplay, 5> kept{};

  // --- Playing a replay back
  bool playing = false;
  bool started = false;  // the run screen has begun
  bool leaving = false;  // the back key ends it early
  bool fast = false;
  bool reached_end = false;
  Replay watched;
  InputTape::Reader cursor;
  std::uint64_t frames_played = 0;
  ReplayResult reached;
  InputState own;  // the player's own input of the frame, put back after each update
  // The player's own state, put back when the replay ends.
  GlobalState state_before;
  Random::State random_before{}, objective_random_before{};
  RunKind kind_before = RunKind::Plain;
  Random::State start_before{};
};

// Sets the game's hooks for taping and playing back (when the game is put together).
void add_replays(Game& game);

// The replay of the episode: reads its file (a damaged one is set aside, and the menu's notice
// says so). What the statistics screen shows.
enum class Shelf { kNone, kPlayable, kOtherVersion };
Shelf replay_on_shelf(Game& game, int episode);

// The replay files were replaced from outside (an import): what is known of them is read afresh
// before the next run is weighed against them.
void forget_kept_replays(Game& game);

// Plays the episode's replay read by replay_on_shelf: the run screen from the next frame on.
// False (and nothing changes) if there is none of this version.
bool watch_replay(Game& game, int episode);
bool watching_replay(const Game& game);

// The run's booking: a taped run becomes the episode's replay if it beat the kept one (written
// into the storage's open batch); a replay only notes where it ended.
void book_replay(Game& game, const objLevel& run);

// Ends a replay that has left the run screen: the player's own state back. What the player is
// told: empty when the replay ended as recorded (or was left early), else how it differs.
std::string finish_replay(Game& game);

// "REPLAY" and the fast-forward mark in the view's corner, while a replay plays.
void draw_replay_mark(Game& game, Canvas& canvas, double left, double top);

}  // namespace glacimo
