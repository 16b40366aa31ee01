// EXPORT and IMPORT of the player's progress through the frame loop: an export imported into
// another folder gives the same files byte for byte and the game plays on from them; the
// current files are kept aside first; a damaged export, a file the game does not know, a record
// its loader refuses, a file too large and a folder another copy holds change nothing and say
// why.
#include "screens/moving.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "frame/control.hpp"
#include "frame/episodes.hpp"
#include "frame/sliders.hpp"
#include "persistence/daily_record.hpp"
#include "persistence/objectives_record.hpp"
#include "persistence/progress_file.hpp"
#include "persistence/record_test_support.hpp"
#include "persistence/replay_record.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "platform/headless/temp_folder.hpp"
#include "support/game_fixture.hpp"
#include "support/other_copy.hpp"

namespace glacimo {
namespace {

namespace fs = std::filesystem;
using test::GameFixture;
using test::OtherCopy;

const std::string kObjectives = stored_file(
    "objObjectiveTime,objObjectiveKills|1,2|objObjectiveTotalPowerups,objObjectiveTotalCoins,"
    "objObjectiveTotalCoins;1,2,3;10,0.25,300|");

// A player's progress in every record, and two of the additions' files; `coins` and
// `speed` tell one player's from another's.
void write_progress(Storage& storage, double coins, int speed) {
  SavedState s;
  s.lvl = 1;
  default_settings(s);
  s.soundvolume = 0.5;
  s.controls = 2;
  storage.write(kSettingsFile, stored_file(settings_record_text(s)));
  default_stats(s);
  s.coins = coins;
  s.totalgames = 3;
  s.played1_2 = s.played1_3 = true;
  storage.write(kStatsFile, stored_file(stats_record_text(s)));
  for (int e = 1; e <= 4; ++e) {
    s.lvl = e;
    default_data(s);
    s.playerspeed = speed;
    storage.write(episode(e).upgrade_file, stored_file(data_record_text(s), 100 + e));
    storage.write(episode(e).objectives_file, kObjectives);
  }
  DailyBests bests;
  bests.day = 19000;
  bests.of(2).played = true;
  bests.of(2).depth = 40;
  bests.of(2).score = speed;
  storage.write("daily.txt", daily_text(bests));
  Replay replay;
  replay.start = {1, 2, 3, 4};
  replay.result.score = speed;
  std::string replay_text;
  append_replay_text(replay, replay_text);
  storage.write("replay1.txt", replay_text);
}

// Every file of the folder but its lock.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::string& folder) {
  Snapshot s;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name == ".glacimo.lock") continue;
    std::ifstream in(e.path(), std::ios::binary);
    s[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return s;
}

// A game on the settings screen, in episode 1.
struct Player {
  explicit Player(std::string folder = "") : f(std::move(folder)) {}
  void start() {
    f.start();
    f.frames(1);
    f.state().lvl = 1;
    f.world().first<objControl>()->loadEpisode();
    change_room(*f.game, "options");
    f.frames(1);
  }
  // A box's text without the line breaks that fit long names into it.
  static std::string unbroken(std::string text) {
    std::erase(text, '#');
    return text;
  }
  std::string message() {
    const objMessageBox* box = f.world().first<objMessageBox>();
    return box != nullptr ? unbroken(std::string(box->text)) : "(no message)";
  }
  std::string question() {
    const objQuestionBox* box = f.world().first<objQuestionBox>();
    return box != nullptr ? unbroken(std::string(box->text)) : "(no question)";
  }
  void close_boxes() {
    f.world().each<objMessageBox>([](objMessageBox& b) { b.close(); });
    f.frames(2);
  }
  void press(const KindInfo& kind) {
    f.world().each_of(kind, [](Entity& b) { static_cast<objButton&>(b).onPress(); });
    f.frames(2);
  }
  void answer_yes() {
    f.world().first<objQuestionBox>()->answer(true);
    f.frames(2);
  }
  // Hands a file over as the browser's picker does and lets the settings take it.
  void pick(std::string name, std::string contents) {
    f.platform->hand_file(std::move(name), std::move(contents));
    f.frames(2);
  }
  std::string folder() const { return f.platform->storage_folder(); }
  GameFixture f;
};

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(MovingSaves, TheTableCarriesEveryRecordWithItsLoader) {
  for (const std::string_view name : {kSettingsFile, kStatsFile}) {
    ASSERT_NE(carried_file(name), nullptr) << name;
    EXPECT_NE(carried_file(name)->valid, nullptr) << name;
  }
  for (int e = 1; e <= 4; ++e) {
    for (const std::string_view name : {episode(e).upgrade_file, episode(e).objectives_file}) {
      ASSERT_NE(carried_file(name), nullptr) << name;
      EXPECT_NE(carried_file(name)->valid, nullptr) << name;
    }
  }
  EXPECT_EQ(carried_files().size(), 20u);  // the ten records and the additions' ten files
}

// The desktop way: EXPORT into the documents folder, IMPORT offering the newest file there.
TEST(MovingSaves, AnExportImportedElsewhereGivesTheSameFilesAndTheGamePlaysOnFromThem) {
  TempFolder documents;
  Player from;
  write_progress(from.f.storage(), 1234, 2);
  from.f.platform->set_outside_folder(documents.path());
  from.start();
  const Snapshot before = snapshot(from.folder());
  for (int i = 0; i < 2; ++i) {
    from.press(objExportButton::static_kind());
    from.close_boxes();
  }
  // Two exports on one day: two files, the older one never written over.
  const auto& saved = from.f.platform->saved_outside();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].name, documents.path() + "/glacimo-progress-2024-05-01.txt");
  EXPECT_EQ(saved[1].name, documents.path() + "/glacimo-progress-2024-05-01-2.txt");
  EXPECT_EQ(snapshot(documents.path()).size(), 2u);
  EXPECT_EQ(snapshot(from.folder()), before);  // exporting changes no save

  Player to;
  to.f.platform->set_outside_folder(documents.path());
  to.start();
  EXPECT_EQ(to.f.state().currency, 0);
  to.press(objImportButton::static_kind());
  EXPECT_TRUE(contains(to.question(), "glacimo-progress-2024-05-01-2.txt")) << to.question();
  to.answer_yes();
  EXPECT_TRUE(contains(to.message(), "Imported: 10 records, 1 daily best file, 1 replay."))
      << to.message();

  for (const CarriedKind& c : carried_files()) {
    EXPECT_EQ(to.f.storage().read(c.name), from.f.storage().read(c.name)) << c.name;
  }
  // As a fresh start with these files: the balance, the upgrades, the settings on screen, the
  // objectives of the episode.
  const GlobalState& s = to.f.state();
  EXPECT_EQ(s.currency, 1234);
  EXPECT_EQ(s.totalgames, 3);
  EXPECT_EQ(s.playerspeed, 2);
  EXPECT_EQ(s.controls, 2);
  EXPECT_EQ(to.f.world().first<objSoundSlider>()->value, 0.5);
  ASSERT_TRUE(s.objective[0].is_set());
  EXPECT_EQ(std::string(to.f.world().resolve(s.objective[0])->kind().name),
            "objObjectiveTotalPowerups");
}

// The browser way: the picker, and a file dropped on the window on the desktop.
TEST(MovingSaves, APickedFileImportsAtOnceAndADroppedOneAfterAsking) {
  Player from;
  write_progress(from.f.storage(), 1234, 2);
  from.start();
  from.press(objExportButton::static_kind());
  const std::string exported = from.f.platform->saved_outside().at(0).contents;

  Player to;
  to.f.platform->set_file_picker(true);
  to.start();
  to.press(objImportButton::static_kind());
  EXPECT_EQ(to.f.platform->pickers_opened(), 1);
  EXPECT_FALSE(to.f.world().exists<objQuestionBox>());
  to.pick("progress.txt", exported);
  EXPECT_TRUE(contains(to.message(), "Imported: 10 records")) << to.message();
  EXPECT_EQ(to.f.state().currency, 1234);

  // A file dropped while the menu is up leads to the settings, which ask before importing.
  TempFolder elsewhere;
  write_progress(to.f.storage(), 77, 1);
  to.f.world().first<objControl>()->load_saved_progress();
  const std::string path = elsewhere.path() + "/carried.txt";
  std::ofstream(path, std::ios::binary) << exported;
  to.close_boxes();
  change_room(*to.f.game, "menu");
  to.f.frames(1);
  to.f.platform->drop_file(path);
  to.f.frames(3);
  EXPECT_EQ(to.f.world().screen(), "options");
  EXPECT_TRUE(contains(to.question(), "carried.txt")) << to.question();
  EXPECT_EQ(to.f.state().coins, 77);  // nothing before YES
  to.answer_yes();
  EXPECT_TRUE(contains(to.message(), "Imported")) << to.message();
  EXPECT_EQ(to.f.state().coins, 1234);
}

TEST(MovingSaves, TheCurrentFilesAreKeptAsideFirst) {
  Player from;
  write_progress(from.f.storage(), 1234, 2);
  from.start();
  from.press(objExportButton::static_kind());
  const std::string exported = from.f.platform->saved_outside().at(0).contents;

  Player to;
  write_progress(to.f.storage(), 5, 1);
  to.f.storage().write("replay3.txt", "my own replay");  // the export holds no replay3
  to.start();
  const Snapshot mine = snapshot(to.folder());
  to.pick("progress.txt", exported);
  EXPECT_TRUE(contains(to.message(), "kept as *.before-import in " + to.folder())) << to.message();
  const Snapshot after = snapshot(to.folder());
  for (const auto& [name, contents] : mine) {
    ASSERT_TRUE(after.contains(name + ".before-import")) << name;
    EXPECT_EQ(after.at(name + ".before-import"), contents) << name;
  }
  EXPECT_FALSE(after.contains("replay3.txt"));  // the progress is the imported one alone

  // A second import keeps the first one's progress as the second set, the first set intact.
  to.close_boxes();
  to.pick("progress.txt", exported);
  EXPECT_TRUE(contains(to.message(), ".before-import2")) << to.message();
  const Snapshot again = snapshot(to.folder());
  EXPECT_EQ(again.at("set.vkd.before-import"), mine.at("set.vkd"));
  EXPECT_EQ(again.at("set.vkd.before-import2"), after.at("set.vkd"));
  EXPECT_FALSE(again.contains("replay3.txt.before-import2"));
}

TEST(MovingSaves, ADamagedExportChangesNothingAndSaysWhy) {
  Player from;
  write_progress(from.f.storage(), 1234, 2);
  from.start();
  from.press(objExportButton::static_kind());
  const std::string good = from.f.platform->saved_outside().at(0).contents;
  const ProgressRead files = read_progress_file(good);
  ASSERT_TRUE(files.ok);
  // The export with one of its files replaced (or added).
  auto with = [&](const std::string& name, const std::string& contents) {
    std::vector<CarriedFile> changed = files.files;
    bool replaced = false;
    for (CarriedFile& f : changed) {
      if (f.name == name) f.contents = contents, replaced = true;
    }
    if (!replaced) changed.push_back({name, contents});
    return write_progress_file(changed);
  };
  std::string flipped = good;
  const size_t data = flipped.find('\n', flipped.find("file set.vkd")) + 5;
  flipped[data] = flipped[data] == 'A' ? 'B' : 'A';
  struct Case {
    const char* what;
    std::string text;
    std::string said;
  };
  const Case cases[] = {
      {"a changed byte", flipped, "set.vkd is damaged"},
      {"a cut file", good.substr(0, good.size() / 2), "cut short"},
      {"a wrong version", "GLACIMO PROGRESS 7" + good.substr(good.find('\n')), "format 7"},
      {"a record its loader sets aside", with("set.vkd", "not a record"),
       "set.vkd is not a record"},
      {"a record with unusable items", with("opt.vkd", stored_file("loud|")),
       "part of opt.vkd cannot be used"},
      {"a damaged ghost of the daily shaft", with("ghost2.txt", "not a ghost"), "ghost2.txt"},
      {"a damaged daily best file", with("daily.txt", "day=yesterday"), "daily.txt"},
      {"a damaged options file", with("options.txt", "game_speed=50\n"), "options.txt"},
      {"a name outside the folder", with("../x", "escaped"),
       "not part of the game's progress (../x)"},
      {"a name not in the table", with("notes.txt", "hi"), "(notes.txt)"},
      {"a file twice",
       [&] {
         std::vector<CarriedFile> twice = files.files;
         twice.push_back(twice.front());
         return write_progress_file(twice);
       }(),
       "opt.vkd twice"},
      {"a file too large", std::string(kMostProgressBytes + 1, 'x'), "larger than 4 MB"},
  };
  Player to;
  write_progress(to.f.storage(), 5, 1);
  to.start();
  const Snapshot mine = snapshot(to.folder());
  for (const Case& c : cases) {
    to.pick("carried.txt", c.text);
    const std::string said = to.message();
    EXPECT_TRUE(contains(said, c.said)) << c.what << ": " << said;
    EXPECT_TRUE(contains(said, "carried.txt")) << c.what << ": " << said;
    EXPECT_TRUE(contains(said, "imported")) << c.what << ": " << said;
    EXPECT_EQ(snapshot(to.folder()), mine) << c.what;
    EXPECT_EQ(to.f.state().coins, 5) << c.what;
    to.close_boxes();
  }
  EXPECT_FALSE(fs::exists(fs::path(to.folder()).parent_path() / "x"));
}

TEST(MovingSaves, ExportLeavesOutARecordItsLoaderWouldSetAsideAndSaysSo) {
  Player from;
  write_progress(from.f.storage(), 1234, 2);
  from.f.storage().write("obj4.vkd", "[A]\nA=\"garbled\"\n");
  from.start();
  from.press(objExportButton::static_kind());
  EXPECT_TRUE(contains(from.message(), "Left out: obj4.vkd")) << from.message();
  const ProgressRead read = read_progress_file(from.f.platform->saved_outside().at(0).contents);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.files.size(), 11u);  // nine records and the two additions' files
}

TEST(MovingSaves, AnImportWhileAnotherCopyHoldsTheFolderChangesNothing) {
  Player from;
  write_progress(from.f.storage(), 1234, 2);
  from.start();
  from.press(objExportButton::static_kind());
  const std::string exported = from.f.platform->saved_outside().at(0).contents;

  TempFolder shared;
  {
    HeadlessPlatform writer(shared.path());
    write_progress(writer.storage(), 5, 1);
  }
  const OtherCopy other(shared.path());
  ASSERT_TRUE(other.held());
  Player to(shared.path());
  to.start();
  const Snapshot mine = snapshot(shared.path());
  to.pick("progress.txt", exported);
  EXPECT_TRUE(contains(to.message(), "Another copy of Glacimo is using the saves")) << to.message();
  EXPECT_TRUE(contains(to.message(), "Nothing was changed.")) << to.message();
  EXPECT_EQ(snapshot(shared.path()), mine);
  EXPECT_EQ(to.f.state().coins, 5);
}

}  // namespace
}  // namespace glacimo
