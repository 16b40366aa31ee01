// The settings, about, statistics and credits screens through the frame loop: their widgets in
// their places, the frame they share, the back key, what fits on them, and the reset of an
// episode's progress, which happens only on YES.
#include "screens/settings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/canvas.hpp"
#include "frame/control.hpp"
#include "frame/widgets.hpp"
#include "objectives/objective.hpp"
#include "persistence/objectives_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "screens/about.hpp"
#include "screens/credits.hpp"
#include "support/game_fixture.hpp"

namespace glacimo {
namespace {

constexpr double kMiddle = 90, kBackY = 320 - 28;

struct SettingsScreens : ::testing::Test {
  SettingsScreens() {
    f.start();
    f.frames(1);  // past the start screen
  }
  objControl& control() { return *f.world().first<objControl>(); }
  void episode(int lvl) {
    f.state().lvl = lvl;
    control().loadEpisode();
  }
  void go(const char* screen) {
    change_room(*f.game, screen);
    f.frames(1);
    ASSERT_EQ(f.world().screen(), screen);
  }
  test::GameFixture f;
};

const KindInfo* registered(std::string_view name) { return KindRegistry::instance().find(name); }

// --- The screens -----------------------------------------------------------------------------

TEST_F(SettingsScreens, EveryWidgetStandsInItsPlace) {
  const double row = 320.0 / 3 - 25;  // the settings screen's first row
  struct Place {
    const char* screen;
    const char* kind;
    double x, y;
  };
  const Place places[] = {
      {"options", "objMusicSlider", kMiddle, row},
      {"options", "objSoundSlider", kMiddle, row + 21},
      {"options", "objTiltTickBox", kMiddle + 48, row + 42},
      {"options", "objTouchTickBox", kMiddle + 48, row + 63},
      {"options", "objSwipeTickBox", kMiddle + 48, row + 84},
      {"options", "objStatsButton", kMiddle, row + 105},
      {"options", "objAboutButton", kMiddle, row + 126},
      {"options", "objResetButton", kMiddle, row + 147},
      {"options", "objBackButton", kMiddle, kBackY},
      {"about", "objCreditsButton", kMiddle, 160 + 48},
      {"about", "objBackButton", kMiddle, kBackY},
      {"statistics", "objShareButtonIcon", 26, kBackY},
      {"statistics", "objBackButton", kMiddle, kBackY},
      {"credits", "objBackButton", kMiddle, kBackY},
  };
  for (const Place& p : places) {
    if (f.world().screen() != p.screen) go(p.screen);
    const KindInfo* kind = registered(p.kind);
    ASSERT_NE(kind, nullptr) << p.kind;
    std::vector<const Entity*> found;
    f.world().each_of(*kind, [&](const Entity& e) { found.push_back(&e); });
    ASSERT_EQ(found.size(), 1u) << p.screen << " " << p.kind;
    EXPECT_DOUBLE_EQ(found[0]->x, p.x) << p.screen << " " << p.kind;
    EXPECT_DOUBLE_EQ(found[0]->y, p.y) << p.screen << " " << p.kind;
  }
}

TEST_F(SettingsScreens, EachScreenHasTheDarkBandsAtTopAndBottom) {
  for (const char* screen : {"options", "about", "statistics", "credits"}) {
    go(screen);
    f.frames(30);  // past any fade-in
    const Image& shown = f.platform->last_frame();
    const Pixel ink = opaque(kInk);
    // Left of the title and of the buttons, where only the bands are drawn.
    for (int y : {0, 39, 320 - 48, 319}) EXPECT_EQ(shown.at(1, y), ink) << screen << " y " << y;
    EXPECT_NE(shown.at(1, 40 + 8), ink) << screen;  // the backdrop shows between the bands
  }
}

TEST_F(SettingsScreens, TheBackKeyGoesWhereBackGoes) {
  struct Case {
    const char* screen;
    const char* back_to;
  };
  for (const Case& c : {Case{"options", "menu"}, Case{"about", "options"},
                        Case{"statistics", "options"}, Case{"credits", "about"}}) {
    go(c.screen);
    f.platform->tap(Key::Back);
    f.frames(3);
    EXPECT_EQ(f.world().screen(), c.back_to) << c.screen;
  }
}

TEST_F(SettingsScreens, TheirTextsFitTheView) {
  Canvas& canvas = f.game->canvas();
  canvas.set_font(f.state().menuFont);
  ASSERT_NE(canvas.font(), nullptr);
  std::vector<std::string_view> lines = {kMakerCredit, kVersionLabel, kMadeBy};
  for (const LibraryCredit& c : library_credits()) {
    lines.push_back(c.library);
    lines.push_back(c.licence);
  }
  for (std::string_view line : lines) EXPECT_LE(canvas.text_width(line), 180 - 8) << line;
  // The about paragraph ends well above the social buttons' row, a little below the middle.
  go("about");
  const auto* about = f.world().first<objAbout>();
  ASSERT_NE(about, nullptr);
  EXPECT_NE(about->text.find("created by#the Glacimo team."), std::string::npos);
  EXPECT_LT(objAbout::kTextY + canvas.text_height(about->text, objAbout::kLineSep, 180 - 32),
            160 + 16 - 12);
}

// --- The reset -------------------------------------------------------------------------------

// An episode with purchases, coins and three objectives on display, all saved.
struct Reset : SettingsScreens {
  void play_a_while(int lvl) {
    f.world().each<objObjective>([](objObjective& o) { o.destroy(); });
    episode(lvl);
    GlobalState& s = f.state();
    s.playerspeed = 3;
    s.magnets = 1;
    s.coins = 50;
    s.gems = 30;
    s.currency = lvl == 1 ? s.coins : s.gems;
    s.objectives_list = {"objObjectiveTime"};
    s.tier_list = {2};
    for (int i = 0; i < 3; ++i) {
      auto& o = f.world().create<objObjective>();
      o.tier = i + 1;
      s.objective[size_t(i)] = o.handle();
    }
    ASSERT_TRUE(save_data(s, f.storage(), f.game->random()));
    ASSERT_TRUE(save_stats(s, f.storage(), f.game->random()));
    ASSERT_TRUE(save_objectives(s, f.storage(), f.game->random(), stored_objective_slots(*f.game)));
    go("options");
    before = files();
  }
  std::vector<std::optional<std::string>> files() {
    const GlobalState& s = f.state();
    return {f.storage().read(s.data_file_name[size_t(s.lvl)]),
            f.storage().read(s.objectives_file_name[size_t(s.lvl)]), f.storage().read(kStatsFile)};
  }
  // What RESET's press does.
  void press_reset() {
    ASSERT_NE(f.game->hooks.reset_episode, nullptr);
    f.game->hooks.reset_episode(*f.game);
    f.frames(1);
    const auto* box = f.world().first<objQuestionBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, kResetQuestion);
  }
  void answer(bool yes) {
    f.platform->touch_tap(0, kMiddle + (yes ? 36 : -36), 160 + 39);
    f.frames(3);
    EXPECT_EQ(f.world().count<objQuestionBox>(), 0);
    EXPECT_EQ(f.world().count<objQuestionButton>(), 0);  // its buttons went with it
  }
  void expect_untouched() {
    const GlobalState& s = f.state();
    EXPECT_EQ(s.playerspeed, 3);
    EXPECT_EQ(s.magnets, 1);
    EXPECT_EQ(s.coins, 50);
    EXPECT_EQ(s.objectives_list.size(), 1u);
    EXPECT_EQ(f.world().count<objObjective>(), 3);
    EXPECT_EQ(files(), before);
  }
  std::vector<std::optional<std::string>> before;
};

TEST_F(Reset, NothingChangesUntilTheQuestionIsAnswered) {
  play_a_while(1);
  press_reset();
  f.frames(30);
  EXPECT_TRUE(f.state().paused);  // the settings' buttons wait for the answer
  expect_untouched();
}

TEST_F(Reset, NoAndTheBackKeyChangeNothing) {
  for (bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "the back key" : "NO");
    play_a_while(1);
    press_reset();
    if (by_key) {
      f.platform->tap(Key::Back);
      f.frames(3);
      EXPECT_EQ(f.world().count<objQuestionBox>(), 0);
    } else {
      answer(false);
    }
    expect_untouched();
    EXPECT_FALSE(f.state().paused);
    EXPECT_EQ(f.world().count<objMessageBox>(), 0);
    EXPECT_EQ(f.world().screen(), "options");
  }
}

TEST_F(Reset, YesResetsTheEpisodeAndSavesIt) {
  // Episode 1's running balance is the coins; episode 2's is the gems, which stay.
  struct Case {
    int lvl;
    double currency_after, gems_after;
  };
  for (const Case& c : {Case{1, 0, 30}, Case{2, 30, 30}}) {
    SCOPED_TRACE(c.lvl);
    play_a_while(c.lvl);
    press_reset();
    answer(true);
    const GlobalState& s = f.state();

    // The shop's purchases are back at their defaults, in play and in the file.
    EXPECT_EQ(s.playerspeed, 0);
    EXPECT_EQ(s.magnets, 0);
    EXPECT_EQ(s.stars, 1);
    SavedState stored;
    fill_episode_tables(stored);
    stored.lvl = c.lvl;
    EXPECT_EQ(load_data(stored, f.storage()), LoadOutcome::kLoaded);
    EXPECT_EQ(stored.playerspeed, 0);
    EXPECT_EQ(stored.magnets, 0);

    // The objectives are gone and the episode's queue is composed afresh, from its first
    // tier; the record, with no objective left to save, keeps what it held until the menu fills
    // the slots again.
    EXPECT_EQ(f.world().count<objObjective>(), 0);
    EXPECT_EQ(s.objectives_list.size(), c.lvl == 1 ? 79u : 69u);
    EXPECT_EQ(s.tier_list.size(), s.objectives_list.size());
    EXPECT_EQ(s.tier_list.front(), 1);
    EXPECT_EQ(files()[1], before[1]);

    // The coins are gone; another episode's balance stays, and the statistics are saved.
    EXPECT_EQ(s.coins, 0);
    EXPECT_EQ(s.currency, c.currency_after);
    EXPECT_EQ(s.gems, c.gems_after);
    EXPECT_EQ(load_stats(stored, f.storage(), 6), LoadOutcome::kLoaded);
    EXPECT_EQ(stored.coins, 0);
    EXPECT_EQ(stored.gems, c.gems_after);

    // And the player is told.
    const auto* message = f.world().first<objMessageBox>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, kResetDone);
    EXPECT_TRUE(s.paused);  // the message holds the screen until it is closed
    f.platform->tap(Key::Back);
    f.frames(2);
    EXPECT_EQ(f.world().count<objMessageBox>(), 0);
    EXPECT_FALSE(s.paused);
  }
}

}  // namespace
}  // namespace glacimo
