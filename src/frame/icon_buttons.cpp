/*
 * Draws the icon buttons and carries out what each does when pressed. A shared base loads the
 * button picture and the icon sheet on creation and paints both; each kind runs that base step
 * first, then sets its icon. Presses end in a room change or in a hook lent by the upper game,
 * which may be unset. Sharing a score hands over to the back button's press, so both leave a
 * screen by the same rule.
 */
#include "frame/icon_buttons.hpp"

#include <optional>

#include "engine/gfx/canvas.hpp"
#include "frame/buttons.hpp"
#include "frame/control.hpp"
#include "frame/game.hpp"
#include "frame/pause.hpp"
#include "frame/widget_art.hpp"

namespace glacimo {

namespace {
constexpr double kShadowAlpha = 0.25;
}  // namespace

void objIconButton::on_create() {
  objButton::on_create();
  text = "";
  sprite = find_sprite(game(), "spr_button_icon");
  icons_ = find_sprite(game(), "spr_icons");
}

void objIconButton::on_draw(Canvas& canvas) {
  SpriteStyle style;
  style.xscale = image_xscale;
  style.yscale = image_yscale;
  style.tint = image_blend;
  style.alpha = image_alpha;
  if (sprite != nullptr) {
    style.frame = look();
    canvas.draw_sprite(*sprite, x, y, style);
  }
  if (icons_ == nullptr) return;
  const double drop = (pressed || !enabled) ? 1 : 0;
  style.frame = icon;
  // Copied after the frame is switched to the icon, so the shadow has the icon's shape; its alpha
  // scales with the button's, so both fade together.
  SpriteStyle shadow = style;
  shadow.alpha = image_alpha * kShadowAlpha;
  canvas.draw_sprite_flat(*icons_, x, y + drop + 1, kBlack, shadow);
  canvas.draw_sprite(*icons_, x, y + drop, style);
}

void objPlayButtonIcon::on_create() {
  objIconButton::on_create();
  // Chosen once, at creation; a later change of the count does not alter the icon.
  icon = game().state.gamesthissession > 0 ? kPlayAgain : kPlay;
  start_ = find_sound(game(), "snd_start");
}

void objPlayButtonIcon::onPress() {
  play_sound(game(), start_);
  change_room(game(), kRunScreen);
}

void objOptionsButtonIcon::on_create() {
  objIconButton::on_create();
  icon = kOptions;
}

void objOptionsButtonIcon::onPress() { change_room(game(), "options"); }

void objLevelsButtonIcon::on_create() {
  objIconButton::on_create();
  icon = kEpisodes;
}

// The batch opens before the first save and lasts until the function returns; without a platform
// it stays empty and the same calls still run.
void objLevelsButtonIcon::onPress() {
  Game& g = game();
  std::optional<SaveBatch> batch;  // every record of leaving the episode goes as one batch
  if (g.has_platform()) batch.emplace(g.platform().storage());
  save_objectives(g);
  remove_objectives(g);
  save_records(g);
  change_room(g, "levelselect");
}

void objShareButtonIcon::on_create() {
  objIconButton::on_create();
  icon = kShare;
}

void objShareButtonIcon::onPress() {
  Game& g = game();
  if (world().screen() == "statistics") {
    if (g.hooks.share_stats != nullptr) g.hooks.share_stats(g);
    return;
  }
  if (g.hooks.share_score != nullptr) g.hooks.share_score(g);
  // Runs even when the hook is unset; on a screen with no back button the player stays where they
  // are.
  world().each<objBackButtonIcon>([](objBackButtonIcon& b) { b.onPress(); });
}

void objBackButtonIcon::on_create() {
  objIconButton::on_create();
  icon = kBack;
}

void objBackButtonIcon::onPress() {
  Game& g = game();
  if (g.state.newlevel) {
    remove_objectives(g);
    change_room(g, "levelselect");
  } else {
    change_room(g, "menu");
  }
}

}  // namespace glacimo
