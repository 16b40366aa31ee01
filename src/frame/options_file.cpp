// Reading and writing options.txt.
#include "frame/options_file.hpp"

#include <charconv>

#include "persistence/record_io.hpp"

namespace glacimo {

namespace {

constexpr std::string_view kHeader = "# Glacimo options";
// The arrays have five slots so that the episode number is the index; slot 0 is neither read from
// the file nor written to it.
constexpr std::size_t kEpisodes = 4;
// Fits a 32-bit long, so the range check works where long is that narrow.
constexpr long kMostRuns = 1'000'000'000;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return goes too, so a file with CRLF line ends reads like one with plain
  // newlines.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool is_key(std::string_view key) {
  if (key.empty()) return false;
  for (const char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// The number must fill the whole trimmed text: "85" passes, while "85x", "1.5" and "+1" fail, as
// does a value too big for a long. On failure out keeps what it had, which is how a bad line
// leaves its option at the default.
bool read_whole(std::string_view v, long lo, long hi, long& out) {
  v = trim(v);
  long n = 0;
  const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (v.empty() || error != std::errc() || end != v.data() + v.size() || n < lo || n > hi)
    return false;
  out = n;
  return true;
}

bool read_flag(std::string_view v, bool& out) {
  long n = 0;
  if (!read_whole(v, 0, 1, n)) return false;
  out = n == 1;
  return true;
}

// Four comma-separated values, one an episode, into [1..4] of the array.
template <typename T>
bool read_episodes(std::string_view v, long hi, std::array<T, 5>& out) {
  std::array<T, 5> got{};
  for (std::size_t e = 1; e <= kEpisodes; ++e) {
    const std::size_t comma = v.find(',');
    // A comma must follow each value but the last: "1,2,3" fails at the third for want of one,
    // "1,2,3,4,5" at the fourth for having one.
    if ((comma == std::string_view::npos) != (e == kEpisodes)) return false;
    long n = 0;
    if (!read_whole(v.substr(0, comma), 0, hi, n)) return false;
    got[e] = static_cast<T>(n);
    if (comma != std::string_view::npos) v.remove_prefix(comma + 1);
  }
  // Handed over only when all four values were good, so a bad last one cannot leave the array half
  // changed.
  out = got;
  return true;
}

template <typename T>
void append_episodes(std::string& out, const std::array<T, 5>& values) {
  for (std::size_t e = 1; e <= kEpisodes; ++e) {
    if (e > 1) out += ',';
    out += std::to_string(long(values[e]));
  }
}

// One line's key and value into the result; false if the value is not one the key takes.
bool read_line(std::string_view key, std::string_view value, ParsedOptions& p) {
  PlayerOptions& o = p.options;
  if (key == "fewer_flashes") return read_flag(value, o.fewer_flashes);
  if (key == "strong_outline") return read_flag(value, o.strong_outline);
  if (key == "ghost") return read_flag(value, o.ghost);
  if (key == "game_speed") {
    long n = 0;
    // The range check comes first so that the cast to int cannot cut a huge number down to one
    // that looks valid.
    if (!read_whole(value, 0, 1000, n) || !is_game_speed(int(n))) return false;
    o.game_speed = int(n);
    return true;
  }
  if (key == "assisted_runs") return read_episodes(value, kMostRuns, p.record.assisted_runs);
  if (key == "best_assisted") return read_episodes(value, 1, p.record.best_assisted);
  // Unknown keys count as usable and are kept in file order, repeats included; a repeated known
  // key simply takes its last good value.
  p.record.other_lines.emplace_back(std::string(key) + "=" + std::string(value));
  return true;
}

// Only ASCII passes, so a single accented letter, even in a comment line, makes the whole file
// count as not text. Blank contents fail as well.
bool printable(std::string_view text) {
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if ((code < 0x20 && c != '\n' && c != '\r' && c != '\t') || code > 0x7e) return false;
  }
  return text.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

}  // namespace

std::string options_file_text(const PlayerOptions& o, const AssistRecord& record) {
  std::string out(kHeader);
  out += "\nfewer_flashes=";
  out += o.fewer_flashes ? '1' : '0';
  out += "\ngame_speed=" + std::to_string(o.game_speed);
  out += "\nstrong_outline=";
  out += o.strong_outline ? '1' : '0';
  out += "\nghost=";
  out += o.ghost ? '1' : '0';
  out += "\nassisted_runs=";
  append_episodes(out, record.assisted_runs);
  out += "\nbest_assisted=";
  append_episodes(out, record.best_assisted);
  out += '\n';
  // The kept lines follow the known ones, wherever they stood before; comment lines are not among
  // them, since parsing skips them.
  for (const std::string& line : record.other_lines) out += line + '\n';
  return out;
}

ParsedOptions parse_options_file(std::string_view contents) {
  ParsedOptions p;
  // A UTF-8 byte order mark must go before the printable check, which would refuse its bytes.
  if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);
  if (!printable(contents)) {
    p.why = contents.find_first_not_of(" \t\r\n") == std::string_view::npos
                ? "the file is empty"
                : "the file is not text";
    return p;
  }
  p.text = true;
  p.usable = true;
  int number = 0;
  while (!contents.empty()) {
    const std::size_t end = contents.find('\n');
    const std::string_view line = trim(contents.substr(0, end));
    // With no newline left the rest is dropped whole; end + 1 would wrap round to 0 there and the
    // loop would never finish.
    contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
    // Blank and comment lines are counted too, so the number in the message matches what a text
    // editor shows.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    const std::string_view key = eq == std::string_view::npos ? line : trim(line.substr(0, eq));
    // The split is at the first "=", so a value may hold more of them. The key is checked before
    // read_line sees it, or a malformed one would be kept as an unknown key.
    if (eq == std::string_view::npos || !is_key(key) ||
        !read_line(key, trim(line.substr(eq + 1)), p)) {
      if (p.usable) p.why = "line " + std::to_string(number) + " (\"" + std::string(line) + "\")";
      p.usable = false;
    }
  }
  if (!p.usable) p.why += " cannot be read";
  return p;
}

bool options_file_is_valid(std::string_view contents, std::string* why) {
  const ParsedOptions p = parse_options_file(contents);
  if (why != nullptr) *why = p.usable ? std::string() : "options.txt: " + p.why;
  return p.usable;
}

// Options and marks are reset first, so the early returns for a missing or unreadable file leave
// the defaults in force. Those two returns also skip the save at the end, so neither case writes a
// file.
LoadOutcome load_options(Game& game) {
  game.options = {};
  game.assist = {};
  Storage& storage = game.platform().storage();
  GlobalState& s = game.state;
  const ReadResult got = storage.read_file(kOptionsFile, kRecordLimit);
  LoadOutcome outcome = LoadOutcome::kLoaded;
  std::string kept;
  switch (got.status) {
    case ReadStatus::kMissing:
      return LoadOutcome::kMissing;
    case ReadStatus::kUnreadable:
      // Never written over while it cannot be read: the options hold for this run only.
      storage.keep_untouched(kOptionsFile);
      note_load(s, kOptionsFile, LoadOutcome::kUnreadable, {}, got.why);
      return LoadOutcome::kUnreadable;
    case ReadStatus::kTooLarge:
      // Takes the first name not in use, or the last one, kKeptAside, when all are taken. The file
      // is renamed here, while the not-text case below passes on the contents it has read.
      for (int k = 1; k <= kKeptAside && kept.empty(); ++k) {
        const std::string name = kept_aside_name(kOptionsFile, kBadSuffix, k);
        if (!storage.exists(name) || k == kKeptAside) kept = name;
      }
      // An empty name tells note_load that no file was put aside.
      if (!storage.rename(kOptionsFile, kept)) kept.clear();
      outcome = LoadOutcome::kDamaged;
      break;
    case ReadStatus::kRead: {
      storage.release(kOptionsFile);
      const ParsedOptions p = parse_options_file(got.contents);
      if (!p.text) {
        kept = move_aside(storage, kOptionsFile, got.contents, kBadSuffix);
        outcome = LoadOutcome::kDamaged;
        break;
      }
      game.options = p.options;
      game.assist = p.record;
      if (!p.usable) {
        // The copy is made before the save below replaces the file, or the lines that could not be
        // read would be lost.
        kept = keep_copy_aside(storage, kOptionsFile, got.contents);
        outcome = LoadOutcome::kRepaired;
      }
      break;
    }
  }
  note_load(s, kOptionsFile, outcome, kept);
  // What could be read is written back whole, so the next start finds a sound file.
  if (outcome != LoadOutcome::kLoaded) save_options(game);
  return outcome;
}

bool save_options(Game& game) {
  // Without a platform there is no storage to write to, so this counts as not written.
  if (!game.has_platform()) return false;
  return game.platform().storage().write(kOptionsFile,
                                         options_file_text(game.options, game.assist));
}

}  // namespace glacimo
