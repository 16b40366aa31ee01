// The 68 upgrade fields in their stored order, and the layouts they are read in.
#include "persistence/upgrade_record.hpp"

#include <array>
#include <climits>

namespace glacimo {

namespace {

#define UPGRADE(member, fallback) \
  GLACIMO_FIELD(member, Field::Type::kInt, fallback, INT_MIN, INT_MAX),

constexpr std::array kFields = {GLACIMO_UPGRADES(UPGRADE)};
#undef UPGRADE
static_assert(kFields.size() == 68);

// Fields 36 to 57 (positions counted from 1) are missing from the older layout.
constexpr size_t kOlderGapBegin = 35;
constexpr size_t kOlderGapEnd = 57;

std::span<const std::string_view> items_from(std::span<const std::string_view> items, size_t at) {
  return at < items.size() ? items.subspan(at) : std::span<const std::string_view>();
}

bool has_episode(const SavedState& state) { return state.lvl >= 1 && state.lvl <= 4; }

}  // namespace

void default_data(SavedState& state) {
  apply_defaults(kFields, state);
  state.stars = state.lvl == 4 ? 0 : 1;
}

LoadOutcome load_data(SavedState& state, Storage& storage) {
  default_data(state);
  LoadOutcome outcome = LoadOutcome::kMissing;
  if (has_episode(state)) {
    const StoredRecord stored = read_stored_record(storage, state.data_file_name[state.lvl]);
    outcome = stored.outcome;
    if (outcome == LoadOutcome::kLoaded) {
      bool cut_off = false;
      const std::vector<std::string_view> items = split_items(stored.text, &cut_off);
      const std::span<const Field> fields(kFields);
      bool usable = read_fields(fields.first(kOlderGapBegin), items, state);
      size_t at = kOlderGapBegin;
      if (state.played1_2 && state.lvl != 1) {
        usable &= read_fields(fields.subspan(kOlderGapBegin, kOlderGapEnd - kOlderGapBegin),
                              items_from(items, at), state);
        at = kOlderGapEnd;
      }
      // Otherwise fields 36 to 57 keep their defaults (all 0) and the read position stays.
      usable &= read_fields(fields.subspan(kOlderGapEnd), items_from(items, at), state);
      if (!usable || cut_off) {
        keep_copy_aside(storage, state.data_file_name[state.lvl], stored.file);
        outcome = LoadOutcome::kRepaired;
      }
    }
  }
  state.coinvalue = 1;
  state.penguinjump = 1;
  return outcome;
}

bool save_data(const SavedState& state, Storage& storage, Random& random) {
  if (!has_episode(state)) return false;
  return write_stored_record(storage, state.data_file_name[state.lvl], data_record_text(state),
                             random);
}

std::string data_record_text(const SavedState& state) {
  std::string text;
  text.reserve(kFields.size() * 3);
  append_fields(text, kFields, state);
  return text;
}

}  // namespace glacimo
