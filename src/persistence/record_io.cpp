// Reading and writing stored records, and the numeric fields of their record texts.
#include "persistence/record_io.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "persistence/codec.hpp"
#include "persistence/ini.hpp"

namespace glacimo {

namespace {

// A file that is there but holds nothing: no bytes, or only blanks and line breaks (after a
// byte-order mark). The game never writes one, so the record was lost on its way.
bool is_blank(std::string_view file) {
  if (file.starts_with("\xEF\xBB\xBF")) file.remove_prefix(3);
  return file.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

// The name a new copy set aside takes: an older copy with the same contents, else the first free
// number, else the last number after the oldest copy was dropped and the others moved down.
// `same` says the contents are kept already.
std::string aside_target(Storage& storage, std::string_view name, std::string_view contents,
                         std::string_view suffix, bool* same) {
  if (same != nullptr) *same = false;
  int free = 0;
  for (int k = 1; k <= kKeptAside; ++k) {
    const std::string kept = kept_aside_name(name, suffix, k);
    if (!storage.exists(kept)) {
      if (free == 0) free = k;
      continue;
    }
    if (same == nullptr) continue;  // a file too large to read is never taken for a copy
    const ReadResult copy = storage.read_file(kept, kRecordLimit);
    if (copy.status == ReadStatus::kRead && copy.contents == contents) {
      *same = true;
      return kept;
    }
  }
  if (free != 0) return kept_aside_name(name, suffix, free);
  for (int k = 2; k <= kKeptAside; ++k) {
    storage.rename(kept_aside_name(name, suffix, k), kept_aside_name(name, suffix, k - 1));
  }
  return kept_aside_name(name, suffix, kKeptAside);
}

bool is_record_text(std::string_view text) {
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code > 0x7e) return false;
  }
  return text.find('|') != std::string_view::npos;
}

bool fits(const Field& field, double v) {
  if (v < field.lo || v > field.hi) return false;
  switch (field.type) {
    case Field::Type::kReal:
      return true;
    case Field::Type::kInt:
      return v == std::trunc(v);
    case Field::Type::kFlag:
      return v == 0 || v == 1;
  }
  return false;
}

}  // namespace

std::string kept_aside_name(std::string_view name, std::string_view suffix, int number) {
  std::string kept = std::string(name) + std::string(suffix);
  if (number > 1) kept += std::to_string(number);
  return kept;
}

std::string move_aside(Storage& storage, std::string_view name, std::string_view contents,
                       std::string_view suffix) {
  bool same = false;
  const std::string target = aside_target(storage, name, contents, suffix, &same);
  if (same) {
    storage.remove(name);
    return target;
  }
  if (storage.rename(name, target)) return target;
  return storage.write(target, contents) ? target : std::string();
}

std::string copy_aside(Storage& storage, std::string_view name, std::string_view contents,
                       std::string_view suffix) {
  bool same = false;
  const std::string target = aside_target(storage, name, contents, suffix, &same);
  if (same || storage.write(target, contents)) return target;
  return {};
}

StoredRecord read_stored_record(Storage& storage, std::string_view name) {
  StoredRecord record;
  ReadResult got = storage.read_file(name, kRecordLimit);
  switch (got.status) {
    case ReadStatus::kMissing:
      return record;
    case ReadStatus::kUnreadable:
      // Left as it is for the whole run: never written over, moved or removed.
      storage.keep_untouched(name);
      record.outcome = LoadOutcome::kUnreadable;
      record.why = got.why;
      return record;
    case ReadStatus::kTooLarge: {
      // No record is that large: set aside unread, so a huge file costs no time.
      record.kept_as = aside_target(storage, name, {}, kBadSuffix, /*same=*/nullptr);
      if (!storage.rename(name, record.kept_as)) record.kept_as.clear();
      record.outcome = LoadOutcome::kDamaged;
      return record;
    }
    case ReadStatus::kRead:
      storage.release(name);
      break;
  }
  std::optional<std::string> file = std::move(got.contents);
  const IniValue ini = ini_read(*file);
  std::optional<std::string> text;
  if (!is_blank(*file)) {
    if (!ini.found && !ini.has_content) return record;  // comments only: no key, no value
    if (ini.found && ini.value.empty() && !ini.cut_off) return record;
    if (ini.found) text = decode(ini.value);
  }
  if (!text || !is_record_text(*text)) {
    record.kept_as = move_aside(storage, name, *file, kBadSuffix);
    record.outcome = LoadOutcome::kDamaged;
    return record;
  }
  record.outcome = LoadOutcome::kLoaded;
  record.cut_off = ini.cut_off;
  // The file is known good: what killed saves of it left behind is of no use now.
  storage.remove_stale_temporaries(name);
  record.file = std::move(*file);
  record.text = std::move(*text);
  return record;
}

void add_notice(SavedState& state, std::string text) {
  auto& notices = state.notices;
  if (notices.size() >= SavedState::kMaxNotices) return;
  for (const std::string& notice : notices) {
    if (notice == text) return;
  }
  notices.push_back(std::move(text));
}

void note_load(SavedState& state, std::string_view name, LoadOutcome outcome,
               std::string_view kept_as, std::string_view why) {
  const std::string file(name), kept(kept_as);
  if (outcome == LoadOutcome::kDamaged) {
    add_notice(state, kept.empty() ? "A damaged save file, " + file +
                                         ", could not be kept; your other progress is safe."
                                   : "A damaged save file was kept as " + kept +
                                         "; your other progress is safe.");
  } else if (outcome == LoadOutcome::kUnreadable) {
    add_notice(state, "The save file " + file + " could not be read (" + std::string(why) +
                          "); it is left as it is, and this game will not save over it.");
  } else if (outcome == LoadOutcome::kRepaired) {
    add_notice(state, "Part of the save file " + file + " could not be read" +
                          (kept.empty() ? "." : "; a copy was kept as " + kept + "."));
  }
}

namespace {
// Per thread, so that two games on two threads (tests) never share them; made at the thread's
// first save with room for any record the game writes today (an episode's objectives, whose
// queue is written twice encoded, are the longest at some 5 KB).
constexpr size_t kRecordRoom = 8192;
struct RecordBuffers {
  std::string text, inner, value, file;
  RecordBuffers() {
    for (std::string* s : {&text, &inner, &value, &file}) s->reserve(kRecordRoom);
  }
};
thread_local RecordBuffers t_buffers;
}  // namespace

std::string& record_text_buffer() {
  t_buffers.text.clear();
  return t_buffers.text;
}

bool write_stored_record(Storage& storage, std::string_view name, std::string_view text,
                         Random& random) {
  RecordBuffers& b = t_buffers;
  encode(b.value, b.inner, text, static_cast<int>(random.irandom_range(10000, 20000)));
  ini_text(b.file, b.value);
  return storage.write(name, b.file);
}

std::string keep_copy_aside(Storage& storage, std::string_view name, std::string_view file) {
  return copy_aside(storage, name, file, kBadSuffix);
}

std::vector<std::string_view> stored_items(const StoredRecord& stored, bool* cut_off) {
  std::vector<std::string_view> items = split_items(stored.text, cut_off);
  *cut_off |= stored.cut_off;
  return items;
}

LoadOutcome finish_load(SavedState& state, Storage& storage, std::string_view name,
                        const StoredRecord& stored, bool usable) {
  LoadOutcome outcome = stored.outcome;
  std::string kept = stored.kept_as;
  if (outcome == LoadOutcome::kLoaded && !usable) {
    kept = keep_copy_aside(storage, name, stored.file);
    outcome = LoadOutcome::kRepaired;
  }
  note_load(state, name, outcome, kept, stored.why);
  return outcome;
}

std::vector<std::string_view> split_items(std::string_view text, bool* cut_off) {
  std::vector<std::string_view> items;
  for (size_t bar; (bar = text.find('|')) != std::string_view::npos;) {
    items.push_back(text.substr(0, bar));
    text.remove_prefix(bar + 1);
  }
  if (cut_off) *cut_off = !text.empty();
  return items;
}

std::optional<double> parse_number(std::string_view item) {
  while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
  while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
  if (item.starts_with('+')) item.remove_prefix(1);
  if (item.empty() || item.front() == '+') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
  // Huge and vanishing exponents report out of range; "inf" and "nan" parse but are no number.
  if (error != std::errc() || end != item.data() + item.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

void append_number(std::string& out, double value) {
  if (value == 0) value = 0;  // no "-0"
  char buffer[400];           // the widest double in plain notation has 309 digits and sign
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  out.append(buffer, error == std::errc() ? end : buffer);
}

void apply_defaults(std::span<const Field> fields, SavedState& state) {
  for (const Field& field : fields) field.set(state, field.fallback);
}

bool read_fields(std::span<const Field> fields, std::span<const std::string_view> items,
                 SavedState& state) {
  bool all_usable = true;
  for (size_t i = 0; i < fields.size() && i < items.size(); ++i) {
    const std::optional<double> v = parse_number(items[i]);
    if (v && fits(fields[i], *v)) {
      fields[i].set(state, *v);
    } else {
      all_usable = false;
    }
  }
  return all_usable;
}

void append_fields(std::string& out, std::span<const Field> fields, const SavedState& state) {
  for (const Field& field : fields) {
    append_number(out, field.get(state));
    out += '|';
  }
}

}  // namespace glacimo
