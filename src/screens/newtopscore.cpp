/*
 * Shows a new top score on a panel that slides in from above the view, with two icons hanging
 * below it. Creation sets up the backdrop, the panel, the icons and one timer; each step then
 * eases the panel toward its resting place and carries the icons along, while the timer sets off
 * the celebration. Leaving goes to one of two rooms, depending on `state.newlevel`.
 */
#include "screens/newtopscore.hpp"

#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/control.hpp"
#include "frame/easing.hpp"
#include "frame/game.hpp"
#include "frame/icon_buttons.hpp"
#include "frame/sound.hpp"
#include "frame/text.hpp"
#include "objectives/objective.hpp"
#include "world/celebrations.hpp"
#include "world/flash.hpp"

namespace glacimo {

namespace {
constexpr Color kGrey{78, 74, 78};
constexpr Color kYellow{248, 232, 64};
constexpr double kBackdropAlpha = 0.25;
constexpr double kStartY = -64, kAboveMiddle = 16, kEase = 0.2;
constexpr double kIconsBelow = 58, kIconsApart = 20;  // either side of the centre
constexpr double kTextApart = 14;                     // above and below the panel's centre
constexpr double kScoreScale = 1.5;
constexpr int kCelebrateAfter = kFramesPerSecond / 2;

// Gives null when the game has no assets, so a caller must be ready to go without the picture.
const Sprite* find_sprite(const Game& g, std::string_view name) {
  return g.has_assets() ? g.assets().find_sprite(name) : nullptr;
}

void play(Game& g, std::string_view name) {
  if (!g.has_assets()) return;
  if (const SoundBuffer* s = g.assets().find_sound(name)) play_sound(g, *s);
}

}  // namespace

void objNewTop::on_create() {
  Game& g = game(*this);
  World& w = world();
  const View& v = w.view;
  sprite = find_sprite(g, "spr_panel");
  image_speed = 0;
  start_transition(w);

  // A still pattern over grey behind the panel, in the middle layer: no episode fades that one,
  // so the faded copies the canvas keeps of the episode's other layers stay for the next run.
  Backdrop& b = w.backdrop;
  b.clear = kGrey;
  BackdropLayer& l1 = b.layers[1];
  l1.image = find_sprite(g, "bg_newtop");
  // With no picture the layer is hidden and the plain grey shows alone.
  l1.visible = l1.image != nullptr;
  l1.alpha = kBackdropAlpha;
  l1.x = l1.y = l1.hscroll = l1.vscroll = 0;
  l1.foreground = false;
  l1.blend = kWhite;
  b.layers[0].visible = b.layers[2].visible = false;

  x = v.left() + v.width / 2;
  y = kStartY;
  // A view 240 high gives 120 - 16 = 104 as the resting height.
  target_y = v.height / 2 - kAboveMiddle;
  set_timer(0, kCelebrateAfter);

  // Both wear the plain icon-button picture; the back icon leads on.
  const Sprite* icon = find_sprite(g, "spr_button_icon");
  auto& back = w.create<objBackButtonIcon>(x - kIconsApart, y + kIconsBelow);
  back.sprite = icon;
  back.leads_on = true;
  // Handles are kept, not pointers, so a step can find out that an icon is gone.
  back_ = back.handle();
  auto& share = w.create<objShareButtonIcon>(x + kIconsApart, y + kIconsBelow);
  share.sprite = icon;
  share_ = share.handle();
  // Rounded to the nearest whole number and made into text once: 1234.5 shows as 1235.
  score_ = std::to_string(static_cast<long long>(std::llround(g.state.lastscore)));
}

void objNewTop::on_timer(int n) {
  if (n != 0) return;
  Game& g = game(*this);
  throw_confetti(g.world());
  world().create<objFlash>().image_alpha /= 2;
  play(g, "snd_celebrate1");
  play(g, "snd_celebrate2");
}

void objNewTop::on_step() {
  y = smooth_move(y, target_y, kEase);
  // Placed after the panel has moved, so the icons keep 58 below it without trailing a frame
  // behind.
  for (EntityHandle h : {back_, share_})
    if (Entity* icon = world().resolve(h)) icon->y = y + kIconsBelow;
}

void objNewTop::leave() {
  Game& g = game(*this);
  if (g.state.newlevel) {
    // The objectives are cleared only on the way to the level selection; the way to the menu
    // leaves them.
    world().each<objObjective>([](objObjective& o) { o.destroy(); });
    change_room(g, "levelselect");
  } else {
    change_room(g, "menu");
  }
}

void objNewTop::on_draw(Canvas& canvas) {
  const GlobalState& s = game(*this).state;
  if (sprite != nullptr) canvas.draw_sprite(*sprite, x, y);
  DrawStateGuard keep(canvas);
  // Remembered so that the last line can put back the font that was set on entry.
  const Font* previous = canvas.font();
  canvas.set_font(s.titleFont);
  canvas.draw_text(x, y - kTextApart, "NEW TOP SCORE!");
  canvas.set_colour(kYellow);
  canvas.draw_text(x, y + kTextApart, score_, kScoreScale, kScoreScale);
  canvas.set_font(previous);
}

}  // namespace glacimo
