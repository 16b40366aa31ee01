/*
 * Builds and draws the four episode shops. objShopCreator picks one by the current episode; that
 * shop runs the shared on_create, then build turns its plan into tabs filled with items, including
 * the follow-ups of what is already owned. Drawing goes from back to front, and the selected tab's
 * rows go through an off-screen picture that the shop owns and must free through the canvas that
 * made it. Tabs and items are held by handle and looked up in the world when needed, so a missing
 * one is skipped.
 */
#include "shop/shop_screen.hpp"

#include <algorithm>
#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/buttons.hpp"
#include "frame/control.hpp"
#include "frame/episodes.hpp"
#include "frame/game.hpp"
#include "frame/shop_buttons.hpp"
#include "frame/text.hpp"
#include "frame/widget_art.hpp"
#include "shop/catalogue.hpp"
#include "shop/shop_tab.hpp"
#include "world/celebrations.hpp"

namespace glacimo {

namespace {

// Frames of the tab-icon sheet.
enum TabIcon {
  // These values reach the sprite as frame numbers through the plan and tab.icon, so their order
  // has to match the sheet; inserting one in the middle shifts the icons after it.
  kAbilities,
  kPowerUps,
  kCoins,
  kCastlePowerUps,
  kGems,
  kDemon,
  kSouls,
  kLightning,
  kRubies
};

// clang-format off
constexpr ShopPlan kPlans[] = {
    {"PENGU'S STORE", 1, {{
        {kAbilities, {"objShopItemRunSpeed", "objShopItemGroundPound", "objShopItemPenguinSmash",
                      "objShopItemRechargeShield", "objShopItemPenguinMagnet"}},
        {kPowerUps, {"objShopItemStars", "objShopItemFreeze", "objShopItemBubbles",
                     "objShopItemMagnets"}},
        {kCoins, {"objShopItemCoinChance", "objShopItemRedCoins", "objShopItemBlueCoins"}},
    }}},
    {"CASTLE SHOP", 2, {{
        {kAbilities, {"objShopItemRunSpeed", "objShopItemArmour"}},
        {kCastlePowerUps, {"objShopItemStars", "objShopItemBombs", "objShopItemSlowmo"}},
        {kGems, {"objShopItemGemChance", "objShopItemBigGems"}},
    }}},
    {"SPOOKY STORE", 3, {{
        {kDemon, {"objShopItemRunSpeed", "objShopItemDemon"}},
        {kPowerUps, {"objShopItemStars", "objShopItemPlasma", "objShopItemDoubleSouls"}},
        {kSouls, {"objShopItemSoulChance", "objShopItemEnemySouls", "objShopItemSoulSuck"}},
    }}},
    {"WINTER STORE", 4, {{
        {kAbilities, {"objShopItemRunSpeed"}},
        {kLightning, {"objShopItemLightning"}},
        {kRubies, {"objShopItemRubyChance", "objShopItemBigRubies"}},
    }}},
};
// clang-format on

constexpr double kBorderTile = 32;
constexpr int kLeftEnd = 0, kMiddle = 1, kRightEnd = 2;  // frames of the border tile
constexpr int kTabUp = 0, kTabDown = 1;
constexpr int kLeftCap = 0, kRightCap = 1;
constexpr double kTabIconY = 9;  // the icon's centre below the tab's top
constexpr double kBalanceSymbolGap = 3;

// Lists an item and, once it is bought, the items its purchase brought in after it.
void list_item(World& world, objShopTab& tab, std::string_view kind) {
  const KindInfo* k = shop_kind(kind);
  if (k == nullptr) return;
  objShopItem* item = add_shop_item(world, *k, &tab);
  if (item == nullptr) return;
  tab.items.push_back(item->ref<objShopItem>());
  const ShopRow* row = item->row();
  // Reading progress here needs on_create to have run during creation. Follow-ups open only under
  // an owned one-level row.
  if (row == nullptr || row->levels != 1 || item->progress < 1) return;
  // Each follow-up brings its own follow-ups before the next one is listed: with LIGHTNING GEMS
  // and LIGHTNING SHIELD owned, LIGHTNING CHARGE, SHIELD THICKNESS and SHIELD ZAP come straight
  // under the shield, as a purchase would place them. The table must not let a row lead back to
  // itself, or the recursion would not end once those rows are owned.
  for (std::string_view follow : row->follow_ups)
    if (!follow.empty()) list_item(world, tab, follow);
}

}  // namespace

// Episodes 2, 3 and 4 give index 1, 2 and 3; any other value, such as 0 or 5, gives the first
// store.
const ShopPlan& shop_plan(int lvl) { return kPlans[size_t(lvl >= 2 && lvl <= 4 ? lvl - 1 : 0)]; }

// --- objShopCreator -------------------------------------------------------------------------

void objShopCreator::on_create() {
  World& w = world();
  switch (game(*this).state.lvl) {
    case 2:
      w.create<objCastleShop>();
      break;
    case 3:
      w.create<objHalloweenShop>();
      break;
    case 4:
      w.create<objChristmasShop>();
      break;
    default:
      w.create<objNormalShop>();
      break;
  }
  destroy();
}

// --- objShop --------------------------------------------------------------------------------

void objShop::on_create() {
  Game& g = game(*this);
  World& w = world();
  if (auto* control = w.first<objControl>()) control->applyBackdrop();
  start_transition(w);
  g.state.gameswithoutshop = 0;
  const View& v = w.view;
  x = v.x;
  y = v.y;
  yy = kHeaderBottom;
  button_y = v.height - kFooterAbove;
  sprite = find_sprite(g, episode(1).currency_icon);
  auto& back = w.create<objBackButton>(v.x + kBackX, v.y + button_y);
  back.destination = "menu";
  bar_ = find_sprite(g, "spr_shop_bar");
  tab_picture_ = widget_picture(g, WidgetPic::ShopTab);
  tab_end_ = find_sprite(g, "spr_shop_tab_end");
  tab_icons_ = find_sprite(g, "spr_shop_tab_icons");
  border_ = find_sprite(g, "spr_border");
  if (g.state.buttonFont != nullptr) {
    tight_font_ = *g.state.buttonFont;
    // The copy is tightened for the list rows, while draw_balance goes on using the unchanged
    // button font.
    tight_font_->spacing -= 1;
  }
  balance_.update(g.state.currency, 0);
}

void objShop::on_step() { balance_.update(game(*this).state.currency, 0); }

void objShop::build(const ShopPlan& plan) {
  Game& g = game(*this);
  World& w = world();
  const View& v = w.view;
  name = plan.name;
  sprite = find_sprite(g, episode(plan.episode).currency_icon);
  for (size_t t = 0; t < plan.tabs.size(); ++t) {
    // Centres the middle tab of three: t of 0, 1 and 2 gives one gap left of the middle, the
    // middle, and one gap right. Another number of tabs would sit off centre.
    const double tab_x = v.x + v.width / 2 + kTabGap * (double(t) - 1);
    auto& tab = w.create<objShopTab>(tab_x, v.y + yy);
    tab.icon = plan.tabs[t].icon;
    tab.draw_left = t == 0;
    tab.draw_right = t + 1 == plan.tabs.size();
    tab.selected = t == 0;
    tab.currency_frame = std::clamp(plan.episode, 1, 4) - 1;
    tabs[t] = tab.ref<objShopTab>();
    for (std::string_view kind : plan.tabs[t].kinds)
      if (!kind.empty()) list_item(w, tab, kind);
  }
  // The highlight starts on the first row: the shop is for buying.
  if (objShopTab* first = w.get(tabs[0]); first != nullptr && !first->items.empty()) {
    if (objShopItem* row = w.get(first->items.front())) row->leads_on = true;
  }
}

objShopTab* objShop::selected_tab() const {
  for (Ref<objShopTab> r : tabs)
    if (objShopTab* t = world().get(r); t != nullptr && t->selected) return t;
  return nullptr;
}

void objShop::free_list_picture() {
  // Both on_destroy and on_screen_end come here, and clearing the handle afterwards keeps a second
  // call from freeing the same surface again.
  if (canvas_ != nullptr && list_picture_ != kNoSurface) canvas_->free_surface(list_picture_);
  list_picture_ = kNoSurface;
}

void objShop::on_destroy() { free_list_picture(); }
void objShop::on_screen_end() { free_list_picture(); }

void objShop::on_draw(Canvas& canvas) {
  const Game& g = game(*this);
  const View& v = world().view;
  const objShopTab* tab = selected_tab();
  // Measured from the top of the view, which is why the drawing below adds v.top() to it. The
  // second value serves when no tab is selected.
  const double list_bottom = tab != nullptr ? tab->surf_y + tab->height : v.height - 48;

  canvas.draw_rect(v.left(), v.top(), v.right() - 1, v.top() + yy - 1, colour, 1);
  canvas.draw_rect(v.left(), v.top() + list_bottom, v.right() - 1, v.bottom() - 1, colour, 1);

  const Font* previous = canvas.font();
  canvas.set_font(g.state.titleFont);
  draw_text_outlined(canvas, v.x + v.width / 2, v.top() + 20, name, kBlack, kWhite);
  canvas.set_font(previous);

  if (tab != nullptr) draw_list(canvas, *tab);

  // The footer's edge hangs over the list's bottom, mirroring the top band's.
  if (border_ != nullptr) {
    SpriteStyle style;
    style.yscale = -1;
    for (double bx = 0; bx < v.width; bx += kBorderTile) {
      // The right end is drawn only if the width is a multiple of 32: at 128 the tiles start at 0,
      // 32, 64 and 96, and 96 equals 128 - 32.
      style.frame = bx == 0 ? kLeftEnd : bx == v.width - kBorderTile ? kRightEnd : kMiddle;
      canvas.draw_sprite(*border_, v.x + bx, v.top() + list_bottom, style);
    }
  }
  if (bar_ != nullptr) canvas.draw_sprite(*bar_, v.x + v.width / 2, v.top() + yy);
  draw_tabs(canvas);
  draw_balance(canvas);
}

void objShop::draw_list(Canvas& canvas, const objShopTab& tab) {
  // Kept because on_destroy and on_screen_end get no canvas, yet have to free the picture.
  canvas_ = &canvas;
  const int w = int(tab.width), h = int(tab.height);
  // The handle may no longer name a live surface, hence the check at each draw. The size is taken
  // only on creation, and the picture stays when another tab is selected, so the tabs need to
  // share one size.
  if (list_picture_ == kNoSurface || !canvas.surface_exists(list_picture_)) {
    list_picture_ = canvas.create_surface(w, h);
  }
  // Without the target the rows would not be cut off at the list's edges, so the list is left out.
  if (!canvas.set_target(list_picture_)) return;
  // The rows are drawn into a picture of the list area, which cuts them off at its edges.
  canvas.clear(kBlack, 0);
  tab.draw_list(canvas, tight_font_ ? &*tight_font_ : nullptr);
  canvas.reset_target();
  const View& v = world().view;
  canvas.draw_surface(list_picture_, v.x + tab.area_left(), v.y + tab.surf_y);
}

void objShop::draw_tabs(Canvas& canvas) const {
  for (Ref<objShopTab> r : tabs) {
    const objShopTab* tab = world().get(r);
    if (tab == nullptr) continue;
    const bool down = tab->pressed || tab->selected;
    if (tab_picture_ != nullptr) {
      SpriteStyle style;
      style.frame = down ? kTabDown : kTabUp;
      canvas.draw_sprite(*tab_picture_, tab->x, tab->y, style);
    }
    if (tab_icons_ != nullptr) {
      SpriteStyle style;
      style.frame = tab->icon;
      canvas.draw_sprite(*tab_icons_, tab->x, tab->y + kTabIconY + (down ? 1 : 0), style);
    }
    if (tab_end_ != nullptr) {
      SpriteStyle style;
      if (tab->draw_left) {
        style.frame = kLeftCap;
        // The caps sit one gap outside the end tabs, so two gaps from the middle of the view.
        canvas.draw_sprite(*tab_end_, tab->x - kTabGap, tab->y, style);
      }
      if (tab->draw_right) {
        style.frame = kRightCap;
        canvas.draw_sprite(*tab_end_, tab->x + kTabGap, tab->y, style);
      }
    }
    if (tab->highlighted() && tab_picture_ != nullptr) {
      Box b;
      if (tab->box(b)) draw_focus_frame(canvas, b.left, b.top, b.right - 1, b.bottom - 1);
    }
  }
}

void objShop::draw_balance(Canvas& canvas) const {
  const Game& g = game(*this);
  const View& v = world().view;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(g.state.buttonFont);
  canvas.set_halign(HAlign::Right);
  canvas.set_valign(VAlign::Middle);
  const double right = v.right() - kBalanceRight, mid = v.top() + button_y;
  draw_text_outlined(canvas, right, mid, balance_.balance_text(), kBlack, kWhite);
  canvas.set_font(previous);
  if (sprite != nullptr) {
    // The symbol's left edge just after the figure.
    canvas.draw_sprite(*sprite, right + kBalanceSymbolGap + sprite->origin_x, mid);
  }
}

// --- The four shops -------------------------------------------------------------------------

void objNormalShop::on_create() {
  // The shared part has to run first: build places the tabs by yy and replaces the sprite, and
  // both are set there.
  objShop::on_create();
  build(shop_plan(1));
}

void objCastleShop::on_create() {
  objShop::on_create();
  build(shop_plan(2));
}

void objHalloweenShop::on_create() {
  objShop::on_create();
  build(shop_plan(3));
}

void objChristmasShop::on_create() {
  objShop::on_create();
  build(shop_plan(4));
}

}  // namespace glacimo
