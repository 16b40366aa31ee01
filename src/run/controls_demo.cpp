/*
 * Runs the steering picture through a wait, a fade in and a fade out. Timer 0 starts the fade in,
 * on_step moves the picture and its alpha, and in a run the camera's cleared start flag turns it
 * to the fade out, which ends in destroy.
 */
#include "run/controls_demo.hpp"

#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/easing.hpp"
#include "frame/game.hpp"
#include "frame/pause.hpp"
#include "run/camera.hpp"

namespace glacimo {

namespace {
constexpr double kAnimation = 0.2;
constexpr int kShowAfter = 3 * kFramesPerSecond;
constexpr double kGlideIn = 0.05, kGlideOut = 0.01;
constexpr double kFadeIn = 0.05, kFadeOut = 0.05;
constexpr double kRiseOut = 128;  // px it drifts up while it fades away
}  // namespace

const char* controls_picture_name(bool mobile, int controls) {
  if (!mobile) return "spr_controls_keys";
  switch (controls) {
    case 1:
      return "spr_controls_touch";
    case 2:
      return "spr_controls_swipe";
    default:
      return "spr_controls_tilt";
  }
}

void objControls::on_create() {
  const GlobalState& s = game(*this).state;
  const Engine& g = engine();
  depth = kDepth;
  y_target = std::round(world().view.height * 2 / 3);
  image_alpha = 0;
  alpha_target = 1;
  fade_in = fade_out = false;
  set_timer(0, kShowAfter);
  const char* name = controls_picture_name(s.mobile, s.controls);
  sprite = g.has_assets() ? g.assets().find_sprite(name) : nullptr;
  image_speed = kAnimation;
}

void objControls::on_timer(int n) {
  // A fade out that has begun must not be reversed by a late timer.
  if (n == 0 && !fade_out) fade_in = true;
}

void objControls::on_step() {
  World& w = world();
  // In a run it makes way once the penguin has passed the first row.
  if (!fade_out && w.screen() == kRunScreen) {
    const objCamera* camera = w.first<objCamera>();
    // If the first row is passed before the timer fires, alpha is still 0, so the fade out below
    // destroys the picture in this same step, unseen.
    if (camera != nullptr && !camera->start) {
      fade_in = false;
      fade_out = true;
      y_target = y - kRiseOut;
    }
  }
  if (fade_in) {
    y = smooth_move(y, y_target, kGlideIn);
    image_alpha = approach(image_alpha, alpha_target, kFadeIn);
  }
  if (fade_out) {
    y = smooth_move(y, y_target, kGlideOut);
    image_alpha -= kFadeOut;
    if (image_alpha < 0) destroy();
  }
}

void objControls::on_draw_overlay(Canvas& canvas) {
  if (sprite == nullptr || image_alpha <= 0) return;
  SpriteStyle style;
  style.frame = image_index;
  style.alpha = image_alpha;
  canvas.draw_sprite(*sprite, x, y, style);
}

objControls& show_controls_demo(World& world, double x, double y) {
  world.each<objControls>([](objControls& c) { c.destroy(); });
  auto& demo = world.create<objControls>(x, y);
  // Replaces the target and the wait that on_create set: with the target equal to y there is no
  // glide, and only the fade in from alpha 0 remains.
  demo.y_target = y;
  demo.set_timer(0, 1);
  return demo;
}

}  // namespace glacimo
