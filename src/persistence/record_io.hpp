// What every save record shares: reading its stored value from a file (setting a damaged file
// aside), writing it, the record text's items and numbers, and tables of numeric fields.
//
// Save points allocate nothing once the game is warm. A record is saved through buffers kept
// for the thread's save points, emptied but never shrunk: its text is appended to
// record_text_buffer() (append_number, append_fields, "|"), and write_stored_record encodes it
// and wraps it in its file text in two more such buffers, then hands the storage a view of it
// (the storage copies it into a batch slot of its own that keeps its room too). A new file
// saved at a save point goes the same way: no std::string returned by value, no "+" of strings,
// no std::to_string; its own text form may be a function returning a string for the tests,
// written as a thin wrapper over an appending one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/random.hpp"
#include "persistence/saved_state.hpp"
#include "platform/storage.hpp"

namespace glacimo {

// Files set aside are kept under numbered names: "<name><suffix>" for the first, then
// "<name><suffix>2" up to "<name><suffix>5". A new one takes the first free name; when all five
// are taken the oldest ("<name><suffix>") is dropped, the others move down one and the new one
// becomes "<name><suffix>5". So the numbers tell the order the copies were made in, as long as
// nobody removes one by hand (a removed number is filled next). Contents equal to a copy already
// kept are not kept twice: the older copy's name stands for both.
inline constexpr int kKeptAside = 5;
std::string kept_aside_name(std::string_view name, std::string_view suffix, int number);
inline constexpr std::string_view kBadSuffix = ".bad";  // damaged files
inline constexpr std::string_view kOldSuffix = ".old";  // files of an older layout

// Moves the file (holding `contents`) aside; the name it is kept under, or "" if it could not be
// kept. A file that cannot be renamed is copied, and stays where it was.
std::string move_aside(Storage& storage, std::string_view name, std::string_view contents,
                       std::string_view suffix);
// Keeps a copy of the contents beside the file; the copy's name, or "" if none could be written.
std::string copy_aside(Storage& storage, std::string_view name, std::string_view contents,
                       std::string_view suffix);

// The record text stored in a file. Missing file, key or value: kMissing. A file that is there
// but blank (no bytes, or only blanks and line breaks: a record lost in writing), a file that
// holds no key "A" in section "A" though it holds text, a value cut off before it began (an
// unclosed quote with nothing in it), a value that does not decode, or a text that is not a
// record text (printable ASCII with at least one "|"): kDamaged, and the file has been moved
// aside as a ".bad" copy. Otherwise kLoaded with the file's contents and the record
// text; a file cut off inside its value still loads what decodes, and says so.
// A file there but unreadable: kUnreadable, and the storage keeps it untouched for the run.
// A file larger than kRecordLimit: kDamaged, moved aside unread.
inline constexpr std::size_t kRecordLimit = 64 * 1024;  // a record is a few hundred bytes
struct StoredRecord {
  LoadOutcome outcome = LoadOutcome::kMissing;
  std::string why;  // what was wrong with an unreadable file
  std::string file;
  std::string text;
  std::string kept_as;   // where a damaged file was moved ("" if it could not be kept)
  bool cut_off = false;  // the file lost its end (its value's quote is not closed)
};
StoredRecord read_stored_record(Storage& storage, std::string_view name);

// Adds a notice for the player unless it is there already or the list is full.
void add_notice(SavedState& state, std::string text);
// The notice for a load that found a damaged file (moved aside as `kept_as`) or a file with
// unusable items (a copy kept as `kept_as`); nothing for the other outcomes.
void note_load(SavedState& state, std::string_view name, LoadOutcome outcome,
               std::string_view kept_as, std::string_view why = {});

// Encodes the record text and stores it as the file's only value. Allocates nothing once its
// buffers have the room (the text may be record_text_buffer()).
bool write_stored_record(Storage& storage, std::string_view name, std::string_view text,
                         Random& random);

// This thread's buffer for the text of the record being saved, emptied; it keeps the room the
// largest record so far needed.
std::string& record_text_buffer();

// The items of a loaded record (see split_items); `cut_off` also when the file lost its end.
std::vector<std::string_view> stored_items(const StoredRecord& stored, bool* cut_off);

// Ends a record's load: a loaded record whose items were not all `usable` is repaired (a copy
// of the file kept aside), and the player is told of what the load found. The load's outcome.
LoadOutcome finish_load(SavedState& state, Storage& storage, std::string_view name,
                        const StoredRecord& stored, bool usable);

// Keeps the contents of a file whose items were not all usable as a ".bad" copy; its name.
std::string keep_copy_aside(Storage& storage, std::string_view name, std::string_view file);

// The items of a record text: the parts each followed by "|". Text after the last "|" is not an
// item (every record ends with "|", so it is the cut-off rest of one); `cut_off` says if there
// was any.
std::vector<std::string_view> split_items(std::string_view text, bool* cut_off);

// A finite decimal number (blanks around it and a leading "+" allowed), or nothing.
std::optional<double> parse_number(std::string_view item);
// Appends the number in plain decimal notation, the shortest that reads back exactly.
void append_number(std::string& out, double value);

// A numeric field of the global state, as a record stores it.
struct Field {
  enum class Type { kInt, kReal, kFlag };
  std::string_view name;
  Type type;
  double fallback;  // the default
  double lo, hi;    // the values the field can hold (an upgrade's: the levels play knows)
  double (*get)(const SavedState&);
  void (*set)(SavedState&, double);
};

void apply_defaults(std::span<const Field> fields, SavedState& state);
// Reads fields[i] from items[i] for as many as both have. An unusable item (not a number, not
// whole for a whole field, outside the field's range) leaves its field as it was: at its
// default, which every loader applies first. Returns false if any item was unusable.
bool read_fields(std::span<const Field> fields, std::span<const std::string_view> items,
                 SavedState& state);
// Appends each field's value followed by "|".
void append_fields(std::string& out, std::span<const Field> fields, const SavedState& state);

}  // namespace glacimo

// One Field entry naming a member (or array element) of SavedState.
// clang-format off
#define GLACIMO_FIELD(member, type, fallback, lo, hi)                                \
  ::glacimo::Field{#member, type, fallback, lo, hi,                                  \
      [](const ::glacimo::SavedState& g) { return static_cast<double>(g.member); }, \
      [](::glacimo::SavedState& g, double v) {                                      \
        g.member = static_cast<std::remove_cvref_t<decltype(g.member)>>(v);          \
      }}
// clang-format on
