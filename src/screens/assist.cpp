/*
 * Builds the assist screen and runs its tick boxes. The shared base handles press, release and
 * saving, and calls choose() for the change itself. A switch supplies just option(), a reference
 * into the game's options that is read at creation and flipped in place.
 */
#include "screens/assist.hpp"

#include <string>

#include "engine/gfx/canvas.hpp"
#include "frame/control.hpp"
#include "frame/game.hpp"
#include "frame/options_file.hpp"

namespace glacimo {

namespace {
constexpr const char* kNote = "A run at 85% or 70% is marked as assisted in the statistics.";
}  // namespace

// --- The screen ----------------------------------------------------------------------------------

void objAssist::on_create() {
  open("ASSIST", "options");
  World& w = world();
  const View& v = w.view;
  const double x = v.x + v.width / 2 + kTickBoxRight;
  double y = v.y + v.height / 3 - kFirstRowAbove;
  w.create<objFewerFlashesTickBox>(x, y);
  w.create<objStrongOutlineTickBox>(x, y += kRowGap);
  w.create<objGhostTickBox>(x, y += kRowGap);
  // The loop steps down by kRowGap before each box, so that much is taken off here: 28 - 21 = 7,
  // and the first speed lands 7 + 21 = 28 below the last switch.
  y += kSpeedGap - kRowGap;
  for (const int speed : kGameSpeeds) {
    auto& box = w.create<objSpeedTickBox>(x, y += kRowGap);
    box.speed = speed;
    box.refresh();
  }
  note_y_ = y + kNoteBelow;
}

void objAssist::on_draw(Canvas& canvas) {
  objScreenFrame::on_draw(canvas);
  const View& v = world().view;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(game(*this).state.menuFont);
  canvas.set_valign(VAlign::Top);
  draw_shadowed(canvas, v.x + v.width / 2, note_y_, kNote, -1, v.width - kNoteMargin);
  canvas.set_font(previous);
}

void objAssistButton::on_create() {
  objButton::on_create();
  text = "ASSIST";
}

void objAssistButton::onPress() { change_room(game(), "assist"); }

// --- The tick boxes ------------------------------------------------------------------------------

void objAssistTickBox::on_end_step() {
  const TouchPoint& p = game().input().touch[0];
  // Both press and release must land on the box; sliding off before letting go changes nothing. A
  // pauseable box takes no press while the game is paused.
  if (p.pressed && takes_press() && on_box(p.x, p.y) && !(game().state.paused && pauseable)) {
    pressed = true;
    click();
  }
  if (!p.released) return;
  if (pressed && on_box(p.x, p.y)) {
    choose();
    click();
    save_options();
  }
  pressed = false;
}

// Does a whole press and release in one call, with the same two clicks and the save after the
// change.
void objAssistTickBox::activate() {
  if (!takes_press()) return;
  click();
  choose();
  click();
  save_options();
}

// The qualified name is needed because this member hides the free function of the same name.
void objAssistTickBox::save_options() { glacimo::save_options(game()); }

void objAssistSwitch::on_create() {
  objAssistTickBox::on_create();
  enabled = option();
}

void objAssistSwitch::choose() {
  bool& on = option();
  on = !on;
  enabled = on;
}

void objFewerFlashesTickBox::on_create() {
  objAssistSwitch::on_create();
  text = "FEWER FLASHES";
}
bool& objFewerFlashesTickBox::option() const { return game().options.fewer_flashes; }

void objStrongOutlineTickBox::on_create() {
  objAssistSwitch::on_create();
  text = "STRONG OUTLINE";
}
bool& objStrongOutlineTickBox::option() const { return game().options.strong_outline; }

void objGhostTickBox::on_create() {
  objAssistSwitch::on_create();
  text = "DAILY GHOST";
}
bool& objGhostTickBox::option() const { return game().options.ghost; }

void objSpeedTickBox::refresh() {
  text = "SPEED " + std::to_string(speed) + "%";
  enabled = game().options.game_speed == speed;
}

void objSpeedTickBox::choose() {
  game().options.game_speed = speed;
  // Refreshes the whole group, this box included: choosing 85 leaves ticked only the box whose
  // speed equals 85.
  world().each<objSpeedTickBox>([](objSpeedTickBox& b) { b.refresh(); });
}

}  // namespace glacimo
