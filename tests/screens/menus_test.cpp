// The menu, the episode and control selections and the new-top-score screen, played through
// the frame loop with touches and keys: the first start from the title's drop to the first
// run, a later start, where a run leads, unlocks, locked episodes, the reminders and the slots.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/control.hpp"
#include "frame/icon_buttons.hpp"
#include "objectives/objective.hpp"
#include "persistence/stats_record.hpp"
#include "run/run_fixture.hpp"
#include "screens/levelselect.hpp"
#include "screens/menu.hpp"
#include "screens/newtopscore.hpp"
#include "support/alloc_counter.hpp"
#include "support/game_fixture.hpp"
#include "world/flash.hpp"

namespace glacimo {
namespace {

using test::GameFixture;

// Where the widgets stand, in view pixels, once they have slid in.
constexpr double kRowY = 256, kGoX = 64, kGoY = 292;
double episode_x(int lvl) { return 36.0 * lvl; }
constexpr int kSlideIn = 45;  // frames for the selection's buttons to reach their places

// The objective queue as the menu sees it: every call makes a plain objective.
int objectives_made = 0;
Entity* next_test_objective(Game& g, double x, double y) {
  ++objectives_made;
  return &g.world().create<objObjective>(x, y);
}

struct Menus {
  // The statistics the save folder holds before the game starts (none without `stored`).
  explicit Menus(const std::function<void(GlobalState&)>& stored = {}, int month = 6) {
    f.platform->set_month(month);
    if (stored) {
      GlobalState s;
      default_stats(s);
      s.played1_3 = true;
      stored(s);
      Random r;
      save_stats(s, f.storage(), r);
    }
    f.start();
    f.game->hooks.next_objective = &next_test_objective;
    objectives_made = 0;
  }
  // From start-up to the title waiting for its touch.
  void to_touch() {
    ASSERT_GT(f.until_screen("menu"), 0);
    ASSERT_GT(until([&] { return title() != nullptr && title()->touch; }, 300), 0);
  }
  // Past the start-up screens, straight to a screen.
  void go(const char* screen) {
    f.frames(1);
    f.world().goto_screen(screen);
    f.frames(1);
    ASSERT_EQ(f.world().screen(), screen);
  }
  int until(const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      if (!f.frames(1)) return -1;
      if (done()) return i;
    }
    return -1;
  }
  void touch(double x, double y) {
    f.platform->touch_tap(0, x, y);
    f.frames(3);
  }
  void key(Key k) {
    f.platform->tap(k);
    f.frames(2);
  }
  objTitle* title() { return f.world().first<objTitle>(); }
  objMenu* menu() { return f.world().first<objMenu>(); }
  objSelectButton* go_button() { return f.world().first<objSelectButton>(); }
  objLevelButton* episode(int lvl) {
    objLevelButton* found = nullptr;
    f.world().each<objLevelButton>([&](objLevelButton& b) {
      if (b.lvl == lvl) found = &b;
    });
    return found;
  }
  std::string message() {
    const objMessageBox* box = f.world().first<objMessageBox>();
    return box != nullptr ? std::string(box->text) : "";
  }
  GlobalState stored_stats() {
    GlobalState s;
    default_stats(s);
    load_stats(s, f.storage(), 6);
    return s;
  }
  GlobalState& state() { return f.state(); }
  World& world() { return f.world(); }

  GameFixture f;
};

TEST(FirstStart, ATouchOnTheTitleOpensTheEpisodesAndGoLeadsThroughTheControlsToTheRun) {
  Menus m;
  m.to_touch();
  EXPECT_EQ(m.world().view.y, -80);  // the bar and the score wait below the screen
  EXPECT_FALSE(m.world().exists<objLevelSelect>());
  EXPECT_EQ(m.state().lvl, 0);

  m.touch(episode_x(1), kRowY + 32);  // where the first episode's button appears
  ASSERT_TRUE(m.world().exists<objLevelSelect>());
  EXPECT_EQ(m.world().screen(), "menu");
  EXPECT_EQ(m.state().lvl, 0);  // the touch that opened it chose nothing
  EXPECT_FALSE(m.title()->touch);
  EXPECT_EQ(m.world().count<objLevelButton>(), 4);
  m.f.frames(kSlideIn);
  if (test::allocation_counting()) {
    const auto before = test::allocation_count();
    m.f.frames(30);
    EXPECT_EQ(test::allocation_count() - before, 0u) << "a frame of the selection allocates";
  }
  // No episode chosen yet: none selected, and GO! unseen and dead to a touch.
  for (int e = 1; e <= 4; ++e) EXPECT_FALSE(m.episode(e)->selected) << e;
  ASSERT_NE(m.go_button(), nullptr);
  EXPECT_FALSE(m.go_button()->enabled);
  EXPECT_EQ(m.go_button()->image_alpha, 0);
  m.touch(kGoX, kGoY + 32);  // where it waits
  EXPECT_EQ(m.world().screen(), "menu");

  m.touch(episode_x(1), kRowY);
  EXPECT_EQ(m.state().lvl, 1);
  EXPECT_TRUE(m.episode(1)->selected);
  EXPECT_TRUE(m.go_button()->enabled);
  EXPECT_EQ(m.go_button()->text, "GO!");
  m.f.frames(kSlideIn);
  EXPECT_GT(m.go_button()->image_alpha, 0.99);

  m.touch(kGoX, kGoY);  // before the very first run, the controls come first
  EXPECT_EQ(m.world().screen(), "controlselect");
  m.f.frames(kSlideIn);
  m.touch(kGoX, kGoY);
  EXPECT_EQ(m.world().screen(), "level");
}

TEST(FirstStart, TheKeysDoAllATouchDoes) {
  Menus m;
  m.to_touch();
  m.key(Key::Space);  // any key but the back key
  ASSERT_TRUE(m.world().exists<objLevelSelect>());
  m.f.frames(1);  // the episodes take the highlight once they begin to show
  // The highlight starts on the first episode and walks the row and down to GO!.
  EXPECT_TRUE(m.episode(1)->highlighted());
  m.key(Key::Right);
  m.key(Key::Right);
  EXPECT_TRUE(m.episode(3)->highlighted());
  EXPECT_FALSE(m.episode(1)->highlighted());
  m.key(Key::Down);  // GO! takes no highlight while no episode is chosen
  EXPECT_TRUE(m.episode(3)->highlighted());
  m.key(Key::Left);
  m.key(Key::Left);
  m.key(Key::Left);  // stops at the edge
  EXPECT_TRUE(m.episode(1)->highlighted());
  m.key(Key::Enter);
  EXPECT_EQ(m.state().lvl, 1);
  m.f.frames(1);                              // GO! takes the highlight once it begins to show
  EXPECT_TRUE(m.go_button()->highlighted());  // GO! leads on
  m.key(Key::Enter);
  EXPECT_EQ(m.world().screen(), "controlselect");
  m.f.frames(2);
  m.key(Key::Enter);
  EXPECT_EQ(m.world().screen(), "level");
}

TEST(FirstStart, NothingOpensBeforeTheTitleHasLandedNorWithTheBackKey) {
  Menus m;
  ASSERT_GT(m.f.until_screen("menu"), 0);
  m.f.frames(20);
  ASSERT_TRUE(m.title()->fall);
  m.touch(20, 20);
  m.key(Key::Enter);
  EXPECT_FALSE(m.world().exists<objLevelSelect>());
  m.until([&] { return m.title()->touch; }, 300);
  m.f.platform->press(Key::Back);  // the back key ends the game on the menu
  EXPECT_FALSE(m.f.frames(2));
  EXPECT_FALSE(m.world().exists<objLevelSelect>());
}

TEST(LaterStart, GoOnTheMenuBringsInTheMenuProperWithItsObjectives) {
  Menus m([](GlobalState& s) { s.totalgames = 3; });
  const std::string_view objectives_file = m.state().objectives_file_name[1];
  m.to_touch();
  m.touch(20, 20);
  m.f.frames(kSlideIn);
  m.touch(episode_x(1), kRowY);
  m.f.frames(kSlideIn);
  EXPECT_EQ(objectives_made, 0);
  m.touch(kGoX, kGoY);

  EXPECT_EQ(m.world().screen(), "menu");
  EXPECT_TRUE(m.title()->start);
  EXPECT_FALSE(m.world().exists<objLevelSelect>());
  EXPECT_FALSE(m.world().exists<objLevelButton>());
  EXPECT_FALSE(m.world().exists<objSelectButton>());
  EXPECT_EQ(m.menu()->target_y, 0);
  // The slots were filled one after another, shown late and later, and the queue was saved.
  EXPECT_EQ(objectives_made, 3);
  EXPECT_TRUE(m.f.storage().read(objectives_file).has_value());
  double previous = 2;
  for (size_t i = 0; i < 3; ++i) {
    const Entity* o = m.world().resolve(m.state().objective[i]);
    ASSERT_NE(o, nullptr) << i;
    EXPECT_LT(o->image_alpha, previous) << i;
    EXPECT_LT(o->image_alpha, 0) << i;
    EXPECT_EQ(o->y, m.state().objective_y[i]);
    previous = o->image_alpha;
  }
  m.f.frames(120);
  EXPECT_NEAR(m.world().view.y, 0, 0.01);  // the menu proper glided up into view
  // The keys take up from the play icon, not from where GO! was.
  ASSERT_NE(m.world().first<objPlayButtonIcon>(), nullptr);
  EXPECT_TRUE(m.world().first<objPlayButtonIcon>()->highlighted());
  EXPECT_GE(m.world().resolve(m.state().objective[2])->image_alpha, 1);
  if (test::allocation_counting()) {
    const auto before = test::allocation_count();
    m.f.frames(60);
    EXPECT_EQ(test::allocation_count() - before, 0u) << "a frame of the menu allocates";
  }

  // A claimed reward empties its slot; the next frame brings the next objective, soon seen.
  const EntityHandle claimed = m.state().objective[1];
  m.world().resolve(claimed)->destroy();
  m.f.frames(1);
  EXPECT_FALSE(m.state().objective[1].is_set());
  m.f.frames(1);
  ASSERT_TRUE(m.state().objective[1].is_set());
  EXPECT_NE(m.state().objective[1], claimed);
  EXPECT_EQ(m.world().resolve(m.state().objective[1])->image_alpha, -0.1);
  EXPECT_EQ(objectives_made, 4);
}

TEST(MenuSlots, NoObjectivesBeforeTheFirstRunOrWithoutAnEpisode) {
  struct Case {
    int lvl;
    double totalgames;
    int made;
  };
  for (const Case c : {Case{1, 0, 0}, Case{0, 4, 0}, Case{2, 1, 3}}) {
    Menus m;
    m.f.frames(1);
    m.state().intro = false;
    m.state().lvl = c.lvl;
    m.state().totalgames = c.totalgames;
    m.go("menu");
    m.f.frames(30);
    EXPECT_EQ(objectives_made, c.made) << c.lvl << " " << c.totalgames;
    EXPECT_EQ(m.world().count<objObjective>(), c.made);
  }
}

TEST(MenuReminders, AtMostOneAndTheShopsFirst) {
  constexpr const char* kShop =
      "Don't forget to visit the upgrade shop! Hit the shopping cart button to visit the shop.";
  constexpr const char* kObjectives =
      "Don't forget to claim your rewards from completed objectives! Hit the big green tick to "
      "claim a reward.";
  struct Case {
    int without_shop;
    double totalgames;
    int without_objective;
    const char* message;
    int shop_after, objective_after;
  };
  for (const Case c :
       {Case{5, 12, 4, kShop, 0, 4}, Case{5, 7, 3, kObjectives, 5, 0}, Case{4, 12, 6, "", 4, 6}}) {
    Menus m;
    m.f.frames(1);
    m.state().intro = false;
    m.state().gameswithoutshop = c.without_shop;
    m.state().gameswithoutobjective = c.without_objective;
    m.state().totalgames = c.totalgames;
    m.go("menu");
    EXPECT_LE(m.world().count<objMessageBox>(), 1);
    EXPECT_EQ(m.message(), c.message) << c.without_shop << " " << c.totalgames;
    EXPECT_EQ(m.state().gameswithoutshop, c.shop_after);
    EXPECT_EQ(m.state().gameswithoutobjective, c.objective_after);
  }
}

TEST(AfterARun, ANewBestShowsTheNewTopScoreAndItsBackIconLeadsOn) {
  struct Case {
    bool newlevel;
    const char* after;
  };
  for (const Case c : {Case{false, "menu"}, Case{true, "levelselect"}}) {
    test::RunFixture run(1, [](GlobalState& s) { s.intro = false; });  // the menu came first
    run.frames(10);
    run.level().points = 25;  // beats the best of 0
    run.state().newlevel = c.newlevel;
    run.penguin()->destroy();
    ASSERT_GT(run.f.until_screen("newtopscore", 600), 0);
    const objNewTop* top = run.world().first<objNewTop>();
    ASSERT_NE(top, nullptr);
    // Half a second in, the celebration: a white flash at half strength.
    run.frames(29);
    EXPECT_FALSE(run.world().exists<objFlash>());
    run.frames(1);
    ASSERT_TRUE(run.world().exists<objFlash>());
    EXPECT_NEAR(run.world().first<objFlash>()->image_alpha, 0.45, 1e-9);  // after one fade
    run.frames(30);
    EXPECT_NEAR(top->y, 320 / 2 - 16, 0.01);

    run.platform().tap(Key::Back);
    run.frames(2);
    EXPECT_EQ(run.world().screen(), c.after) << c.newlevel;
    if (c.newlevel) {
      EXPECT_EQ(run.world().count<objObjective>(), 0);
    } else {
      EXPECT_EQ(run.world().first<objTitle>()->text, "GAME OVER!");
    }
  }
}

TEST(EpisodeSelection, APendingUnlockIsGrantedHalfASecondAfterItOpensAndSaved) {
  struct Case {
    int month;
    int lvl;
    bool on_the_menu;  // the first start's selection, else the screen of its own
  };
  for (const Case c : {Case{10, 3, true}, Case{12, 4, false}, Case{6, 2, false}}) {
    Menus m({}, c.month);
    if (c.on_the_menu) {
      m.to_touch();
      m.touch(20, 20);
    } else {
      m.f.frames(1);
      m.state().lvl = 1;
      m.state().unlock[2] = c.lvl == 2;  // the key found in the shaft
      m.state().newlevel = true;
      m.go("levelselect");
    }
    ASSERT_TRUE(m.state().unlock[size_t(c.lvl)]) << c.lvl;
    ASSERT_TRUE(m.episode(c.lvl)->locked);
    m.f.frames(26);
    EXPECT_FALSE(m.state().unlocked[size_t(c.lvl)]) << c.lvl;
    m.f.frames(4);
    EXPECT_TRUE(m.state().unlocked[size_t(c.lvl)]) << c.lvl;
    EXPECT_FALSE(m.state().unlock[size_t(c.lvl)]);
    EXPECT_FALSE(m.state().newlevel);
    EXPECT_FALSE(m.episode(c.lvl)->locked);
    EXPECT_TRUE(m.stored_stats().unlocked[size_t(c.lvl)]) << c.lvl;
  }
}

TEST(EpisodeSelection, ALockedEpisodeIsChosenButNotStarted) {
  struct Case {
    int lvl;
    const char* message;
  };
  for (const Case c :
       {Case{2, "The Castle is locked! Reach 1000m in the first level and look for the key."},
        Case{3, "Play during October to unlock the Halloween Episode."},
        Case{4, "Play during December to unlock the Christmas Episode."}}) {
    Menus m([](GlobalState& s) { s.totalgames = 2; });
    m.f.frames(1);
    m.state().lvl = 1;
    m.go("levelselect");
    m.f.frames(kSlideIn);
    m.touch(episode_x(c.lvl), kRowY);
    EXPECT_EQ(m.state().lvl, c.lvl);
    EXPECT_TRUE(m.episode(c.lvl)->selected);
    EXPECT_FALSE(m.episode(1)->selected);
    EXPECT_TRUE(m.episode(c.lvl)->locked);
    EXPECT_EQ(m.go_button()->text, "LOCKED!");
    m.touch(kGoX, kGoY);
    EXPECT_EQ(m.message(), c.message);
    ASSERT_NE(m.world().first<objMessageBox>(), nullptr);
    EXPECT_EQ(m.world().first<objMessageBox>()->picture,
              m.f.game->assets().find_sprite("spr_lock"));
    m.f.frames(10);
    EXPECT_EQ(m.world().screen(), "levelselect") << c.lvl;
    // An unlocked one starts from here, after a first run: on to the menu.
    m.key(Key::Back);  // closes the box
    EXPECT_FALSE(m.world().game_ended());
    m.touch(episode_x(1), kRowY);
    EXPECT_EQ(m.go_button()->text, "GO!");
    m.touch(kGoX, kGoY);
    EXPECT_EQ(m.world().screen(), "menu") << c.lvl;
  }
}

TEST(EpisodeSelection, PressingTheChosenEpisodeAgainChangesNothing) {
  Menus m;
  m.f.frames(1);
  m.state().lvl = 1;
  m.state().gamesthissession = 2;
  m.go("levelselect");
  // Arriving selects the current episode, with its flash, and starts the session afresh.
  EXPECT_TRUE(m.episode(1)->selected);
  EXPECT_TRUE(m.world().exists<objFlash>());
  EXPECT_EQ(m.state().gamesthissession, 0);
  m.f.frames(kSlideIn);
  ASSERT_FALSE(m.world().exists<objFlash>());
  m.state().gamesthissession = 2;
  m.f.platform->touch_tap(0, episode_x(1), kRowY);
  for (int i = 0; i < 3; ++i) {
    m.f.frames(1);
    EXPECT_FALSE(m.world().exists<objFlash>());
  }
  EXPECT_EQ(m.state().gamesthissession, 2);
  m.touch(episode_x(2), kRowY);
  EXPECT_EQ(m.state().gamesthissession, 0);
}

TEST(EpisodeSelection, TheBackKeyEndsTheGameOnBothSelections) {
  for (const char* screen : {"levelselect", "controlselect"}) {
    Menus m;
    m.f.frames(1);
    m.state().lvl = 1;
    m.go(screen);
    m.f.platform->tap(Key::Back);
    EXPECT_FALSE(m.f.frames(2)) << screen;
    EXPECT_TRUE(m.world().game_ended()) << screen;
  }
}

}  // namespace
}  // namespace glacimo
