// One tab of the shop (objShopTab): a button in the row under the shop's title, and the list of
// its items below it. Only the selected tab shows its list and takes presses on it. The list
// scrolls when it is taller than its area: dragged by the pointer (a press that moves more than
// 16 px becomes a drag, not a tap), flung on release, turned by the mouse wheel, and pulled back
// half way to its end each frame once dragged past it. A tap that stays on an item's buy button
// buys it. The keyboard's highlight moves between the rows with up and down (the list scrolls to
// keep the highlighted row in view); left and right change tabs.
#pragma once

#include "frame/widgets.hpp"
#include "shop/shop_item.hpp"

namespace glacimo {

class Canvas;
struct Font;
struct Sprite;

class objShopTab : public objButton, public ShopItemList {
  GLACIMO_KIND(objShopTab, objButton)
 public:
  static constexpr double kRowHeight = 50;
  static constexpr double kTopBand = 16;  // the list area's top, under the tabs: takes no press
  static constexpr double kDragSlop = 16;
  static constexpr double kSpring = 0.5;    // the part of the overshoot taken back each frame
  static constexpr double kFriction = 0.9;  // a fling keeps this much of its speed each frame
  static constexpr double kWheelSpeed = 6;  // a wheel notch's push, in pixels per frame
  static constexpr double kBelowList = 48;  // the footer below the list area

  int icon = 0;  // frame of the tab-icon sheet
  bool draw_left = false, draw_right = false;
  bool selected = false;
  bool press = false;  // a press on the list is in progress
  double press_y = 0;  // pointer y at the press minus yy: yy follows the pointer
  double mouse_press_y = 0;
  bool canpress = false;  // the press began on a buy button and is still a tap
  double width = 144;
  double height = 0;     // the list area's height
  double surf_y = 0;     // the list area's top, view pixels
  double yy = kTopBand;  // scroll: row i's top is at surf_y + yy + i * item_height
  double yspeed = 0;
  double yyprevious = 0;
  double item_height = kRowHeight;
  int currency_frame = 0;  // the small currency picture beside every price

  void on_create() override;
  void on_end_step() override;
  void on_destroy() override;
  void on_draw(Canvas& /*canvas*/) override {}  // the shop draws its tabs and the list
  void onPress() override { select(); }

  // Shows this tab's list (with a half-strength flash) unless it is shown already.
  void select();
  // The list is taller than its area, so it scrolls.
  bool scrolls() const;
  // The view x of the list area's left edge, and a row's top in view pixels.
  double area_left() const;
  double row_top(size_t i) const { return surf_y + yy + double(i) * item_height; }
  // Draws the rows into the current target, whose origin is the list area's top-left corner.
  void draw_list(Canvas& canvas, const Font* tight_font) const;

  // The keyboard: left and right select the neighbouring tab; rows lead up and down.
  objWidget* next_toward(int dx, int dy) override;
  bool shows(const objShopItem& item) const override;
  objWidget* row_toward(const objShopItem& item, int dx, int dy) override;

 private:
  void take_list_input();
  void scroll();
  // Scrolls just far enough that row i's buy button is inside the area, or all of the row
  // with `whole`.
  void reveal(size_t i, bool whole);
  objShopTab* neighbour(int direction) const;
  // The row of the new tab nearest to view y `near_y`, brought into view.
  objShopItem* row_near(double near_y);
  void place_rows();
  long index_of(const objShopItem& item) const;

  const Sprite* row_picture_ = nullptr;
  const Sprite* button_picture_ = nullptr;
  const Sprite* pip_picture_ = nullptr;
  const Sprite* icons_ = nullptr;
  const Sprite* currency_ = nullptr;
};

}  // namespace glacimo
