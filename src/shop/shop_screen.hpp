// The shop screen `shop`: where the player spends the current episode's currency. objShopCreator
// makes the shop of the episode (objNormalShop, objCastleShop, objHalloweenShop,
// objChristmasShop, all objShop) and goes. The shop draws the header with its title, the row of
// three tabs (shop_tab.hpp) with the selected tab's list under it, and the footer with BACK and
// the balance. Everything is built afresh from the global state on every visit.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/assets/font.hpp"
#include "engine/entity.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/handle.hpp"
#include "frame/shop_buttons.hpp"

namespace glacimo {

class objShopTab;

class objShopCreator : public Entity {
  GLACIMO_KIND(objShopCreator, Entity)
 public:
  void on_create() override;
};

// A tab of a shop: its picture and its items in list order (kinds in the catalogue). The
// follow-up items of a bought one-level item are listed right after it.
struct ShopTabPlan {
  int icon;
  std::array<std::string_view, 5> kinds;
};

struct ShopPlan {
  std::string_view name;
  int episode;  // whose currency it takes
  std::array<ShopTabPlan, 3> tabs;
};

// The four shops' plans, by episode 1 to 4.
const ShopPlan& shop_plan(int lvl);

class objShop : public Entity {
  GLACIMO_KIND(objShop, Entity)
 public:
  static constexpr double kHeaderBottom = 48;
  static constexpr double kTabGap = 29;
  static constexpr double kFooterAbove = 28;  // the footer row's centre above the view's bottom
  static constexpr double kBackX = 40;
  static constexpr double kBalanceRight = 18;  // the balance ends this far from the right edge

  std::string_view name = "PENGU'S STORE";
  const Sprite* sprite = nullptr;  // the currency beside the balance
  Color colour{69, 40, 60};
  double yy = kHeaderBottom;
  double button_y = 0;
  std::array<Ref<objShopTab>, 3> tabs{};

  void on_create() override;
  void on_step() override;
  void on_destroy() override;
  void on_screen_end() override;
  void on_draw(Canvas& canvas) override;

  // The selected tab; null before the tabs are built.
  objShopTab* selected_tab() const;

 protected:
  // Builds the tabs of a plan, the first one selected.
  void build(const ShopPlan& plan);

 private:
  void draw_tabs(Canvas& canvas) const;
  void draw_balance(Canvas& canvas) const;
  void draw_list(Canvas& canvas, const objShopTab& tab);
  void free_list_picture();

  // The button font with no gap between letters, for a title too long to sit beside its price.
  std::optional<Font> tight_font_;
  BalanceLabel balance_;
  SurfaceId list_picture_ = kNoSurface;
  Canvas* canvas_ = nullptr;
  const Sprite* bar_ = nullptr;
  const Sprite* tab_picture_ = nullptr;
  const Sprite* tab_end_ = nullptr;
  const Sprite* tab_icons_ = nullptr;
  const Sprite* border_ = nullptr;
};

class objNormalShop : public objShop {
  GLACIMO_KIND(objNormalShop, objShop)
 public:
  void on_create() override;
};

class objCastleShop : public objShop {
  GLACIMO_KIND(objCastleShop, objShop)
 public:
  void on_create() override;
};

class objHalloweenShop : public objShop {
  GLACIMO_KIND(objHalloweenShop, objShop)
 public:
  void on_create() override;
};

class objChristmasShop : public objShop {
  GLACIMO_KIND(objChristmasShop, objShop)
 public:
  void on_create() override;
};

}  // namespace glacimo
