// The ten save records as one table, for tests that treat every loader alike: how to load each
// into a fresh state, and the loaded record as text (the record text for the numeric records;
// queue, tiers and the three slots for the objectives records).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "persistence/objectives_record.hpp"
#include "persistence/record_test_support.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"

namespace glacimo {

struct EveryRecord {
  std::string file;
  // Loads the record from the storage into a fresh state of its episode (after a finished run,
  // with the current objectives layout) and gives the outcome and the loaded record as text.
  std::function<std::pair<LoadOutcome, std::string>(Storage&)> load;
  // Sets a state to a record made from the number n and saves it.
  std::function<bool(Storage&, Random&, long long n)> save;
  std::string sample;  // a record text that loads unchanged
};

inline GlobalState fresh_state(int lvl) {
  GlobalState state;
  state.lvl = lvl;
  state.played1_2 = true;
  state.played1_3 = true;
  return state;
}

inline std::string slot_text(const std::optional<StoredObjective>& slot) {
  if (!slot) return "-";
  std::string text = slot->kind + "," + std::to_string(slot->tier) + ",";
  append_number(text, slot->progress);
  return text;
}

inline std::vector<EveryRecord> every_record() {
  std::vector<EveryRecord> records;
  for (int lvl = 1; lvl <= 4; ++lvl) {
    std::vector<double> items;
    for (int k = 1; k <= 68; ++k) items.push_back(k == 1 || k == 14 ? 1 : k % 6);
    records.push_back(EveryRecord{
        std::string(GlobalState().data_file_name[lvl]),
        [lvl](Storage& storage) {
          GlobalState state = fresh_state(lvl);
          const LoadOutcome outcome = load_data(state, storage);
          return std::pair(outcome, data_record_text(state));
        },
        [lvl](Storage& storage, Random& random, long long n) {
          GlobalState state = fresh_state(lvl);
          state.playerspeed = static_cast<int>(n % 1000000000);
          state.powerupfrequency = -state.playerspeed;
          state.firerubysize = state.playerspeed / 2;
          return save_data(state, storage, random);
        },
        // Episode 1 reads the older layout, so its last eleven items are never read back.
        record_text(lvl == 1 ? std::vector<double>(items.begin(), items.begin() + 46) : items)});
  }
  for (int lvl = 1; lvl <= 4; ++lvl) {
    records.push_back(EveryRecord{
        std::string(GlobalState().objectives_file_name[lvl]),
        [lvl](Storage& storage) {
          GlobalState state = fresh_state(lvl);
          const ObjectivesLoad load = load_objectives(state, storage);
          std::string text = list_text(state.objectives_list) + "|" + list_text(state.tier_list) +
                             "|" + (load.fresh_queue ? "fresh" : "stored") + "|";
          for (const auto& slot : load.slots) text += slot_text(slot) + "|";
          return std::pair(load.outcome, text);
        },
        [lvl](Storage& storage, Random& random, long long n) {
          GlobalState state = fresh_state(lvl);
          for (long long i = 0; i < n % 5; ++i) {
            state.objectives_list.push_back("objObjectiveTime");
            state.tier_list.push_back(static_cast<int>(i % 4) + 1);
          }
          const StoredSlots slots = {StoredObjective{"objObjectiveKills", 1, double(n)},
                                     StoredObjective{"objObjectiveCoins", 2, double(n) / 4},
                                     StoredObjective{"objObjectiveScore", 4, double(n % 7)}};
          return save_objectives(state, storage, random, slots);
        },
        "objObjectiveTime,objObjectiveKills|1,2|objObjectiveScore,objObjectiveCoins,"
        "objObjectiveTime;1,2,3;10,0.25,300|"});
  }
  records.push_back(
      EveryRecord{std::string(kStatsFile),
                  [](Storage& storage) {
                    GlobalState state = fresh_state(2);
                    const LoadOutcome outcome = load_stats(state, storage, 6);
                    return std::pair(outcome, stats_record_text(state));
                  },
                  [](Storage& storage, Random& random, long long n) {
                    GlobalState state = fresh_state(2);
                    state.currency = double(n);  // stored as gems
                    state.totalgames = double(n) + 1;
                    state.totaldistance = double(n) / 8;
                    state.best[3] = double(n) * 3;
                    return save_stats(state, storage, random);
                  },
                  record_text({5,  900, 300.5, 12, 40, 600, 70, 8,   9000, 350, 12000, 12, 450, 3,
                               25, 0,   7,     1,  1,  0,   0,  850, 800,  0,   0,     1,  1})});
  records.push_back(EveryRecord{std::string(kSettingsFile),
                                [](Storage& storage) {
                                  GlobalState state;
                                  const LoadOutcome outcome = load_settings(state, storage);
                                  return std::pair(outcome, settings_record_text(state));
                                },
                                [](Storage& storage, Random& random, long long n) {
                                  GlobalState state;
                                  state.soundvolume = double(n % 1000000) / 1000000;
                                  state.musicvolume = 1 - state.soundvolume;
                                  state.controls = static_cast<int>(n % 3);
                                  return save_settings(state, storage, random);
                                },
                                "0.75|0.125|2|"});
  return records;
}

}  // namespace glacimo
