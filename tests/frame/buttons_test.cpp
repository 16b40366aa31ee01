// The screens' buttons through the frame loop: a press and its release, a message box over a
// button, where each button leads and what it saves on the way, the back key pressing BACK, and
// the buttons of the makers' pages.
#include "frame/buttons.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "frame/credits.hpp"
#include "frame/icon_buttons.hpp"
#include "frame/shop_buttons.hpp"
#include "frame/sliders.hpp"
#include "frame/widget_fixture.hpp"
#include "objectives/objective.hpp"
#include "persistence/settings_record.hpp"

namespace glacimo {
namespace {

using test::WidgetFixture;

constexpr double kX = 90, kY = 160;  // where the tests put their button

// A tap sounds twice, once on the way down and once on release, and the sounds depend on where the
// pointer went down: sliding off still gives both, sliding on gives none. onPress needs both ends
// on the button.
TEST(Button, APressCountsOnlyWhenItIsReleasedOnTheButton) {
  struct Case {
    const char* what;
    double down_y, up_y;  // pointer 0 goes down, moves, goes up
    bool enabled;
    int clicks;
    bool pressed;  // onPress ran (ABOUT leads to its screen)
  } cases[] = {
      {"released on it", kY, kY, true, 2, true},
      {"slid off before the release", kY, kY + 30, true, 2, false},
      {"slid on from outside", kY + 30, kY, true, 0, false},
      {"disabled", kY, kY, false, 0, false},
  };
  for (const Case& c : cases) {
    WidgetFixture w;
    auto& about = w.world().create<objAboutButton>(kX, kY);
    about.enabled = c.enabled;
    w.touch_down(kX, c.down_y);
    // The 20 px sideways stay within the button; only the 30 px of y in the table take the pointer
    // off it.
    w.touch_move(kX + 20, c.up_y);
    w.touch_up();
    w.frames(1);
    EXPECT_EQ(w.heard("snd_click"), c.clicks) << c.what;
    EXPECT_EQ(w.screen(), c.pressed ? "about" : "options") << c.what;
  }
}

TEST(Button, AMessageBoxOverAButtonTakesTheTapAndTheButtonStaysStill) {
  WidgetFixture w;
  w.world().create<objAboutButton>(kX, kY);
  messagebox(w.game(), "hello");
  w.frames(1);
  ASSERT_TRUE(w.state().paused);
  w.tap(kX, kY);
  w.frames(1);
  EXPECT_EQ(w.world().count<objMessageBox>(), 0);
  EXPECT_FALSE(w.state().paused);
  EXPECT_EQ(w.screen(), "options");
  // A button that answered the same tap would add its own two sounds and make it 4.
  EXPECT_EQ(w.heard("snd_click"), 2);  // the box's own press and release
}

// Each case opens its own fixture on the from screen, makes the button there, taps it and compares
// the screen one frame later. The maker functions also set up whatever else the case wants on the
// screen.
TEST(Button, EachButtonLeadsToItsScreen) {
  struct Case {
    const char* what;
    const char* from;
    std::function<objButton&(World&)> make;
    const char* to;
  } cases[] = {
      {"PLAY!", "menu", [](World& w) -> objButton& { return w.create<objPlayButton>(kX, kY); },
       "level"},
      {"play icon", "menu",
       [](World& w) -> objButton& { return w.create<objPlayButtonIcon>(kX, kY); }, "level"},
      {"ABOUT", "options", [](World& w) -> objButton& { return w.create<objAboutButton>(kX, kY); },
       "about"},
      {"CREDITS", "about",
       [](World& w) -> objButton& { return w.create<objCreditsButton>(kX, kY); }, "credits"},
      {"STATS", "options", [](World& w) -> objButton& { return w.create<objStatsButton>(kX, kY); },
       "statistics"},
      {"options icon", "menu",
       [](World& w) -> objButton& { return w.create<objOptionsButtonIcon>(kX, kY); }, "options"},
      {"BACK", "options", [](World& w) -> objButton& { return w.create<objBackButton>(kX, kY); },
       "menu"},
      {"BACK to the settings", "about",
       [](World& w) -> objButton& {
         auto& b = w.create<objBackButton>(kX, kY);
         // The destination is read at the press, so it can be changed after the button is made.
         b.destination = "options";
         return b;
       },
       "options"},
      {"episodes icon", "menu",
       [](World& w) -> objButton& { return w.create<objLevelsButtonIcon>(kX, kY); }, "levelselect"},
      {"back icon", "newtopscore",
       [](World& w) -> objButton& { return w.create<objBackButtonIcon>(kX, kY); }, "menu"},
      {"share icon after a run", "newtopscore",
       [](World& w) -> objButton& {
         // Stands 60 px lower, clear of the tap. After a run the share icon ends on the menu, as
         // the back icon does; on the statistics the same pair stays put.
         w.create<objBackButtonIcon>(kX, kY + 60);
         return w.create<objShareButtonIcon>(kX, kY);
       },
       "menu"},
      {"share icon on the statistics", "statistics",
       [](World& w) -> objButton& {
         w.create<objBackButtonIcon>(kX, kY + 60);
         return w.create<objShareButtonIcon>(kX, kY);
       },
       "statistics"},
      {"\"...\"", "menu", [](World& w) -> objButton& { return w.create<objOptionsButton>(kX, kY); },
       "menu"},
  };
  for (const Case& c : cases) {
    WidgetFixture w(c.from);
    objButton& b = c.make(w.world());
    w.tap(b.x, b.y);
    w.frames(1);
    EXPECT_EQ(w.screen(), c.to) << c.what;
  }
}

TEST(Button, TheLabelsAndIcons) {
  WidgetFixture w("menu");
  // The label depends on the screen: dots on the menu, BACK in the shop.
  EXPECT_EQ(w.world().create<objBackButton>().text, "...");
  EXPECT_EQ(w.world().create<objPlayButtonIcon>().icon, objIconButton::kPlay);
  // One game played in this session turns kPlay into kPlayAgain for the button made next.
  w.state().gamesthissession = 1;
  EXPECT_EQ(w.world().create<objPlayButtonIcon>().icon, objIconButton::kPlayAgain);
  EXPECT_TRUE(w.world().create<objIconButton>().text.empty());
  WidgetFixture shop("shop");
  EXPECT_EQ(shop.world().create<objBackButton>().text, "BACK");
}

TEST(Button, TheBackIconLeadsToTheEpisodesWhenOneWasNewlyUnlocked) {
  WidgetFixture w("newtopscore");
  // Without this flag the same tap leads to the menu, as the table of screens above expects.
  w.state().newlevel = true;
  auto& back = w.world().create<objBackButtonIcon>(kX, kY);
  w.tap(back.x, back.y);
  w.frames(1);
  EXPECT_EQ(w.screen(), "levelselect");
}

// Leaving the menu for good saves the objectives first and takes them off; BACK elsewhere and the
// back icon after a run (to the menu) leave them where they are.
TEST(Button, LeavingTheMenuSavesTheObjectivesAndTakesThemOff) {
  struct Case {
    const char* what;
    const char* from;
    std::function<objButton&(World&)> make;
    // Decides where the back icon leads: to the episodes, which takes the objectives off without
    // saving them, or to the menu, which leaves them.
    bool newlevel;
    bool saved, removed;
  } cases[] = {
      {"BACK on the menu", "menu",
       [](World& w) -> objButton& { return w.create<objBackButton>(kX, kY); }, false, true, true},
      {"episodes icon", "menu",
       [](World& w) -> objButton& { return w.create<objLevelsButtonIcon>(kX, kY); }, false, true,
       true},
      {"BACK on the settings", "options",
       [](World& w) -> objButton& { return w.create<objBackButton>(kX, kY); }, false, false, false},
      {"back icon, a new episode", "newtopscore",
       [](World& w) -> objButton& { return w.create<objBackButtonIcon>(kX, kY); }, true, false,
       true},
      {"back icon to the menu", "newtopscore",
       [](World& w) -> objButton& { return w.create<objBackButtonIcon>(kX, kY); }, false, false,
       false},
  };
  for (const Case& c : cases) {
    WidgetFixture w(c.from);
    // The episode picks the file: the objectives of episode 1 go to entry 1 of
    // objectives_file_name.
    w.state().lvl = 1;
    w.state().newlevel = c.newlevel;
    for (size_t i = 0; i < 3; ++i) {
      auto& o = w.world().create<objObjective>();
      o.tier = int(i) + 1;
      w.state().objective[i] = o.handle();
    }
    const std::string_view file = w.state().objectives_file_name[1];
    // The file must not exist beforehand, or its presence after the tap would prove nothing.
    ASSERT_FALSE(w.f.storage().exists(file));
    objButton& b = c.make(w.world());
    w.tap(b.x, b.y);
    w.frames(1);
    EXPECT_EQ(w.f.storage().exists(file), c.saved) << c.what;
    EXPECT_EQ(w.world().count<objObjective>(), c.removed ? 0 : 3) << c.what;
  }
}

TEST(Button, BackAndTheEpisodesIconSaveTheSettings) {
  for (bool episodes : {false, true}) {
    WidgetFixture w(episodes ? "menu" : "about");
    w.state().musicvolume = 0.3;
    ASSERT_FALSE(w.f.storage().exists(kSettingsFile));
    // The two buttons have different types and the conditional needs a common one; casting one arm
    // to objButton lets the other convert to it.
    objButton& b = episodes ? static_cast<objButton&>(w.world().create<objLevelsButtonIcon>(kX, kY))
                            : w.world().create<objBackButton>(kX, kY);
    w.tap(b.x, b.y);
    // Loads into a separate state, so the volume comes from the stored record and not from the
    // running game. It is read straight after the tap, with no further frame.
    GlobalState read;
    EXPECT_EQ(load_settings(read, w.f.storage()), LoadOutcome::kLoaded) << episodes;
    EXPECT_DOUBLE_EQ(read.musicvolume, 0.3);
  }
}

TEST(Button, TheBackKeyPressesBackOnTheSettingsScreens) {
  for (const char* screen : {"shop", "about", "options", "statistics", "credits"}) {
    WidgetFixture w(screen);
    auto& back = w.world().create<objBackButton>(kX, kY);
    // levelselect is neither a screen of the list nor the menu that BACK leads to from the
    // settings, so arriving there shows that the key went through this button.
    back.destination = "levelselect";
    w.key(Key::Back);
    EXPECT_EQ(w.screen(), "levelselect") << screen;
  }
}

TEST(Button, ResetAndShareCallTheirHooksAndDoNothingWithoutThem) {
  // Static because the hooks are lambdas without captures, which may still use static locals. The
  // assignment below clears them again when the test is repeated in one process.
  static int resets = 0, scores = 0, stats = 0;
  resets = scores = stats = 0;
  // The first pass taps with no hooks set and must change nothing, so each count of 1 comes from
  // the second pass.
  for (bool hooked : {false, true}) {
    WidgetFixture w("statistics");
    if (hooked) {
      w.game().hooks.reset_episode = [](Game&) { ++resets; };
      w.game().hooks.share_score = [](Game&) { ++scores; };
      w.game().hooks.share_stats = [](Game&) { ++stats; };
    }
    auto& reset = w.world().create<objResetButton>(kX, kY);
    auto& share = w.world().create<objShareButtonIcon>(kX, kY + 40);
    w.tap(reset.x, reset.y);
    w.tap(share.x, share.y);
    w.frames(1);
    EXPECT_EQ(w.screen(), "statistics");
  }
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(stats, 1);
  EXPECT_EQ(scores, 0);  // the statistics share their own
}

TEST(Button, TheMusicNoteShowsTheCreditAndTheMusicSliderMakesIt) {
  WidgetFixture w;
  // Creating the slider also creates the music note, kHelpLeft to its left; the test makes no note
  // itself.
  auto& slider = w.world().create<objMusicSlider>(kX, kY);
  objMusicHelpButton* note = w.world().first<objMusicHelpButton>();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->x, slider.x - objMusicSlider::kHelpLeft);
  EXPECT_EQ(note->y, slider.y);
  w.tap(note->x, note->y);
  const objMessageBox* box = w.world().first<objMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text, "\"Glacimo Theme\" by#The Glacimo team");
  EXPECT_EQ(music_credit_text(), std::string_view(box->text));
}

TEST(Button, APageWithoutAnAddressGetsNoButtonAndAButtonOpensItsAddress) {
  WidgetFixture w("about");
  // Counts the sites with an address from the table itself, so the expectation follows the table
  // when entries change, down to zero buttons if none has one.
  int with_address = 0;
  for (const SocialSite& site : kSocialSites) with_address += !site.url.empty();
  EXPECT_EQ(make_social_buttons(w.game(), kX, kY, 24), with_address);
  EXPECT_EQ(w.world().count<objSocialButton>(), with_address);

  auto& page = w.world().create<objSocialButton>(kX, kY + 60);
  page.url = "https://example.org/glacimo";
  w.tap(page.x, page.y);
  EXPECT_EQ(w.platform().urls_opened(), 1);
  EXPECT_EQ(w.platform().last_url(), "https://example.org/glacimo");
  // A button whose address is emptied later must open nothing: the count of opened addresses stays
  // at 1.
  page.url.clear();
  w.tap(page.x, page.y);
  EXPECT_EQ(w.platform().urls_opened(), 1);
}

}  // namespace
}  // namespace glacimo
