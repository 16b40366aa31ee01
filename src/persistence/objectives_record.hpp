// The objectives record of one episode (objectives_file_name[lvl]): the queue of objectives
// still to come and the three objectives on display.
//
// The record works on plain data: the displayed objectives come in and go out as kind name,
// tier and progress, so that the objective entities are created and read by their owner.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.hpp"
#include "persistence/record_io.hpp"
#include "persistence/saved_state.hpp"
#include "platform/storage.hpp"

namespace glacimo {

// An objective kind's name held in place, so that the save point at the end of a run copies the
// displayed objectives without the heap. A name too long to hold is held as the empty name,
// which is no kind's: its slot does not read back and is never saved.
class KindName {
 public:
  static constexpr std::size_t kCapacity = 47;  // the longest objective kind's is 35
  KindName() = default;
  KindName(std::string_view name) {  // NOLINT: a name is written where a kind name is wanted
    if (name.size() > kCapacity) return;
    name.copy(chars_.data(), name.size());
    size_ = static_cast<unsigned char>(name.size());
  }
  KindName(const char* name) : KindName(std::string_view(name)) {}  // NOLINT: as above
  std::string_view view() const { return {chars_.data(), size_}; }
  operator std::string_view() const { return view(); }  // NOLINT: read as text
  bool operator==(const KindName& o) const { return view() == o.view(); }
  bool operator==(const char* name) const { return view() == name; }
  bool operator==(std::string_view name) const { return view() == name; }

 private:
  std::array<char, kCapacity> chars_{};
  unsigned char size_ = 0;
};

// A displayed objective as the record keeps it.
struct StoredObjective {
  KindName kind;        // the kind's name, e.g. "objObjectiveKills"
  int tier = 1;         // 1..4
  double progress = 0;  // saved from progress_target; on loading, the objective's progress
  bool operator==(const StoredObjective&) const = default;
};
// Slots 0..2; nothing where a slot is empty or its objective is gone.
using StoredSlots = std::array<std::optional<StoredObjective>, 3>;

// The text forms, which never hold "|". A list is its entries joined by ",", the empty list the
// empty text. The grid has 3 rows joined by ";" of 3 cells joined by ","; column i is slot i,
// rows are kind name, tier and progress. Kind names are letters, digits and "_".
bool is_kind_name(std::string_view name);
std::string list_text(std::span<const std::string> names);
std::string list_text(std::span<const int> tiers);
std::string grid_text(const std::array<StoredObjective, 3>& slots);
std::optional<std::vector<std::string>> read_name_list(std::string_view text);
std::optional<std::vector<int>> read_tier_list(std::string_view text);  // tiers 1..4
// The slots of a grid text; a column whose name or tier is unusable is an empty slot, an unusable
// progress reads as 0. `all_usable` says whether every cell was usable.
StoredSlots read_grid(std::string_view text, bool* all_usable);

// Writes the queue and the three objectives, only when all three slots hold one (otherwise the
// file keeps what it had). Returns whether it wrote.
bool save_objectives(const SavedState& state, Storage& storage, Random& random,
                     const StoredSlots& slots);

struct ObjectivesLoad {
  LoadOutcome outcome = LoadOutcome::kMissing;
  // The queue was not read: the caller composes a fresh one (default_objectives). Otherwise
  // objectives_list and tier_list hold the stored queue.
  bool fresh_queue = true;
  // The objectives to re-create in their slots. For each: an objective of that kind (if it is
  // one) at the slot's position, with the tier, its goal set up for the tier, progress p,
  // progress_target min(p, progress_max), complete (and its tick) when p >= progress_max.
  StoredSlots slots;
};

// Reads the current episode's objectives record. Nothing is read, and a fresh queue is asked
// for, when no run has been finished yet (played1_2 0), when the statistics predate this layout
// (played1_3 0), when nothing is stored, and when the record is damaged. A stored queue whose
// lists do not read back as names and tiers of equal length also asks for a fresh queue; the
// displayed objectives are still read.
ObjectivesLoad load_objectives(SavedState& state, Storage& storage);

std::string objectives_record_text(const SavedState& state,
                                   const std::array<StoredObjective, 3>& slots);

}  // namespace glacimo
