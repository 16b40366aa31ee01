// The ten save records as one table, for tests that treat every loader alike: loading each into
// a fresh state, the loaded record as text (the record text for the numeric records; queue,
// tiers and the three slots for the objectives records), and saving.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/global_state.hpp"
#include "persistence/memory_storage.hpp"
#include "persistence/objectives_record.hpp"
#include "persistence/record_test_support.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"

namespace glacimo {

struct EveryRecord {
  std::string file;
  // Loads the record into a fresh state of its episode (after a finished run, with the current
  // objectives layout): the outcome and the loaded record as text.
  std::function<std::pair<LoadOutcome, std::string>(Storage&)> load;
  // Loads the record from `from`, saves what was loaded into `to` and loads that again: the
  // texts of the record saved and of the second load, or nothing if the save wrote nothing.
  using Resaved = std::optional<std::pair<std::string, std::string>>;
  std::function<Resaved(Storage& from, Storage& to, Random&)> resave;
  // Saves a record made from the number n.
  std::function<bool(Storage&, Random&, long long n)> save;
  std::string sample;  // a usable record text
  // The loaded record's text after a damaged file: the defaults, but for the statistics' format
  // flags, which are taken as set.
  std::string after_damage;
};

namespace every_record_detail {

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

// A numeric record: its load routine (with the month where it takes one) and its text.
template <typename Load, typename Save, typename Text>
EveryRecord numeric(std::string file, int lvl, Load load, Save save, Text text,
                    std::function<void(GlobalState&, long long)> fill, std::string sample,
                    std::function<void(GlobalState&)> after_damage = {}) {
  EveryRecord record;
  {
    GlobalState state = fresh_state(lvl);
    MemoryStorage none;
    load(state, none);
    if (after_damage) after_damage(state);
    record.after_damage = text(state);
  }
  record.file = std::move(file);
  record.load = [=](Storage& storage) {
    GlobalState state = fresh_state(lvl);
    const LoadOutcome outcome = load(state, storage);
    return std::pair(outcome, text(state));
  };
  record.resave = [=](Storage& from, Storage& to, Random& random) -> EveryRecord::Resaved {
    GlobalState state = fresh_state(lvl);
    load(state, from);
    if (!save(state, to, random)) return std::nullopt;
    GlobalState again = fresh_state(lvl);
    load(again, to);
    return std::pair(text(state), text(again));
  };
  record.save = [=](Storage& storage, Random& random, long long n) {
    GlobalState state = fresh_state(lvl);
    fill(state, n);
    return save(state, storage, random);
  };
  record.sample = std::move(sample);
  return record;
}

inline std::string objectives_text(const GlobalState& state, const ObjectivesLoad& load) {
  std::string text = list_text(state.objectives_list) + "|" + list_text(state.tier_list) + "|" +
                     (load.fresh_queue ? "fresh" : "stored") + "|";
  for (const auto& slot : load.slots) text += slot_text(slot) + "|";
  return text;
}

inline EveryRecord objectives(int lvl) {
  EveryRecord record;
  record.file = std::string(GlobalState().objectives_file_name[lvl]);
  record.load = [lvl](Storage& storage) {
    GlobalState state = fresh_state(lvl);
    const ObjectivesLoad load = load_objectives(state, storage);
    return std::pair(load.outcome, objectives_text(state, load));
  };
  record.resave = [lvl](Storage& from, Storage& to, Random& random) -> EveryRecord::Resaved {
    GlobalState state = fresh_state(lvl);
    ObjectivesLoad load = load_objectives(state, from);
    if (load.fresh_queue) {  // what composing a fresh queue would do
      state.objectives_list = {"objObjectiveTime", "objObjectiveScore"};
      state.tier_list = {1, 1};
      load.fresh_queue = false;
    }
    if (!save_objectives(state, to, random, load.slots)) return std::nullopt;
    GlobalState again = fresh_state(lvl);
    const ObjectivesLoad reloaded = load_objectives(again, to);
    return std::pair(objectives_text(state, load), objectives_text(again, reloaded));
  };
  record.save = [lvl](Storage& storage, Random& random, long long n) {
    GlobalState state = fresh_state(lvl);
    for (long long i = 0; i < n % 5; ++i) {
      state.objectives_list.push_back("objObjectiveTime");
      state.tier_list.push_back(static_cast<int>(i % 4) + 1);
    }
    const StoredSlots slots = {StoredObjective{"objObjectiveKills", 1, double(n)},
                               StoredObjective{"objObjectiveCoins", 2, double(n) / 4},
                               StoredObjective{"objObjectiveScore", 4, double(n % 7)}};
    return save_objectives(state, storage, random, slots);
  };
  record.sample =
      "objObjectiveTime,objObjectiveKills|1,2|objObjectiveScore,objObjectiveCoins,"
      "objObjectiveTime;1,2,3;10,0.25,300|";
  MemoryStorage none;
  record.after_damage = record.load(none).second;
  return record;
}

}  // namespace every_record_detail

// The records in this order: the upgrade records of episodes 1 to 4, the objectives records of
// episodes 1 to 4, the statistics, the settings.
inline std::vector<EveryRecord> every_record() {
  using namespace every_record_detail;
  std::vector<EveryRecord> records;
  for (int lvl = 1; lvl <= 4; ++lvl) {
    std::vector<double> items;
    for (int k = 1; k <= 68; ++k) items.push_back(k == 1 || k == 14 ? 1 : k % 6);
    records.push_back(numeric(
        std::string(GlobalState().data_file_name[lvl]), lvl, load_data, save_data, data_record_text,
        [](GlobalState& state, long long n) {
          state.playerspeed = static_cast<int>(n % 1000000000);
          state.powerupfrequency = -state.playerspeed;
          state.lightningkills = state.playerspeed / 2;
        },
        record_text(items)));
  }
  for (int lvl = 1; lvl <= 4; ++lvl) records.push_back(objectives(lvl));
  records.push_back(numeric(
      std::string(kStatsFile), 2,
      [](GlobalState& state, Storage& storage) { return load_stats(state, storage, 6); },
      save_stats, stats_record_text,
      [](GlobalState& state, long long n) {
        state.currency = double(n);  // stored as gems
        state.totalgames = double(n) + 1;
        state.totaldistance = double(n) / 8;
        state.best[3] = double(n) * 3;
      },
      record_text({5,  900, 300.5, 12, 40, 600, 70, 8,   9000, 350, 12000, 12, 450, 3,
                   25, 0,   7,     1,  1,  0,   0,  850, 800,  0,   0,     1,  1}),
      [](GlobalState& state) { state.played1_2 = state.played1_3 = true; }));
  records.push_back(numeric(
      std::string(kSettingsFile), 0, load_settings, save_settings, settings_record_text,
      [](GlobalState& state, long long n) {
        state.soundvolume = double(n % 1000000) / 1000000;
        state.musicvolume = 1 - state.soundvolume;
        state.controls = static_cast<int>(n % 3);
      },
      "0.75|0.125|2|"));
  return records;
}

}  // namespace glacimo
