// The shop buttons: closed until a run has been played, and the balance beside them counting up a
// gain a second after it came, a step a frame with the coin sound.
#include "frame/shop_buttons.hpp"

#include <gtest/gtest.h>

#include "frame/currency.hpp"
#include "frame/widget_fixture.hpp"

namespace glacimo {
namespace {

using test::WidgetFixture;

TEST(ShopButtons, TheShopOpensOnceARunHasBeenPlayed) {
  for (bool icon : {true, false}) {
    WidgetFixture w("menu");
    w.state().totalgames = 0;
    w.state().coinsadd = 5;
    objButton& shop = icon ? static_cast<objButton&>(w.world().create<objShopButtonIcon>(90, 200))
                           : w.world().create<objShopButton>(90, 200);
    w.tap(shop.x, shop.y);
    w.frames(1);
    EXPECT_FALSE(shop.enabled) << icon;
    EXPECT_EQ(w.screen(), "menu") << icon;
    EXPECT_EQ(w.heard("snd_click"), 0) << icon;
    w.state().totalgames = 1;
    w.tap(shop.x, shop.y);
    w.frames(1);
    EXPECT_EQ(w.screen(), "shop") << icon;
    EXPECT_EQ(w.state().coinsadd, 0) << icon;
  }
}

TEST(ShopButtons, AGainShowsBesideTheOldBalanceForASecondThenCountsUp) {
  WidgetFixture w("menu");
  w.state().currency = 100;
  auto& shop = w.world().create<objShopButtonIcon>(90, 200);
  w.frames(90);  // the wait after creation is long over
  gain_coins(w.game(), 20);
  EXPECT_EQ(shop.add, 0);

  w.frames(kFramesPerSecond - 1);
  EXPECT_EQ(w.state().coinsadd, 20);
  EXPECT_EQ(shop.label().balance_text(), "100");
  EXPECT_EQ(shop.label().to_come_text(), "20+");
  EXPECT_EQ(w.heard("snd_coin"), 0);

  // Each frame 0.9 of what is left, rounded down, and a coin sound.
  int coins = 0;
  for (double left : {18, 16, 14, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}) {
    w.frames(1);
    EXPECT_EQ(w.state().coinsadd, left);
    EXPECT_EQ(w.heard("snd_coin"), ++coins) << left;
    EXPECT_EQ(shop.label().balance_text(), std::to_string(int(120 - left)));
  }
  EXPECT_EQ(shop.label().to_come_text(), "");
  w.frames(10);
  EXPECT_EQ(w.heard("snd_coin"), coins);
  EXPECT_EQ(w.state().currency, 120);
}

TEST(ShopButtons, AGainWhileCountingWaitsAgain) {
  WidgetFixture w("menu");
  auto& shop = w.world().create<objShopButton>(90, 200);
  w.state().coins = 50;
  w.frames(kFramesPerSecond + 1);
  gain_coins(w.game(), 40);
  w.frames(kFramesPerSecond + 2);
  const double counting = w.state().coinsadd;
  EXPECT_LT(counting, 40);
  gain_coins(w.game(), 10);
  w.frames(kFramesPerSecond - 1);
  EXPECT_EQ(w.state().coinsadd, counting + 10);
  // The labelled button shows the first episode's coins.
  EXPECT_EQ(shop.label().balance_text(), std::to_string(int(50 - counting - 10)));
}

TEST(ShopButtons, TheIconShowsTheEpisodesCurrency) {
  struct Case {
    int lvl;
    const char* picture;
  } cases[] = {{0, "spr_coin"}, {1, "spr_coin"}, {2, "spr_gem"},
               {3, "spr_soul"}, {4, "spr_ruby"}, {9, "spr_coin"}};
  WidgetFixture w("menu");
  auto& shop = w.world().create<objShopButtonIcon>(90, 200);
  for (const Case& c : cases) {
    w.state().lvl = c.lvl;
    shop.refreshCurrencyIcon();
    ASSERT_NE(shop.currency_icon(), nullptr) << c.lvl;
    EXPECT_EQ(shop.currency_icon()->name, c.picture) << c.lvl;
  }
}

}  // namespace
}  // namespace glacimo
