/*
 * Runs press handling and drawing for the basic button, and opens, centres and closes the two
 * modal boxes built on it. A button's end step reads touch point 0: a press arms it, and a later
 * release over it calls onPress. The boxes pause the game when created and resume it in
 * on_destroy, so closing goes through destroy(). A question box also creates its two buttons,
 * holds them by handle, and gets their presses back through answer().
 */
#include "frame/widgets.hpp"

#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "frame/game.hpp"
#include "frame/pause.hpp"
#include "frame/sound.hpp"
#include "frame/text.hpp"
#include "frame/widget_art.hpp"

namespace glacimo {

namespace {
constexpr Color kDisabledLabel{128, 128, 128};
constexpr double kButtonDepth = -100;

// The dimmed view, the box picture and the text of a message or question box.
void draw_box(Canvas& canvas, const Entity& box, int look, std::string_view text, double width,
              int icon, const Sprite* picture = nullptr, double picture_frame = 0) {
  const Game& g = game(box);
  const View& v = box.world().view;
  canvas.draw_rect(v.left(), v.top(), v.right() - 1, v.bottom() - 1, kBlack, 0.8);
  if (box.sprite != nullptr) {
    SpriteStyle style;
    style.frame = look;
    canvas.draw_sprite(*box.sprite, box.x, box.y, style);
  }
  double text_y = box.y;
  if (icon >= 0 || picture != nullptr) {
    // An icon index wins over the picture; with icon 3 the strip's frame 3 is drawn and
    // picture_frame is ignored.
    const Sprite* shown = icon >= 0 ? find_sprite(g, "spr_item_icons") : picture;
    if (shown != nullptr) {
      SpriteStyle style;
      style.frame = icon >= 0 ? icon : picture_frame;
      // Centred under the text, which moves up to make room.
      canvas.draw_sprite(*shown, box.x - shown->width / 2.0 + shown->origin_x,
                         box.y + 6 + shown->origin_y, style);
    }
    // Moves up even if the sprite was not found, so the text sits at the same height either way.
    text_y -= 8;
  }
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(g.state.menuFont);
  canvas.set_colour(kInk);
  // The dark copy goes first, one pixel lower, so the white text covers all but its shadow.
  canvas.draw_text(box.x, text_y + 1, text, 1, 1, 10, width);
  canvas.set_colour(kWhite);
  canvas.draw_text(box.x, text_y, text, 1, 1, 10, width);
  canvas.set_font(previous);
}
}  // namespace

// --- objButton ---------------------------------------------------------------------------

Game& objButton::game() const { return glacimo::game(*this); }

void objButton::on_create() {
  image_speed = 0;
  depth = kButtonDepth;
  // Only filled in when still null, so a sprite chosen earlier is kept.
  if (sprite == nullptr) sprite = find_sprite(game(), "spr_button");
}

// Touch points are in view pixels, so the view's corner is added first. The edges do not count:
// for a box from 10 to 20, whole positions 11 to 18 are inside.
bool objButton::strictly_inside(double view_x, double view_y) const {
  Box b;
  if (!box(b)) return false;
  const double wx = world().view.x + view_x, wy = world().view.y + view_y;
  return wx > b.left && wx < b.right - 1 && wy > b.top && wy < b.bottom - 1;
}

void objButton::click() {
  if (!sound || !game().has_assets()) return;
  if (const SoundBuffer* s = game().assets().find_sound("snd_click")) play_sound(game(), *s);
}

// Pause and enabled are tested when the press starts, not on release. Both blocks can run in one
// step, so a tap that begins and ends within a step still counts.
void objButton::on_end_step() {
  const TouchPoint& p = game().input().touch[0];
  if (p.pressed && strictly_inside(p.x, p.y) && enabled && (!game().state.paused || !pauseable)) {
    pressed = true;
    click();
  }
  if (p.released && pressed) {
    // Cleared wherever the release lands, so sliding off cancels the press.
    pressed = false;
    click();
    if (strictly_inside(p.x, p.y)) onPress();
  }
}

void objButton::activate() {
  click();
  click();
  onPress();
}

void objButton::draw_label(Canvas& canvas, double label_x, double label_y) const {
  if (text.empty() || image_alpha <= 0) return;
  const Font* previous = canvas.font();
  canvas.set_font(game().state.buttonFont);
  // A pressed or disabled button's label sits one pixel lower.
  const double drop = (!enabled || pressed) ? 1 : 0;
  draw_text_outlined_scale(canvas, label_x, label_y + drop, text, kBlack,
                           enabled ? kWhite : kDisabledLabel, image_alpha);
  canvas.set_font(previous);
}

void objButton::on_draw(Canvas& canvas) {
  if (sprite != nullptr) {
    SpriteStyle style;
    style.frame = look();
    style.xscale = image_xscale;
    style.yscale = image_yscale;
    style.tint = image_blend;
    style.alpha = image_alpha;
    canvas.draw_sprite(*sprite, x, y, style);
  }
  draw_label(canvas, x, y);
}

// --- objMessageBox ---------------------------------------------------------------------------

void objMessageBox::on_create() {
  // The base runs first because it sets the default label and depth, which are then replaced.
  objButton::on_create();
  text = "";
  pauseable = false;
  depth = kDepth;
  sprite = find_sprite(game(), "spr_messagebox");
  on_step();  // centred from the start
  game_pause(*this);
}

void objMessageBox::on_step() {
  x = std::round(world().view.x + world().view.width / 2);
  y = std::round(world().view.y + world().view.height / 2);
}

void objMessageBox::on_destroy() { game_resume(game()); }

void objMessageBox::on_draw(Canvas& canvas) {
  draw_box(canvas, *this, pressed ? kPressedLook : kIdleLook, text, width, icon, picture,
           picture_frame);
}

// --- objQuestionBox --------------------------------------------------------------------------

void objQuestionBox::on_create() {
  objButton::on_create();
  text = "";
  // The box pauses the game itself, so being pauseable keeps it from taking taps; its NO and YES
  // are not pauseable and still answer.
  pauseable = true;
  depth = objMessageBox::kDepth;
  sprite = find_sprite(game(), "spr_messagebox");
  x = std::round(world().view.x + world().view.width / 2);
  y = std::round(world().view.y + world().view.height / 2);
  game_pause(*this);
  // With the box centred at x 112, NO lands at 76 and YES at 148. place_buttons repeats these
  // offsets, so change both together.
  for (auto [label, dx, ref] : {std::tuple{"NO", -36.0, &no_}, std::tuple{"YES", 36.0, &yes_}}) {
    auto& b = world().create<objQuestionButton>(x + dx, y + 39);
    b.text = label;
    b.pauseable = false;
    b.depth = depth - 1;
    b.yes = ref == &yes_;
    b.box = this->ref<objQuestionBox>();
    *ref = b.ref<objQuestionButton>();
  }
}

void objQuestionBox::place_buttons() {
  x = std::round(world().view.x + world().view.width / 2);
  y = std::round(world().view.y + world().view.height / 2);
  if (auto* b = world().get(no_)) b->x = x - 36, b->y = y + 39;
  if (auto* b = world().get(yes_)) b->x = x + 36, b->y = y + 39;
}

void objQuestionBox::on_step() { place_buttons(); }

void objQuestionBox::on_destroy() {
  // Its buttons go with it.
  if (auto* b = world().get(no_)) b->destroy();
  if (auto* b = world().get(yes_)) b->destroy();
  game_resume(game());
}

void objQuestionBox::on_draw(Canvas& canvas) {
  draw_box(canvas, *this, kIdleLook, text, width, icon);
}

void objQuestionBox::answer(bool yes) {
  // Guards against a second answer, which would otherwise run on_yes twice.
  if (!alive()) return;  // answered already this frame
  Game& g = game();
  // The game and the action are taken out before destroy(), so nothing is read from the box
  // afterwards.
  void (*action)(Game&) = yes ? on_yes : nullptr;
  destroy();
  if (action != nullptr) action(g);
}

void objQuestionButton::onPress() {
  if (auto* b = world().get(box)) b->answer(yes);
}

objMessageBox& messagebox(Game& game, std::string_view text) {
  auto& box = game.world().create<objMessageBox>(0, 0);
  // Set after create, because on_create empties the text.
  box.text = text;
  return box;
}

objQuestionBox& questionbox(Game& game, std::string_view text, int icon,
                            void (*on_yes)(Game& game)) {
  auto& box = game.world().create<objQuestionBox>(0, 0);
  box.text = text;
  box.icon = icon;
  box.on_yes = on_yes;
  return box;
}

}  // namespace glacimo
