// The start-up controller: its start-up order and records, the back key on every screen, the
// backdrop by episode, and the objective slots.
#include "frame/control.hpp"

#include <gtest/gtest.h>

#include "frame/widgets.hpp"
#include "persistence/stats_record.hpp"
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
    f.world().add_screen({"credits", {}});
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
  for (const char* screen : {"credits", "level"}) {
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
