/*
 * Runs tick boxes from pointer 0 or from activate(), both of which lead to the virtual tick() and
 * to saving the settings. In the control scheme boxes tick() also writes `controls` and clears the
 * rest of the group. The three concrete boxes add only their label and scheme number.
 */
#include "frame/tickboxes.hpp"

#include "engine/gfx/canvas.hpp"
#include "frame/game.hpp"
#include "frame/text.hpp"
#include "frame/widget_art.hpp"
#include "persistence/settings_record.hpp"

namespace glacimo {

namespace {
constexpr double kDepth = -100;  // with the buttons
constexpr int kUnticked = 0, kHeld = 1, kTicked = 2;
constexpr double kFrameGap = 2;  // between the box and the focus frame
}  // namespace

Game& objTickBox::game() const { return glacimo::game(*this); }

void objTickBox::on_create() {
  image_speed = 0;
  depth = kDepth;
  sprite = widget_picture(game(), WidgetPic::TickBox);
  // The mask points into static data that exists without any assets, whereas the sprite above may
  // be null.
  mask = &widget_mask(WidgetPic::TickBox);
  click_ = find_sound(game(), "snd_click");
}

bool objTickBox::on_box(double view_x, double view_y) const {
  Box b;
  // Pointer positions are relative to the view, so its origin is added to compare them with the
  // box in the world.
  return box(b) && b.contains(world().view.x + view_x, world().view.y + view_y);
}

void objTickBox::click() { play_sound(game(), click_); }

void objTickBox::save_settings() {
  Game& g = game();
  if (g.has_platform()) glacimo::save_settings(g.state, g.platform().storage(), g.random());
}

void objTickBox::on_end_step() {
  const TouchPoint& p = game().input().touch[0];
  if (p.pressed && !enabled && on_box(p.x, p.y) && !(game().state.paused && pauseable)) {
    pressed = true;
    click();
  }
  // The press was handled above, so a tap whose press and release fall in the same frame still
  // ticks the box.
  if (!p.released) return;
  if (on_box(p.x, p.y)) {
    if (pressed) {
      tick();
      click();
    }
    save_settings();
  }
  // Cleared wherever the release falls, so a press dragged off the box is dropped and a later
  // release cannot tick it.
  pressed = false;
}

void objTickBox::activate() {
  if (!enabled) {
    click();
    tick();
    click();
  }
  save_settings();
}

void objTickBox::on_draw(Canvas& canvas) {
  if (sprite != nullptr) {
    SpriteStyle style;
    style.frame = enabled ? kTicked : pressed ? kHeld : kUnticked;
    style.alpha = image_alpha;
    canvas.draw_sprite(*sprite, x, y, style);
  }
  if (highlighted()) {
    Box b;
    if (box(b))
      draw_focus_frame(canvas, b.left - kFrameGap, b.top - kFrameGap, b.right - 1 + kFrameGap,
                       b.bottom - 1 + kFrameGap);
  }
  draw_setting_label(canvas, game().state.buttonFont, x - kLabelGap, y, text, image_alpha);
}

// --- The control schemes ------------------------------------------------------------------------

void objControlTickBox::on_create() {
  objTickBox::on_create();
  // Derives the tick from `controls`, so a newly created group shows the current choice without
  // calling tick() or its hook.
  enabled = game().state.controls == scheme();
}

void objControlTickBox::tick() {
  Game& g = game();
  g.state.controls = scheme();
  // The sweep covers boxes of this kind, this one included, so its own tick has to be set
  // afterwards.
  world().each<objControlTickBox>([](objControlTickBox& b) { b.enabled = false; });
  enabled = true;
  if (g.hooks.show_controls != nullptr) g.hooks.show_controls(g);
}

void objTiltTickBox::on_create() {
  objControlTickBox::on_create();
  text = "TILT CONTROLS";
}

void objTouchTickBox::on_create() {
  objControlTickBox::on_create();
  text = "TOUCH CONTROLS";
}

void objSwipeTickBox::on_create() {
  objControlTickBox::on_create();
  text = "SWIPE CONTROLS";
}

}  // namespace glacimo
