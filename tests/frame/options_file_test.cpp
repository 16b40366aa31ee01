// options.txt through the real start-up: what is saved comes back at the next start, keys of a
// newer game survive, and a damaged file is set aside with a notice while the game goes on with
// what it could read. Also the checker that vets a file before it replaces the player's own.
#include "frame/options_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/temp_folder.hpp"
#include "support/game_fixture.hpp"

namespace glacimo {
namespace {

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A game started on the folder, past its start-up.
struct Started {
  explicit Started(const std::string& folder) : f(folder) {
    f.start();
    f.frames(1);
  }
  Game& game() { return *f.game; }
  test::GameFixture f;
};

bool has_notice(const GlobalState& s, std::string_view part) {
  for (const std::string& n : s.notices)
    if (n.find(part) != std::string::npos) return true;
  return false;
}

TEST(OptionsFile, WhatIsSavedComesBackAtTheNextStartWithANewerGamesKeys) {
  TempFolder folder;
  const std::string file = folder.path() + "/options.txt";
  {
    Started first(folder.path());
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing written until something changes
    Game& g = first.game();
    EXPECT_FALSE(g.options.fewer_flashes);
    EXPECT_EQ(g.options.game_speed, 100);
    EXPECT_TRUE(g.options.ghost);
    g.options = {true, 70, true, false};
    g.assist.assisted_runs = {0, 3, 0, 12, 1};
    g.assist.best_assisted = {false, true, false, false, true};
    ASSERT_TRUE(save_options(g));
  }
  // A newer game's key, written into the file by hand, is kept through a load and a save.
  write_text(file, read_text(file) + "future_option=7,x\n");
  {
    Started second(folder.path());
    Game& g = second.game();
    EXPECT_TRUE(g.options.fewer_flashes);
    EXPECT_EQ(g.options.game_speed, 70);
    EXPECT_TRUE(g.options.strong_outline);
    EXPECT_FALSE(g.options.ghost);
    EXPECT_EQ(g.assist.assisted_runs, (std::array<int, 5>{0, 3, 0, 12, 1}));
    EXPECT_EQ(g.assist.best_assisted, (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_TRUE(g.state.notices.empty());
    g.options.game_speed = 85;
    ASSERT_TRUE(save_options(g));
  }
  const std::string text = read_text(file);
  EXPECT_NE(text.find("game_speed=85\n"), std::string::npos) << text;
  EXPECT_NE(text.find("assisted_runs=3,0,12,1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("future_option=7,x\n"), std::string::npos) << text;
  EXPECT_TRUE(options_file_is_valid(text, nullptr));
}

TEST(OptionsFile, ADamagedFileIsSetAsideAndTheGameGoesOnWithWhatItCouldRead) {
  struct Case {
    const char* what;
    std::string contents;
    bool set_aside;  // moved away whole (else a copy is kept and what reads is used)
    bool fewer_flashes;
    int game_speed;
  } cases[] = {
      {"not text", std::string("\x01\x02\xff\xfe", 4) + "game_speed=70", true, false, 100},
      {"blank", " \n\n", true, false, 100},
      {"far too large", std::string(70 * 1024, 'x'), true, false, 100},
      {"a speed the game has not", "fewer_flashes=1\ngame_speed=90\n", false, true, 100},
      {"a line without a value", "game_speed=70\nghost\nfewer_flashes=1\n", false, true, 70},
      {"three episodes of four", "assisted_runs=1,2,3\ngame_speed=85\n", false, false, 85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string file = folder.path() + "/options.txt";
    write_text(file, c.contents);
    Started s(folder.path());
    const Game& g = s.game();
    EXPECT_EQ(g.options.fewer_flashes, c.fewer_flashes);
    EXPECT_EQ(g.options.game_speed, c.game_speed);
    // Nothing the player had is lost: the file, or a copy of it, is kept as options.txt.bad.
    EXPECT_EQ(read_text(file + ".bad"), c.contents);
    EXPECT_TRUE(has_notice(g.state, c.set_aside ? "options.txt.bad" : "options.txt"));
    // The file is written back sound, so the next start finds nothing wrong.
    EXPECT_TRUE(options_file_is_valid(read_text(file), nullptr)) << read_text(file);
    Started again(folder.path());
    EXPECT_TRUE(again.game().state.notices.empty());
    EXPECT_EQ(again.game().options.game_speed, c.game_speed);
  }
}

TEST(OptionsFile, AFileThatCannotBeReadIsLeftAsItIs) {
  TempFolder folder;
  const std::string file = folder.path() + "/options.txt";
  std::filesystem::create_directory(file);  // something there that is no file
  Started s(folder.path());
  Game& g = s.game();
  EXPECT_TRUE(has_notice(g.state, "options.txt could not be read"));
  g.options.fewer_flashes = true;  // the player's choice holds for this run only
  EXPECT_FALSE(save_options(g));
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST(OptionsFile, TheCheckerSaysWhatIsWrong) {
  struct Case {
    std::string contents;
    bool valid;
    const char* why;  // a part of the reason
  } cases[] = {
      {options_file_text({}, {}), true, ""},
      {"# only a comment\n", true, ""},
      {"\xEF\xBB\xBFgame_speed=85\r\nfewer_flashes=1\r\n", true, ""},  // written on Windows
      {"some_newer_key=1\n", true, ""},
      {"", false, "empty"},
      {"game_speed=85\n\x01", false, "not text"},
      {"fewer_flashes=1\ngame_speed=60\n", false, "line 2"},
      {"ghost=yes\n", false, "line 1"},
      {"best_assisted=0,1,0,2\n", false, "line 1"},
      {"Game Speed=85\n", false, "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    std::string why = "unset";
    EXPECT_EQ(options_file_is_valid(c.contents, &why), c.valid);
    if (c.valid) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
}

}  // namespace
}  // namespace glacimo
