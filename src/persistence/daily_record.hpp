// The daily shaft's own files, beside the ten records and never mixed with them: "daily.txt"
// (the day's best depth and score of each episode, and the day they belong to) and
// "ghost1.txt" … "ghost4.txt" (the penguin's path through the day's best attempt of an
// episode, which the next daily run of that day shows as a ghost). Both are plain text written
// whole through the storage's atomic writes, and read tolerantly: a damaged one is set aside
// as "<name>.bad", the player is told, and the game goes on without it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/saved_state.hpp"
#include "platform/storage.hpp"

namespace glacimo {

inline constexpr std::string_view kDailyFile = "daily.txt";
// "ghost1.txt" for episode 1, and so on.
std::string ghost_file_name(int lvl);

// A day counted from 1970-01-01 as "2026-12-24" (the proleptic Gregorian calendar).
std::string calendar_date(std::int64_t day);

// --- daily.txt ---------------------------------------------------------------------------------

struct DailyBest {
  bool played = false;
  double depth = 0, score = 0;  // metres, points: each the best of the day's attempts
};
struct DailyBests {
  std::int64_t day = 0;
  std::array<DailyBest, 4> episodes{};  // episode lvl at [lvl - 1]
  DailyBest& of(int lvl) { return episodes[size_t(lvl - 1)]; }
  const DailyBest& of(int lvl) const { return episodes[size_t(lvl - 1)]; }
};

// The file's text; append_daily_text adds it to `out` without allocating once `out` has the
// room (the daily run's end writes it so).
void append_daily_text(std::string& out, const DailyBests& bests);
std::string daily_text(const DailyBests& bests);
// The bests a daily.txt holds, or nothing with the reason in `why`.
std::optional<DailyBests> parse_daily(std::string_view contents, std::string* why);
bool daily_file_is_valid(std::string_view contents, std::string* why);

// The bests of `today`: a file of another day is a fresh start (it is replaced at the next
// daily run's end); a damaged file is set aside and noted for the player.
DailyBests load_daily(Storage& storage, SavedState& notices, std::int64_t today);
bool save_daily(Storage& storage, const DailyBests& bests);

// --- ghostN.txt --------------------------------------------------------------------------------

// The picture the ghost shows in one frame, packed into a byte: bits 0-3 the frame, bits 4-5
// the pose, bit 6 facing left.
enum class GhostPose : std::uint8_t { Idle = 0, Run = 1, Jump = 2 };
std::uint8_t ghost_look(GhostPose pose, int frame, bool facing_left);
GhostPose ghost_pose(std::uint8_t look);
int ghost_frame(std::uint8_t look);
bool ghost_faces_left(std::uint8_t look);

// One stretch of the path: `frames` frames each moving (dx, dy) whole pixels and showing
// `look`. A stretch of 0 frames moves without a frame of its own: a leap too long for one step,
// as when the penguin crosses a side edge, takes a few of those before the frame's stretch.
struct GhostRun {
  std::int8_t dx = 0, dy = 0;
  std::uint8_t look = 0;
  std::uint8_t frames = 0;
};

struct GhostTrack {
  std::int64_t day = 0;
  int lvl = 1;
  double score = 0, depth = 0;  // what the attempt reached
  int start_x = 0, start_y = 0;
  std::vector<GhostRun> runs;
  int frame_count() const;
};

// Records a path a frame at a time into room reserved up front, so that no frame allocates;
// once the room is used up the path simply ends there.
class GhostRecorder {
 public:
  // Room for `max_frames` frames of the worst kind (every frame a leap and a change of look).
  void begin(int x, int y, int max_frames);
  void add(int x, int y, std::uint8_t look);
  bool full() const { return full_; }
  const std::vector<GhostRun>& runs() const { return runs_; }
  int start_x() const { return start_x_; }
  int start_y() const { return start_y_; }

 private:
  std::vector<GhostRun> runs_;
  int start_x_ = 0, start_y_ = 0, x_ = 0, y_ = 0;
  bool full_ = false;
};

// Walks a recorded path frame by frame.
class GhostCursor {
 public:
  explicit GhostCursor(const GhostTrack* track = nullptr);
  // The next frame's place and look; false once the path has ended.
  bool next(int& x, int& y, std::uint8_t& look);

 private:
  const GhostTrack* track_;
  size_t run_ = 0;
  int used_ = 0;  // frames of the current run already given
  int x_ = 0, y_ = 0;
};

std::string ghost_text(const GhostTrack& track);
// The text of a ghost whose path is `path` (about.runs is not looked at), appended to `out`.
void append_ghost_text(std::string& out, const GhostTrack& about, std::span<const GhostRun> path);
std::optional<GhostTrack> parse_ghost(std::string_view contents, std::string* why);
bool ghost_file_is_valid(std::string_view contents, std::string* why);

// The episode's ghost of `today`, or nothing: a ghost of another day or another episode is
// ignored; a damaged file is set aside and noted for the player.
std::optional<GhostTrack> load_ghost(Storage& storage, SavedState& notices, int lvl,
                                     std::int64_t today);
bool save_ghost(Storage& storage, const GhostTrack& track);
// The same for a path kept elsewhere (the daily run's recorder), through a text buffer kept
// for the thread: no copy of the path, and no allocation once the buffer has had the room.
bool save_ghost(Storage& storage, const GhostTrack& about, std::span<const GhostRun> path);

}  // namespace glacimo
