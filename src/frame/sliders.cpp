/*
 * Turns a drag of pointer 0 or a nudge into a value from 0 to 1, and draws it as a stretched track
 * with a knob. Both input paths end in the virtual commit(), where the two volume sliders copy the
 * value into the game state and save the settings. Their on_create runs the base one first, then
 * takes the starting value from that same state.
 */
#include "frame/sliders.hpp"

#include <algorithm>
#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "frame/buttons.hpp"
#include "frame/game.hpp"
#include "frame/text.hpp"
#include "frame/widget_art.hpp"
#include "persistence/settings_record.hpp"

namespace glacimo {

namespace {
constexpr double kDepth = -100;  // with the buttons
constexpr int kEmpty = 0, kFilled = 1, kLeftCap = 0, kRightCap = 1, kIdle = 0, kHeld = 1;
constexpr double kFrameGap = 2;     // between the slider and the focus frame
constexpr double kFrameAcross = 6;  // half the knob's height

// Without a platform there is no storage to write to, so the new volume then lives only in the
// game state.
void save_settings_now(Game& g) {
  if (g.has_platform()) save_settings(g.state, g.platform().storage(), g.random());
}
}  // namespace

Game& objSlider::game() const { return glacimo::game(*this); }

void objSlider::on_create() {
  image_speed = 0;
  depth = kDepth;
  track_ = widget_picture(game(), WidgetPic::SliderTrack);
  ends_ = widget_picture(game(), WidgetPic::SliderEnd);
  knob_ = widget_picture(game(), WidgetPic::SliderKnob);
}

void objSlider::focus_point(double& fx, double& fy) const {
  fx = track_start() + width / 2;
  fy = y;
}

void objSlider::on_end_step() {
  const TouchPoint& p = game().input().touch[0];
  // The pointer position is relative to the view, so the view's origin is added before comparing
  // it with the slider's world position.
  const double px = world().view.x + p.x, py = world().view.y + p.y;
  const double start = track_start();
  if (p.pressed && px > start - kReach && px < start + width + kReach &&
      std::fabs(py - y) < kReachAcross && !(game().state.paused && pauseable))
    pressed = true;
  // Runs in the frame of the press too, so the knob jumps to the pointer at once. With the track
  // starting at 100 and a width of 48, a pointer at 124 gives 24 / 48 = 0.5; past either end the
  // clamp gives 0 or 1. The width test keeps a zero width out of the division.
  if (pressed && width > 0) value = std::clamp(px - start, 0.0, width) / width;
  // Comes after the value update, so commit() gets the value for this frame's pointer position.
  if (p.released && pressed) {
    pressed = false;
    commit();
  }
}

bool objSlider::nudge(int direction) {
  // Whole tenths, so that ten steps reach an end exactly.
  const double steps = std::round(value / kNudgeStep) + direction;
  // From 0.37 a step right rounds 3.7 to 4, adds 1 and gives 0.5. At an end the clamp holds the
  // value, but commit() still runs.
  value = std::clamp(steps * kNudgeStep, 0.0, 1.0);
  commit();
  return true;
}

void objSlider::on_draw(Canvas& canvas) {
  const double start = track_start(), reach = value * width;
  SpriteStyle style;
  style.alpha = image_alpha;
  if (track_ != nullptr && track_->width > 0) {
    style.frame = kEmpty;
    style.xscale = width / track_->width;
    canvas.draw_sprite(*track_, start, y, style);
    style.frame = kFilled;
    style.xscale = reach / track_->width;
    if (reach > 0) canvas.draw_sprite(*track_, start, y, style);
    style.xscale = 1;
  }
  if (ends_ != nullptr) {
    style.frame = kLeftCap;
    canvas.draw_sprite(*ends_, start, y, style);
    style.frame = kRightCap;
    canvas.draw_sprite(*ends_, start + width, y, style);
  }
  if (knob_ != nullptr) {
    style.frame = pressed ? kHeld : kIdle;
    canvas.draw_sprite(*knob_, start + reach, y, style);
  }
  if (highlighted())
    draw_focus_frame(canvas, start - kReach - kFrameGap, y - kFrameAcross - kFrameGap,
                     start + width + kReach + kFrameGap, y + kFrameAcross + kFrameGap);
  draw_setting_label(canvas, game().state.buttonFont, start - kLabelGap, y, text, image_alpha);
}

// --- The volumes --------------------------------------------------------------------------------

void objMusicSlider::on_create() {
  objSlider::on_create();
  text = "MUSIC";
  // Clamped because the knob and the filled part are placed by value * width and would otherwise
  // leave the track.
  value = std::clamp(game().state.musicvolume, 0.0, 1.0);
  world().create<objMusicHelpButton>(x - kHelpLeft, y);
}

void objMusicSlider::commit() {
  game().state.musicvolume = value;
  save_settings_now(game());
}

void objSoundSlider::on_create() {
  objSlider::on_create();
  text = "SOUND";
  value = std::clamp(game().state.soundvolume, 0.0, 1.0);
}

void objSoundSlider::commit() {
  game().state.soundvolume = value;
  save_settings_now(game());
}

}  // namespace glacimo
