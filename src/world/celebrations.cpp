#include "world/celebrations.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/control.hpp"
#include "frame/easing.hpp"
#include "frame/widgets.hpp"
#include "world/art.hpp"
#include "world/particles.hpp"

namespace glacimo {

namespace {

// --- Creation values ----------------------------------------------------------------------

constexpr double kTransitionFade = 0.075;  // opacity per frame: about a quarter of a second
// The fade is a sum of steps that does not land exactly on zero; what is left below this is
// nothing to see.
constexpr double kTransitionGone = 1e-9;

constexpr double kConfettiScatter = 10;  // px either way from where it is thrown
constexpr double kConfettiSpinMin = 3, kConfettiSpinMax = 5;
constexpr double kConfettiGravityMin = 0.06, kConfettiGravityMax = 0.15;
constexpr double kConfettiFallMin = 0.2, kConfettiFallMax = 0.4;  // fluttering, px per frame
constexpr int kConfettiSizeMin = 3, kConfettiSizeMax = 6;
constexpr double kConfettiFrictionMin = 0.002, kConfettiFrictionMax = 0.01;
constexpr double kConfettiMargin = 15;  // gone this far past the sides or the bottom
constexpr double kConfettiShownBelowTop = 5;
constexpr double kConfettiGlint = 0.5;  // toward white when seen flat on
constexpr int kConfettiPerCorner = 40;
constexpr double kConfettiCornerInset = 4;
constexpr double kConfettiThrowMin = 7, kConfettiThrowMax = 12;  // px per frame
constexpr double kConfettiLean = 10;                             // degrees off straight up

constexpr double kUnlockRise = -0.4;

constexpr Color kGold{248, 232, 64};
constexpr Color kHalloweenRed{208, 70, 72};
constexpr double kCastleSlideFrom = 16;  // px left of where the text settles
constexpr double kCastleBurstsFrom = 32;
constexpr double kCastleFadeIn = 0.05;
constexpr double kStreakSpeed = 20;  // px per frame
constexpr double kStreakLead = 1.5;  // view widths the streak's head runs ahead
constexpr double kBurstDepth = 10;   // in front of the banner
constexpr int kSparklesMax = 3;
constexpr double kSparkleSpread = 5;
constexpr int kHalloweenFirst = kFramesPerSecond / 2;
constexpr int kHalloweenRedFrames = kFramesPerSecond / 4;
constexpr int kHalloweenWhiteFrames = 4;  // a sixteenth of a second, in whole frames
constexpr double kSnowBuild = 0.15;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The banner texts: in the button font, with a drop shadow in the dark colour.
void draw_banner_text(Canvas& canvas, const Entity& banner, std::string_view text, Color colour) {
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(game(banner).state.buttonFont);
  canvas.set_alpha(banner.image_alpha);
  canvas.set_colour(kInk);
  canvas.draw_text(banner.x, banner.y + 1, text);
  canvas.set_colour(colour);
  canvas.draw_text(banner.x, banner.y, text);
  canvas.set_font(previous);
}

}  // namespace

// --- objTransition ------------------------------------------------------------------------

void objTransition::on_step() {
  alpha -= kTransitionFade;
  if (alpha <= kTransitionGone) destroy();
}

void objTransition::on_draw_overlay(Canvas& canvas) {
  if (alpha <= 0) return;
  const View& v = world().view;
  canvas.draw_rect(0, 0, v.width - 1, v.height - 1, colour, std::min(alpha, 1.0));
}

objTransition& start_transition(World& world) {
  world.each<objTransition>([](objTransition& t) { t.destroy(); });
  return world.create<objTransition>();
}

// --- objConfetti --------------------------------------------------------------------------

void objConfetti::on_create() {
  Random& r = game().random();
  outline = false;
  // Every draw into its own local, so that every compiler draws them in this order.
  const double dx = r.random_range(-kConfettiScatter, kConfettiScatter);
  x += dx;
  const double dy = r.random_range(-kConfettiScatter, kConfettiScatter);
  y += dy;
  image_angle = r.random(360);
  const double spin = r.random_range(kConfettiSpinMin, kConfettiSpinMax);
  rotate = spin * random_sign(r);
  gravity = r.random_range(kConfettiGravityMin, kConfettiGravityMax);
  max_vspeed = r.random_range(kConfettiFallMin, kConfettiFallMax);
  min_vspeed = -20;
  size = int(r.irandom_range(kConfettiSizeMin, kConfettiSizeMax));
  size2 = size / 2.0;
  depth -= size;  // the bigger pieces fly in front
  friction = r.random_range(kConfettiFrictionMin, kConfettiFrictionMax);
  image_xscale = r.random_range(-1, 1);
  fade = random_sign(r);
  fade_amount = std::fabs(5 / rotate / 60);  // a whole turn of its width every few seconds
  const long long pick = r.irandom(13);
  const objControl* control = world().first<objControl>();
  colour = control != nullptr ? control->confetti_colours[size_t(pick)] : kWhite;
  image_blend = colour;
}

void objConfetti::on_step() {
  image_angle += rotate;
  vspeed = std::clamp(vspeed, min_vspeed, max_vspeed);
  const double width = std::fabs(image_xscale);
  image_alpha = image_xscale * image_xscale;  // edge-on it all but vanishes
  image_blend =
      merge_colour(colour, kWhite, width * width * width * width * width * kConfettiGlint);
  image_xscale += fade_amount * fade;
  if (image_xscale > 1 || image_xscale < -1) fade = -fade;

  const View& v = world().view;
  if (y > v.bottom() + kConfettiMargin || x < v.left() - kConfettiMargin ||
      x > v.right() + kConfettiMargin)
    destroy();
}

void objConfetti::on_draw(Canvas& canvas) {
  if (image_alpha <= 0 || !(y + kConfettiShownBelowTop > world().view.top())) return;
  // The centre line along the angle, widened either side at right angles.
  const double a = radians(image_angle);
  const double ax = std::cos(a) * size2, ay = -std::sin(a) * size2;
  const double half = size * image_xscale / 2;
  const double wx = -std::sin(a) * half, wy = -std::cos(a) * half;
  canvas.draw_quad(x + ax + wx, y + ay + wy, x + ax - wx, y + ay - wy, x - ax - wx, y - ay - wy,
                   x - ax + wx, y - ay + wy, image_blend, image_alpha);
}

void throw_confetti(World& world) {
  Random& r = world.engine().random();
  const View& v = world.view;
  const double bottom = v.bottom() - kConfettiCornerInset;
  struct Corner {
    double x, from, to;  // where, and the directions thrown
  };
  const Corner corners[] = {
      {v.left() + kConfettiCornerInset, 90 - kConfettiLean, 90},
      {v.right() - kConfettiCornerInset, 90, 90 + kConfettiLean},
  };
  for (const Corner& c : corners)
    for (int i = 0; i < kConfettiPerCorner; ++i) {
      auto& piece = world.create<objConfetti>(c.x, bottom);
      const double direction = r.random_range(c.from, c.to);
      const double speed = r.random_range(kConfettiThrowMin, kConfettiThrowMax);
      piece.set_motion(direction, speed);
    }
}

// --- objLevelUnlockEffect -----------------------------------------------------------------

void objLevelUnlockEffect::on_create() {
  outline = false;
  sprite = find_picture(*this, "spr_unlock_effect");
  depth = kDepth;
  vspeed = kUnlockRise;
  fade = 0.015;
  // Several episodes unlocking at once sound as one.
  if (world().count<objLevelUnlockEffect>() == 1)
    play_effect(game(), find_sound(*this, "snd_unlock"));
}

void objLevelUnlockEffect::on_step() {
  image_alpha -= fade;
  if (image_alpha < 0) destroy();
}

void objLevelUnlockEffect::on_animation_end() {
  image_speed = 0;
  image_index = sprite->frame_count() - 1;  // the burst stays open while it fades
}

std::string_view unlock_message(int lvl) {
  switch (lvl) {
    case 2:
      return "Congratulations! You found the key and unlocked the Castle. Good luck in there.";
    case 3:
      return "Happy Halloween! The Graveyard is now unlocked! Demonic penguins and flying skulls "
             "await you inside.";
    case 4:
      return "Merry Christmas! The entrance to the ice caves is now open.";
    default:
      return {};
  }
}

void objLevelUnlockEffect::on_destroy() {
  const std::string_view text = unlock_message(lvl);
  if (!text.empty()) messagebox(game(), std::string(text));
}

// --- The episode banners ------------------------------------------------------------------

void objEpisodeDetail::on_create() {
  outline = false;
  image_speed = 0;
  depth = kDepth;
}

void objCastleDetail::on_create() {
  objEpisodeDetail::on_create();
  image_alpha = 0;
  target_alpha = 1;
  x = xstart - kCastleSlideFrom;
  k = 0.2;
  xx = x - kCastleBurstsFrom;
  spd = 2;
  add = 16;
  effects = 7;
  set_timer(0, 1);
  x1 = x2 = -1;
  play_effect(game(), find_sound(*this, "snd_banner"));
}

void objCastleDetail::on_timer(int n) {
  if (n != 0 || effects <= 0) return;
  World& w = world();
  Random& r = game().random();
  w.create<objHitEffect>(xx, y).depth = depth - kBurstDepth;
  const long long sparkles = r.irandom(kSparklesMax);
  for (long long i = 0; i < sparkles; ++i) {
    const double sx = r.random_range(-kSparkleSpread, kSparkleSpread);
    const double sy = r.random_range(-kSparkleSpread, kSparkleSpread);
    auto& sparkle = w.create<objDust>(xx + sx, y + sy);
    sparkle.sprite = picture(sparkle, Pic::Sparkle);
    sparkle.image_speed *= 0.5;
    sparkle.depth = depth - kBurstDepth;
  }
  set_timer(0, spd);
  xx += add;
  effects -= 1;
}

void objCastleDetail::on_step() {
  // Once the bursts have run along it, the text slides into place and lights up.
  if (effects < 1) {
    image_alpha = smooth_move(image_alpha, target_alpha, kCastleFadeIn);
    x = smooth_move(x, xstart, k);
  }
  const double w = world().view.width;
  x2 += kStreakSpeed;
  if (x2 > kStreakLead * w) x1 += kStreakSpeed;
}

void objCastleDetail::on_draw(Canvas& canvas) {
  const View& v = world().view;
  if (x1 < v.width) {
    const double left = v.left() + x1;
    canvas.draw_rect(left, y - 1, left + x2 - 1, y, kWhite, 1);
  }
  const double glow = image_alpha * image_alpha * image_alpha;
  draw_banner_text(canvas, *this, str, merge_colour(kWhite, kGold, glow));
}

void objHalloweenDetail::on_create() {
  objEpisodeDetail::on_create();
  c = kHalloweenRed;
  set_timer(0, kHalloweenFirst);
}

void objHalloweenDetail::on_timer(int n) {
  if (n != 0) return;
  // Mostly red, with short white flashes.
  if (c == kWhite) {
    c = kHalloweenRed;
    set_timer(0, kHalloweenRedFrames);
  } else {
    c = kWhite;
    set_timer(0, kHalloweenWhiteFrames);
  }
}

void objHalloweenDetail::on_draw(Canvas& canvas) {
  // With fewer flashes the banner stays red.
  const bool steady = game().options.fewer_flashes;
  draw_banner_text(canvas, *this, str, steady ? kHalloweenRed : c);
}

void objSnowDetail::on_create() {
  objEpisodeDetail::on_create();
  sprite = find_picture(*this, "spr_snow_banner");
  image_index = 0;
}

void objSnowDetail::on_step() {
  if (sprite == nullptr) return;
  image_index = smooth_move(image_index, sprite->frame_count() - 1, kSnowBuild);
}

void objSnowDetail::on_draw(Canvas& canvas) {
  if (sprite == nullptr) return;
  SpriteStyle style;
  style.frame = image_index;
  style.alpha = image_alpha;
  canvas.draw_sprite_flat(*sprite, x, y + 1, kBlack, style);
  canvas.draw_sprite(*sprite, x, y, style);
}

objEpisodeDetail* show_episode_banner(World& world, int lvl, double x, double y) {
  world.each<objEpisodeDetail>([](objEpisodeDetail& d) { d.destroy(); });
  switch (lvl) {
    case 2:
      return &world.create<objCastleDetail>(x, y);
    case 3:
      return &world.create<objHalloweenDetail>(x, y);
    case 4:
      return &world.create<objSnowDetail>(x, y);
    default:
      return nullptr;
  }
}

}  // namespace glacimo
