/*
 * Turns button presses into screen changes, saves, hook calls and page openings. Each creation
 * runs the base creation first and then sets the label or picture over it. Where a press leaves
 * the screen, it asks change_room for the next one. The back button saves before it does so,
 * holding its writes in one SaveBatch. The objectives and the episode reset are reached through
 * the game's hooks, and an unset hook makes the call do nothing.
 */
#include "frame/buttons.hpp"

#include <cmath>
#include <optional>

#include "frame/control.hpp"
#include "frame/credits.hpp"
#include "frame/game.hpp"
#include "frame/pause.hpp"
#include "frame/widget_art.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"

namespace glacimo {

namespace {
constexpr double kPauseButtonAlpha = 0.75;
}  // namespace

// --- What leaving a screen saves ----------------------------------------------------------------

void save_records(Game& game) {
  // Without a platform there is no storage to write to, so a game run that way saves nothing and
  // keeps its state in memory.
  if (!game.has_platform()) return;
  GlobalState& s = game.state;
  Storage& storage = game.platform().storage();
  const SaveBatch batch(storage);
  save_data(s, storage, game.random());
  save_stats(s, storage, game.random());
  save_settings(s, storage, game.random());
}

void save_objectives(Game& game) {
  if (game.hooks.save_objectives != nullptr) game.hooks.save_objectives(game);
}

void remove_objectives(Game& game) {
  if (game.hooks.remove_objectives != nullptr) game.hooks.remove_objectives(game);
}

// --- The labelled buttons -----------------------------------------------------------------------

void objPlayButton::on_create() {
  objButton::on_create();
  text = "PLAY!";
  start_ = find_sound(game(), "snd_start");
}

void objPlayButton::onPress() {
  play_sound(game(), start_);
  change_room(game(), kRunScreen);
}

void objOptionsButton::on_create() {
  objButton::on_create();
  text = "...";
}

// Clears only the count still to be shown; the balance in `currency` stays as it is.
void objOptionsButton::onPress() { game().state.coinsadd = 0; }

void objBackButton::on_create() {
  objButton::on_create();
  // The label is chosen once, from the screen current at creation, whereas onPress checks the
  // screen again.
  text = world().screen() == "menu" ? "..." : "BACK";
}

void objBackButton::onPress() {
  Game& g = game();
  std::optional<SaveBatch> batch;  // every record of leaving the screen goes as one batch
  if (g.has_platform()) batch.emplace(g.platform().storage());
  if (world().screen() == "menu") {
    // Saving must come before removal, because the record is made from the objectives on display.
    save_objectives(g);
    remove_objectives(g);
  }
  save_records(g);
  change_room(g, destination);
}

void objAboutButton::on_create() {
  objButton::on_create();
  text = "ABOUT";
}

void objAboutButton::onPress() { change_room(game(), "about"); }

void objCreditsButton::on_create() {
  objButton::on_create();
  text = "CREDITS";
}

void objCreditsButton::onPress() { change_room(game(), "credits"); }

void objStatsButton::on_create() {
  objButton::on_create();
  text = "STATS";
}

void objStatsButton::onPress() { change_room(game(), "statistics"); }

void objResetButton::on_create() {
  objButton::on_create();
  text = "RESET";
}

void objResetButton::onPress() {
  if (game().hooks.reset_episode != nullptr) game().hooks.reset_episode(game());
}

// --- The picture buttons ------------------------------------------------------------------------

void objMusicHelpButton::on_create() {
  objButton::on_create();
  text = "";
  sprite = widget_picture(game(), WidgetPic::MusicButton);
  mask = &widget_mask(WidgetPic::MusicButton);
}

void objMusicHelpButton::onPress() { messagebox(game(), music_credit_text()); }

void objSocialButton::on_create() {
  objButton::on_create();
  text = "";
  sprite = nullptr;  // the site's picture comes with its address
  mask = &widget_mask(WidgetPic::SocialButton);
}

void objSocialButton::onPress() {
  Game& g = game();
  if (!url.empty() && g.has_platform()) g.platform().open_url(url);
}

int make_social_buttons(Game& game, double x, double y, double spacing) {
  int count = 0;
  for (const SocialSite& site : kSocialSites)
    if (!site.url.empty()) ++count;
  // Centres the row: with x 100, spacing 40 and three sites, the first button stands at 100 - 40 *
  // 2 / 2 = 60 and the others at 100 and 140. With no site the value goes unused.
  double at = x - spacing * (count - 1) / 2;
  for (const SocialSite& site : kSocialSites) {
    if (site.url.empty()) continue;
    // Only the position handed over is rounded; `at` keeps its fraction, so rounding errors do not
    // add up along the row.
    auto& b = game.world().create<objSocialButton>(std::round(at), y);
    b.url = site.url;
    b.sprite = find_sprite(game, site.picture);
    at += spacing;
  }
  return count;
}

void objPauseButton::on_create() {
  objButton::on_create();
  text = "";
  sprite = widget_picture(game(), WidgetPic::PauseButton);
  mask = &widget_mask(WidgetPic::PauseButton);
  image_alpha = kPauseButtonAlpha;
  place();
}

// Follows the view's edges: with right at 640 and top at 0 the button sits at (616, 24).
void objPauseButton::place() {
  const View& v = world().view;
  x = v.right() - kInset;
  y = v.top() + kInset;
}

void objPauseButton::on_end_step() {
  place();  // where the view is now, for the press
  objButton::on_end_step();
}

void objPauseButton::on_draw(Canvas& canvas) {
  place();  // the camera moves at the end of the frame, after the button
  objButton::on_draw(canvas);
}

void objPauseButton::onPress() {
  // Cleared before the pause begins, so the button does not go into it still marked as pressed.
  pressed = false;
  game_pause(*this);
}

}  // namespace glacimo
