// The shop screen through the frame loop: each episode's store with its tabs and lists, taps
// that buy and drags that scroll, the spring at both ends of a long list, the band under the
// tabs, the wheel and the keyboard, and purchases that reach the disk before they show.
#include "shop/shop_screen.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/game.hpp"
#include "frame/widgets.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "shop/shop_tab.hpp"
#include "support/game_fixture.hpp"
#include "world/flash.hpp"

namespace glacimo {
namespace {

// The real game on the shop screen of an episode, with a balance to spend.
struct ShopScreen {
  explicit ShopScreen(int lvl, double balance = 100000, std::string folder = "") : f(folder) {
    f.start();
    f.frames(1);  // past the start screen
    GlobalState& s = f.state();
    s.lvl = lvl;
    default_data(s);
    s.currency = balance;
    s.totalgames = 3;
    f.world().start_screen("shop");
    frames(2);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) f.frames(1);
  }
  objShop& shop() {
    objShop* s = f.world().first<objShop>();
    EXPECT_NE(s, nullptr);
    return *s;
  }
  objShopTab& tab(size_t i) {
    objShopTab* t = f.world().get(shop().tabs[i]);
    EXPECT_NE(t, nullptr);
    return *t;
  }
  objShopItem& row(objShopTab& t, size_t i) {
    objShopItem* item = f.world().get(t.items.at(i));
    EXPECT_NE(item, nullptr);
    return *item;
  }
  std::vector<std::string> names(objShopTab& t) {
    std::vector<std::string> out;
    for (size_t i = 0; i < t.items.size(); ++i) out.emplace_back(row(t, i).name);
    return out;
  }
  // The centre of row i's buy button in view pixels.
  double button_x(objShopTab& t, size_t i) { return f.world().view.width / 2 + row(t, i).button_x; }
  double button_y(objShopTab& t, size_t i) { return t.row_top(i) + row(t, i).button_y; }

  void down(double x, double y) {
    f.platform->touch_down(0, x, y);
    frames(1);
  }
  void move(double x, double y) {
    f.platform->touch_move(0, x, y);
    frames(1);
  }
  void up() {
    f.platform->touch_up(0);
    frames(1);
  }
  void tap(double x, double y) {
    down(x, y);
    up();
  }
  void key(Key k) {
    f.platform->tap(k);
    frames(2);
  }
  // Keeps a picture of the frame when GLACIMO_SHOTS names a folder, for looking at.
  void shot(const std::string& name) {
    const char* dir = std::getenv("GLACIMO_SHOTS");
    if (dir == nullptr) return;
    save_png(f.platform->last_frame(), std::string(dir) + "/" + name + ".png");
  }
  std::string message() {
    objMessageBox* box = f.world().first<objMessageBox>();
    return box != nullptr ? std::string(box->text) : "";
  }

  test::GameFixture f;
};

TEST(ShopScreen, EachEpisodeOpensItsOwnStore) {
  struct Case {
    int lvl;
    const char* title;
    std::vector<std::string> first_tab;
  };
  const Case cases[] = {
      {1,
       "PENGU'S STORE",
       {"RUN SPEED", "GROUND POUND!", "PENGUIN SMASH!", "STARTING SHIELD", "MAGNETIZED"}},
      {2, "CASTLE SHOP", {"RUN SPEED", "KNIGHT'S SHIELD!"}},
      {3, "SPOOKY STORE", {"RUN SPEED", "DEMON PENGUIN!"}},
      {4, "WINTER STORE", {"RUN SPEED"}},
  };
  for (const Case& c : cases) {
    ShopScreen s(c.lvl);
    EXPECT_EQ(s.shop().name, c.title);
    EXPECT_TRUE(s.tab(0).selected);
    EXPECT_FALSE(s.tab(1).selected);
    EXPECT_EQ(s.names(s.tab(0)), c.first_tab) << c.title;
    EXPECT_EQ(s.f.state().gameswithoutshop, 0);
    s.frames(40);
    s.shot("store" + std::to_string(c.lvl));
    // Every tab, turned by the wheel to the end of its list.
    for (size_t i = 0; i < 3; ++i) {
      objShopTab& t = s.tab(i);
      s.tap(t.x, t.y + 8);
      ASSERT_TRUE(t.selected) << c.title << " tab " << i;
      s.f.platform->turn_wheel(-20);
      s.frames(150);
      const double end = t.scrolls() ? t.height - 2 - double(t.items.size()) * t.item_height
                                     : objShopTab::kTopBand;
      EXPECT_NEAR(t.yy, end, 0.01) << c.title << " tab " << i;
      s.shot("store" + std::to_string(c.lvl) + "_tab" + std::to_string(i) + "_end");
    }
  }
}

// Reads the episode's upgrade and statistics records back from the storage folder.
GlobalState on_disk(test::GameFixture& f, int lvl) {
  GlobalState d;
  d.lvl = lvl;
  load_data(d, f.storage());
  load_stats(d, f.storage(), 6);
  return d;
}

TEST(ShopScreen, FollowUpsOfWhatIsOwnedAreListedRightAfterIt) {
  {
    // The star is owned from the start outside episode 4, so its three follow-ups are there.
    ShopScreen s(1);
    EXPECT_EQ(
        s.names(s.tab(1)),
        (std::vector<std::string>{"STAR POWERUP", "STAR DURATION", "STAR FREQUENCY", "STAR SPEED",
                                  "FREEZE POWERUP", "BUBBLE POWERUP", "MAGNET POWERUP"}));
  }
  {
    // A shield zap bought shows its extra zap after the shield's three; a fire ruby its size.
    ShopScreen s(4);
    GlobalState& st = s.f.state();
    st.stars = st.lightningshield = st.lightningshieldzap = 1;
    st.bigrubies = st.firerubies = 1;
    st.currency = 5;
    s.f.world().start_screen("shop");
    s.frames(2);
    EXPECT_EQ(s.names(s.tab(1)),
              (std::vector<std::string>{"LIGHTNING GEMS", "GEM FREQUENCY", "CHAIN LIGHTNING",
                                        "LIGHTNING SHIELD", "LIGHTNING CHARGE", "SHIELD THICKNESS",
                                        "SHIELD ZAP", "EXTRA SHIELD ZAP"}));
    EXPECT_EQ(s.names(s.tab(2)),
              (std::vector<std::string>{"RUBY FREQUENCY", "BIG RUBIES!", "BIG FREQUENCY",
                                        "BIG DISTANCE", "FIRE RUBIES!", "EXPLOSION SIZE"}));
  }
}

TEST(ShopScreen, ATapOnABuyButtonBuysAndTheFilesHaveItBeforeTheRowShowsIt) {
  ShopScreen s(3, 1500);
  objShopTab& t = s.tab(0);
  objShopItem& demon = s.row(t, 1);
  ASSERT_EQ(demon.name, "DEMON PENGUIN!");
  EXPECT_EQ(t.currency_frame, 2);  // the soul beside every price, as beside the balance
  s.tap(s.button_x(t, 1), s.button_y(t, 1));
  EXPECT_EQ(s.f.state().demonpenguin, 1);
  EXPECT_EQ(s.f.state().currency, 500);
  EXPECT_FALSE(demon.enabled);
  EXPECT_EQ(s.names(t), (std::vector<std::string>{"RUN SPEED", "DEMON PENGUIN!", "DEMON PLASMA",
                                                  "DEMON SHIELD", "SKELETON PENGUIN!"}));
  const GlobalState d = on_disk(s.f, 3);
  EXPECT_EQ(d.demonpenguin, 1);
  EXPECT_EQ(d.pumpkins, 500);
  EXPECT_EQ(d.coinsspent, 1000);

  // The run speed's next level costs 20 more.
  s.tap(s.button_x(t, 0), s.button_y(t, 0));
  EXPECT_EQ(s.f.state().currency, 350);
  EXPECT_EQ(s.row(t, 0).price_label(), "170");
  // Too little left for the demon's plasma: a message, nothing bought.
  s.tap(s.button_x(t, 2), s.button_y(t, 2));
  EXPECT_EQ(s.f.state().demonplasma, 0);
  EXPECT_EQ(s.message(), "You can't afford that item!#Earn some more souls, then#come back.");
  s.frames(5);
  s.shot("denied");
  // While the box is open the list takes no press.
  const double before = s.f.state().currency;
  s.tap(s.button_x(t, 0), s.button_y(t, 0));
  EXPECT_EQ(s.f.state().currency, before);
}

TEST(ShopScreen, ATapThatMovesOrEndsOffTheButtonDoesNotBuy) {
  struct Case {
    const char* what;
    double move_x, move_y;  // where the pointer goes before the release, from the button
    bool buys;
  };
  const Case cases[] = {
      {"still", 0, 0, true},
      {"moved 16 px, still a tap", 0, 7, true},  // the button is 16 px tall: 7 stays on it
      {"moved 17 px: a drag", 0, 17, false},
      {"released beside the button", 20, 0, false},
  };
  for (const Case& c : cases) {
    ShopScreen s(1);
    objShopTab& t = s.tab(0);
    const double bx = s.button_x(t, 0), by = s.button_y(t, 0);
    s.down(bx, by);
    EXPECT_TRUE(s.row(t, 0).pressed) << c.what;
    s.move(bx + c.move_x, by + c.move_y);
    if (c.move_y > 16) s.move(bx + c.move_x, by);  // back on the button: a drag stays a drag
    s.up();
    EXPECT_EQ(s.f.state().playerspeed, c.buys ? 1 : 0) << c.what;
    EXPECT_FALSE(s.row(t, 0).pressed) << c.what;
  }
}

TEST(ShopScreen, ALongListSpringsBackAtBothEndsAndAShortOneNeverMoves) {
  ShopScreen s(1);
  objShopTab& t = s.tab(1);
  s.tap(t.x, t.y + 8);  // the power-ups tab
  ASSERT_TRUE(t.selected);
  ASSERT_TRUE(t.scrolls());
  const double top = objShopTab::kTopBand;
  const double bottom = t.height - 2 - double(t.items.size()) * t.item_height;

  // Dragged 40 px past the top, the list shows half of it while held...
  s.down(30, 150);
  s.move(30, 190);
  EXPECT_DOUBLE_EQ(t.yy, top + 20);
  s.frames(3);
  EXPECT_DOUBLE_EQ(t.yy, top + 20);
  // ...and springs back once let go.
  s.up();
  s.frames(60);
  EXPECT_NEAR(t.yy, top, 0.01);

  // Flung hard upward, it stops at the bottom end.
  s.down(30, 250);
  for (double y = 230; y >= 70; y -= 40) s.move(30, y);
  s.up();
  s.frames(120);
  EXPECT_NEAR(t.yy, bottom, 0.01);

  // A press in the band under the tabs neither presses nor drags.
  s.down(30, t.surf_y + objShopTab::kTopBand - 1);
  s.move(30, t.surf_y + 120);
  s.frames(30);
  EXPECT_FALSE(t.press);
  EXPECT_NEAR(t.yy, bottom, 0.01);
  s.up();

  // Episode 4's first tab holds one row: drags and flings leave it where it is.
  ShopScreen four(4);
  objShopTab& one = four.tab(0);
  ASSERT_FALSE(one.scrolls());
  four.down(30, 150);
  four.move(30, 230);
  four.move(30, 100);
  four.up();
  four.frames(30);
  EXPECT_DOUBLE_EQ(one.yy, top);
}

TEST(ShopScreen, AnotherTabFlashesAndKeepsItsScrollTheSelectedOneDoesNot) {
  ShopScreen s(1);
  objShopTab& first = s.tab(0);
  objShopTab& powerups = s.tab(1);
  s.tap(first.x, first.y + 8);
  EXPECT_EQ(s.f.world().count<objFlash>(), 0);
  s.tap(powerups.x, powerups.y + 8);
  EXPECT_TRUE(powerups.selected);
  EXPECT_FALSE(first.selected);
  ASSERT_EQ(s.f.world().count<objFlash>(), 1);
  EXPECT_LT(s.f.world().first<objFlash>()->image_alpha, 0.6);  // half strength
  s.f.platform->turn_wheel(-3);
  s.frames(200);
  const double scrolled = powerups.yy;
  EXPECT_LT(scrolled, objShopTab::kTopBand - 20);
  s.tap(first.x, first.y + 8);
  s.tap(powerups.x, powerups.y + 8);
  EXPECT_NEAR(powerups.yy, scrolled, 0.01);
}

TEST(ShopScreen, TheKeysWalkTheRowsScrollThemIntoViewBuyAndChangeTabs) {
  ShopScreen s(1, 150);
  objShopTab& powerups = s.tab(1);
  // The highlight starts on the first row; right goes to the next tab's rows.
  EXPECT_TRUE(s.row(s.tab(0), 0).highlighted());
  s.key(Key::Right);
  EXPECT_TRUE(powerups.selected);
  EXPECT_TRUE(s.row(powerups, 0).highlighted());
  // Down to the last row, which the list scrolls into view.
  for (size_t i = 1; i < powerups.items.size(); ++i) s.key(Key::Down);
  const size_t last = powerups.items.size() - 1;
  EXPECT_TRUE(s.row(powerups, last).highlighted());
  EXPECT_LE(powerups.row_top(last) + powerups.item_height - 2,
            powerups.surf_y + powerups.height + 0.01);
  // Enter buys the magnet (150 is not enough: the box says so), then the back key closes it.
  s.key(Key::Enter);
  EXPECT_EQ(s.f.state().magnets, 0);
  EXPECT_NE(s.message(), "");
  s.key(Key::Back);
  EXPECT_EQ(s.message(), "");
  s.f.state().currency = 200;
  s.key(Key::Enter);
  EXPECT_EQ(s.f.state().magnets, 1);
  EXPECT_EQ(s.f.state().currency, 0);
  EXPECT_EQ(s.names(powerups).back(), "MAGNET POWER");
  // Left from the tab row's first tab goes nowhere; from a row it changes the tab.
  s.key(Key::Left);
  EXPECT_TRUE(s.tab(0).selected);
}

TEST(ShopScreen, APurchaseThatCannotBeSavedIsTakenBack) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("glacimo_shop_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  {
    ShopScreen s(1, 500, folder.string());
    objShopTab& t = s.tab(2);
    s.tap(t.x, t.y + 8);  // the coins tab: "DOUBLE COINS" brings two rows
    ASSERT_EQ(s.row(t, 1).name, "DOUBLE COINS");
    const size_t rows = t.items.size();
    // The save folder is replaced by a plain file: nothing can be written.
    fs::remove_all(folder);
    std::ofstream(folder.string()) << "not a folder";
    s.tap(s.button_x(t, 1), s.button_y(t, 1));
    EXPECT_EQ(s.f.state().redcoins, 0);
    EXPECT_EQ(s.f.state().currency, 500);
    EXPECT_EQ(s.f.state().coinsspent, 0);
    EXPECT_EQ(t.items.size(), rows);
    EXPECT_TRUE(s.row(t, 1).enabled);
    EXPECT_NE(s.message().find("could not be saved"), std::string::npos);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace glacimo
