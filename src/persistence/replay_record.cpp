/*
 * Turns one run's input and starting values into a text file and back. While a run plays,
 * take_frame packs its input into a frame and InputTape::push folds equal neighbours into one
 * entry; for playback, a Reader hands the frames out one at a time and put_frame unpacks them.
 * append_replay_text and read_replay mirror each other line by line, so a change to the order or
 * form of a line in one needs the same change in the other. The reader checks the digest before it
 * parses anything, then stops early at a file of another play version.
 */
#include "persistence/replay_record.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "persistence/record_io.hpp"

namespace glacimo {

namespace {

constexpr std::string_view kMagic = "glacimo replay";
constexpr std::size_t kKeys = std::size_t(Key::Count);
// One bit for each key below Key::Count. Packing drops bits outside it, and read_run refuses a
// file that sets one.
constexpr std::uint16_t kKeyMask = (1u << kKeys) - 1;
constexpr std::uint8_t kTouchHeld = 1, kTouchPressed = 2, kTouchReleased = 4;
// A run's count is 32 bits wide, so push starts a new entry at this length instead of letting the
// count wrap to 0.
constexpr std::uint64_t kMostFramesARun = std::numeric_limits<std::uint32_t>::max();

template <std::size_t N>
std::uint16_t bits_of(const std::bitset<N>& keys) {
  return std::uint16_t(keys.to_ulong() & kKeyMask);
}
template <std::size_t N>
void set_bits(std::bitset<N>& keys, std::uint16_t bits) {
  keys = std::bitset<N>(bits & kKeyMask);
}

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : text) {
    // The cast matters: where char is signed, a byte above 127 would be sign-extended, change the
    // upper bits of the hash and give another digest for the same file.
    h ^= std::uint8_t(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

// --- Writing ----------------------------------------------------------------------------------

void put_hex(std::string& out, std::uint64_t v) {
  // 64 bits are at most 16 hex digits, and at most 20 decimal ones in put_whole, so both buffers
  // are large enough and the conversion's error code can be ignored.
  char buf[20];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
  out.append(buf, end);
}
void put_whole(std::string& out, std::uint64_t v) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}
// A double's bits: a small whole number as itself, anything else as "#" and its bits.
void put_bits(std::string& out, std::uint64_t bits) {
  const double v = std::bit_cast<double>(bits);
  // The sign test catches negative zero, which passes v >= 0 but would read back as plain zero.
  // NaN fails the comparisons and goes out as bits. The limit of 1e9 keeps whole numbers within
  // the 32 bits that bits_from accepts. So 120.0 becomes "120" and 0.5 becomes
  // "#3fe0000000000000".
  if (v >= 0 && v < 1e9 && v == std::floor(v) && !std::signbit(v)) {
    put_whole(out, std::uint64_t(v));
  } else {
    out += '#';
    put_hex(out, bits);
  }
}

// --- Reading ----------------------------------------------------------------------------------

// The text's lines, one at a time.
struct Lines {
  std::string_view rest;
  bool next(std::string_view& line) {
    // An empty line in the middle still counts as a line and is returned; false means that no
    // complete line is left.
    if (rest.empty()) return false;
    const std::size_t nl = rest.find('\n');
    if (nl == std::string_view::npos) return false;  // every line ends with a line break
    line = rest.substr(0, nl);
    rest.remove_prefix(nl + 1);
    return true;
  }
};

// The blank-separated words of a line.
struct Words {
  std::string_view rest;
  bool next(std::string_view& word) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.empty()) return false;
    const std::size_t sp = rest.find(' ');
    // With no blank left, sp is npos and substr takes the remainder as the last word. Words are
    // views into the text being read, so they last no longer than it does.
    word = rest.substr(0, sp);
    rest.remove_prefix(sp == std::string_view::npos ? rest.size() : sp);
    return true;
  }
  // Lets a caller refuse extra words on a line while still allowing trailing blanks.
  bool at_end() {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return rest.empty();
  }
};

template <typename T>
std::optional<T> number_of(std::string_view word, int base = 10) {
  T v{};
  // Signs are refused here, so a word is digits alone. The check on end below refuses leftovers
  // such as "12x", and a value too large for T comes back as an error instead of wrapping.
  if (word.empty() || word.front() == '-' || word.front() == '+') return std::nullopt;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v, base);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return v;
}
std::optional<std::uint64_t> bits_from(std::string_view word) {
  if (word.starts_with('#')) return number_of<std::uint64_t>(word.substr(1), 16);
  const auto whole = number_of<std::uint32_t>(word);
  if (!whole) return std::nullopt;
  // Each 32-bit whole number has an exact double, so "120" gives back the very bits put_bits
  // started from.
  return std::bit_cast<std::uint64_t>(double(*whole));
}
std::optional<double> real_from(std::string_view word) {
  const auto v = parse_number(word);
  if (!v || *v < 0) return std::nullopt;
  return v;
}

// A line "<key> <words…>": the words after the key, or nothing if the key differs.
std::optional<Words> keyed(Lines& lines, std::string_view key) {
  std::string_view line;
  // The line is used up even if its key turns out to differ, so callers must ask for keys in the
  // file's order and cannot try a second key on the same line.
  if (!lines.next(line)) return std::nullopt;
  Words w{line};
  std::string_view first;
  if (!w.next(first) || first != key) return std::nullopt;
  return w;
}

bool fail(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return false;
}

// One run of the input: "<frames> <items…>".
bool read_run(std::string_view line, std::uint32_t& count, TapeFrame& f) {
  Words w{line};
  std::string_view word;
  if (!w.next(word)) return false;
  const auto n = number_of<std::uint32_t>(word);
  // A count of 0 is refused because Reader::next would still hand out the frame once, while the
  // tape's total would not include it.
  if (!n || *n == 0) return false;
  count = *n;
  // Items that are zero are left out of the file, so the frame must start out cleared. Items may
  // come in any order, and a repeated one replaces the earlier.
  f = {};
  while (w.next(word)) {
    const char tag = word.front();
    const std::string_view rest = word.substr(1);
    if (tag == 'h' || tag == 'p' || tag == 'r') {
      const auto v = number_of<std::uint16_t>(rest, 16);
      // A bit beyond the known keys makes the line unusable, rather than being dropped silently as
      // set_bits would do.
      if (!v || (*v & ~kKeyMask) != 0) return false;
      (tag == 'h' ? f.held : tag == 'p' ? f.pressed : f.released) = *v;
    } else if (tag == 't') {
      // t<i>:<flags>:<x>:<y>
      std::array<std::string_view, 4> parts;
      std::string_view r = rest;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t colon = r.find(':');
        // The first three parts must end at a colon and the fourth must not contain one.
        // "t0:3:120:64" splits into 0, 3, 120 and 64: point 0, held and just pressed, at x 120, y
        // 64. Both a missing and an extra part fail here.
        if ((colon == std::string_view::npos) != (i == parts.size() - 1)) return false;
        parts[i] = r.substr(0, colon);
        r.remove_prefix(colon == std::string_view::npos ? r.size() : colon + 1);
      }
      const auto i = number_of<std::uint8_t>(parts[0]);
      const auto flags = number_of<std::uint8_t>(parts[1]);
      const auto x = bits_from(parts[2]), y = bits_from(parts[3]);
      // The index is checked before it is used on the arrays below, and 7 is the three touch flags
      // together.
      if (!i || *i >= InputState::kTouchPoints || !flags || *flags > 7 || !x || !y) return false;
      f.touch[*i] = *flags;
      f.touch_x[*i] = *x;
      f.touch_y[*i] = *y;
    } else if (tag == 'a' || tag == 'w') {
      const auto v = bits_from(rest);
      if (!v) return false;
      (tag == 'a' ? f.tilt : f.wheel) = *v;
    } else if (word == "f") {
      f.focus_lost = true;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

// --- Frames and the tape ------------------------------------------------------------------------

TapeFrame take_frame(const InputState& in, bool focus_lost) {
  TapeFrame f;
  f.held = bits_of(in.held);
  f.pressed = bits_of(in.pressed);
  f.released = bits_of(in.released);
  for (std::size_t i = 0; i < in.touch.size(); ++i) {
    const TouchPoint& t = in.touch[i];
    f.touch[i] = std::uint8_t((t.held ? kTouchHeld : 0) | (t.pressed ? kTouchPressed : 0) |
                              (t.released ? kTouchReleased : 0));
    // Positions are kept as bits so that frames compare by exact pattern: a NaN equals itself and
    // lets a run go on, while 0 and negative zero stay different.
    f.touch_x[i] = std::bit_cast<std::uint64_t>(t.x);
    f.touch_y[i] = std::bit_cast<std::uint64_t>(t.y);
  }
  f.tilt = std::bit_cast<std::uint64_t>(in.tilt);
  f.wheel = std::bit_cast<std::uint64_t>(in.wheel);
  f.focus_lost = focus_lost;
  return f;
}

// The inverse of take_frame. It overwrites each input field that take_frame reads, so nothing from
// the previous frame lingers in them.
void put_frame(const TapeFrame& f, InputState& in, bool& focus_lost) {
  set_bits(in.held, f.held);
  set_bits(in.pressed, f.pressed);
  set_bits(in.released, f.released);
  for (std::size_t i = 0; i < in.touch.size(); ++i) {
    TouchPoint& t = in.touch[i];
    t.held = (f.touch[i] & kTouchHeld) != 0;
    t.pressed = (f.touch[i] & kTouchPressed) != 0;
    t.released = (f.touch[i] & kTouchReleased) != 0;
    t.x = std::bit_cast<double>(f.touch_x[i]);
    t.y = std::bit_cast<double>(f.touch_y[i]);
  }
  in.tilt = std::bit_cast<double>(f.tilt);
  in.wheel = std::bit_cast<double>(f.wheel);
  focus_lost = f.focus_lost;
}

void InputTape::push(const TapeFrame& frame) {
  // Only the latest entry is compared. Three equal frames and then a different one give entries
  // with counts 3 and 1, and frames_ becomes 4.
  if (!runs_.empty() && runs_.back().frame == frame && runs_.back().count < kMostFramesARun) {
    ++runs_.back().count;
  } else {
    runs_.push_back({1, frame});
  }
  ++frames_;
}

// Adds an entry as it stands, without joining it to an equal one before it. The count must be at
// least 1, which read_run ensures.
void InputTape::push_run(std::uint32_t count, const TapeFrame& frame) {
  runs_.push_back({count, frame});
  frames_ += count;
}

bool InputTape::Reader::next(TapeFrame& out) {
  if (done()) return false;
  const Run& r = tape_->runs_[run_];
  out = r.frame;
  // used_ counts the frames already given from the current entry. With a count of 3, the third
  // call brings it to 3, moves on to the next entry and starts again at 0.
  if (++used_ >= r.count) {
    ++run_;
    used_ = 0;
  }
  return true;
}

// --- What a run depends on ----------------------------------------------------------------------

ReplayDeps deps_of(const SavedState& s, bool mobile) {
  ReplayDeps d;
  d.mobile = mobile;
  d.controls = s.controls;
  d.totalgames = s.totalgames;
  d.unlocked = s.unlocked;
  d.bestdistance = s.bestdistance;
  d.lastdistance = s.lastdistance;
  // The member pointers in kUpgrades reach the fields by position, so a new upgrade in the list is
  // picked up here and in apply_deps without further code.
  for (std::size_t i = 0; i < kUpgradeCount; ++i) d.upgrades[i] = s.*kUpgrades[i].member;
  return d;
}

// Sets the levels that play uses but leaves upgrades_as_stored alone, so after this call the two
// can disagree.
void apply_deps(const ReplayDeps& d, SavedState& s) {
  s.controls = d.controls;
  s.totalgames = d.totalgames;
  s.unlocked = d.unlocked;
  s.bestdistance = d.bestdistance;
  s.lastdistance = d.lastdistance;
  for (std::size_t i = 0; i < kUpgradeCount; ++i) s.*kUpgrades[i].member = d.upgrades[i];
}

std::string_view replay_file_name(int episode) {
  // Slot 0 is empty so that the episode can serve as the index directly; the range is checked
  // before the lookup.
  constexpr std::string_view kNames[] = {"", "replay1.txt", "replay2.txt", "replay3.txt",
                                         "replay4.txt"};
  return episode >= 1 && episode <= 4 ? kNames[episode] : kNames[0];
}

// --- The file -----------------------------------------------------------------------------------

void append_replay_text(const Replay& r, std::string& out) {
  // out may already hold other text. The digest must cover this replay alone, because read_replay
  // computes it from the start of the text it is given.
  const std::size_t begin = out.size();
  out += kMagic;
  out += "\nversion ";
  put_whole(out, std::uint64_t(r.version));
  out += "\nepisode ";
  put_whole(out, std::uint64_t(r.episode));
  out += "\nresult ";
  append_number(out, r.result.depth);
  out += ' ';
  append_number(out, r.result.score);
  out += ' ';
  append_number(out, r.result.kills);
  out += ' ';
  put_whole(out, r.result.frames);
  out += "\nstart";
  for (std::uint64_t w : r.start) {
    out += ' ';
    put_hex(out, w);
  }
  const ReplayDeps& d = r.deps;
  out += "\nmobile ";
  out += d.mobile ? '1' : '0';
  out += "\ncontrols ";
  put_whole(out, std::uint64_t(d.controls));
  out += "\ntotalgames ";
  append_number(out, d.totalgames);
  out += "\nunlocked";
  for (int e = 1; e <= 4; ++e) out += d.unlocked[std::size_t(e)] ? " 1" : " 0";
  out += "\nbestdistance ";
  append_number(out, d.bestdistance);
  out += "\nlastdistance ";
  append_number(out, d.lastdistance);
  for (std::size_t i = 0; i < kUpgradeCount; ++i) {
    out += "\nupgrade ";
    out += kUpgrades[i].name;
    out += ' ';
    append_number(out, d.upgrades[i]);
  }
  out += "\ninput ";
  // This is the number of entries, not of frames; the reader uses it to know how many lines
  // follow.
  put_whole(out, r.tape.runs().size());
  out += '\n';
  for (const InputTape::Run& run : r.tape.runs()) {
    const TapeFrame& f = run.frame;
    put_whole(out, run.count);
    const std::pair<char, std::uint16_t> keys[] = {
        {'h', f.held}, {'p', f.pressed}, {'r', f.released}};
    for (const auto& [tag, bits] : keys) {
      // Empty key sets are left out, so a stretch without any input is written as its count alone.
      if (bits == 0) continue;
      out += ' ';
      out += tag;
      put_hex(out, bits);
    }
    for (std::size_t i = 0; i < f.touch.size(); ++i) {
      // A point that is no longer touched can still have a position, so it is skipped only when
      // its flags and both coordinates are zero bits.
      if (f.touch[i] == 0 && f.touch_x[i] == 0 && f.touch_y[i] == 0) continue;
      out += " t";
      put_whole(out, i);
      out += ':';
      put_whole(out, f.touch[i]);
      out += ':';
      put_bits(out, f.touch_x[i]);
      out += ':';
      put_bits(out, f.touch_y[i]);
    }
    // This compares bits, not numbers, so a negative zero is still written.
    if (f.tilt != 0) {
      out += " a";
      put_bits(out, f.tilt);
    }
    if (f.wheel != 0) {
      out += " w";
      put_bits(out, f.wheel);
    }
    if (f.focus_lost) out += " f";
    out += '\n';
  }
  // Taken before "check " is added and after the last input line's break, which is exactly the
  // stretch that read_replay hashes.
  const std::uint64_t digest = fnv1a(std::string_view(out).substr(begin));
  out += "check ";
  put_hex(out, digest);
  out += '\n';
}

// Fills r as it goes, so after kDamaged r may be partly overwritten and must not be played. `why`
// is written only for kDamaged.
ReplayRead read_replay(std::string_view text, Replay& r, std::string* why) {
  auto damaged = [&](std::string what) {
    fail(why, std::move(what));
    return ReplayRead::kDamaged;
  };
  // The digest first: a file cut short or changed anywhere is not read further.
  const std::size_t check_at = text.rfind("check ");
  if (check_at == std::string_view::npos || (check_at != 0 && text[check_at - 1] != '\n'))
    return damaged("it has no check line (cut short?)");
  {
    Words w{text.substr(check_at + 6)};
    std::string_view word;
    // Without the closing line break, the digest itself may have lost digits.
    if (!text.ends_with('\n') || !w.next(word)) return damaged("its check line is cut short");
    std::string_view hex = word;
    // Words splits at blanks only, so the line break is still attached to the digest.
    if (hex.ends_with('\n')) hex.remove_suffix(1);
    const auto digest = number_of<std::uint64_t>(hex, 16);
    if (!digest || *digest != fnv1a(text.substr(0, check_at)))
      return damaged("its contents do not match its check line");
  }
  Lines lines{text.substr(0, check_at)};
  std::string_view line, word;
  if (!lines.next(line) || line != kMagic) return damaged("it does not start as a replay");

  // Reads the next line as a key with exactly one number, zero or above. Each call moves `lines`
  // on, so the order of the calls below is the order of the file.
  auto number_line = [&](std::string_view key) -> std::optional<double> {
    auto w = keyed(lines, key);
    if (!w || !w->next(word)) return std::nullopt;
    const auto v = real_from(word);
    if (!v || !w->at_end()) return std::nullopt;
    return v;
  };
  const auto version = number_line("version");
  // The upper limit keeps the conversion to int in range.
  if (!version || *version != std::floor(*version) || *version > 1e6)
    return damaged("its version line is unusable");
  r.version = int(*version);
  const auto episode = number_line("episode");
  if (!episode || (*episode != 1 && *episode != 2 && *episode != 3 && *episode != 4))
    return damaged("its episode line is unusable");
  r.episode = int(*episode);
  {
    auto w = keyed(lines, "result");
    if (!w) return damaged("its result line is missing");
    std::array<double, 3> v{};
    for (double& x : v) {
      std::optional<double> got;
      if (w->next(word)) got = real_from(word);
      if (!got) return damaged("its result line is unusable");
      x = *got;
    }
    // Read as an integer rather than through a double, which could not hold each 64-bit count
    // exactly.
    const auto frames = w->next(word) ? number_of<std::uint64_t>(word) : std::nullopt;
    if (!frames || !w->at_end()) return damaged("its result line is unusable");
    r.result = {v[0], v[1], v[2], *frames};
  }
  // This has to come after the three lines that keep their place and before any line whose layout
  // may depend on the version.
  if (r.version != kPlayVersion) return ReplayRead::kOtherVersion;

  {
    auto w = keyed(lines, "start");
    if (!w) return damaged("its start line is missing");
    for (std::uint64_t& s : r.start) {
      const auto v = w->next(word) ? number_of<std::uint64_t>(word, 16) : std::nullopt;
      if (!v) return damaged("its start line is unusable");
      s = *v;
    }
    if (!w->at_end()) return damaged("its start line is unusable");
  }
  ReplayDeps& d = r.deps;
  const auto mobile = number_line("mobile");
  const auto controls = number_line("controls");
  if (!mobile || *mobile > 1 || !controls || (*controls != 0 && *controls != 1 && *controls != 2))
    return damaged("its control lines are unusable");
  d.mobile = *mobile == 1;
  d.controls = int(*controls);
  const auto games = number_line("totalgames");
  if (!games) return damaged("its totalgames line is unusable");
  d.totalgames = *games;
  {
    auto w = keyed(lines, "unlocked");
    if (!w) return damaged("its unlocked line is missing");
    // Index 0 belongs to no episode and stays false; the file holds episodes 1 to 4.
    d.unlocked = {};
    for (int e = 1; e <= 4; ++e) {
      if (!w->next(word) || (word != "0" && word != "1"))
        return damaged("its unlocked line is unusable");
      d.unlocked[std::size_t(e)] = word == "1";
    }
  }
  const auto best = number_line("bestdistance");
  const auto last = number_line("lastdistance");
  if (!best || !last) return damaged("its distance lines are unusable");
  d.bestdistance = *best;
  d.lastdistance = *last;
  for (std::size_t i = 0; i < kUpgradeCount; ++i) {
    auto w = keyed(lines, "upgrade");
    std::string_view name;
    // Names must match kUpgrades in order. If the list changes while kPlayVersion does not, older
    // files are reported as damaged instead of as another version.
    if (!w || !w->next(name) || name != kUpgrades[i].name || !w->next(word))
      return damaged("its upgrade lines are unusable");
    // parse_number is used directly because real_from refuses negatives, and powerupfrequency goes
    // down to -8.
    const auto level = parse_number(word);
    if (!level || *level != std::floor(*level) || *level < kUpgrades[i].lo ||
        *level > kUpgrades[i].hi)
      return damaged("its level of " + std::string(name) + " is unusable");
    d.upgrades[i] = int(*level);
  }
  auto w = keyed(lines, "input");
  const auto runs = w && w->next(word) ? number_of<std::uint64_t>(word) : std::nullopt;
  // Each entry takes at least one byte of text, so a larger number cannot be true; it is refused
  // before memory is reserved for it.
  if (!runs || *runs > text.size()) return damaged("its input line is unusable");
  // The caller's replay may still hold an earlier tape, whose frames would otherwise come first
  // and count in the total.
  r.tape.clear();
  r.tape.reserve(std::size_t(*runs));
  for (std::uint64_t i = 0; i < *runs; ++i) {
    std::uint32_t count = 0;
    TapeFrame f;
    if (!lines.next(line) || !read_run(line, count, f))
      return damaged("its input line " + std::to_string(i + 1) + " is unusable");
    r.tape.push_run(count, f);
  }
  if (lines.next(line)) return damaged("it holds more than its input");
  // The entries' counts must add up to the frames on the result line: counts 3 and 1 need a result
  // of 4.
  if (r.tape.frames() != r.result.frames)
    return damaged("its input and its result differ in length");
  return ReplayRead::kPlayable;
}

bool replay_file_is_valid(std::string_view contents, std::string* why) {
  Replay r;
  // A file of another play version passes too, though past its result line only its digest has
  // been checked.
  return read_replay(contents, r, why) != ReplayRead::kDamaged;
}

}  // namespace glacimo
