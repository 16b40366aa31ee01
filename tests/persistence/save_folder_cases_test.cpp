// The save folder as the player's machine may leave it: a save without read permission, a
// folder or a pipe under a save's name, a huge file, a damaged statistics file (once and
// again), leftovers of interrupted writes, a folder that takes no files and a second copy of
// the game on the same saves. Each case starts from the files a first game wrote, puts its
// fault in place and plays a second game on the real folder: start-up, episode 2, a run that
// saves and the end of the game. The second game runs in a child process, so that it can be
// user 65534 (for whom permission bits count), be stopped if a read blocks, and not share the
// folder's hold with a copy started by the test.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "frame/control.hpp"
#include "frame/episodes.hpp"
#include "persistence/codec.hpp"
#include "persistence/ini.hpp"
#include "persistence/memory_storage.hpp"
#include "persistence/objectives_record.hpp"
#include "persistence/record_test_support.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "platform/headless/temp_folder.hpp"
#include "support/game_fixture.hpp"
#include "support/other_copy.hpp"
#include "world/penguin/player.hpp"

namespace glacimo {
namespace {

namespace fs = std::filesystem;
using test::GameFixture;
using test::OtherCopy;

constexpr int kCannotDrop = 77;
constexpr double kBestScore = 4321;  // the first game's values, far from every default
constexpr int kPlayerSpeed = 2;
constexpr double kSoundVolume = 0.5;
// The objectives on display are running totals that a run without a point leaves as they are
// (the first reached already), so a file saved again after it holds the same record.
const std::string kObjectives = stored_file(
    "objObjectiveTime,objObjectiveKills|1,2|objObjectiveTotalPowerups,objObjectiveTotalCoins,"
    "objObjectiveTotalCoins;1,2,3;10,0.25,300|");

// What is under each name in the folder: a regular file's bytes, or what else is there. The
// folder's lock file is left out (opening it to take the hold is no save).
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::string& folder) {
  Snapshot s;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name == ".glacimo.lock") continue;
    const fs::file_status st = fs::symlink_status(e.path());
    if (fs::is_regular_file(st)) {
      if (fs::file_size(e.path()) > kRecordLimit) {
        s[name] = "<" + std::to_string(fs::file_size(e.path())) + " bytes>";
      } else {
        std::ifstream in(e.path(), std::ios::binary);
        s[name] = std::string(std::istreambuf_iterator<char>(in), {});
      }
    } else {
      s[name] = fs::is_directory(st) ? "<folder>" : fs::is_fifo(st) ? "<pipe>" : "<other>";
    }
  }
  return s;
}

// The record text a save file holds.
std::string record_of(const std::string& file) {
  return decode(ini_read(file).value).value_or("<no record>");
}

void put_file(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// The folder with the files a first game writes: set.vkd, opt.vkd and stats2.vkd from a run
// of episode 2, with every episode's objectives beside them.
const Snapshot& first_game_files() {
  static const Snapshot files = [] {
    TempFolder folder;
    {
      GameFixture f(folder.path());
      f.start();
      f.frames(1);
      f.state().lvl = 2;
      f.world().first<objControl>()->loadEpisode();
      f.state().bestscore = kBestScore;
      f.state().playerspeed = kPlayerSpeed;
      f.state().soundvolume = kSoundVolume;
      f.world().start_screen("level");
      f.frames(10);
      f.world().first<objPlayer>()->destroy();
      for (int i = 0; i < 2000 && f.world().screen() == "level"; ++i) f.frames(1);
    }
    for (const char* name : {"obj.vkd", "obj2.vkd", "obj3.vkd", "obj4.vkd"}) {
      put_file(folder.path() + "/" + name, kObjectives);
    }
    return snapshot(folder.path());
  }();
  return files;
}

// What the second game loaded and was told, as its child process reports it.
struct Seen {
  std::map<std::string, std::string> values;
  std::vector<std::string> notices;
};

std::string second_game(const std::string& folder) {
  std::ostringstream out;
  GameFixture f(folder);
  f.start();
  f.frames(1);
  f.state().lvl = 2;
  f.world().first<objControl>()->loadEpisode();
  const GlobalState& s = f.state();
  out << "bestscore " << s.bestscore << "\nplayerspeed " << s.playerspeed << "\nsoundvolume "
      << s.soundvolume << "\nobjectives " << s.objectives_list.size() << "\n";
  for (const std::string& notice : s.notices) out << "notice " << notice << "\n";
  f.world().start_screen("level");
  f.frames(10);
  f.world().first<objPlayer>()->destroy();
  int left = 2000;
  while (left-- > 0 && f.world().screen() == "level") f.frames(1);
  out << "after " << f.world().screen() << "\n";
  // The back key closes the notices' boxes and then ends the game from the menu.
  f.world().goto_screen("menu");
  for (int i = 0; i < 20 && !f.world().game_ended(); ++i) {
    f.platform->tap(Key::Back);
    f.frames(2);
  }
  out << "ended " << f.world().game_ended() << "\n";
  return out.str();
}

// Runs the second game in a child (as user 65534 if asked); nullopt if the child died (a
// blocked read is stopped by the alarm) or could not drop its rights (then *cannot_drop).
std::optional<Seen> in_child(const std::string& folder, bool as_nobody, bool* cannot_drop) {
  int ends[2];
  if (::pipe(ends) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    ::alarm(60);  // a read waiting for a writer on a pipe would hang the game here
    if (as_nobody && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(kCannotDrop);
    const std::string said = second_game(folder);
    const bool sent = ::write(ends[1], said.data(), said.size()) == ssize_t(said.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(ends[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  *cannot_drop = WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  Seen seen;
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space), value = line.substr(space + 1);
    if (key == "notice") {
      seen.notices.push_back(value);
    } else {
      seen.values[key] = value;
    }
  }
  return seen;
}

struct Case {
  std::string name;
  // Puts the fault in place in the folder of the first game's files; what it returns lives
  // until the case is checked.
  std::function<std::shared_ptr<void>(const std::string& folder)> fault;
  bool as_nobody = false;  // the second game runs as user 65534, the folder theirs
  // What the second game loaded: the first game's statistics, upgrades and settings, or the
  // defaults.
  bool real_stats = true, real_upgrades = true, real_settings = true;
  bool nothing_written = false;            // every file as it was, byte for byte
  std::vector<std::string> unchanged;      // these files byte for byte
  std::map<std::string, std::string> now;  // what these names hold afterwards
  std::vector<std::string> gone;           // names no longer there
  double games = 2;  // the runs set.vkd counts afterwards: the first game's, the second's
  // The notices, in order; "<folder>" stands for the folder's path, and a notice ending in
  // "..." needs only begin with the rest.
  std::vector<std::string> notices;
};

bool notice_matches(const std::string& notice, std::string expected, const std::string& folder) {
  for (size_t at; (at = expected.find("<folder>")) != std::string::npos;) {
    expected.replace(at, 8, folder);
  }
  if (expected.ends_with("...")) return notice.starts_with(expected.substr(0, expected.size() - 3));
  return notice == expected;
}

// Loads the records from the files without changing them, as a next start would see them.
GlobalState load_copy(const Snapshot& files) {
  MemoryStorage storage;
  for (const auto& [name, contents] : files) {
    if (contents.starts_with("<")) {
      storage.unreadable.insert(name);  // a folder or a pipe: there, but not to be read
    } else {
      storage.files[name] = contents;
    }
  }
  GlobalState s;
  fill_episode_tables(s);
  s.lvl = 2;
  default_stats(s);
  load_stats(s, storage, 6);
  default_data(s);
  load_data(s, storage);
  default_settings(s);
  load_settings(s, storage);
  load_objectives(s, storage);
  return s;
}

std::shared_ptr<void> nothing() { return nullptr; }

TEST(SaveFolderCases, EachFaultGivesAClearOutcomeAndLosesNothing) {
  const Snapshot& good = first_game_files();
  ASSERT_EQ(load_copy(good).totalgames, 1);
  ASSERT_TRUE(good.contains("set.vkd") && good.contains("stats2.vkd") && good.contains("opt.vkd"));
  const std::string damaged = "[A]\nA=\"MTAwMAM2*damaged*\"\n";
  const std::string damaged_again = "[A]\nA=\"MTAwMAM2*damaged again*\"\n";
  const std::string kept_notice =
      "A damaged save file was kept as set.vkd.bad; your other progress is safe.";
  const std::vector<std::string> others = {"stats2.vkd", "obj.vkd", "obj2.vkd", "obj3.vkd",
                                           "obj4.vkd"};
  const std::string unreadable_notice = "The save file set.vkd could not be read (...";
  const auto at = [](const std::string& folder, const char* name) { return folder + "/" + name; };

  std::vector<Case> cases;
  // A new row; the fields it does not set keep their defaults.
  const auto row = [&](std::string name,
                       std::function<std::shared_ptr<void>(const std::string&)> fault) -> Case& {
    cases.emplace_back();
    cases.back().name = std::move(name);
    cases.back().fault = std::move(fault);
    return cases.back();
  };
  {
    Case& c = row("no fault: the leftovers of interrupted writes go", [&](const std::string& f) {
      put_file(at(f, "set.vkd.1234.5.tmp"), "half a save");
      put_file(at(f, "set.vkd.tmp"), "half a save");
      return nothing();
    });
    c.unchanged = {"obj.vkd", "obj3.vkd", "obj4.vkd"};
    c.gone = {"set.vkd.1234.5.tmp", "set.vkd.tmp"};
  }
  {
    Case& c = row("set.vkd without read permission", [&](const std::string& f) {
      ::chmod(at(f, "set.vkd").c_str(), 0);
      return nothing();
    });
    c.games = 1;
    c.as_nobody = true;
    c.real_stats = false;
    // Episode 2's objectives are played and saved again (the same record, checked below).
    c.unchanged = {"set.vkd", "obj.vkd", "obj3.vkd", "obj4.vkd"};
    c.notices = {unreadable_notice};
  }
  {
    Case& c = row("a folder named set.vkd, with leftovers beside it", [&](const std::string& f) {
      fs::remove(at(f, "set.vkd"));
      fs::create_directory(at(f, "set.vkd"));
      put_file(at(f, "set.vkd.tmp"), "half a save");
      put_file(at(f, "set.vkd.1234.5.tmp"), "half a save");
      return nothing();
    });
    c.games = 0;
    c.real_stats = false;
    c.unchanged = {"obj.vkd", "obj3.vkd", "obj4.vkd", "set.vkd.tmp", "set.vkd.1234.5.tmp"};
    c.now = {{"set.vkd", "<folder>"}};
    c.notices = {unreadable_notice};
  }
  {
    Case& c = row("a named pipe named stats2.vkd", [&](const std::string& f) {
      fs::remove(at(f, "stats2.vkd"));
      ::mkfifo(at(f, "stats2.vkd").c_str(), 0644);
      return nothing();
    });
    c.real_upgrades = false;
    c.unchanged = {"obj.vkd", "obj3.vkd", "obj4.vkd"};
    c.now = {{"stats2.vkd", "<pipe>"}};
    c.notices = {"The save file stats2.vkd could not be read (..."};
  }
  {
    Case& c = row("a sparse set.vkd of 100 MB", [&](const std::string& f) {
      fs::resize_file(at(f, "set.vkd"), 100 << 20);
      return nothing();
    });
    c.games = 1;
    c.real_stats = false;
    c.unchanged = {"obj.vkd", "obj3.vkd", "obj4.vkd"};
    c.now = {{"set.vkd.bad", "<104857600 bytes>"}};
    c.notices = {kept_notice};
  }
  {
    Case& c = row("a damaged set.vkd", [&](const std::string& f) {
      put_file(at(f, "set.vkd"), damaged);
      return nothing();
    });
    c.games = 1;
    c.real_stats = false;
    c.unchanged = {"obj.vkd", "obj3.vkd", "obj4.vkd"};
    c.now = {{"set.vkd.bad", damaged}};
    c.notices = {kept_notice};
  }
  {
    Case& c = row("set.vkd damaged a second time", [&](const std::string& f) {
      put_file(at(f, "set.vkd.bad"), damaged);
      put_file(at(f, "set.vkd"), damaged_again);
      return nothing();
    });
    c.games = 1;
    c.real_stats = false;
    c.unchanged = {"obj.vkd", "obj3.vkd", "obj4.vkd", "set.vkd.bad"};
    c.now = {{"set.vkd.bad2", damaged_again}};
    c.notices = {"A damaged save file was kept as set.vkd.bad2; your other progress is safe."};
  }
  {
    Case& c = row("a read-only save folder", [&](const std::string& f) {
      ::chmod(f.c_str(), 0555);
      return nothing();
    });
    c.games = 1;
    c.as_nobody = true;
    c.nothing_written = true;
    c.notices = {"Your progress cannot be saved: the save folder <folder> is not writable..."};
  }
  {
    Case& c = row("another copy of the game on the folder", [&](const std::string& f) {
      auto other = std::make_shared<OtherCopy>(f);
      EXPECT_TRUE(other->held());
      return std::shared_ptr<void>(other);
    });
    c.games = 1;
    c.nothing_written = true;
    c.notices = {
        "Another copy of Glacimo is using the saves in <folder>; this one will not "
        "save your progress."};
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    for (const auto& [name, contents] : good) put_file(at(folder.path(), name.c_str()), contents);
    if (c.as_nobody) {
      for (const auto& e : fs::recursive_directory_iterator(folder.path()))
        ASSERT_EQ(::chown(e.path().c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chown(folder.path().c_str(), 65534, 65534), 0);
    }
    const std::shared_ptr<void> keep = c.fault(folder.path());
    const Snapshot before = snapshot(folder.path());
    bool cannot_drop = false;
    const std::optional<Seen> seen = in_child(folder.path(), c.as_nobody, &cannot_drop);
    ::chmod(folder.path().c_str(), 0700);  // so the folder can be cleared afterwards
    if (cannot_drop) {
      ADD_FAILURE() << "cannot become user 65534, whom permission bits bind";
      continue;
    }
    ASSERT_TRUE(seen) << "the second game did not come to its end";
    const Snapshot after = snapshot(folder.path());

    // What it loaded.
    const auto value = [&](const char* key) { return seen->values.at(key); };
    EXPECT_EQ(value("bestscore"), c.real_stats ? "4321" : "0");
    EXPECT_EQ(value("playerspeed"), c.real_upgrades ? "2" : "0");
    EXPECT_EQ(value("soundvolume"), c.real_settings ? "0.5" : "1");
    EXPECT_EQ(value("objectives"), "2");  // episode 2's queue, whatever befell set.vkd
    EXPECT_EQ(value("after"), "menu");
    EXPECT_EQ(value("ended"), "1");

    // What it was told.
    ASSERT_EQ(seen->notices.size(), c.notices.size()) << ::testing::PrintToString(seen->notices);
    for (size_t i = 0; i < c.notices.size(); ++i) {
      EXPECT_TRUE(notice_matches(seen->notices[i], c.notices[i], folder.path()))
          << seen->notices[i];
    }

    // What it wrote and kept aside.
    if (c.nothing_written) {
      EXPECT_EQ(after, before);
    }
    for (const std::string& name : c.unchanged) {
      ASSERT_TRUE(after.contains(name)) << name;
      EXPECT_EQ(after.at(name), before.at(name)) << name;
    }
    for (const auto& [name, contents] : c.now) {
      ASSERT_TRUE(after.contains(name)) << name;
      EXPECT_EQ(after.at(name), contents) << name;
    }
    for (const std::string& name : c.gone) EXPECT_FALSE(after.contains(name)) << name;
    for (const auto& [name, contents] : after) {
      EXPECT_FALSE(name.ends_with(".tmp") && !before.contains(name)) << name;
    }
    // A file saved again holds the same record where the run changes nothing in it.
    for (const std::string& name : others) {
      if (!after.contains(name) || after.at(name).starts_with("<")) continue;
      EXPECT_EQ(record_of(after.at(name)), record_of(good.at(name))) << name;
    }

    // A next start finds every value the first game left, except in the file it could not
    // use (kept aside or left as it was).
    const GlobalState next = load_copy(after);
    if (c.real_stats) {
      EXPECT_EQ(next.bestscore, kBestScore);
    }
    if (c.real_upgrades) {
      EXPECT_EQ(next.playerspeed, kPlayerSpeed);
    }
    // The second game's run is booked wherever it could save the statistics.
    EXPECT_EQ(next.totalgames, c.games);
    EXPECT_EQ(next.soundvolume, kSoundVolume);
    EXPECT_EQ(next.objectives_list.size(), 2u);
  }
}

}  // namespace
}  // namespace glacimo
