/*
 * Runs a tab's list around one scroll offset, yy. Pointer, wheel, fling and keyboard change it,
 * and the hit test, the rows' places and the drawing are all worked out from it. Each end step
 * goes in the order input, scroll, place, so the rows end the frame where the new offset puts
 * them. The keyboard's methods scroll and place at once instead of waiting for that step. Hit
 * tests and keyboard work in view pixels, while drawing counts from the list area's own top-left
 * corner, without surf_y.
 */
#include "shop/shop_tab.hpp"

#include <algorithm>
#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/game.hpp"
#include "frame/text.hpp"
#include "frame/widget_art.hpp"
#include "world/flash.hpp"

namespace glacimo {

namespace {

constexpr Color kPrice{255, 255, 0};
constexpr Color kShadow{69, 40, 60};
// Frames of the row panel and its pieces.
constexpr int kPanel = 0, kPanelGreyed = 1, kPanelShadow = 2;
constexpr int kButtonUp = 0, kButtonDown = 1;
constexpr int kPipEmpty = 0, kPipFilled = 1;
// Where a row's pieces sit, from the row's top-left corner in the list area.
constexpr double kNameX = 4, kNameY = 8;
// Both are measured back from the row's right edge: at width 144 the price ends at 134 and the
// symbol is drawn at 137.
constexpr double kPriceRight = 10, kPriceSymbol = 7;
constexpr double kIconX = 4, kIconY = 22;
constexpr double kDescX = 25, kDescY = 18;
constexpr double kPipX = 25, kPipGap = 12, kPipY = 46;
constexpr double kTitleToPrice = 3;  // the least gap between a row's title and its price
constexpr double kFlashStrength = 0.55;

}  // namespace

void objShopTab::on_create() {
  objButton::on_create();
  const Game& g = game();
  sprite = widget_picture(g, WidgetPic::ShopTab);
  if (sprite == nullptr) sprite = &widget_mask(WidgetPic::ShopTab);
  sound = true;
  const View& v = world().view;
  // The tab's y must be set by now, since the list area is measured from it once. With a view 240
  // high and the tab 64 below its top, the list gets 240 - 64 - 48 = 128.
  surf_y = y - v.y;
  height = v.height - surf_y - kBelowList;
  // Any of these may be null; draw_list then leaves out that piece and draws the rest of the row.
  row_picture_ = find_sprite(g, "spr_shop_row");
  button_picture_ = find_sprite(g, "spr_shop_button");
  pip_picture_ = find_sprite(g, "spr_shop_pip");
  icons_ = find_sprite(g, "spr_item_icons");
  currency_ = find_sprite(g, "spr_currency_small");
}

void objShopTab::on_destroy() {
  // A tab owns its rows.
  for (Ref<objShopItem> r : items)
    if (objShopItem* item = world().get(r)) item->destroy();
  items.clear();
}

void objShopTab::select() {
  if (selected) return;
  // The sweep clears this tab too, so its own flag has to be set after it. That keeps one tab
  // selected at a time.
  world().each<objShopTab>([](objShopTab& t) { t.selected = false; });
  selected = true;
  play_sound(game(), find_sound(game(), "snd_tab"));
  auto& flash = world().create<objFlash>();
  flash.image_alpha = kFlashStrength;
}

// The 16 is the band above the first row. In an area 160 high, two rows need 116 and stay put;
// three need 166 and scroll.
bool objShopTab::scrolls() const { return double(items.size()) * item_height + 16 > height; }

double objShopTab::area_left() const { return (world().view.width - width) / 2; }

// Gives -1 for an item that is not in this list; callers must check before using it as an index.
long objShopTab::index_of(const objShopItem& item) const {
  const auto it = std::find(items.begin(), items.end(), item.ref<objShopItem>());
  return it == items.end() ? -1 : long(it - items.begin());
}

void objShopTab::on_end_step() {
  objButton::on_end_step();
  if (selected) take_list_input();
  // Runs for unselected tabs too, so a fling or an overshoot left behind by a change of tab still
  // settles.
  scroll();
  place_rows();
}

void objShopTab::take_list_input() {
  const Game& g = game();
  const TouchPoint& p = g.input().touch[0];
  const double half = world().view.width / 2;
  // An item's box is relative to the middle of the row across and to the row's top down, so the
  // pointer is brought to that origin first.
  auto on_button = [&](const objShopItem& item, size_t i) {
    const double dx = p.x - half, dy = p.y - row_top(i);
    return dx >= item.x1 && dx <= item.x2 && dy >= item.y1 && dy <= item.y2;
  };

  if (p.pressed && !g.state.paused && p.y >= surf_y + kTopBand && p.y <= surf_y + height) {
    for (size_t i = 0; i < items.size(); ++i) {
      objShopItem* item = world().get(items[i]);
      if (item != nullptr && item->enabled && on_button(*item, i)) {
        item->pressed = true;
        canpress = true;
      }
    }
    // A press beside the buttons also takes hold of the list, so it can be dragged from anywhere
    // in the area. Keeping the distance between pointer and yy avoids a jump: with yy 16 and a
    // press at 100, press_y is 84, and moving to 90 gives yy 6.
    press = true;
    press_y = p.y - yy;
    mouse_press_y = p.y;
    // Touching a list in flight stops it.
    yspeed = 0;
  }
  if (!press) {
    // The wheel turns a list that is not held.
    if (g.input().wheel != 0 && scrolls() && !g.state.paused)
      yspeed += g.input().wheel * kWheelSpeed;
    return;
  }

  // Exactly 16 px is still a tap. Once past that, the pressed marks are gone for good, so sliding
  // back onto the button buys nothing.
  if (canpress && std::fabs(p.y - mouse_press_y) > kDragSlop) {
    // The tap has become a drag.
    canpress = false;
    for (Ref<objShopItem> r : items)
      if (objShopItem* item = world().get(r)) item->pressed = false;
  }
  if (p.released) {
    // The last frame's movement becomes the fling's speed.
    yspeed = yy - yyprevious;
    press = false;
    canpress = false;
    // Buying may put rows into the list, so the hit test goes by the rows as they are now.
    for (size_t i = 0; i < items.size(); ++i) {
      objShopItem* item = world().get(items[i]);
      if (item == nullptr || !item->pressed) continue;
      // The mark is dropped before the test, so a release just off the button ends the press
      // without buying.
      item->pressed = false;
      if (on_button(*item, i)) item->buy();
    }
    for (Ref<objShopItem> r : items)
      if (objShopItem* item = world().get(r)) item->pressed = false;
  } else if (scrolls()) {
    // Kept before yy moves, as the release takes its fling speed from the difference.
    yyprevious = yy;
    yy = p.y - press_y;
  }
}

void objShopTab::scroll() {
  if (!scrolls()) return;
  // Friction makes a push travel ten times its first speed in all: a wheel notch of 6 moves the
  // list 60 px, unless an end stops it.
  yy += yspeed;
  yspeed *= kFriction;
  const double ymin = kTopBand;
  // For a list that scrolls this lies below ymin, so the two springs can't fight. With height 160
  // and four rows it is -42.
  const double ymax = height - 2 - double(items.size()) * item_height;
  // Also works during a drag, so the list trails a pointer that pulls it past its end: yy 36 is
  // drawn at 26. Once let go with no speed it goes on to 21, 18.5 and so on towards 16.
  if (yy > ymin) yy += (ymin - yy) * kSpring;
  if (yy < ymax) yy += (ymax - yy) * kSpring;
}

void objShopTab::place_rows() {
  const View& v = world().view;
  for (size_t i = 0; i < items.size(); ++i) {
    if (objShopItem* item = world().get(items[i])) {
      // Rows live in world coordinates, so the view's corner is added and they follow a moving
      // view.
      item->x = v.x + v.width / 2;
      item->y = v.y + row_top(i);
    }
  }
}

// --- The keyboard ---------------------------------------------------------------------------

bool objShopTab::shows(const objShopItem& item) const {
  if (!selected) return false;
  const long i = index_of(item);
  if (i < 0) return false;
  // Only the button's height counts, not the whole row; a row cut off by the edge still counts as
  // shown. The limits are inclusive because reveal stops exactly on them.
  const double button = row_top(size_t(i)) + item.button_y;
  return button >= surf_y + kTopBand && button <= surf_y + height;
}

void objShopTab::reveal(size_t i, bool whole) {
  if (!scrolls() || i >= items.size()) return;
  const objShopItem* item = world().get(items[i]);
  const double top = row_top(i), bottom = top + item_height - 2;
  // For a row whose item is gone, the middle of the row stands in for its button.
  const double button = item != nullptr ? top + item->button_y : top + item_height / 2;
  const double first = surf_y + kTopBand, last = surf_y + height;
  if (whole ? top < first : button < first) yy += first - (whole ? top : button);
  // With the area's end at 220, a row from 200 to 248 moves the list up by 28. Showing the first
  // or last row whole keeps yy within the range of scroll, so the spring does not pull it back.
  if (whole ? bottom > last : button > last) yy -= (whole ? bottom : button) - last;
  // A fling still running would carry the row out of view again.
  yspeed = 0;
}

objShopTab* objShopTab::neighbour(int direction) const {
  objShopTab* best = nullptr;
  world().each<objShopTab>([&](objShopTab& t) {
    // Positive only for tabs on the wanted side, which also rules out this tab. There is no
    // wrapping round: the outermost tab gets null.
    const double along = (t.x - x) * direction;
    if (along <= 0) return;
    if (best == nullptr || along < (best->x - x) * direction) best = &t;
  });
  return best;
}

objShopItem* objShopTab::row_near(double near_y) {
  objShopItem* best = nullptr;
  size_t best_i = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    objShopItem* item = world().get(items[i]);
    if (item == nullptr) continue;
    // On a tie the upper row stays. Distances are compared before reveal moves the list; the
    // result is null when no row is left.
    if (best == nullptr || std::fabs(row_top(i) - near_y) < std::fabs(row_top(best_i) - near_y)) {
      best = item;
      best_i = i;
    }
  }
  if (best != nullptr) reveal(best_i, false);
  place_rows();
  return best;
}

objWidget* objShopTab::next_toward(int dx, int dy) {
  // Up and down are not handled here.
  if (dy != 0) return nullptr;
  objShopTab* next = neighbour(dx);
  if (next != nullptr) next->select();
  return next;
}

objWidget* objShopTab::row_toward(const objShopItem& item, int dx, int dy) {
  const long i = index_of(item);
  if (i < 0) return nullptr;
  if (dx != 0) {
    objShopTab* next = neighbour(dx);
    if (next == nullptr) return nullptr;
    next->select();
    // The highlight goes to the row of the other list nearest where it was.
    return next->row_near(row_top(size_t(i)) - surf_y + next->surf_y);
  }
  const long j = i + dy;
  if (j < 0 || j >= long(items.size())) return nullptr;  // on to the tabs or BACK
  reveal(size_t(j), true);
  place_rows();
  return world().get(items[size_t(j)]);
}

// --- Drawing --------------------------------------------------------------------------------

void objShopTab::draw_list(Canvas& canvas, const Font* tight_font) const {
  const Game& g = game();
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  for (size_t i = 0; i < items.size(); ++i) {
    const objShopItem* item = world().get(items[i]);
    if (item == nullptr) continue;
    // Same as row_top without surf_y, since the target's origin is already the area's top.
    const double top = yy + double(i) * item_height;
    if (top > height || top + item_height < 0) continue;  // out of the area

    if (row_picture_ != nullptr) {
      SpriteStyle style;
      style.frame = kPanelShadow;
      canvas.draw_sprite(*row_picture_, 0, top, style);
      style.frame = item->enabled ? kPanel : kPanelGreyed;
      canvas.draw_sprite(*row_picture_, 0, top, style);
    }

    // The title, and the price at the right of the same line.
    canvas.set_valign(VAlign::Middle);
    // Set for every row, because the row before leaves the menu font behind. The widths below are
    // measured in it.
    canvas.set_font(g.state.buttonFont);
    // With no price the title may use the whole row. A price 30 wide at width 144 leaves 104, so a
    // title up to 97 wide keeps its normal letters.
    double price_left = width;
    if (item->cost > 0) {
      canvas.set_halign(HAlign::Right);
      const std::string& price = item->price_label();
      draw_text_outlined(canvas, width - kPriceRight, top + kNameY, price, kBlack, kPrice);
      price_left = width - kPriceRight - canvas.text_width(price);
      if (currency_ != nullptr) {
        SpriteStyle style;
        style.frame = currency_frame;
        canvas.draw_sprite(*currency_, width - kPriceSymbol, top + kNameY, style);
      }
    }
    // A title too long to sit beside its price closes up its letters.
    if (tight_font != nullptr &&
        kNameX + canvas.text_width(item->name) + kTitleToPrice > price_left) {
      canvas.set_font(tight_font);
    }
    canvas.set_halign(HAlign::Left);
    draw_text_outlined(canvas, kNameX, top + kNameY, item->name, kBlack, kWhite);

    if (icons_ != nullptr && item->icon >= 0) {
      SpriteStyle style;
      style.frame = item->icon;
      canvas.draw_sprite(*icons_, kIconX, top + kIconY, style);
    }

    canvas.set_font(g.state.menuFont);
    canvas.set_valign(VAlign::Top);
    draw_text_shadow(canvas, kDescX, top + kDescY, item->desc, kShadow, kWhite);

    const double bx = width / 2 + item->button_x, by = top + item->button_y;
    if (item->enabled) {
      const bool down = item->pressed;
      if (button_picture_ != nullptr) {
        SpriteStyle style;
        style.frame = down ? kButtonDown : kButtonUp;
        canvas.draw_sprite(*button_picture_, bx, by, style);
      }
      canvas.set_halign(HAlign::Center);
      canvas.set_valign(VAlign::Middle);
      const double shift = down ? 1 : 0;
      canvas.set_colour(kWhite);
      canvas.draw_text(bx + shift, by + shift,
                       objShopItem::text[size_t(std::clamp(item->button, 0, 1))]);
    }
    if (item->highlighted()) {
      // On the button while there is one to press, else round the row.
      if (item->enabled) {
        // Taking button_x off again gives the row's middle plus x1 and x2, the very box the hit
        // test uses.
        draw_focus_frame(canvas, bx + item->x1 - item->button_x, top + item->y1,
                         bx + item->x2 - item->button_x, top + item->y2);
      } else {
        draw_focus_frame(canvas, 1, top + 1, width - 2, top + item_height - 4);
      }
    }

    // One-level items get no pips. Progress 2 of 5 fills those at x 25 and 37 and leaves 49, 61
    // and 73 empty.
    if (item->progress_max > 1 && pip_picture_ != nullptr) {
      SpriteStyle style;
      for (int k = 0; k < item->progress_max; ++k) {
        style.frame = k < item->progress ? kPipFilled : kPipEmpty;
        canvas.draw_sprite(*pip_picture_, kPipX + kPipGap * k, top + kPipY, style);
      }
    }
  }
  canvas.set_font(previous);
}

}  // namespace glacimo
