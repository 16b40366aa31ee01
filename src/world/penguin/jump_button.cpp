/*
 * Keeps the jump button at a fixed place in the moving view and turns touches on it into jumps.
 * Each frame it is placed first, then new presses are tested and the holding finger's release is
 * noted.
 */
#include "world/penguin/jump_button.hpp"

#include "frame/game.hpp"
#include "frame/widget_art.hpp"
#include "world/penguin/player.hpp"

namespace glacimo {

void objJumpButton::on_create() {
  objButton::on_create();
  text = "";
  sound = false;
  sprite = widget_picture(game(), WidgetPic::JumpButton);
  mask = &widget_mask(WidgetPic::JumpButton);
  image_alpha = kAlpha;
  place();
}

void objJumpButton::place() {
  const View& v = world().view;
  x = v.x + v.width / 2;
  y = v.bottom() - kAboveBottom;
}

// Tests the box at the view's current spot, not at x and y, which may lag behind the camera. Edges
// don't count: a box from 10 to 20 takes points between 10 and 19.
bool objJumpButton::covers(double view_x, double view_y) const {
  const View& v = world().view;
  Box b;
  if (!box_at(v.x + v.width / 2, v.bottom() - kAboveBottom, b)) return false;
  const double wx = v.x + view_x, wy = v.y + view_y;
  return wx > b.left && wx < b.right - 1 && wy > b.top && wy < b.bottom - 1;
}

void objJumpButton::on_end_step() {
  place();  // where the view is now, for the presses
  objButton::on_end_step();
  const InputState& in = game().input();
  for (int i = 0; i < InputState::kTouchPoints; ++i) {
    const TouchPoint& p = in.touch[size_t(i)];
    if (p.pressed && covers(p.x, p.y)) {
      pressed = true;
      // The latest finger down becomes the holder, so lifting an earlier one leaves the button
      // pressed.
      touch_ = i;
      onPress();
    }
  }
  if (touch_ >= 0 && in.touch[size_t(touch_)].released) {
    pressed = false;
    touch_ = -1;
  }
}

void objJumpButton::on_draw(Canvas& canvas) {
  place();  // the camera moves at the end of the frame, after the button
  objButton::on_draw(canvas);
}

void objJumpButton::onPress() {
  // No ground test is needed here, as jump() refuses by itself in mid-air once the grace is over.
  if (auto* penguin = world().first<objPlayer>()) penguin->jump();
}

}  // namespace glacimo
