// The shop's items and their catalogue, in the game on the shop screen: prices that step with
// the levels bought, a purchase that takes exactly the price and is on file at once, the items a
// purchase brings into its tab, the power-ups' share of power-up frequency and the descriptions
// that follow the levels bought.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/widget_fixture.hpp"
#include "frame/widgets.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "shop/catalogue.hpp"
#include "shop/shop_item.hpp"

namespace glacimo {
namespace {

using test::WidgetFixture;

// The tests run on a real world opened on the shop screen: each test builds this fixture for one
// episode, sets levels and balance in the game state, makes items by kind name and calls `buy()`
// on them directly, without taps. What a purchase did is then read from the state, the item's own
// fields, the message box or the stored files. Levels have to be in the state before an item is
// made, because the new item takes its progress from them.
struct Shop {
  explicit Shop(int lvl = 1) {
    w.state().lvl = lvl;
    // The episode has to be set first: the defaults differ by episode, such as the star, which is
    // owned from the start everywhere but in episode 4.
    default_data(w.state());
  }
  // With a tab given, the item is both told its tab and listed in it here, since a purchase places
  // its follow-ups by its own position in that list. Without one the item stands alone and can
  // still be bought.
  objShopItem& item(std::string_view kind, ShopItemList* tab = nullptr) {
    const KindInfo* k = shop_kind(kind);
    EXPECT_NE(k, nullptr) << kind;
    objShopItem* made = add_shop_item(w.world(), *k, tab);
    EXPECT_NE(made, nullptr) << kind;
    if (tab != nullptr) tab->items.push_back(made->ref<objShopItem>());
    return *made;
  }
  // The kinds of a tab's rows, top to bottom.
  std::vector<std::string> kinds(const ShopItemList& tab) {
    std::vector<std::string> out;
    for (Ref<objShopItem> r : tab.items) {
      objShopItem* i = w.world().get(r);
      out.push_back(i != nullptr ? i->kind().name : "(gone)");
      if (i != nullptr) {
        // Rows brought in by a purchase must point back to the same list, or their own purchases
        // could not place follow-ups in it.
        EXPECT_EQ(i->tab, &tab) << i->kind().name;
      }
    }
    return out;
  }
  // The text of the message box the last purchase opened; empty when none is open.
  std::string message() {
    objMessageBox* box = w.world().first<objMessageBox>();
    return box != nullptr ? std::string(box->text) : "";
  }
  GlobalState& s() { return w.state(); }

  WidgetFixture w{"shop"};
};

TEST(ShopCatalogue, EveryRowIsAShopItemKindAndItsFollowUpsAreToo) {
  Shop shop;
  for (const ShopRow& row : shop_catalogue()) {
    const KindInfo* k = KindRegistry::instance().find(row.kind);
    ASSERT_NE(k, nullptr) << row.kind;
    // Both lookups must end at the same kind object: the general registry by name, and the shop's
    // own, which accepts only catalogue kinds.
    EXPECT_EQ(k, shop_kind(row.kind));
    EXPECT_TRUE(k->is_a(objShopItem::static_kind())) << row.kind;
    // A save or a screen naming the kind gets an item reading that row.
    Entity* e = shop.w.world().create_by_name(row.kind);
    ASSERT_NE(e, nullptr) << row.kind;
    EXPECT_EQ(static_cast<objShopItem*>(e)->name, row.name);
    for (std::string_view f : row.follow_ups)
      if (!f.empty()) {
        EXPECT_NE(shop_kind(f), nullptr) << row.kind << " brings " << f;
      }
  }
  // A misspelt name and a real kind that is no shop item both give null, and so does adding an
  // item of a foreign kind.
  EXPECT_EQ(shop_kind("objShopItemStarTme"), nullptr);
  EXPECT_EQ(shop_kind("objCoin"), nullptr);
  EXPECT_EQ(add_shop_item(shop.w.world(), objMessageBox::static_kind(), nullptr), nullptr);
}

TEST(ShopItem, ThePlainItemHasOneLevelAndTheBaseTexts) {
  Shop shop;
  // Made straight from the base kind, with no catalogue row behind it, so these are the values an
  // item has before a row fills it in.
  auto& item = shop.w.world().create<objShopItem>();
  EXPECT_EQ(item.name, "Item");
  EXPECT_EQ(item.progress, 0);
  EXPECT_EQ(item.progress_max, 1);
  EXPECT_TRUE(item.enabled);
  EXPECT_EQ(item.price(), 100);
  EXPECT_EQ(item.x1, 38);
  EXPECT_EQ(item.y2, 46);
}

TEST(ShopItem, ABalanceEqualToThePriceBuysAndIsOnFileAtOnce) {
  Shop shop;
  shop.s().currency = 150;
  // A nonzero start shows that the price is added to the total spent: 1000 + 150 = 1150.
  shop.s().coinsspent = 1000;
  auto& run = shop.item("objShopItemRunSpeed");
  ASSERT_EQ(run.price(), 150);
  run.buy();
  EXPECT_EQ(shop.message(), "");
  EXPECT_EQ(shop.s().currency, 0);
  EXPECT_EQ(shop.s().coinsspent, 1150);
  EXPECT_EQ(shop.s().playerspeed, 1);
  EXPECT_EQ(run.progress, 1);
  // The price is already that of the second level: 150 + 20.
  EXPECT_EQ(run.price(), 170);

  // A fresh state takes over only the file names and balance fields, so every value checked below
  // must have come from the files and not from memory.
  GlobalState stored;
  stored.lvl = 1;
  stored.data_file_name = shop.s().data_file_name;
  stored.balance_field = shop.s().balance_field;
  load_data(stored, shop.w.f.storage());
  load_stats(stored, shop.w.f.storage(), 6);
  EXPECT_EQ(stored.playerspeed, 1);
  EXPECT_EQ(stored.coinsspent, 1150);
  EXPECT_EQ(stored.coins, 0);
}

// Each level costs 20 more than the one before, 1200 for all five, which leaves 8800. Once full,
// the price stays at the fifth level's 280 and does not step on to 300.
TEST(ShopItem, AFiveLevelItemStepsItsPriceAndStaysAtTheLastOnceFull) {
  Shop shop;
  shop.s().currency = 10000;
  auto& item = shop.item("objShopItemStarTime");
  EXPECT_EQ(item.button, 1);
  EXPECT_EQ(objShopItem::text[size_t(item.button)], "UPGRADE");
  double spent = 0;
  for (double price : {200, 220, 240, 260, 280}) {
    ASSERT_TRUE(item.enabled) << price;
    EXPECT_EQ(item.price(), price);
    item.buy();
    spent += price;
    EXPECT_EQ(shop.s().currency, 10000 - spent);
  }
  EXPECT_EQ(shop.s().starduration, 5);
  EXPECT_FALSE(item.enabled);
  EXPECT_EQ(item.price(), 280);
  item.buy();  // no level left: nothing changes
  EXPECT_EQ(shop.message(), "That item is fully upgraded!");
  EXPECT_EQ(shop.s().currency, 10000 - spent);
  EXPECT_EQ(shop.s().starduration, 5);
}

TEST(ShopItem, AOneLevelItemKeepsItsPriceAndIsOwnedOnceBought) {
  Shop shop;
  shop.s().currency = 250;
  auto& item = shop.item("objShopItemRedCoins");
  EXPECT_EQ(item.button, 0);
  EXPECT_EQ(item.price(), 100);
  item.buy();
  EXPECT_EQ(shop.s().redcoins, 1);
  EXPECT_FALSE(item.enabled);
  EXPECT_EQ(item.price(), 100);
  // The 150 left would pay the price of 100 again, so this refusal comes from ownership and not
  // from the balance.
  item.buy();
  EXPECT_EQ(shop.message(), "You already own that item!");
  EXPECT_EQ(shop.s().currency, 150);
}

TEST(ShopItem, TooLittleMoneyNamesTheEpisodesCurrencyAndChangesNothing) {
  for (int lvl = 1; lvl <= 4; ++lvl) {
    Shop shop(lvl);
    // One short of the run speed's first price of 150.
    shop.s().currency = 149;
    auto& run = shop.item("objShopItemRunSpeed");
    run.buy();
    const char* word[] = {"", "coins", "gems", "souls", "rubies"};
    EXPECT_EQ(shop.message(), std::string("You can't afford that item!#Earn some more ") +
                                  word[lvl] + ", then#come back.");
    EXPECT_EQ(shop.s().currency, 149);
    EXPECT_EQ(shop.s().playerspeed, 0);
    EXPECT_EQ(run.progress, 0);
    // A refused purchase must not write the episode's record, and setting up the defaults has not
    // written one either.
    EXPECT_FALSE(shop.w.f.storage().exists(shop.s().data_file_name[size_t(lvl)])) << lvl;
  }
}

TEST(ShopItem, SoulsSpentLeaveTheStoredSoulsEqualToTheBalance) {
  Shop shop(3);
  shop.s().currency = 1000;
  shop.item("objShopItemEnemySouls").buy();
  EXPECT_EQ(shop.s().currency, 500);
  // In episode 3 the balance is stored as `pumpkins`, so a purchase has to lower both together:
  // 1000 - 500.
  EXPECT_EQ(shop.s().pumpkins, 500);
  EXPECT_EQ(shop.s().coinsspent, 500);
}

// A level stored beyond what the shop sells (an edited file) reads as the last level bought.
TEST(ShopItem, AStoredLevelOutOfRangeReadsAsTheNearestLevel) {
  Shop shop;
  shop.s().starduration = 9;
  shop.s().bigrubydistance = 99;
  shop.s().playerspeed = -3;
  auto& full = shop.item("objShopItemStarTime");
  // 9 reads as 5, the last level, whose price is 200 + 4 * 20 = 280.
  EXPECT_EQ(full.progress, 5);
  EXPECT_FALSE(full.enabled);
  EXPECT_EQ(full.price(), 280);
  EXPECT_EQ(shop.item("objShopItemBigRubyDistance").desc,
            "Big rubies appear after#100m instead of 150m");
  shop.s().currency = 150;
  auto& run = shop.item("objShopItemRunSpeed");
  EXPECT_EQ(run.progress, 0);
  run.buy();
  // The purchase counts on from the level as read, 0, and not from the stored -3, which would have
  // given -2.
  EXPECT_EQ(shop.s().playerspeed, 1);
  EXPECT_EQ(run.progress, 1);
}

TEST(ShopItem, PurchasesBringTheirFollowUpsRightBelowThem) {
  struct Case {
    int lvl;
    std::vector<std::string> before;
    std::vector<std::string> buys;  // in this order, each from the tab as it is then
    std::vector<std::string> after;
  };
  // In each two-step case the second purchase is a row that the first one brought. Buying the
  // lightning shield lists its three follow-ups above the ruby row; buying the zap among them then
  // puts the zap time right below the zap, still above the ruby row.
  const Case cases[] = {
      {3,
       {"objShopItemDemon", "objShopItemEnemySouls"},
       {"objShopItemDemon"},
       {"objShopItemDemon", "objShopItemDemonPlasma", "objShopItemDemonArmour",
        "objShopItemSkeleton", "objShopItemEnemySouls"}},
      {4,
       {"objShopItemLightningShield", "objShopItemRubyChance"},
       {"objShopItemLightningShield", "objShopItemLightningShieldZap"},
       {"objShopItemLightningShield", "objShopItemLightningNeeded",
        "objShopItemLightningShieldIcicles", "objShopItemLightningShieldZap",
        "objShopItemLightningShieldZapTime", "objShopItemRubyChance"}},
      {4,
       {"objShopItemRubyChance", "objShopItemBigRubies"},
       {"objShopItemBigRubies", "objShopItemFireRubies"},
       {"objShopItemRubyChance", "objShopItemBigRubies", "objShopItemBigRubyChance",
        "objShopItemBigRubyDistance", "objShopItemFireRubies", "objShopItemFireRubySize"}},
  };
  for (const Case& c : cases) {
    Shop shop(c.lvl);
    shop.s().currency = 100000;
    ShopItemList tab;
    for (const std::string& k : c.before) shop.item(k, &tab);
    for (const std::string& k : c.buys) {
      // Looked up afresh for each purchase, because the row wanted may have joined the list only
      // with the purchase before.
      objShopItem* bought = nullptr;
      for (Ref<objShopItem> r : tab.items) {
        objShopItem* i = shop.w.world().get(r);
        if (i != nullptr && i->kind().name == k) bought = i;
      }
      ASSERT_NE(bought, nullptr) << k << " is not offered";
      bought->buy();
    }
    EXPECT_EQ(shop.kinds(tab), c.after) << c.buys[0];
  }
}

TEST(ShopItem, ExactlyTheNinePowerUpsMakePowerUpsMoreFrequent) {
  const std::vector<std::string_view> powerups = {
      "objShopItemStars",   "objShopItemFreeze",      "objShopItemBubbles",
      "objShopItemMagnets", "objShopItemBombs",       "objShopItemSlowmo",
      "objShopItemPlasma",  "objShopItemDoubleSouls", "objShopItemLightning"};
  Shop shop;
  int found = 0;
  for (const ShopRow& row : shop_catalogue()) {
    // Cleared for each row because rows can share a variable: gem and soul frequency both use
    // `coinchance`, so the second of them would otherwise start at level 1 and end at 2.
    shop.s().*(row.variable) = 0;
    shop.s().powerupfrequency = -2;
    shop.s().currency = 10000;
    objShopItem& item = shop.item(row.kind);
    item.buy();
    EXPECT_EQ(item.progress, 1) << row.kind;
    const bool powerup = std::find(powerups.begin(), powerups.end(), row.kind) != powerups.end();
    found += powerup;
    EXPECT_EQ(shop.s().powerupfrequency, powerup ? -3 : -2) << row.kind;
  }
  // Guards the list of names itself: a name that matches no catalogue row would leave the count
  // below nine.
  EXPECT_EQ(found, 9);
}

TEST(ShopItem, ThreeItemsDescribeTheNextLevelToBuy) {
  struct Case {
    std::string_view kind;
    int level;
    std::string_view desc;
  };
  // The level is the one already bought, so level 0 describes the first purchase. At the last
  // level there is no next one and the text of the last purchase stays: the ruby distance reads
  // 100m at both 3 and 4.
  const Case cases[] = {
      {"objShopItemLightningKills", 0, "Lightning takes out 2#enemies, instead of#just 1"},
      {"objShopItemLightningKills", 1, "Lightning takes out 3#enemies at once!"},
      {"objShopItemLightningKills", 2, "Lightning takes out 4#enemies at once!"},
      {"objShopItemLightningKills", 3, "Lightning takes out 4#enemies at once!"},
      {"objShopItemLightningNeeded", 0, "Lightning shield requires 4#enemies, instead of 5"},
      {"objShopItemLightningNeeded", 1, "Lightning shield requires 3#enemies, instead of 4"},
      {"objShopItemLightningNeeded", 2, "Lightning shield requires 3#enemies, instead of 4"},
      {"objShopItemBigRubyDistance", 0, "Big rubies appear after#250m instead of 300m"},
      {"objShopItemBigRubyDistance", 1, "Big rubies appear after#200m instead of 250m"},
      {"objShopItemBigRubyDistance", 2, "Big rubies appear after#150m instead of 200m"},
      {"objShopItemBigRubyDistance", 3, "Big rubies appear after#100m instead of 150m"},
      {"objShopItemBigRubyDistance", 4, "Big rubies appear after#100m instead of 150m"},
  };
  for (const Case& c : cases) {
    Shop shop(4);
    const ShopRow& row = *shop_row(c.kind);
    shop.s().*(row.variable) = c.level;
    EXPECT_EQ(shop.item(c.kind).desc, c.desc) << c.kind << " " << c.level;
    // Bought up from the level below, the row turns to this text at once.
    if (c.level == 0 || c.level > row.levels) continue;
    // A second item is made from the level below, as the first has already read its level; one
    // purchase must then bring it to the same text.
    shop.s().*(row.variable) = c.level - 1;
    shop.s().currency = 10000;
    objShopItem& item = shop.item(c.kind);
    item.buy();
    EXPECT_EQ(item.desc, c.desc) << c.kind << " bought to " << c.level;
  }
}

TEST(ShopItem, ChainLightningCostsFiftyMoreALevelAndEndsGreyedAt350) {
  Shop shop(4);
  // Exactly the three levels together: 250 + 300 + 350 = 900, so a wrong step would leave money
  // over or refuse the last purchase.
  shop.s().currency = 900;
  auto& item = shop.item("objShopItemLightningKills");
  for (double price : {250, 300, 350}) {
    EXPECT_EQ(item.price(), price);
    item.buy();
  }
  EXPECT_EQ(shop.s().currency, 0);
  EXPECT_FALSE(item.enabled);
  EXPECT_EQ(item.price(), 350);
  EXPECT_EQ(item.desc, "Lightning takes out 4#enemies at once!");
}

// The castle's gems and the souls of Halloween are both `coinchance`, each in its own episode's
// record: buying one is not buying the other.
TEST(ShopItem, GemAndSoulFrequencyEachReadTheirOwnEpisodesRecord) {
  Shop shop(3);
  shop.s().coinchance = 2;
  // Files level 2 under episode 3 before the episode changes; the load for episode 2 then replaces
  // the value in memory.
  save_data(shop.s(), shop.w.f.storage(), shop.w.game().random());

  shop.s().lvl = 2;
  load_data(shop.s(), shop.w.f.storage());
  shop.s().currency = 1000;
  objShopItem& gems = shop.item("objShopItemGemChance");
  EXPECT_EQ(gems.progress, 0);
  // Puts level 1 into episode 2's record. If the two episodes shared a record, the souls below
  // would read 1 instead of 2.
  gems.buy();
  EXPECT_EQ(shop.s().coinchance, 1);

  shop.s().lvl = 3;
  load_data(shop.s(), shop.w.f.storage());
  objShopItem& souls = shop.item("objShopItemSoulChance");
  EXPECT_EQ(souls.progress, 2);
  // With two levels bought, this is the price of the third.
  EXPECT_EQ(souls.price(), 440);
}

}  // namespace
}  // namespace glacimo
