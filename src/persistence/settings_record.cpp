// The three settings fields in their stored order.
#include "persistence/settings_record.hpp"

#include <array>

namespace glacimo {

namespace {

// A field is matched with its stored item by position, so moving a row would read existing records
// shifted. The last three numbers of a row are the default, the lowest and the highest value.
constexpr std::array kFields = {
    GLACIMO_FIELD(soundvolume, Field::Type::kReal, 1, 0, 1),
    GLACIMO_FIELD(musicvolume, Field::Type::kReal, 0, 0, 1),
    GLACIMO_FIELD(controls, Field::Type::kInt, 0, 0, 2),
};

}  // namespace

std::span<const Field> settings_fields() { return kFields; }

void default_settings(SavedState& state) { apply_defaults(kFields, state); }

LoadOutcome load_settings(SavedState& state, Storage& storage) {
  default_settings(state);
  const StoredRecord stored = read_stored_record(storage, kSettingsFile);
  bool usable = true;
  if (stored.outcome == LoadOutcome::kLoaded) {
    bool cut_off = false;
    const std::vector<std::string_view> items = stored_items(stored, &cut_off);
    // read_fields stands left of the && so that it runs for a cut-off record too: the items that
    // did arrive are still read, though the record then counts as not usable.
    usable = read_fields(kFields, items, state) && !cut_off;
  }
  // When nothing was loaded, usable is still true, and stored carries the reason.
  const LoadOutcome outcome = finish_load(state, storage, kSettingsFile, stored, usable);
  state.loads.settings = outcome;
  return outcome;
}

bool save_settings(const SavedState& state, Storage& storage, Random& random) {
  std::string& text = record_text_buffer();
  append_fields(text, kFields, state);
  return write_stored_record(storage, kSettingsFile, text, random);
}

std::string settings_record_text(const SavedState& state) {
  std::string text;
  append_fields(text, kFields, state);
  return text;
}

}  // namespace glacimo
