// The start-up controller: its start-up order and records, the back key on every screen, the
// backdrop by episode, and the objective slots.
#include "frame/control.hpp"

#include <gtest/gtest.h>

#include "frame/widgets.hpp"
#include "persistence/codec.hpp"
#include "persistence/ini.hpp"
#include "persistence/record_test_support.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "platform/headless/temp_folder.hpp"
#include "support/game_fixture.hpp"
#include "world/penguin/player.hpp"

namespace glacimo {
namespace {

using test::GameFixture;

TEST(StartUp, FirstStartWritesTheStatisticsAtOnceAndASecondStartDeletesNothing) {
  TempFolder folder;
  {
    GameFixture f(folder.path());
    // An objectives file from before the one-time reset.
    ASSERT_TRUE(f.storage().write("obj2.vkd", "[A]\nA=\"old\"\n"));
    f.start();
    EXPECT_FALSE(f.storage().exists("obj2.vkd"));
    EXPECT_EQ(f.storage().read("obj2.vkd.old"), "[A]\nA=\"old\"\n");  // kept, not deleted
    ASSERT_TRUE(f.storage().exists("set.vkd"));
    EXPECT_TRUE(f.state().played1_3);
    GlobalState read;
    default_stats(read);
    load_stats(read, f.storage(), 6);
    EXPECT_TRUE(read.played1_3);
    EXPECT_EQ(f.state().lvl, 0);
    EXPECT_TRUE(f.state().intro);
    ASSERT_NE(f.state().titleFont, nullptr);
    ASSERT_NE(f.state().buttonFont, nullptr);
    ASSERT_NE(f.state().menuFont, nullptr);
    EXPECT_EQ(f.state().titleFont->spacing, -1);
    EXPECT_EQ(f.state().buttonFont->spacing, 1);
    EXPECT_EQ(f.state().menuFont->spacing, 1);
  }
  {
    GameFixture f(folder.path());
    ASSERT_TRUE(f.storage().write("obj.vkd", "[A]\nA=\"kept\"\n"));
    f.start();
    EXPECT_TRUE(f.storage().exists("obj.vkd"));
    EXPECT_TRUE(f.state().played1_3);
  }
}

// The statistics say whether start-up clears the older objectives and which layout the upgrade
// records have; a statistics file that cannot tell leaves every other file as it is.
TEST(StartUp, DamagedStatisticsSpreadToNoOtherFile) {
  // Episode 2's upgrades with fields 36 to 57 set: read shifted, they would be lost.
  std::vector<double> upgrades(68, 0);
  for (size_t k = 35; k < 57; ++k) upgrades[k] = 1;
  upgrades[1] = 2;  // playerspeed
  const std::string upgrade_text = record_text(upgrades);
  const std::string objectives = stored_file(
      "objObjectiveTime,objObjectiveKills|1,2|objObjectiveScore,objObjectiveCoins,"
      "objObjectiveTime;1,2,3;10,0.25,300|");
  std::vector<double> stats(27, 0);
  stats[17] = 1;  // episode 1 unlocked
  const auto stats_with = [&](double played1_2, double played1_3) {
    std::vector<double> items = stats;
    items[25] = played1_2;
    items[26] = played1_3;
    return stored_file(record_text(items));
  };
  const std::string whole = stats_with(0, 1);
  struct Case {
    std::string name;
    std::optional<std::string> stats;  // nothing: no file, a first start
    bool reset;                        // the objectives files are set aside
    bool objectives_read;              // loading episode 2 reads its objectives
  };
  const Case cases[] = {
      {"undecodable", "[A]\nA=\"MTAwMAM2*damaged*\"\n", false, true},
      {"blank", "", false, true},
      {"not an INI file", "\x01\x02\xff", false, true},
      {"unusable flags", stored_file(record_text(stats).substr(0, 50) + "x|x|"), false, true},
      {"cut off", whole.substr(0, whole.size() - 12), false, true},
      {"before any run, current objectives", stats_with(0, 1), false, false},
      {"after a run", stats_with(1, 1), false, true},
      {"older objectives", stats_with(1, 0), true, false},
      {"no statistics", std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    GameFixture f(folder.path());
    Storage& storage = f.storage();
    if (c.stats) storage.write("set.vkd", *c.stats);
    for (const char* name : {"obj.vkd", "obj2.vkd", "obj3.vkd", "obj4.vkd"}) {
      storage.write(name, objectives);
    }
    const std::string upgrade_file = stored_file(upgrade_text);
    storage.write("stats2.vkd", upgrade_file);
    f.start();

    for (const char* name : {"obj.vkd", "obj2.vkd", "obj3.vkd", "obj4.vkd"}) {
      const std::string old = std::string(name) + ".old";
      EXPECT_EQ(storage.read(c.reset ? old : name), objectives) << c.name << " " << name;
      EXPECT_FALSE(storage.exists(c.reset ? name : old)) << c.name << " " << name;
    }
    EXPECT_TRUE(f.state().played1_3) << c.name;
    const LoadOutcome stats_outcome = f.state().loads.stats;
    if (stats_outcome == LoadOutcome::kDamaged) {
      EXPECT_EQ(storage.read("set.vkd.bad"), c.stats) << c.name;
      EXPECT_EQ(f.state().notices, std::vector<std::string>{"A damaged save file was kept as "
                                                            "set.vkd.bad; your other progress "
                                                            "is safe."});
    }
    // Written at once whenever the file could not be read whole; the next start reads it.
    GlobalState next;
    const LoadOutcome reread = load_stats(next, storage, 6);
    if (stats_outcome == LoadOutcome::kDamaged) {
      EXPECT_EQ(reread, LoadOutcome::kLoaded) << c.name;
      EXPECT_TRUE(next.played1_2 && next.played1_3) << c.name;
    }

    // Episode 2 loads its upgrades where they stand and saves them back unchanged.
    f.state().lvl = 2;
    f.world().first<objControl>()->loadEpisode();
    EXPECT_EQ(f.state().loads.upgrades, LoadOutcome::kLoaded) << c.name;
    EXPECT_EQ(f.state().playerspeed, 2) << c.name;
    EXPECT_EQ(f.state().biggems, 1) << c.name;
    EXPECT_EQ(f.state().skeletonpenguin, 1) << c.name;
    EXPECT_EQ(f.state().lightningkills, 0) << c.name;
    EXPECT_EQ(f.state().loads.objectives,
              c.objectives_read ? LoadOutcome::kLoaded : LoadOutcome::kMissing)
        << c.name;
    // The stored queue, or episode 2's queue composed afresh.
    EXPECT_EQ(f.state().objectives_list.size(), c.objectives_read ? 2u : 69u) << c.name;
    ASSERT_TRUE(save_data(f.state(), storage, f.game->random()));
    EXPECT_EQ(decode(ini_read(*storage.read("stats2.vkd")).value), upgrade_text) << c.name;
  }
}

// An episode without stored objectives composes its own queue afresh, never keeping the queue
// of the episode loaded before it.
TEST(StartUp, AnEpisodeWithoutStoredObjectivesTakesNoOtherEpisodesQueue) {
  TempFolder folder;
  GameFixture f(folder.path());
  std::vector<double> stats(27, 0);
  stats[17] = stats[25] = stats[26] = 1;  // episode 1 unlocked, a run finished, current layout
  f.storage().write("set.vkd", stored_file(record_text(stats)));
  f.storage().write("obj2.vkd", stored_file("objObjectiveTime,objObjectiveKills|1,2|"
                                            "objObjectiveScore,objObjectiveCoins,"
                                            "objObjectiveTime;1,2,3;10,0.25,300|"));
  f.start();
  auto& control = *f.world().first<objControl>();
  f.state().lvl = 2;
  control.loadEpisode();
  ASSERT_EQ(f.state().objectives_list.size(), 2u);
  f.state().lvl = 3;
  control.loadEpisode();
  EXPECT_EQ(f.state().loads.objectives, LoadOutcome::kMissing);
  ASSERT_EQ(f.state().objectives_list.size(), 100u);  // Halloween's whole queue
  ASSERT_EQ(f.state().tier_list.size(), 100u);
  EXPECT_EQ(f.state().tier_list.front(), 1);
  EXPECT_EQ(f.state().tier_list.back(), 4);
}

TEST(StartUp, TheControllerLivesAcrossScreensAndTheStartUpScreensLeadToTheMenu) {
  GameFixture f;
  f.start();
  auto* control = f.world().first<objControl>();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(f.world().screen(), "start");
  f.frames(1);
  EXPECT_EQ(f.world().screen(), "blank");  // one frame later
  EXPECT_GT(f.until_screen("menu"), 0);
  EXPECT_EQ(f.world().first<objControl>(), control);
  EXPECT_EQ(f.world().count<objControl>(), 1);
}

TEST(StartUp, ObjectiveSlotsStartOffTheLeftEdge) {
  GameFixture f;
  f.start();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(f.state().objective[size_t(i)].is_set());
    EXPECT_EQ(f.state().objective_x[size_t(i)], -90);
    EXPECT_EQ(f.state().objective_y[size_t(i)], 116 + 29 * i);  // round(320 * 0.35 + 4) = 116
  }
}

struct BackKeyTest : ::testing::Test {
  BackKeyTest() {
    f.start();
    f.frames(1);  // past the start screen, whose controller moves on after a frame
    f.world().add_screen({"elsewhere", {}});  // a screen the back key knows nothing of
  }
  void go(const char* screen) {
    f.world().goto_screen(screen);
    f.frames(1);
    ASSERT_EQ(f.world().screen(), screen);
  }
  bool back() {
    f.platform->tap(Key::Back);
    return f.frames(2);
  }
  GameFixture f;
};

TEST_F(BackKeyTest, OnTheMenuItEndsTheGame) {
  go("menu");
  EXPECT_FALSE(back());
  EXPECT_TRUE(f.world().game_ended());
  EXPECT_EQ(f.state().titleFont, nullptr);  // the controller went with the game
}

TEST_F(BackKeyTest, AnOpenMessageBoxClosesAndNothingElseHappensOnAnyScreen) {
  // (No box opens during a run: the run's pause freezes every entity, a box included.)
  for (const char* screen : {"menu", "credits", "shop"}) {
    if (f.world().find_screen(screen) == nullptr) f.world().add_screen({screen, {}});
    go(screen);
    messagebox(*f.game, "hello");
    messagebox(*f.game, "world");
    ASSERT_EQ(f.world().count<objMessageBox>(), 2);
    EXPECT_TRUE(back()) << screen;
    EXPECT_EQ(f.world().count<objMessageBox>(), 0) << screen;
    EXPECT_FALSE(f.world().game_ended()) << screen;
    EXPECT_EQ(f.world().screen(), screen);
  }
}

TEST_F(BackKeyTest, ScreensOutsideTheTableAndARunWithoutThePenguinIgnoreIt) {
  for (const char* screen : {"elsewhere", "level"}) {
    go(screen);
    if (auto* penguin = f.world().first<objPlayer>()) penguin->destroy();
    EXPECT_TRUE(back()) << screen;
    EXPECT_EQ(f.world().screen(), screen);
    EXPECT_FALSE(f.state().paused);
  }
}

TEST(Backdrop, ByEpisodeAndTheDriftCarriedAcrossScreens) {
  GameFixture f;
  f.start();
  auto& control = *f.world().first<objControl>();
  Backdrop& b = f.world().backdrop;

  f.state().lvl = 0;  // before an episode is chosen: the first episode's sky
  control.applyBackdrop();
  EXPECT_EQ(b.clear, kSky);
  for (auto& l : b.layers) EXPECT_FALSE(l.visible);

  f.state().lvl = 3;  // the overlay continues from the remembered offset
  control.back_x = 37.5;
  control.back_y = -4;
  control.applyBackdrop();
  EXPECT_EQ(b.clear, (Color{118, 66, 138}));
  EXPECT_TRUE(b.layers[0].visible);
  EXPECT_TRUE(b.layers[0].foreground);
  EXPECT_EQ(b.layers[0].x, 37.5);
  EXPECT_EQ(b.layers[0].y, -4);
  EXPECT_EQ(b.layers[0].hscroll, 0.25);
  EXPECT_EQ(b.layers[0].alpha, 0.5);
  EXPECT_NE(b.layers[0].image, nullptr);
  f.frames(4);
  EXPECT_DOUBLE_EQ(b.layers[0].x, 38.5);  // it drifts a quarter pixel a frame

  f.state().lvl = 4;
  control.applyBackdrop();
  EXPECT_EQ(b.clear, (Color{142, 202, 236}));
  EXPECT_TRUE(b.layers[1].visible && b.layers[2].visible);
  EXPECT_EQ(b.layers[2].alpha, 0.25);

  f.state().lvl = 2;  // the castle resets the remembered offset
  control.applyBackdrop();
  EXPECT_EQ(control.back_x, 0);
  EXPECT_EQ(control.back_y, 0);
  EXPECT_EQ(b.layers[0].x, 0);
  EXPECT_FALSE(b.layers[0].foreground);
  EXPECT_FALSE(b.layers[1].visible);
  EXPECT_EQ(b.clear, (Color{142, 202, 236}));  // unchanged by the castle
}

}  // namespace
}  // namespace glacimo
