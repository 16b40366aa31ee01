// The daily shaft's files: the day's bests and the ghosts' paths, as text.
#include "persistence/daily_record.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "persistence/base64.hpp"
#include "persistence/record_io.hpp"
#include "persistence/text_lines.hpp"

namespace glacimo {

namespace {

constexpr std::string_view kDailyHeader = "glacimo daily 1";
constexpr std::string_view kGhostHeader = "glacimo ghost 1";
constexpr std::size_t kGhostLimit = 2 * 1024 * 1024;  // a path of hours is still far below
constexpr int kGhostMaxFrames = 60 * 60 * 60;         // an hour of frames
constexpr double kMostPoints = 1e12;                  // beyond any run's depth or score
// Days a ghost or a daily may name: 1970 to well past any player's calendar.
constexpr std::int64_t kLastDay = 1'000'000;

// The text's lines, trailing blank lines left out.
std::vector<std::string_view> content_lines(std::string_view text) {
  std::vector<std::string_view> lines = lines_of(text);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The text's lines one at a time, as content_lines gives them, without a list.
struct LineCursor {
  std::string_view rest;
  bool next(std::string_view& line) {
    if (only_blank_lines()) return false;  // the file's closing line breaks
    take(line);
    return true;
  }

 private:
  void take(std::string_view& line) {
    const size_t end = rest.find('\n');
    line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  bool only_blank_lines() const {
    LineCursor after{rest};
    std::string_view line;
    while (!after.rest.empty()) {
      after.take(line);
      if (!line.empty()) return false;
    }
    return true;
  }
};

// The words of a line split at single spaces, into `out` as far as it has room; how many
// there are.
template <size_t N>
size_t split_words(std::string_view line, std::array<std::string_view, N>& out) {
  size_t n = 0;
  while (!line.empty()) {
    const size_t end = line.find(' ');
    if (n < N) out[n] = line.substr(0, end);
    ++n;
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + 1);
  }
  return n;
}

// The words of a line, split at single spaces.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const size_t end = line.find(' ');
    words.push_back(line.substr(0, end));
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + 1);
  }
  return words;
}

template <typename Int>
bool whole_number(std::string_view word, Int lo, Int hi, Int& out) {
  Int v{};
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool points(std::string_view word, double& out) {
  long long v = 0;
  if (!whole_number<long long>(word, 0, static_cast<long long>(kMostPoints), v)) return false;
  out = double(v);
  return true;
}

void append_int(std::string& out, long long v) {
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

void append_whole(std::string& out, double v) {
  append_int(out, std::llround(std::clamp(v, 0.0, kMostPoints)));
}

// Room kept for this thread's daily save points, emptied but never shrunk: the file read
// (daily.txt, a ghost's path) and the text written.
struct DailyBuffers {
  std::string file, why, text;
};
thread_local DailyBuffers t_daily;

bool fail(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return false;
}

// The file's contents into `contents` (true), or nothing: nothing there, something there that
// cannot be read (left untouched for the whole run, and noted), or a file far too large for
// what the game writes (set aside unread, and noted). `contents` keeps its room, so reading a
// good file allocates nothing once one as large has been read.
bool read_own_file(Storage& storage, std::string_view name, std::size_t limit, SavedState& notices,
                   std::string& contents) {
  std::string& why = t_daily.why;
  switch (storage.read_into(name, limit, contents, why)) {
    case ReadStatus::kMissing:
      return false;
    case ReadStatus::kUnreadable:
      storage.keep_untouched(name);
      note_load(notices, name, LoadOutcome::kUnreadable, {}, why);
      return false;
    case ReadStatus::kTooLarge:
      for (int k = 1; k <= kKeptAside; ++k) {
        const std::string kept = kept_aside_name(name, kBadSuffix, k);
        if (storage.present(kept)) continue;
        note_load(notices, name, LoadOutcome::kDamaged, storage.rename(name, kept) ? kept : "");
        return false;
      }
      // Every place aside is taken: the file stays where it is, unread and never written over.
      storage.keep_untouched(name);
      note_load(notices, name, LoadOutcome::kUnreadable, {}, "too large");
      return false;
    case ReadStatus::kRead:
      storage.release(name);
      break;
  }
  return true;
}

void set_aside(Storage& storage, SavedState& notices, std::string_view name,
               std::string_view contents) {
  note_load(notices, name, LoadOutcome::kDamaged, move_aside(storage, name, contents, kBadSuffix));
}

}  // namespace

namespace {
constexpr std::string_view kGhostFiles[] = {"ghost1.txt", "ghost2.txt", "ghost3.txt", "ghost4.txt"};
// The episode's ghost file without making a string (a save point's).
std::string_view ghost_file(int lvl) {
  return lvl >= 1 && lvl <= 4 ? kGhostFiles[lvl - 1] : std::string_view{};
}
}  // namespace

std::string ghost_file_name(int lvl) {
  if (const std::string_view kept = ghost_file(lvl); !kept.empty()) return std::string(kept);
  return "ghost" + std::to_string(lvl) + ".txt";
}

std::string calendar_date(std::int64_t day) {
  // Days to a civil date (Howard Hinnant's algorithm, eras of 400 years).
  const std::int64_t z = day + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char buf[72];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d));
  return buf;
}

// --- daily.txt ---------------------------------------------------------------------------------

void append_daily_text(std::string& out, const DailyBests& bests) {
  out += kDailyHeader;
  out += "\nday ";
  append_int(out, bests.day);
  out += '\n';
  for (int lvl = 1; lvl <= 4; ++lvl) {
    const DailyBest& b = bests.of(lvl);
    if (!b.played) continue;
    out += "episode ";
    append_int(out, lvl);
    out += " depth ";
    append_whole(out, b.depth);
    out += " score ";
    append_whole(out, b.score);
    out += '\n';
  }
}

std::string daily_text(const DailyBests& bests) {
  std::string out;
  append_daily_text(out, bests);
  return out;
}

// Read line by line without a list of lines or words: the level selection and the daily
// run's end read it in a warm game.
std::optional<DailyBests> parse_daily(std::string_view contents, std::string* why) {
  LineCursor lines{contents};
  std::string_view line;
  if (!lines.next(line) || line != kDailyHeader) {
    fail(why, "it is not a file of daily bests");
    return std::nullopt;
  }
  DailyBests bests;
  std::array<std::string_view, 6> w;
  if (!lines.next(line) || split_words(line, w) != 2 || w[0] != "day" ||
      !whole_number<std::int64_t>(w[1], 0, kLastDay, bests.day)) {
    fail(why, "its day is missing or wrong");
    return std::nullopt;
  }
  for (size_t i = 2; lines.next(line); ++i) {
    int lvl = 0;
    DailyBest b;
    b.played = true;
    if (split_words(line, w) != 6 || w[0] != "episode" || !whole_number(w[1], 1, 4, lvl) ||
        w[2] != "depth" || !points(w[3], b.depth) || w[4] != "score" || !points(w[5], b.score)) {
      fail(why, "line " + std::to_string(i + 1) + " is not an episode's bests");
      return std::nullopt;
    }
    if (bests.of(lvl).played) {
      fail(why, "episode " + std::to_string(lvl) + " is there twice");
      return std::nullopt;
    }
    bests.of(lvl) = b;
  }
  return bests;
}

bool daily_file_is_valid(std::string_view contents, std::string* why) {
  return parse_daily(contents, why).has_value();
}

DailyBests load_daily(Storage& storage, SavedState& notices, std::int64_t today) {
  DailyBests fresh;
  fresh.day = today;
  std::string& file = t_daily.file;
  if (!read_own_file(storage, kDailyFile, kRecordLimit, notices, file)) return fresh;
  std::optional<DailyBests> bests = parse_daily(file, nullptr);
  if (!bests) {
    set_aside(storage, notices, kDailyFile, file);
    return fresh;
  }
  return bests->day == today ? *bests : fresh;
}

bool save_daily(Storage& storage, const DailyBests& bests) {
  std::string& text = t_daily.text;
  text.clear();
  append_daily_text(text, bests);
  return storage.write(kDailyFile, text);
}

// --- ghostN.txt --------------------------------------------------------------------------------

std::uint8_t ghost_look(GhostPose pose, int frame, bool facing_left) {
  return static_cast<std::uint8_t>((std::clamp(frame, 0, 15)) | (int(pose) << 4) |
                                   (facing_left ? 0x40 : 0));
}
GhostPose ghost_pose(std::uint8_t look) { return GhostPose((look >> 4) & 3); }
int ghost_frame(std::uint8_t look) { return look & 15; }
bool ghost_faces_left(std::uint8_t look) { return (look & 0x40) != 0; }

int GhostTrack::frame_count() const {
  int n = 0;
  for (const GhostRun& r : runs) n += r.frames;
  return n;
}

void GhostRecorder::begin(int x, int y, int max_frames) {
  runs_.clear();
  // The worst frame: a leap across the view (a few steps without a frame) and a new look.
  runs_.reserve(size_t(std::max(max_frames, 0)) * 2 + 8);
  start_x_ = x_ = x;
  start_y_ = y_ = y;
  full_ = false;
}

void GhostRecorder::add(int x, int y, std::uint8_t look) {
  if (full_) return;
  int dx = x - x_, dy = y - y_;
  // A leap needs a step without a frame for each 127 px beyond the first; a leap of more
  // than the room left ends the path instead of growing it.
  const int leaps = (std::max(std::abs(dx), std::abs(dy)) + 126) / 127;
  const size_t needed = size_t(std::max(leaps, 1));
  if (runs_.size() + needed > runs_.capacity()) {
    full_ = true;
    return;
  }
  while (std::abs(dx) > 127 || std::abs(dy) > 127) {
    GhostRun leap;
    leap.dx = static_cast<std::int8_t>(std::clamp(dx, -127, 127));
    leap.dy = static_cast<std::int8_t>(std::clamp(dy, -127, 127));
    runs_.push_back(leap);
    dx -= leap.dx;
    dy -= leap.dy;
  }
  x_ = x;
  y_ = y;
  if (!runs_.empty()) {
    GhostRun& last = runs_.back();
    if (last.frames > 0 && last.frames < 255 && last.dx == dx && last.dy == dy &&
        last.look == look) {
      ++last.frames;
      return;
    }
  }
  runs_.push_back({static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy), look, 1});
}

GhostCursor::GhostCursor(const GhostTrack* track) : track_(track) {
  if (track_ != nullptr) {
    x_ = track_->start_x;
    y_ = track_->start_y;
  }
}

bool GhostCursor::next(int& x, int& y, std::uint8_t& look) {
  if (track_ == nullptr) return false;
  const std::vector<GhostRun>& runs = track_->runs;
  while (run_ < runs.size()) {
    const GhostRun& r = runs[run_];
    if (used_ >= r.frames) {
      if (r.frames == 0) {  // a leap: its move, and on to the frame it belongs to
        x_ += r.dx;
        y_ += r.dy;
      }
      ++run_;
      used_ = 0;
      continue;
    }
    ++used_;
    x_ += r.dx;
    y_ += r.dy;
    x = x_;
    y = y_;
    look = r.look;
    return true;
  }
  return false;
}

void append_ghost_text(std::string& out, const GhostTrack& about, std::span<const GhostRun> path) {
  int frames = 0;
  for (const GhostRun& r : path) frames += r.frames;
  const auto item = [&out](std::string_view key, long long v) {
    out += key;
    append_int(out, v);
  };
  out += kGhostHeader;
  item("\nday ", about.day);
  item("\nepisode ", about.lvl);
  out += "\nscore ";
  append_whole(out, about.score);
  out += "\ndepth ";
  append_whole(out, about.depth);
  item("\nstart ", about.start_x);
  item(" ", about.start_y);
  item("\nframes ", frames);
  out += "\npath ";
  // A run's four bytes in the file are its four members in their order.
  static_assert(sizeof(GhostRun) == 4 && offsetof(GhostRun, dx) == 0 &&
                offsetof(GhostRun, dy) == 1 && offsetof(GhostRun, look) == 2 &&
                offsetof(GhostRun, frames) == 3);
  base64_append(out, std::string_view(reinterpret_cast<const char*>(path.data()),
                                      path.size() * sizeof(GhostRun)));
  out += '\n';
}

std::string ghost_text(const GhostTrack& track) {
  std::string out;
  append_ghost_text(out, track, track.runs);
  return out;
}

std::optional<GhostTrack> parse_ghost(std::string_view contents, std::string* why) {
  const std::vector<std::string_view> lines = content_lines(contents);
  if (lines.empty() || lines[0] != kGhostHeader) {
    fail(why, "it is not a ghost's path");
    return std::nullopt;
  }
  if (lines.size() != 8) {
    fail(why, "it has " + std::to_string(lines.size()) + " lines, not 8");
    return std::nullopt;
  }
  std::vector<std::vector<std::string_view>> w;
  for (size_t i = 1; i < lines.size(); ++i) w.push_back(words_of(lines[i]));
  constexpr const char* kKeys[] = {"day", "episode", "score", "depth", "start", "frames", "path"};
  for (size_t i = 0; i < w.size(); ++i) {
    const size_t words = i == 4 ? 3 : 2;
    if (w[i].size() != words || w[i][0] != kKeys[i]) {
      fail(why, "line " + std::to_string(i + 2) + " is not its " + kKeys[i]);
      return std::nullopt;
    }
  }
  GhostTrack t;
  int frames = 0;
  constexpr int kFar = 1 << 28;  // beyond any depth the penguin reaches, in pixels
  if (!whole_number<std::int64_t>(w[0][1], 0, kLastDay, t.day) ||
      !whole_number(w[1][1], 1, 4, t.lvl) || !points(w[2][1], t.score) ||
      !points(w[3][1], t.depth) || !whole_number(w[4][1], -kFar, kFar, t.start_x) ||
      !whole_number(w[4][2], -kFar, kFar, t.start_y) ||
      !whole_number(w[5][1], 0, kGhostMaxFrames, frames)) {
    fail(why, "a number in it is wrong");
    return std::nullopt;
  }
  const std::optional<std::string> bytes = base64_decode(w[6][1]);
  if (!bytes || bytes->size() % 4 != 0) {
    fail(why, "its path does not decode");
    return std::nullopt;
  }
  t.runs.resize(bytes->size() / 4);
  for (size_t i = 0; i < t.runs.size(); ++i) {
    GhostRun& r = t.runs[i];
    r.dx = static_cast<std::int8_t>((*bytes)[i * 4]);
    r.dy = static_cast<std::int8_t>((*bytes)[i * 4 + 1]);
    r.look = static_cast<std::uint8_t>((*bytes)[i * 4 + 2]);
    r.frames = static_cast<std::uint8_t>((*bytes)[i * 4 + 3]);
    if ((r.look & 0x80) != 0 || ghost_pose(r.look) > GhostPose::Jump) {
      fail(why, "its path shows a picture the penguin has not");
      return std::nullopt;
    }
  }
  if (t.frame_count() != frames) {
    fail(why, "its path is not as long as it says");
    return std::nullopt;
  }
  return t;
}

bool ghost_file_is_valid(std::string_view contents, std::string* why) {
  return parse_ghost(contents, why).has_value();
}

std::optional<GhostTrack> load_ghost(Storage& storage, SavedState& notices, int lvl,
                                     std::int64_t today) {
  const std::string name = ghost_file_name(lvl);
  std::string& file = t_daily.file;
  if (!read_own_file(storage, name, kGhostLimit, notices, file)) return std::nullopt;
  std::optional<GhostTrack> track = parse_ghost(file, nullptr);
  if (!track) {
    set_aside(storage, notices, name, file);
    return std::nullopt;
  }
  if (track->day != today || track->lvl != lvl) return std::nullopt;
  return track;
}

bool save_ghost(Storage& storage, const GhostTrack& about, std::span<const GhostRun> path) {
  std::string& text = t_daily.text;
  text.clear();
  append_ghost_text(text, about, path);
  const std::string_view name = ghost_file(about.lvl);
  return name.empty() ? storage.write(ghost_file_name(about.lvl), text) : storage.write(name, text);
}

bool save_ghost(Storage& storage, const GhostTrack& track) {
  return save_ghost(storage, track, track.runs);
}

}  // namespace glacimo
