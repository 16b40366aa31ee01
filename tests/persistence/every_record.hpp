// The ten save records as one table, for tests that treat every loader alike: loading each into
// a fresh state, the loaded record as text (the record text for the numeric records; queue,
// tiers and the three slots for the objectives records), and saving.
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <span>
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
  std::string variant;  // how the record is loaded, where it is loaded several ways
  // Loads the record into a fresh state of its episode (after a finished run, with the current
  // objectives layout): the outcome and the loaded record as text.
  std::function<std::pair<LoadOutcome, std::string>(Storage&)> load;
  // Loads the record and names the first loaded value outside its type and range, or "".
  std::function<std::string(Storage&)> stray;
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
  std::string text = std::string(slot->kind.view()) + "," + std::to_string(slot->tier) + ",";
  append_number(text, slot->progress);
  return text;
}

// The first field whose value is not of its type or outside its range, or "".
inline std::string stray_field(std::span<const Field> fields, const SavedState& state) {
  for (const Field& field : fields) {
    const double v = field.get(state);
    bool fits = std::isfinite(v) && v >= field.lo && v <= field.hi;
    if (field.type == Field::Type::kInt) fits &= v == std::trunc(v);
    if (field.type == Field::Type::kFlag) fits &= v == 0 || v == 1;
    if (!fits) return std::string(field.name) + " " + std::to_string(v);
  }
  return "";
}

// How a numeric record is loaded and checked.
struct NumericLoad {
  std::function<GlobalState()> state;                       // the state it is loaded into
  std::function<LoadOutcome(GlobalState&, Storage&)> load;  // with the month, where one is taken
  std::function<std::string(const GlobalState&)> text;
  std::function<std::string(const GlobalState&)> stray;  // beyond each field's type and range
};

template <typename Save>
EveryRecord numeric(std::string file, std::string variant, NumericLoad how, Save save,
                    std::function<void(GlobalState&, long long)> fill, std::string sample,
                    std::function<void(GlobalState&)> after_damage = {}) {
  EveryRecord record;
  {
    GlobalState state = how.state();
    MemoryStorage none;
    how.load(state, none);
    if (after_damage) after_damage(state);
    record.after_damage = how.text(state);
  }
  record.file = std::move(file);
  record.variant = std::move(variant);
  record.load = [=](Storage& storage) {
    GlobalState state = how.state();
    const LoadOutcome outcome = how.load(state, storage);
    return std::pair(outcome, how.text(state));
  };
  record.stray = [=](Storage& storage) {
    GlobalState state = how.state();
    how.load(state, storage);
    return how.stray(state);
  };
  record.resave = [=](Storage& from, Storage& to, Random& random) -> EveryRecord::Resaved {
    GlobalState state = how.state();
    how.load(state, from);
    if (!save(state, to, random)) return std::nullopt;
    GlobalState again = how.state();
    how.load(again, to);
    return std::pair(how.text(state), how.text(again));
  };
  record.save = [=](Storage& storage, Random& random, long long n) {
    GlobalState state = how.state();
    fill(state, n);
    return save(state, storage, random);
  };
  record.sample = std::move(sample);
  return record;
}

// An upgrade record; `played1_2` as the statistics loaded before have it.
inline EveryRecord upgrades(int lvl, bool played1_2, std::string sample, std::string variant) {
  NumericLoad how;
  how.state = [=] {
    GlobalState state = fresh_state(lvl);
    state.played1_2 = played1_2;
    return state;
  };
  how.load = load_data;
  how.text = data_record_text;
  how.stray = [](const GlobalState& state) { return stray_field(upgrade_fields(), state); };
  return numeric(
      std::string(GlobalState().data_file_name[lvl]), std::move(variant), how, save_data,
      [](GlobalState& state, long long n) {
        state.playerspeed = static_cast<int>(n % 1000000000);
        state.powerupfrequency = -state.playerspeed;
        state.lightningkills = state.playerspeed / 2;
      },
      std::move(sample));
}

// The statistics loaded in an episode and a month: the record text, then the running balance,
// the pending unlocks of episodes 3 and 4 and newlevel.
inline EveryRecord stats(int lvl, int month) {
  NumericLoad how;
  how.state = [=] { return fresh_state(lvl); };
  how.load = [=](GlobalState& state, Storage& storage) {
    return load_stats(state, storage, month);
  };
  how.text = [](const GlobalState& state) {
    std::string text = stats_record_text(state);
    append_number(text, state.currency);
    text += "|" + std::to_string(state.unlock[3]) + "|" + std::to_string(state.unlock[4]) + "|" +
            std::to_string(state.newlevel) + "|";
    return text;
  };
  how.stray = [=](const GlobalState& state) {
    std::string stray = stray_field(stats_fields(), state);
    GlobalState copy = state;
    if (stray.empty() && state.currency != episode_balance(copy, lvl)) stray = "currency";
    if (stray.empty() && !state.unlocked[1]) stray = "unlocked[1]";
    const bool pending3 = month == 10 && !state.unlocked[3];
    const bool pending4 = month == 12 && !state.unlocked[4];
    if (stray.empty() && (state.unlock[3] != pending3 || state.unlock[4] != pending4 ||
                          state.newlevel != (pending3 || pending4))) {
      stray = "pending unlocks";
    }
    return stray;
  };
  return numeric(
      std::string(kStatsFile),
      "episode " + std::to_string(lvl) + ", month " + std::to_string(month), how, save_stats,
      [](GlobalState& state, long long n) {
        state.currency = double(n);  // stored as the episode's balance
        state.totalgames = double(n) + 1;
        state.totaldistance = double(n) / 8;
        state.best[3] = double(n) * 3;
      },
      record_text({5,  900, 300.5, 12, 40, 600, 70, 8,   9000, 350, 12000, 12, 450, 3,
                   25, 0,   7,     1,  1,  0,   0,  850, 800,  0,   0,     1,  1}),
      [](GlobalState& state) { state.played1_2 = state.played1_3 = true; });
}

inline std::string objectives_text(const GlobalState& state, const ObjectivesLoad& load) {
  std::string text = list_text(state.objectives_list) + "|" + list_text(state.tier_list) + "|" +
                     (load.fresh_queue ? "fresh" : "stored") + "|";
  for (const auto& slot : load.slots) text += slot_text(slot) + "|";
  return text;
}

inline std::string stray_objectives(const GlobalState& state, const ObjectivesLoad& load) {
  if (state.objectives_list.size() != state.tier_list.size()) return "queue lengths";
  for (const std::string& name : state.objectives_list) {
    if (!is_kind_name(name)) return "queued kind " + name;
  }
  for (const int tier : state.tier_list) {
    if (tier < 1 || tier > 4) return "queued tier " + std::to_string(tier);
  }
  for (const auto& slot : load.slots) {
    if (!slot) continue;
    if (!is_kind_name(slot->kind) || slot->tier < 1 || slot->tier > 4 ||
        !std::isfinite(slot->progress) || slot->progress < 0) {
      return "slot " + slot_text(slot);
    }
  }
  return "";
}

inline EveryRecord objectives(int lvl) {
  EveryRecord record;
  record.file = std::string(GlobalState().objectives_file_name[lvl]);
  record.load = [lvl](Storage& storage) {
    GlobalState state = fresh_state(lvl);
    const ObjectivesLoad load = load_objectives(state, storage);
    return std::pair(load.outcome, objectives_text(state, load));
  };
  record.stray = [lvl](Storage& storage) {
    GlobalState state = fresh_state(lvl);
    const ObjectivesLoad load = load_objectives(state, storage);
    return stray_objectives(state, load);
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

// A usable upgrade record text of n items.
inline std::string upgrade_sample(size_t n) {
  std::vector<double> items;
  for (size_t k = 1; k <= n; ++k) items.push_back(k == 1 || k == 14 ? 1 : double(k % 6));
  return record_text(items);
}

}  // namespace every_record_detail

// The records in this order: the upgrade records of episodes 1 to 4, the objectives records of
// episodes 1 to 4, the statistics (loaded in episode 2 in June), the settings.
inline std::vector<EveryRecord> every_record() {
  using namespace every_record_detail;
  std::vector<EveryRecord> records;
  for (int lvl = 1; lvl <= 4; ++lvl) records.push_back(upgrades(lvl, true, upgrade_sample(68), ""));
  for (int lvl = 1; lvl <= 4; ++lvl) records.push_back(objectives(lvl));
  records.push_back(stats(2, 6));
  NumericLoad settings;
  settings.state = [] { return fresh_state(0); };
  settings.load = load_settings;
  settings.text = settings_record_text;
  settings.stray = [](const GlobalState& state) { return stray_field(settings_fields(), state); };
  records.push_back(numeric(
      std::string(kSettingsFile), "", settings, save_settings,
      [](GlobalState& state, long long n) {
        state.soundvolume = double(n % 1000000) / 1000000;
        state.musicvolume = 1 - state.soundvolume;
        state.controls = static_cast<int>(n % 3);
      },
      "0.75|0.125|2|"));
  return records;
}

// Every record, and besides: the statistics loaded in every episode (none chosen, 1 to 4) and in
// the months that change them (October, December, and one that does not), and the upgrade
// records of the older layout (46 items) in episode 1 and before the first finished run.
inline std::vector<EveryRecord> every_record_and_variant() {
  using namespace every_record_detail;
  std::vector<EveryRecord> records = every_record();
  for (int lvl = 0; lvl <= 4; ++lvl) {
    for (const int month : {6, 10, 12}) {
      if (lvl != 2 || month != 6) records.push_back(stats(lvl, month));
    }
  }
  records.push_back(upgrades(1, true, upgrade_sample(46), "older layout"));
  records.push_back(upgrades(3, false, upgrade_sample(46), "older layout, before any run"));
  records.push_back(upgrades(4, false, upgrade_sample(68), "before any run"));
  return records;
}

}  // namespace glacimo
