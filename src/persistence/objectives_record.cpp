// The text forms of the objective queue and the displayed objectives, and their record.
#include "persistence/objectives_record.hpp"

#include <algorithm>
#include <cmath>

namespace glacimo {

namespace {

// Cells in each grid row. It must stay equal to the size of the three-element slot arrays, which
// are indexed up to it.
constexpr size_t kSlots = 3;

// The parts of a text between separators; the empty text has one empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  // Neighbouring or closing separators give empty parts, so "a,,b," becomes "a", "", "b", "". The
  // parts are views into the caller's text and must not outlive it.
  for (size_t at; (at = text.find(separator)) != std::string_view::npos;) {
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  parts.push_back(text);
  return parts;
}

std::optional<int> read_tier(std::string_view item) {
  const std::optional<double> v = parse_number(item);
  // The tier must be whole and within 1..4, so 2.5 and 5 are refused. A NaN fails the comparison
  // with its own truncation, so the cast below only sees 1, 2, 3 or 4.
  if (!v || *v != std::trunc(*v) || *v < 1 || *v > 4) return std::nullopt;
  return static_cast<int>(*v);
}

// Saving and loading check this before they use `lvl` as an index into the file names.
bool has_episode(const SavedState& state) { return state.lvl >= 1 && state.lvl <= 4; }

}  // namespace

// The allowed characters exclude ",", ";" and "|", so names can be joined into a record without
// escaping. Ranges are compared directly, which keeps the result independent of the locale.
bool is_kind_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

namespace {

void append_list(std::string& text, std::span<const std::string> names) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += ',';
    text += names[i];
  }
}

void append_list(std::string& text, std::span<const int> tiers) {
  for (size_t i = 0; i < tiers.size(); ++i) {
    if (i > 0) text += ',';
    append_number(text, tiers[i]);
  }
}

// The grid of three objectives given in place, so that saving copies no kind name.
void append_grid(std::string& text, const std::array<const StoredObjective*, 3>& slots) {
  // The grid is stored by rows, not by objective: kinds, then tiers, then progress. Kinds A, B, C
  // with tiers 1, 2, 3 begin "A,B,C;1,2,3;", and read_grid puts each column back together.
  for (size_t i = 0; i < kSlots; ++i) {
    if (i > 0) text += ',';
    text += slots[i]->kind.view();
  }
  text += ';';
  for (size_t i = 0; i < kSlots; ++i) {
    if (i > 0) text += ',';
    append_number(text, slots[i]->tier);
  }
  text += ';';
  for (size_t i = 0; i < kSlots; ++i) {
    if (i > 0) text += ',';
    append_number(text, slots[i]->progress);
  }
}

// The pointers borrow the caller's slots, which must outlive their use.
std::array<const StoredObjective*, 3> in_place(const std::array<StoredObjective, 3>& slots) {
  return {&slots[0], &slots[1], &slots[2]};
}

void append_objectives_record(std::string& text, const SavedState& state,
                              const std::array<const StoredObjective*, 3>& slots) {
  // The order of the parts is fixed by load_objectives, which takes the names as item 0, the tiers
  // as item 1 and the grid as item 2.
  append_list(text, state.objectives_list);
  text += '|';
  append_list(text, state.tier_list);
  text += '|';
  append_grid(text, slots);
  text += '|';
}

}  // namespace

std::string list_text(std::span<const std::string> names) {
  std::string text;
  append_list(text, names);
  return text;
}

std::string list_text(std::span<const int> tiers) {
  std::string text;
  append_list(text, tiers);
  return text;
}

std::string grid_text(const std::array<StoredObjective, 3>& slots) {
  std::string text;
  append_grid(text, in_place(slots));
  return text;
}

std::optional<std::vector<std::string>> read_name_list(std::string_view text) {
  std::vector<std::string> names;
  // An empty text is a valid empty list. Without this return, split would give one empty part and
  // the name check would refuse it.
  if (text.empty()) return names;
  for (const std::string_view part : split(text, ',')) {
    // One bad name refuses the whole list; dropping just that name would shift the later ones
    // against their tiers.
    if (!is_kind_name(part)) return std::nullopt;
    names.emplace_back(part);
  }
  return names;
}

std::optional<std::vector<int>> read_tier_list(std::string_view text) {
  std::vector<int> tiers;
  if (text.empty()) return tiers;
  for (const std::string_view part : split(text, ',')) {
    const std::optional<int> tier = read_tier(part);
    if (!tier) return std::nullopt;
    tiers.push_back(*tier);
  }
  return tiers;
}

// Damage costs as little as possible: a wrong shape empties all slots, a bad kind or tier empties
// its own slot, and bad progress only falls back to 0. "A,B,C;1,9,2;0,0,-5" keeps A, leaves the
// second slot empty because of tier 9, and keeps C with progress 0; `all_usable` becomes false.
StoredSlots read_grid(std::string_view text, bool* all_usable) {
  StoredSlots slots;
  bool usable = true;
  const std::vector<std::string_view> rows = split(text, ';');
  std::array<std::vector<std::string_view>, 3> cells;
  if (rows.size() == 3) {
    for (size_t r = 0; r < 3; ++r) cells[r] = split(rows[r], ',');
  }
  if (rows.size() != 3 || cells[0].size() != kSlots || cells[1].size() != kSlots ||
      cells[2].size() != kSlots) {
    if (all_usable) *all_usable = false;
    return slots;
  }
  for (size_t i = 0; i < kSlots; ++i) {
    const std::optional<int> tier = read_tier(cells[1][i]);
    // The length is checked here, before the name goes into the StoredObjective below, because a
    // kind has a fixed capacity.
    if (!is_kind_name(cells[0][i]) || cells[0][i].size() > KindName::kCapacity || !tier) {
      usable = false;
      continue;
    }
    StoredObjective objective{cells[0][i], *tier, 0};
    const std::optional<double> progress = parse_number(cells[2][i]);
    if (progress && *progress >= 0) {
      objective.progress = *progress;
    } else {
      usable = false;
    }
    slots[i] = std::move(objective);
  }
  if (all_usable) *all_usable = usable;
  return slots;
}

std::string objectives_record_text(const SavedState& state,
                                   const std::array<StoredObjective, 3>& slots) {
  std::string text;
  append_objectives_record(text, state, in_place(slots));
  return text;
}

// Everything is checked before any text is built, so a refusal returns false with the stored file
// untouched. All three slots must be filled, although read_grid may leave some empty.
bool save_objectives(const SavedState& state, Storage& storage, Random& random,
                     const StoredSlots& slots) {
  if (!has_episode(state)) return false;
  std::array<const StoredObjective*, 3> shown{};
  for (size_t i = 0; i < kSlots; ++i) {
    if (!slots[i] || !is_kind_name(slots[i]->kind)) return false;
    // Points into the caller's `slots`, so the kind names are not copied.
    shown[i] = &*slots[i];
  }
  // A name that would not read back is a fault upstream; keep the file as it is.
  if (!std::all_of(state.objectives_list.begin(), state.objectives_list.end(),
                   [](const std::string& name) { return is_kind_name(name); })) {
    return false;
  }
  std::string& text = record_text_buffer();
  append_objectives_record(text, state, shown);
  return write_stored_record(storage, state.objectives_file_name[state.lvl], text, random);
}

// The queue and the grid are judged separately, so one can be restored when the other is damaged.
// The outcome is returned and also mirrored in `state.loads.objectives` on each way out.
ObjectivesLoad load_objectives(SavedState& state, Storage& storage) {
  ObjectivesLoad load;
  state.loads.objectives = load.outcome;
  if (!has_episode(state) || !state.played1_2 || !state.played1_3) return load;
  const std::string_view name = state.objectives_file_name[state.lvl];
  const StoredRecord stored = read_stored_record(storage, name);
  if (stored.outcome != LoadOutcome::kLoaded) {
    load.outcome = finish_load(state, storage, name, stored, true);
    state.loads.objectives = load.outcome;
    return load;
  }

  bool cut_off = false;
  const std::vector<std::string_view> items = stored_items(stored, &cut_off);
  bool usable = !cut_off;
  if (items.size() >= 2) {
    std::optional<std::vector<std::string>> names = read_name_list(items[0]);
    std::optional<std::vector<int>> tiers = read_tier_list(items[1]);
    // Names and tiers are adopted together or not at all: three names with two tiers leave both
    // lists in `state` as they were.
    if (names && tiers && names->size() == tiers->size()) {
      state.objectives_list = std::move(*names);
      state.tier_list = std::move(*tiers);
      load.fresh_queue = false;
    } else {
      usable = false;
    }
  }
  if (items.size() >= 3) {
    bool grid_usable = true;
    load.slots = read_grid(items[2], &grid_usable);
    // Combines with the earlier verdict, so a good grid cannot hide a cut-off text or a bad queue.
    usable &= grid_usable;
  }
  // Called only after both parts are read, since it takes the verdict on the whole record.
  load.outcome = finish_load(state, storage, name, stored, usable);
  state.loads.objectives = load.outcome;
  return load;
}

}  // namespace glacimo
