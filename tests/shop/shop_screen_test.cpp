// The shop screen through the frame loop: each episode's store with its tabs and lists, taps
// that buy and drags that scroll, the spring at both ends of a long list, the band under the
// tabs, the wheel and the keyboard, and purchases that reach the disk before they show.
#include "shop/shop_screen.hpp"

#include <gtest/gtest.h>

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
    return box != nullptr ? box->text : "";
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
  }
}

}  // namespace
}  // namespace glacimo
