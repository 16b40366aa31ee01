// Sharing: the texts of a score in each episode and of the statistics, the share icon after a
// run (with the run's screenshot attached, or without one when the display lost it), the
// statistics' share picture, and the platform's answer shown to the player in a box that
// survives the way on to the menu.
#include "screens/sharing.hpp"

#include "frame/icon_buttons.hpp"
#include "frame/widgets.hpp"
#include "run/run_fixture.hpp"
#include "world/screenshot.hpp"

namespace glacimo {
namespace {

using test::GameFixture;
using test::RunFixture;

TEST(ShareTexts, EachEpisodesTagWithTheTopScoreOrTheNewBest) {
  struct Case {
    int lvl;
    bool new_best;
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {1, false, "120 in #Glacimo!", "Achieved 120 in #Glacimo! Top score: 300"},
      {2, false, "120 in #Glacimo Castle Level!",
       "Achieved 120 in #Glacimo Castle Level! Top score: 300"},
      {3, false, "120 in #Glacimo Halloween Level!",
       "Achieved 120 in #Glacimo Halloween Level! Top score: 300"},
      {4, false, "120 in #Glacimo Ice Caves!",
       "Achieved 120 in #Glacimo Ice Caves! Top score: 300"},
      {1, true, "120 in #Glacimo!", "New top score of 120 in #Glacimo!"},
      {4, true, "120 in #Glacimo Ice Caves!", "New top score of 120 in #Glacimo Ice Caves!"},
  };
  Game game(nullptr, nullptr);
  for (const Case& c : cases) {
    game.state.lvl = c.lvl;
    game.state.newbestscore = c.new_best;
    game.state.lastscore = 120;
    game.state.best = {};
    game.state.best[size_t(c.lvl)] = 300;
    const ShareTexts t = score_texts(game);
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(t.text, c.text);
  }
}

TEST(ShareTexts, TheStatisticsWithThePlayTimeRounded) {
  Game game(nullptr, nullptr);
  game.state.totalgames = 17;
  game.state.bestscore = 950;
  for (auto [seconds, said] : {std::pair{45.0, "45 seconds"}, {600.0, "10 minutes"}}) {
    game.state.totaltime = seconds;
    const ShareTexts t = stats_texts(game);
    EXPECT_EQ(t.title, "17 games played of #Glacimo");
    EXPECT_EQ(t.text, std::string("I've played 17 games of #Glacimo. My top score is 950 and "
                                  "I've played for ") +
                          said + "!");
  }
}

// A run that sets a new best, ended and followed to the new-top-score screen.
struct AfterARun {
  explicit AfterARun(bool lose_image = false) {
    run.frames(30);
    run.level().points = 40;
    run.penguin()->destroy();
    if (lose_image) run.f.game->canvas().lose_surfaces();
    ok = run.f.until_screen("newtopscore", 60 * 20) > 0;
    run.frames(90);  // the panel has dropped in
  }
  void tap_share() {
    objShareButtonIcon* icon = run.world().first<objShareButtonIcon>();
    ASSERT_NE(icon, nullptr);
    const View& v = run.view();
    run.platform().touch_tap(0, icon->x - v.x, icon->y - v.y);
    run.frames(3);
  }
  RunFixture run{1};
  bool ok = false;
};

TEST(ShareScore, TheIconAfterARunSharesTheScoreWithItsScreenshotAndLeadsOn) {
  AfterARun after;
  ASSERT_TRUE(after.ok);
  after.tap_share();
  const auto& shared = after.run.platform().last_share();
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->title, "40 in #Glacimo!");
  EXPECT_EQ(shared->text, "New top score of 40 in #Glacimo!");
  EXPECT_EQ(shared->image_name, after.run.state().current_screen);
  EXPECT_TRUE(after.run.f.storage().exists(shared->image_name));
  ASSERT_GT(after.run.f.until_screen("menu", 120), -1);
  EXPECT_EQ(after.run.world().screen(), "menu");
  EXPECT_FALSE(after.run.world().exists<objMessageBox>());  // the platform had nothing to say
}

TEST(ShareScore, ALostScreenshotLeavesTheTextToGoAlone) {
  AfterARun after(/*lose_image=*/true);
  ASSERT_TRUE(after.ok);
  after.tap_share();
  const auto& shared = after.run.platform().last_share();
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->image_name, "");
  EXPECT_EQ(shared->text, "New top score of 40 in #Glacimo!");
}

TEST(ShareScore, WhatThePlatformSaysStaysInABoxOverTheMenuUntilClosed) {
  AfterARun after;
  ASSERT_TRUE(after.ok);
  after.run.platform().set_share_message("Copied to the clipboard.");
  after.tap_share();
  ASSERT_GT(after.run.f.until_screen("menu", 120), -1);
  after.run.frames(30);
  objMessageBox* box = after.run.world().first<objMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text, "Copied to the clipboard.");
  EXPECT_TRUE(after.run.state().paused);  // the menu waits for it
  after.run.platform().tap(Key::Enter);
  after.run.frames(3);
  EXPECT_FALSE(after.run.world().exists<objMessageBox>());
  EXPECT_FALSE(after.run.state().paused);
}

TEST(ShareStats, TheSharePictureIsMadeOnceAndAttached) {
  GameFixture f;
  f.start();
  f.frames(1);
  f.state().totalgames = 3;
  share_stats(*f.game);
  const auto& shared = f.platform->last_share();
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->image_name, "stats.png");
  EXPECT_EQ(shared->title, "3 games played of #Glacimo");
  const auto png = f.storage().read("stats.png");
  ASSERT_TRUE(png);
  // A PNG of the picture's size: width and height in the header's first chunk.
  ASSERT_GT(png->size(), 24u);
  EXPECT_EQ(png->substr(1, 3), "PNG");
  auto be32 = [&](size_t at) {
    return (std::uint32_t(std::uint8_t((*png)[at])) << 24) |
           (std::uint32_t(std::uint8_t((*png)[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t((*png)[at + 2])) << 8) | std::uint8_t((*png)[at + 3]);
  };
  EXPECT_EQ(be32(16), 256u);
  EXPECT_EQ(be32(20), 256u);
  // Kept as it is on the next share.
  ASSERT_TRUE(f.storage().write("stats.png", "kept"));
  share_stats(*f.game);
  EXPECT_EQ(f.storage().read("stats.png"), "kept");
}

}  // namespace
}  // namespace glacimo
