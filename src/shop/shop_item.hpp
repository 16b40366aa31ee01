// An upgrade on sale in the shop: objShopItem holds what the shop's list shows of it (title,
// description, price, level pips, buy button) and the one purchase every item shares. Every
// kind of the catalogue is this one class reading its own row of the catalogue (catalogue.hpp);
// the kinds are registered under their names, derived from objShopItem, so screens and saves
// can name them. Items belong to a tab of the shop, which lays them out and turns a tap on an
// item's button into buy(); an item never draws itself.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entity.hpp"
#include "engine/handle.hpp"
#include "frame/focus.hpp"

namespace glacimo {

class Game;
struct SavedState;
class World;
class objShopItem;
struct ShopRow;

// What a tab keeps of its items: the list in row order. A tab outlives its items (leaving the
// shop discards both), so an item may keep a plain pointer to the list it is in. The shop's
// tabs answer for the keyboard's highlight of their rows; a bare list shows none.
struct ShopItemList {
  std::vector<Ref<objShopItem>> items;

  virtual ~ShopItemList() = default;
  // The row's buy button can be highlighted now: its tab is selected and the row is in view.
  virtual bool shows(const objShopItem& /*item*/) const { return false; }
  // Where an arrow leads from a highlighted row (the row above or below, scrolled into view;
  // the next tab's rows); null where the list ends.
  virtual objWidget* row_toward(const objShopItem& /*item*/, int /*dx*/, int /*dy*/) {
    return nullptr;
  }
};

class objShopItem : public objWidget {
 public:
  using KindBase = objWidget;
  static const KindInfo& static_kind();
  // A catalogue item answers with its own kind, the plain item with objShopItem.
  const KindInfo& kind() const override;

  objShopItem() = default;
  objShopItem(const ShopRow& row, const KindInfo& kind) : row_(&row), kind_(&kind) {}

  static constexpr std::array<std::string_view, 2> text = {"BUY!", "UPGRADE"};  // by `button`
  static constexpr int kNoIcon = -1;

  std::string_view name = "Item";
  std::string_view desc = "This is an item you can buy!";  // '#' breaks the line
  double cost = 100;
  double cost_increase = 20;  // the surcharge per level already bought
  double cost_plus = 0;       // the surcharge now, kept by updatePrice
  int button = 0;             // 0 "BUY!" for one-level items, 1 "UPGRADE" for the others
  int icon = kNoIcon;         // frame of the shop-item icon sheet
  int progress = 0;           // levels bought, a copy of the upgrade variable
  int progress_max = 1;
  bool enabled = true;  // a level is left to buy: the button is drawn and takes taps
  // The buy button's centre and hit box, from the row's anchor (the list's middle, the row's
  // top); the owning tab sets and clears `pressed`.
  double button_x = 54, button_y = 38;
  double x1 = 38, y1 = 30, x2 = 70, y2 = 46;
  bool pressed = false;
  ShopItemList* tab = nullptr;

  // The keyboard's highlight sits on the buy button (the owning tab puts x and y at the row's
  // anchor every frame); Enter buys as a tap on it does.
  bool can_focus() const override { return tab != nullptr && tab->shows(*this); }
  void focus_point(double& fx, double& fy) const override {
    fx = x + button_x;
    fy = y + button_y;
  }
  void activate() override;
  objWidget* next_toward(int dx, int dy) override {
    return tab != nullptr ? tab->row_toward(*this, dx, dy) : nullptr;
  }
  // The item is drawn by its tab, never by itself.
  void on_draw(Canvas& /*canvas*/) override {}

  // The price as the row shows it, kept by updatePrice so drawing formats nothing.
  const std::string& price_label() const { return price_label_; }

  // The row of the catalogue this item reads; null for the plain item.
  const ShopRow* row() const { return row_; }
  // The price of the next level: the one shown and the one charged.
  double price() const { return cost + cost_plus; }

  void on_create() override;

  // Buys one level when the balance covers it (saving both records before the row changes),
  // else says why not in a message box.
  void buy();
  // The purchase's effect on the global state: the variable raised, a power-up's share of
  // power-up frequency, the follow-up items put into the tab right below this one.
  void applyUpgrade();
  // Levels bought and levels in all from the upgrade variable; a stored level beyond the last
  // one counts as the last one.
  void readProgress();
  void updatePrice();

 private:
  Game& game() const;
  void describe_level();
  void label_price();
  // Both records of a purchase on file; false if either failed.
  bool save_purchase(Game& g);
  // A purchase that could not be saved is taken back whole, and the player told.
  void undo_purchase(const SavedState& before, size_t rows_before);
  // The denied sound and a message box saying why.
  void deny(const std::string& message);

  const ShopRow* row_ = nullptr;
  const KindInfo* kind_ = nullptr;
  std::string price_label_ = "100";
};

// Makes an item of a shop item kind for `tab` (which may be null) and returns it, for the
// caller to put into the tab's list; null when `kind` is no shop item kind.
objShopItem* add_shop_item(World& world, const KindInfo& kind, ShopItemList* tab);

// The word for the current episode's currency in the shop's messages ("coins" outside 1 to 4).
std::string_view currency_word(int lvl);

}  // namespace glacimo
