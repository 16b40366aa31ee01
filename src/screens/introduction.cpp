/*
 * Two start-up entities, each run by a per-frame countdown, end by asking the world for the next
 * screen. The first only holds a black backdrop. The second steps through numbered phases:
 * on_end_step moves positions, opacities and darkness for the current phase, and on_draw paints
 * those fields without changing them. The pictures are optional, so the timing is the same without
 * assets.
 */
#include "screens/introduction.hpp"

#include "engine/gfx/canvas.hpp"
#include "frame/easing.hpp"
#include "frame/game.hpp"
#include "frame/sound.hpp"
#include "world/flash.hpp"

namespace glacimo {

namespace {
constexpr Color kIntroClear{55, 148, 110};
constexpr double kWeaponScale = 1.5;
constexpr int kSecond = kFramesPerSecond;
}  // namespace

// --- The black pause ---------------------------------------------------------------------

void objIntroductionBlank::on_create() {
  world().backdrop.clear = kBlack;
  countdown = kSecond / 4;
}

void objIntroductionBlank::on_end_step() {
  // The test is for below zero, so a countdown of 15 leaves on the 16th end step. It keeps falling
  // afterwards, and left_ stops a second request.
  if (--countdown < 0 && !left_) {
    left_ = true;
    world().goto_next_screen();
  }
}

// --- The logo -----------------------------------------------------------------------------

void objIntroduction::on_create() {
  const View& v = world().view;
  const double w = v.width, h = v.height;
  world().backdrop.clear = kIntroClear;
  w1_x = w / 2 - 100;
  w1_y = h / 2 + 100;
  w2_x = w / 2 + 100;
  w2_y = h / 2 + 100;
  logo_x = w / 2;
  logo_y = h / 2 - 8;
  line_x = w / 2 + 24;
  line_y = h / 2 + 18;
  // Both edges start on the middle line, so the two bars cover the whole view until phase 0 parts
  // them.
  b1_y = b2_y = h / 2;
  phase = -1;
  phase_timer = kSecond / 4;
  const Game& g = game(*this);
  if (g.has_assets()) {
    weapon_ = g.assets().find_sprite("spr_logo_weapon");
    logo_ = g.assets().find_sprite("spr_logo");
  }
}

void objIntroduction::advance_phase() {
  if (phase < 0) {
    phase = 0, phase_timer = kSecond;
  } else if (phase == 0) {
    phase = 1, phase_timer = kSecond / 10;
  } else if (phase == 1) {
    // The value 1.5 is exact in a double, so comparing phase with == is reliable. The weapons keep
    // closing in through this phase; only the flash and sound mark its start.
    phase = 1.5, phase_timer = kSecond * 9 / 10;
    world().create<objFlash>();
    Game& g = game(*this);
    if (g.has_assets())
      if (const SoundBuffer* s = g.assets().find_sound("snd_flash")) play_sound(g, *s);
  } else if (phase == 1.5) {
    phase = 2, phase_timer = kSecond * 2;
  } else if (phase == 2) {
    phase = 3, phase_timer = kSecond * 3 / 2;
  } else {
    phase += 1, phase_timer = kSecond;
  }
}

void objIntroduction::on_end_step() {
  // Advancing first lets a new phase act in the same step.
  if (--phase_timer < 0) advance_phase();
  const View& v = world().view;
  const double w = v.width, h = v.height;
  if (phase == 0) {
    b1_y = smooth_move(b1_y, h / 2 - 80, 0.075);
    b2_y = smooth_move(b2_y, h / 2 + 80, 0.075);
  } else if (phase == 1 || phase == 1.5) {
    w1_x = approach(w1_x, w / 2, 9);
    w1_y = approach(w1_y, h / 2, 9);
    w2_x = approach(w2_x, w / 2, 9);
    w2_y = approach(w2_y, h / 2, 9);
  } else if (phase == 2) {
    w1_x += 14, w1_y -= 14;
    w2_x -= 14, w2_y -= 14;
    sf_alpha = std::min(1.0, sf_alpha + 0.025);
    g_alpha = std::min(1.0, g_alpha + 0.025);
  } else if (phase == 3) {
    // Not capped here; on_draw limits the opacity to 1.
    darkness += 0.025;
  } else if (phase == 4 && !left_) {
    left_ = true;  // the next screen, exactly once
    world().goto_next_screen();
  }
}

void objIntroduction::on_draw(Canvas& canvas) {
  const View& v = world().view;
  if (weapon_ != nullptr) {
    canvas.draw_sprite(*weapon_, w1_x, w1_y, {0, kWeaponScale, kWeaponScale, 0, kWhite, 1});
    canvas.draw_sprite(*weapon_, w2_x, w2_y, {0, -kWeaponScale, kWeaponScale, 0, kWhite, 1});
  }
  if (logo_ != nullptr) {
    canvas.draw_sprite(*logo_, logo_x, logo_y, {0, 1, 1, 0, kWhite, sf_alpha});
    canvas.draw_sprite(*logo_, line_x, line_y, {1, 1, 1, 0, kWhite, g_alpha});
  }
  // Drawn after the weapons and logo, the bars hide whatever lies outside the open band.
  canvas.draw_rect(v.left() - 10, v.top() - 10, v.right() + 10, b1_y, kBlack, 1);
  canvas.draw_rect(v.left() - 10, b2_y, v.right() + 10, v.bottom() + 10, kBlack, 1);
  if (darkness > 0)
    canvas.draw_rect(v.left(), v.top(), v.right(), v.bottom(), kBlack, std::min(darkness, 1.0));
}

}  // namespace glacimo
