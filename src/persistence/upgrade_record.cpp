// The 68 upgrade fields in their stored order, and the layouts they are read in.
#include "persistence/upgrade_record.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace glacimo {

namespace {

#define UPGRADE(member, fallback, lo, hi) \
  GLACIMO_FIELD(member, Field::Type::kInt, fallback, lo, hi),

constexpr std::array kFields = {GLACIMO_UPGRADES(UPGRADE)};
#undef UPGRADE
static_assert(kFields.size() == 68 && kFields.size() == kUpgradeCount);

// Fields first .. first + count - 1 from the items from `at` on, as far as there are items: a
// whole number that an int holds is kept as stored and its field takes it within the field's
// range; any other item leaves both at the default. False if any item was unusable.
bool read_levels(size_t first, size_t count, std::span<const std::string_view> items, size_t at,
                 SavedState& state) {
  bool all_usable = true;
  for (size_t i = 0; i < count && at + i < items.size(); ++i) {
    const Field& field = kFields[first + i];
    const std::optional<double> v = parse_number(items[at + i]);
    if (!v || *v != std::trunc(*v) || *v < INT_MIN || *v > INT_MAX) {
      all_usable = false;
      continue;
    }
    state.upgrades_as_stored[first + i] = static_cast<int>(*v);
    field.set(state, std::clamp(*v, field.lo, field.hi));
  }
  return all_usable;
}

// Fields 36 to 57 (positions counted from 1) are missing from the older layout, which thus has
// 46 items.
constexpr size_t kOlderGapBegin = 35;
constexpr size_t kOlderGapEnd = 57;
constexpr size_t kOlderItems = kFields.size() - (kOlderGapEnd - kOlderGapBegin);
constexpr size_t kStarsAt = [] {
  size_t at = 0;
  while (kFields[at].name != "stars") ++at;
  return at;
}();

bool has_episode(const SavedState& state) { return state.lvl >= 1 && state.lvl <= 4; }

}  // namespace

void default_data(SavedState& state) {
  apply_defaults(kFields, state);
  state.upgrades_as_stored = kUpgradeDefaults;
  state.stars = state.lvl == 4 ? 0 : 1;
  state.upgrades_as_stored[kStarsAt] = state.stars;
}

std::span<const Field> upgrade_fields() { return kFields; }

LoadOutcome load_data(SavedState& state, Storage& storage) {
  default_data(state);
  LoadOutcome outcome = LoadOutcome::kMissing;
  if (has_episode(state)) {
    const std::string_view name = state.data_file_name[state.lvl];
    const StoredRecord stored = read_stored_record(storage, name);
    bool usable = true;
    if (stored.outcome == LoadOutcome::kLoaded) {
      bool cut_off = false;
      const std::vector<std::string_view> items = stored_items(stored, &cut_off);
      // Only a whole record of the older layout's length is one: the game has written all 68
      // fields ever since, so a longer record would be shifted by reading it the older way, and
      // a cut-off one is a current record that lost its end.
      const bool older_layout =
          items.size() == kOlderItems && !cut_off && (!state.played1_2 || state.lvl == 1);
      usable = read_levels(0, kOlderGapBegin, items, 0, state);
      size_t at = kOlderGapBegin;
      if (!older_layout) {
        usable &= read_levels(kOlderGapBegin, kOlderGapEnd - kOlderGapBegin, items, at, state);
        at = kOlderGapEnd;
      }
      // Otherwise fields 36 to 57 keep their defaults (all 0) and the read position stays.
      usable &= read_levels(kOlderGapEnd, kFields.size() - kOlderGapEnd, items, at, state);
      usable &= !cut_off;
    }
    outcome = finish_load(state, storage, name, stored, usable);
  }
  state.loads.upgrades = outcome;
  // coinvalue and penguinjump are 1 in play whatever the file holds: their range is 1 to 1.
  return outcome;
}

bool save_data(const SavedState& state, Storage& storage, Random& random) {
  if (!has_episode(state)) return false;
  std::string& text = record_text_buffer();
  append_data_record(text, state);
  return write_stored_record(storage, state.data_file_name[state.lvl], text, random);
}

std::string data_record_text(const SavedState& state) {
  std::string text;
  append_data_record(text, state);
  return text;
}

void append_data_record(std::string& text, const SavedState& state) {
  for (size_t i = 0; i < kFields.size(); ++i) {
    const Field& field = kFields[i];
    const double stored = state.upgrades_as_stored[i];
    double level = field.get(state);
    // Unchanged since loading: the file keeps the number it held.
    if (level == std::clamp(stored, field.lo, field.hi)) level = stored;
    append_number(text, level);
    text += '|';
  }
}

}  // namespace glacimo
