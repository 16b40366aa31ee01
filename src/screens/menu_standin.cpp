/*
 * Runs a plain text menu that turns key presses into an episode choice or a room change. Creation
 * sets the backdrop and shows the waiting save notices; after that the step writes `state.lvl` and
 * the draw reads it back to name the episode. While `state.paused` is set the keys do nothing,
 * though the blink count goes on.
 */
#include "screens/menu_standin.hpp"

#include <string>
#include <vector>

#include "engine/gfx/canvas.hpp"
#include "frame/control.hpp"
#include "frame/episodes.hpp"
#include "frame/game.hpp"
#include "frame/text.hpp"
#include "frame/widgets.hpp"

namespace glacimo {

namespace {
constexpr Key kDigits[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
}  // namespace

void objMenuStandIn::on_create() {
  if (auto* control = world().first<objControl>()) control->applyBackdrop();
  tell_about_saves(game(*this));
}

void tell_about_saves(Game& g) {
  // What the loads found about the save files, once, one box a notice (the last opened is on
  // top and the first to close).
  std::vector<std::string>& notices = g.state.notices;
  // Walked backwards: notices A, B, C open as C, B, A, so the player reads A first.
  for (auto it = notices.rbegin(); it != notices.rend(); ++it) messagebox(g, *it);
  notices.clear();
}

void objMenuStandIn::choose_episode(int lvl) {
  Game& g = game(*this);
  g.state.lvl = lvl;
  g.state.paused = false;
  if (auto* control = world().first<objControl>()) {
    control->loadEpisode();
    control->applyBackdrop();
  }
}

void objMenuStandIn::on_step() {
  ++blink_;
  const InputState& in = game(*this).input();
  if (game(*this).state.paused) return;  // a message box is open
  for (int i = 0; i < 4; ++i)
    if (in.key_pressed(kDigits[i])) choose_episode(i + 1);
  if (in.key_pressed(Key::Enter)) {
    // 0 means none chosen. The digits are handled first, so 3 and Enter in one frame start episode
    // 3.
    if (game(*this).state.lvl == 0) choose_episode(1);
    change_room(game(*this), "level");
  }
}

void objMenuStandIn::on_draw(Canvas& canvas) {
  const GlobalState& s = game(*this).state;
  const double w = world().view.width;
  DrawStateGuard keep(canvas);
  canvas.set_font(s.titleFont);
  draw_text_outlined_scale(canvas, w / 2, 70, "GLACIMO", kInk, kWhite, 2);
  canvas.set_font(s.buttonFont);
  // Shown for counts 0 to 29, hidden for 30 to 59, and so on.
  if ((blink_ / 30) % 2 == 0) draw_text_outlined(canvas, w / 2, 190, "PRESS ENTER", kBlack, kWhite);
  canvas.set_font(s.menuFont);
  draw_text_outlined(canvas, w / 2, 230, "KEYS 1 TO 4 CHOOSE THE EPISODE", kBlack, kWhite);
  draw_text_outlined(canvas, w / 2, 244, s.lvl == 0 ? "NO EPISODE YET" : episode(s.lvl).name,
                     kBlack, Color{248, 232, 64});
  canvas.set_font(s.buttonFont);
}

}  // namespace glacimo
