// Checks a record by loading it with its own loader from a storage that holds only that file.
#include "persistence/record_check.hpp"

#include "persistence/objectives_record.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"

namespace glacimo {

namespace {

// One file, and nothing else: what the loader writes or moves aside goes nowhere.
class OneFileStorage : public Storage {
 public:
  // Keeps views, not copies: the name and the contents must outlive the storage.
  OneFileStorage(std::string_view name, std::string_view contents)
      : name_(name), contents_(contents) {}
  std::optional<std::string> read(std::string_view name) const override {
    if (name != name_) return std::nullopt;
    return std::string(contents_);
  }
  // Changes report success but do nothing, so a loader that sets a damaged file aside carries on
  // as usual, and the contents stay readable under the same name.
  bool write(std::string_view, std::string_view) override { return true; }
  bool exists(std::string_view name) const override { return name == name_; }
  bool remove(std::string_view) override { return true; }
  bool rename(std::string_view, std::string_view) override { return true; }
  std::vector<std::string> find(std::string_view) const override { return {}; }
  std::string path(std::string_view) const override { return {}; }
  ReadResult read_file(std::string_view name, std::size_t max_bytes) const override {
    if (name != name_) return {};
    // Contents of exactly max_bytes are still read; one byte more is refused before a copy is
    // made.
    if (contents_.size() > max_bytes) return {ReadStatus::kTooLarge, {}, "too large"};
    return {ReadStatus::kRead, std::string(contents_), {}};
  }
  bool present(std::string_view name) const override { return name == name_; }
  std::string describe() const override { return "a check"; }

 private:
  std::string_view name_, contents_;
};

}  // namespace

// The state is local and dropped on return, so values and notices from the load never reach the
// player's own. `lvl` indexes the name arrays whatever the kind, so it must be in range for
// settings and stats too.
bool record_file_is_valid(RecordKind kind, int lvl, std::string_view name,
                          std::string_view contents, std::string* why) {
  OneFileStorage storage(name, contents);
  SavedState state;
  state.lvl = lvl;
  state.data_file_name[size_t(lvl)] = name;
  state.objectives_file_name[size_t(lvl)] = name;
  // The objectives are read only once a run is finished and the layout is the current one.
  state.played1_2 = state.played1_3 = true;
  // Stays kMissing, and so refused, if `kind` matches no case.
  LoadOutcome outcome = LoadOutcome::kMissing;
  switch (kind) {
    case RecordKind::kSettings:
      outcome = load_settings(state, storage);
      break;
    case RecordKind::kStats:
      outcome = load_stats(state, storage, 1);
      break;
    case RecordKind::kUpgrades:
      outcome = load_data(state, storage);
      break;
    case RecordKind::kObjectives:
      // Only the outcome counts here; the slots and the request for a fresh queue are dropped.
      outcome = load_objectives(state, storage).outcome;
      break;
  }
  // kRepaired is refused as well: the game could load such a record, but not with every item as
  // stored.
  if (outcome == LoadOutcome::kLoaded) return true;
  // `why` is written only on a refusal. Damaged and unreadable outcomes share the last message.
  if (why != nullptr) {
    const std::string file(name);
    *why = outcome == LoadOutcome::kRepaired  ? "part of " + file + " cannot be used by the game"
           : outcome == LoadOutcome::kMissing ? file + " holds no record"
                                              : file + " is not a record the game can read";
  }
  return false;
}

}  // namespace glacimo
