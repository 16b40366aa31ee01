#include "screens/moving.hpp"

#include <algorithm>
#include <vector>

#include "frame/control.hpp"
#include "frame/game.hpp"
#include "frame/options_file.hpp"
#include "frame/sliders.hpp"
#include "frame/tickboxes.hpp"
#include "persistence/daily_record.hpp"
#include "persistence/progress_file.hpp"
#include "persistence/record_check.hpp"
#include "persistence/record_io.hpp"
#include "persistence/replay_record.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/stats_record.hpp"
#include "run/replay.hpp"

namespace glacimo {

namespace {

bool settings_ok(std::string_view contents, std::string* why) {
  return record_file_is_valid(RecordKind::kSettings, 0, kSettingsFile, contents, why);
}
bool stats_ok(std::string_view contents, std::string* why) {
  return record_file_is_valid(RecordKind::kStats, 0, kStatsFile, contents, why);
}
template <int Lvl>
bool upgrades_ok(std::string_view contents, std::string* why) {
  return record_file_is_valid(RecordKind::kUpgrades, Lvl, episode(Lvl).upgrade_file, contents, why);
}
template <int Lvl>
bool objectives_ok(std::string_view contents, std::string* why) {
  return record_file_is_valid(RecordKind::kObjectives, Lvl, episode(Lvl).objectives_file, contents,
                              why);
}

// Every file of the player's progress, in the order a progress file holds them.
constexpr CarriedKind kCarried[] = {
    // The ten save records, each checked by its own loader.
    {"opt.vkd", "record", "records", &settings_ok},
    {"set.vkd", "record", "records", &stats_ok},
    {"stats.vkd", "record", "records", &upgrades_ok<1>},
    {"obj.vkd", "record", "records", &objectives_ok<1>},
    {"stats2.vkd", "record", "records", &upgrades_ok<2>},
    {"obj2.vkd", "record", "records", &objectives_ok<2>},
    {"stats3.vkd", "record", "records", &upgrades_ok<3>},
    {"obj3.vkd", "record", "records", &objectives_ok<3>},
    {"stats4.vkd", "record", "records", &upgrades_ok<4>},
    {"obj4.vkd", "record", "records", &objectives_ok<4>},
    // ---- The additions' files. -------------------------------------------------------------
    // Each checked by its own checker, from the module that writes it.
    {"options.txt", "options file", "options files", &options_file_is_valid},
    {"daily.txt", "daily best file", "daily best files", &daily_file_is_valid},
    {"ghost1.txt", "ghost", "ghosts", &ghost_file_is_valid},
    {"ghost2.txt", "ghost", "ghosts", &ghost_file_is_valid},
    {"ghost3.txt", "ghost", "ghosts", &ghost_file_is_valid},
    {"ghost4.txt", "ghost", "ghosts", &ghost_file_is_valid},
    {"replay1.txt", "replay", "replays", &replay_file_is_valid},
    {"replay2.txt", "replay", "replays", &replay_file_is_valid},
    {"replay3.txt", "replay", "replays", &replay_file_is_valid},
    {"replay4.txt", "replay", "replays", &replay_file_is_valid},
};

// Whether a carried file passes its checker; the reason then names the file, as the records'
// checkers do themselves.
bool passes_check(const CarriedKind& c, std::string_view contents, std::string* why) {
  if (c.valid == nullptr || c.valid(contents, why)) return true;
  if (why->find(c.name) == std::string::npos) *why = std::string(c.name) + ": " + *why;
  return false;
}

// A name from a file, fit to be shown: at most 40 printable characters.
std::string shown_name(std::string_view name) {
  std::string shown;
  for (const char c : name.substr(0, 40)) {
    shown += (c >= 0x20 && c < 0x7f) ? c : '?';
  }
  return name.size() > 40 ? shown + "..." : shown;
}

// The number of the set of copies this import keeps the current files in: the first whose
// names are all free; when all are taken the oldest set goes and the others move down one.
int free_before_import_set(Storage& storage) {
  auto taken = [&](int set) {
    return std::any_of(std::begin(kCarried), std::end(kCarried), [&](const CarriedKind& c) {
      return storage.present(kept_aside_name(c.name, kBeforeImportSuffix, set));
    });
  };
  for (int set = 1; set <= kKeptAside; ++set) {
    if (!taken(set)) return set;
  }
  for (const CarriedKind& c : kCarried) {
    storage.remove(kept_aside_name(c.name, kBeforeImportSuffix, 1));
    for (int set = 2; set <= kKeptAside; ++set) {
      storage.rename(kept_aside_name(c.name, kBeforeImportSuffix, set),
                     kept_aside_name(c.name, kBeforeImportSuffix, set - 1));
    }
  }
  return kKeptAside;
}

// "10 records, 2 replays": how many files of each sort, in the table's order.
std::string what_was_imported(const std::vector<CarriedFile>& files) {
  std::string said;
  std::vector<std::string_view> done;
  for (const CarriedKind& c : kCarried) {
    if (std::find(done.begin(), done.end(), c.one) != done.end()) continue;
    done.push_back(c.one);
    int count = 0;
    for (const CarriedFile& f : files) {
      const CarriedKind* kind = carried_file(f.name);
      if (kind != nullptr && kind->one == c.one) ++count;
    }
    if (count == 0) continue;
    if (!said.empty()) said += ", ";
    said += std::to_string(count) + " " + std::string(count == 1 ? c.one : c.many);
  }
  return said.empty() ? "no files" : said;
}

// The game as a fresh start with these files would have it: the statistics and settings, the
// chosen episode's upgrades, balance and objectives.
void load_imported_progress(Game& game) {
  objControl* control = game.world().first<objControl>();
  if (control == nullptr) return;
  control->load_saved_progress();
  if (game.state.lvl >= 1 && game.state.lvl <= 4) control->loadEpisode();
  if (game.has_platform()) load_options(game);  // the assist options, as at start-up
  // The daily bests, the ghosts and the replays are read when needed; the replays' scores
  // known from the old files are forgotten.
  forget_kept_replays(game);
}

// The settings screen's widgets show the settings just loaded.
void show_loaded_settings(Game& game) {
  World& w = game.world();
  const GlobalState& s = game.state;
  w.each<objMusicSlider>([&](objMusicSlider& b) { b.value = std::clamp(s.musicvolume, 0.0, 1.0); });
  w.each<objSoundSlider>([&](objSoundSlider& b) { b.value = std::clamp(s.soundvolume, 0.0, 1.0); });
  w.each<objControlTickBox>([&](objControlTickBox& b) { b.enabled = s.controls == b.scheme(); });
}

void import_offered(Game& game) {
  objImportButton* button = game.world().first<objImportButton>();
  if (button == nullptr || !game.has_platform()) return;
  if (button->arrived) {
    const OutsideFile file = std::move(*button->arrived);
    button->arrived.reset();
    import_and_tell(game, file);
    return;
  }
  import_and_tell(game, game.platform().read_outside_file(button->offered, kMostProgressBytes));
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string leaf_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A box's text wraps at spaces only, so a path or a file name longer than a line is broken
// after its "/" and "-" with the boxes' line break "#".
constexpr size_t kLineChars = 26;
std::string fit_long_words(const std::string& text) {
  std::string fitted;
  size_t word_start = 0;
  for (size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] != ' ') continue;
    std::string_view word = std::string_view(text).substr(word_start, at - word_start);
    while (word.size() > kLineChars) {
      size_t cut = word.find_last_of("/-", kLineChars - 1);
      cut = (cut == std::string_view::npos || cut == 0) ? kLineChars : cut + 1;
      fitted += word.substr(0, cut);
      fitted += '#';
      word.remove_prefix(cut);
    }
    fitted += word;
    if (at < text.size()) fitted += ' ';
    word_start = at + 1;
  }
  return fitted;
}

void tell(Game& game, const std::string& text) { messagebox(game, fit_long_words(text)); }

}  // namespace

std::span<const CarriedKind> carried_files() { return kCarried; }

const CarriedKind* carried_file(std::string_view name) {
  for (const CarriedKind& c : kCarried) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::string progress_file_text(Storage& storage, std::string* left_out) {
  std::vector<CarriedFile> files;
  std::string skipped;
  for (const CarriedKind& c : kCarried) {
    const ReadResult got = storage.read_file(c.name, kMostProgressBytes);
    if (got.status == ReadStatus::kMissing) continue;
    std::string why;
    if (got.status != ReadStatus::kRead) {
      why = std::string(c.name) + " cannot be read" + (got.why.empty() ? "" : " (" + got.why + ")");
    } else if (passes_check(c, got.contents, &why)) {
      files.push_back({std::string(c.name), got.contents});
      continue;
    }
    skipped += (skipped.empty() ? "" : "; ") + why;
  }
  if (left_out != nullptr) *left_out = skipped;
  return write_progress_file(files);
}

ImportResult import_progress(Game& game, std::string_view text, std::string_view from) {
  const std::string nothing = " Nothing was changed.";
  if (!game.has_platform()) return {false, "There are no saves here." + nothing};
  Storage& storage = game.platform().storage();
  if (storage.changes_refused()) {
    return {false, "Another copy of Glacimo is using the saves in " + storage.describe() +
                       ". Close it first." + nothing};
  }
  if (!storage.folder_usable()) {
    return {false, "The save folder " + storage.describe() + " " + storage.folder_problem() + "." +
                       nothing};
  }
  const std::string named = shown_name(from);
  auto refuse = [&](const std::string& why) {
    return ImportResult{false, "The file " + named + " cannot be imported: " + why + "." + nothing};
  };
  if (text.size() > kMostProgressBytes) return refuse("it is larger than 4 MB");

  // 1. Every file in it is whole, known, there once, and one its loader takes.
  const ProgressRead read = read_progress_file(text);
  if (!read.ok) return refuse(read.why);
  for (size_t i = 0; i < read.files.size(); ++i) {
    const CarriedFile& file = read.files[i];
    const CarriedKind* kind = carried_file(file.name);
    if (kind == nullptr) {
      return refuse("it holds a file that is not part of the game's progress (" +
                    shown_name(file.name) + ")");
    }
    for (size_t j = 0; j < i; ++j) {
      if (read.files[j].name == file.name) return refuse("it holds " + file.name + " twice");
    }
    std::string why;
    if (!passes_check(*kind, file.contents, &why)) return refuse(why);
  }

  // 2. What is there now, read whole; a file the game cannot read is not replaced.
  struct Current {
    std::string_view name;
    bool there = false;
    std::string contents;
  };
  std::vector<Current> current;
  for (const CarriedKind& c : kCarried) {
    const ReadResult got = storage.read_file(c.name, kMostProgressBytes);
    if (!storage.may_change(c.name) ||
        (got.status != ReadStatus::kRead && got.status != ReadStatus::kMissing)) {
      return {false, "The save file " + std::string(c.name) + " here cannot be read" +
                         (got.why.empty() ? "" : " (" + got.why + ")") +
                         ", so it is not replaced." + nothing};
    }
    current.push_back({c.name, got.status == ReadStatus::kRead, got.contents});
  }

  // 3. The current files are kept aside first.
  const bool had_any =
      std::any_of(current.begin(), current.end(), [](const Current& c) { return c.there; });
  int set = 0;
  if (had_any) {
    set = free_before_import_set(storage);
    for (const Current& c : current) {
      if (c.there &&
          !storage.write(kept_aside_name(c.name, kBeforeImportSuffix, set), c.contents)) {
        return {false, "Your current progress could not be kept aside in " + storage.describe() +
                           ", so nothing was imported." + nothing};
      }
    }
  }

  // 4. The imported files take their places; the current files the import does not hold go, so
  // that the progress is the imported one alone.
  std::string failed;
  for (const CarriedFile& file : read.files) {
    if (!storage.write(file.name, file.contents)) {
      failed = file.name;
      break;
    }
  }
  for (const Current& c : current) {
    if (!failed.empty() || !c.there) continue;
    const bool imported = std::any_of(read.files.begin(), read.files.end(),
                                      [&](const CarriedFile& f) { return f.name == c.name; });
    if (!imported && !storage.remove(c.name)) failed = c.name;
  }
  const std::string kept =
      "*" + kept_aside_name("", kBeforeImportSuffix, set) + " in " + storage.describe();
  if (!failed.empty()) {
    // Put back what was there, so that the game goes on with the player's own progress.
    for (const Current& c : current) {
      if (c.there) {
        storage.write(c.name, c.contents);
      } else {
        storage.remove(c.name);
      }
    }
    return {false, "The import stopped: " + failed +
                       " could not be written. Your progress is as "
                       "it was (and kept as " +
                       kept + ")."};
  }

  // 5. The game goes on from the imported files.
  load_imported_progress(game);
  return {true, "Imported: " + what_was_imported(read.files) + ". " +
                    (had_any ? "Your previous files are kept as " + kept + "."
                             : "There was no progress here before.")};
}

void export_progress(Game& game) {
  if (!game.has_platform()) return;
  Platform& platform = game.platform();
  std::string left_out;
  const std::string text = progress_file_text(platform.storage(), &left_out);
  ShareResult saved = platform.save_outside_file(kProgressStem, text);
  if (saved.ok && !left_out.empty()) saved.message += " Left out: " + left_out + ".";
  if (!saved.message.empty()) tell(game, saved.message);
}

void offer_import(Game& game) {
  if (!game.has_platform()) return;
  Platform& platform = game.platform();
  if (platform.pick_outside_file(kMostProgressBytes)) return;  // the file arrives later
  objImportButton* button = game.world().first<objImportButton>();
  const std::string path = platform.newest_outside_file(kProgressPattern);
  if (button == nullptr || path.empty()) {
    tell(game,
         "No progress file is in your documents or downloads. EXPORT makes one; one dropped "
         "on this window imports too.");
    return;
  }
  button->offered = path;
  button->arrived.reset();
  questionbox(game, fit_long_words("Import " + leaf_of(path) + " from " + folder_of(path) + "?"),
              -1, &import_offered);
}

void import_and_tell(Game& game, const OutsideFile& file) {
  std::string message;
  bool changed = false;
  if (!file.problem.empty()) {
    message = "The file " + shown_name(file.name) + " " + file.problem + "; nothing was imported.";
  } else {
    ImportResult result = import_progress(game, file.contents, file.name);
    message = std::move(result.message);
    changed = result.changed;
  }
  if (changed) show_loaded_settings(game);
  tell(game, message);
}

void objExportButton::on_create() {
  objButton::on_create();
  text = "EXPORT";
}

void objExportButton::onPress() { export_progress(game()); }

void objImportButton::on_create() {
  objButton::on_create();
  text = "IMPORT";
}

void objImportButton::onPress() { offer_import(game()); }

void objImportButton::on_step() {
  objButton::on_step();
  Game& g = game();
  World& w = world();
  // A file waits while a box is open: one question at a time.
  if (!g.has_platform() || !g.platform().has_incoming_file() || w.exists<objMessageBox>() ||
      w.exists<objQuestionBox>()) {
    return;
  }
  std::optional<OutsideFile> file = g.platform().take_incoming_file(kMostProgressBytes);
  if (!file) return;
  if (file->picked || !file->problem.empty()) {
    import_and_tell(g, *file);
    return;
  }
  // A dropped file may have been dropped by mistake.
  const std::string question = "Import the progress in " + shown_name(file->name) +
                               "? Your current progress is kept "
                               "aside first.";
  arrived = std::move(file);
  questionbox(g, question, -1, &import_offered);
}

void make_moving_buttons(Game& game, double x, double y) {
  World& w = game.world();
  w.create<objExportButton>(x - objImportButton::kApart, y);
  w.create<objImportButton>(x + objImportButton::kApart, y);
}

}  // namespace glacimo
