// The replay of an episode's best run, in a file of its own ("replay1.txt" … "replay4.txt"):
// where the random stream began, everything else the run read from the global state, every
// frame's input run-length coded, and the result the run reached. The same start, the same
// values and the same input play the same run again.
//
// The file is text, one item a line:
//   glacimo replay
//   version <play version>            these three lines keep their place in every version,
//   episode <1..4>                    so that a file of another version still says what it is
//   result <depth> <score> <kills> <frames>
//   start <four words of the stream's state, hex>
//   mobile <0|1> / controls <0..2> / totalgames <n> / unlocked <e1> <e2> <e3> <e4>
//   bestdistance <m> / lastdistance <m> / upgrade <name> <level> (one line each)
//   input <runs>
//   <frames> [h<held>] [p<pressed>] [r<released>] [t<i>:<flags>:<x>:<y>] [a<tilt>] [w<wheel>] [f]
//   check <hex>                       a digest of everything above it
// Key sets are hex bit masks (bit n is Key n); a number is a whole decimal or "#" and the hex
// of its 64 bits, so every value reads back exactly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.hpp"
#include "persistence/saved_state.hpp"
#include "platform/input.hpp"

namespace glacimo {

// How runs play. Raise it with every change that makes the same start and input play a
// different run (a new rule, a changed creation value, another order of random draws, a new
// value the run reads): replays of an older version are then refused instead of playing
// something the player never did.
inline constexpr int kPlayVersion = 1;

// A replay's file is at most this large (about an hour of play with a stick or tilt).
inline constexpr std::size_t kReplayLimit = 16 * 1024 * 1024;

// One frame's input as play reads it. The numbers keep their exact bits.
struct TapeFrame {
  std::uint16_t held = 0, pressed = 0, released = 0;           // bit n: Key n
  std::array<std::uint8_t, InputState::kTouchPoints> touch{};  // 1 held, 2 pressed, 4 released
  std::array<std::uint64_t, InputState::kTouchPoints> touch_x{}, touch_y{};
  std::uint64_t tilt = 0, wheel = 0;
  bool focus_lost = false;  // the window lost the focus (the run pauses)
  bool operator==(const TapeFrame&) const = default;
};
TapeFrame take_frame(const InputState& input, bool focus_lost);
void put_frame(const TapeFrame& frame, InputState& input, bool& focus_lost);

// Frames run-length coded: a run of equal frames is one entry. Pushing allocates nothing while
// the reserved entries last.
class InputTape {
 public:
  struct Run {
    std::uint32_t count = 0;
    TapeFrame frame;
  };
  void reserve(std::size_t runs) { runs_.reserve(runs); }
  void clear() {
    runs_.clear();
    frames_ = 0;
  }
  void push(const TapeFrame& frame);
  void push_run(std::uint32_t count, const TapeFrame& frame);  // as read from a file
  std::uint64_t frames() const { return frames_; }
  const std::vector<Run>& runs() const { return runs_; }
  bool full() const { return runs_.size() == runs_.capacity(); }

  // Reads the frames back in order.
  class Reader {
   public:
    explicit Reader(const InputTape* tape = nullptr) : tape_(tape) {}
    bool done() const { return tape_ == nullptr || run_ >= tape_->runs_.size(); }
    // The next frame, or false at the end.
    bool next(TapeFrame& out);

   private:
    const InputTape* tape_;
    std::size_t run_ = 0;
    std::uint32_t used_ = 0;
  };

 private:
  std::vector<Run> runs_;
  std::uint64_t frames_ = 0;
};

// What a run reads besides its start and its input.
struct ReplayDeps {
  bool mobile = false;
  int controls = 0;
  double totalgames = 0;           // later runs vary the shaft
  std::array<bool, 5> unlocked{};  // episode 1 lays a key while episode 2 is locked
  double bestdistance = 0;         // the depth markers of the best and the last run
  double lastdistance = 0;
  std::array<int, kUpgradeCount> upgrades = kUpgradeDefaults;  // in kUpgrades' order
};
// `mobile` is a start-up value of the global state, outside the saved ones; apply_deps leaves it
// to the caller.
ReplayDeps deps_of(const SavedState& state, bool mobile);
void apply_deps(const ReplayDeps& deps, SavedState& state);

struct ReplayResult {
  double depth = 0, score = 0, kills = 0;
  std::uint64_t frames = 0;
  bool operator==(const ReplayResult&) const = default;
};

struct Replay {
  int version = kPlayVersion;
  int episode = 1;
  ReplayResult result;
  Random::State start{};
  ReplayDeps deps;
  InputTape tape;
};

std::string_view replay_file_name(int episode);  // "replay1.txt"; "" outside 1..4

// Appends the file's text.
void append_replay_text(const Replay& replay, std::string& out);

enum class ReplayRead {
  kPlayable,      // all of it read
  kOtherVersion,  // a good file of another play version: only version, episode and result read
  kDamaged,       // not a replay; `why` says what is wrong
};
ReplayRead read_replay(std::string_view text, Replay& out, std::string* why = nullptr);

// For the save transfer: a replay file of any version that reads as one.
bool replay_file_is_valid(std::string_view contents, std::string* why);

}  // namespace glacimo
