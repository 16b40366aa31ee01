// The cost of writing and reading all ten save records: in memory (the codec and the record
// texts alone) and in a real folder (with the flush and rename of every write).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "../tests/persistence/memory_storage.hpp"
#include "frame/global_state.hpp"
#include "persistence/objectives_record.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"

namespace glacimo {
namespace {

// A state after many runs: every upgrade field set, long totals, a full objective queue.
GlobalState played_state() {
  GlobalState state;
  state.played1_2 = state.played1_3 = true;
  state.lvl = 2;
  state.playerspeed = 3;
  state.powerupfrequency = -4;
  state.firerubysize = 5;
  state.coins = 123456;
  state.totaldistance = 987654.5;
  state.best = {0, 4521, 3310, 2875, 1999};
  state.soundvolume = 0.8;
  state.musicvolume = 0.35;
  for (int i = 0; i < 79; ++i) {
    state.objectives_list.push_back("objObjectiveTotalDistance");
    // Tiers run in blocks of twenty: i = 0 to 19 gives 1, i = 20 gives 2, and the last nineteen
    // entries (60 to 78) give 4. The two lists grow together, so entry i of one belongs to entry i
    // of the other.
    state.tier_list.push_back(1 + i / 20);
  }
  return state;
}

// The same three slots are saved for every episode; one value has a fraction, so the record text
// is not made of whole numbers alone.
const StoredSlots kSlots = {StoredObjective{"objObjectiveKills", 2, 17},
                            StoredObjective{"objObjectiveTotalMagnetCoins", 3, 250.5},
                            StoredObjective{"objObjectiveDistance", 1, 300}};

// Writes two records for each of the four episodes, then the statistics and the settings: 4 x 2 +
// 2 = 10. The episode is chosen through state.lvl, which is why the loop counts in that field and
// not in a local variable.
void save_all(GlobalState& state, Storage& storage, Random& random) {
  const int lvl = state.lvl;
  for (state.lvl = 1; state.lvl <= 4; ++state.lvl) {
    save_data(state, storage, random);
    save_objectives(state, storage, random, kSlots);
  }
  // The loop leaves lvl at 5, so the caller's episode is put back before the remaining records are
  // written and before the next iteration starts.
  state.lvl = lvl;
  save_stats(state, storage, random);
  save_settings(state, storage, random);
}

// Walks the records in the order save_all writes them, loading into the same state on each pass.
// The objectives come back as a return value, which is handed to DoNotOptimize so that the call
// counts as used.
void load_all(GlobalState& state, Storage& storage) {
  const int lvl = state.lvl;
  for (state.lvl = 1; state.lvl <= 4; ++state.lvl) {
    load_data(state, storage);
    benchmark::DoNotOptimize(load_objectives(state, storage));
  }
  state.lvl = lvl;
  load_stats(state, storage, 6);
  load_settings(state, storage);
}

// A fresh temporary directory that lives as long as the object and is deleted with everything in
// it.
class Folder {
 public:
  Folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "glacimo_bench_XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer it is given, so pattern holds the real name
    // afterwards. On failure it returns null and the path stays empty, which tells the destructor
    // to delete nothing.
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~Folder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void BM_SaveAllTenRecords_Memory(benchmark::State& bench) {
  MemoryStorage storage;
  GlobalState state = played_state();
  Random random(1);
  for (auto _ : bench) save_all(state, storage, random);
}

void BM_LoadAllTenRecords_Memory(benchmark::State& bench) {
  MemoryStorage storage;
  GlobalState state = played_state();
  Random random(1);
  // Saved once ahead of the timed loop, so that only reading is measured.
  save_all(state, storage, random);
  for (auto _ : bench) load_all(state, storage);
  // Checked after timing, so it costs the figure nothing. Any file beyond the ten, such as a .bad
  // copy, also fails it.
  if (storage.files.size() != 10) bench.SkipWithError("not all ten records were written");
}

void BM_SaveAllTenRecords_Folder(benchmark::State& bench) {
  // Declared before the storage, so it is destroyed after it and the directory outlasts its user.
  const Folder folder;
  FolderStorage storage(folder.path());
  GlobalState state = played_state();
  Random random(1);
  for (auto _ : bench) save_all(state, storage, random);
}

void BM_LoadAllTenRecords_Folder(benchmark::State& bench) {
  const Folder folder;
  FolderStorage storage(folder.path());
  GlobalState state = played_state();
  Random random(1);
  save_all(state, storage, random);
  for (auto _ : bench) load_all(state, storage);
  // Counts only names ending in .vkd, unlike the check in memory, which counts every file.
  if (storage.find("*.vkd").size() != 10) bench.SkipWithError("not all ten records were written");
}

BENCHMARK(BM_SaveAllTenRecords_Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAllTenRecords_Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAllTenRecords_Folder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAllTenRecords_Folder)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glacimo
