#include "world/penguin/player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/det_math.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/easing.hpp"
#include "frame/game.hpp"
#include "frame/sound.hpp"
#include "frame/widgets.hpp"
#include "world/art.hpp"
#include "world/effects.hpp"
#include "world/particles.hpp"
#include "world/penguin/hits.hpp"
#include "world/penguin/jump_button.hpp"
#include "world/run.hpp"
#include "world/shields.hpp"
#include "world/solid_motion.hpp"
#include "world/solids.hpp"

namespace glacimo {

namespace {

// --- Creation values ----------------------------------------------------------------------

constexpr double kFriction = 0.05;
constexpr double kProbe = 6;        // the ground is felt this far either side of the feet
constexpr double kDeadZone = 0.05;  // tilt
constexpr double kTiltEase = 0.025;
constexpr double kSenseEase = 0.04;
constexpr double kTouchSteer = 0.75;   // the touch scheme steers at this share of the keys
constexpr double kSwipeReach = 32;     // px of drag, doubled, for full speed
constexpr double kKeysRelease = 0.95;  // the speed kept per frame with nothing held
constexpr double kScaleBack = 0.04;
constexpr double kDebrisPushReach = 24, kDebrisPush = 4;
constexpr double kMiddleUp = 8;  // the penguin's middle above its feet
constexpr double kJumpVolume = 0.7;
constexpr int kHatOfIceCaves = 3;  // frame of the hat picture
constexpr int kHatMonth = 11;
constexpr int kStarBlink = 5;  // frames white, frames normal, under the star
// With fewer flashes the star's shine is a white glow that swells and ebbs once a second.
constexpr int kStarGlowFrames = kFramesPerSecond;
constexpr double kStarGlowLeast = 0.15, kStarGlowSwell = 0.3;
constexpr double kStarSparkSoft = 0.35;  // the star's sparks, faint
constexpr int kBubbleBlinkFrames = 2 * kFramesPerSecond;

int sign_of(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

objRun* objPlayer::run() const { return find_run(*this); }

void objPlayer::on_create() {
  Game& gm = game();
  const GlobalState& s = gm.state;
  outline = false;
  depth = kDepth;
  friction = kFriction;
  spd = 3 + s.playerspeed / 4.0;
  mobile = s.mobile;
  controls = s.controls;
  device = 0;

  sprIdle = picture(*this, Pic::PenguinIdle);
  sprRun = picture(*this, Pic::PenguinRun);
  sprJump = picture(*this, Pic::PenguinJump);
  sprite = sprIdle;
  wear_form_pictures(*this);  // a penguin made after a change of form wears that form
  mask = &stand_in(Pic::PenguinIdle);
  if (s.lvl == 4 && gm.has_platform() && gm.platform().device().month == kHatMonth) {
    hat_ = picture(*this, Pic::PenguinHat);
    hat_frame_ = kHatOfIceCaves;
  }
  bubble_ = find_picture(*this, "spr_bubble");
  snd_jump_ = find_sound(*this, "snd_jump");
  snd_land_ = find_sound(*this, "snd_land");
  snd_smash_ = find_sound(*this, "snd_smash");
  snd_death_ = find_sound(*this, "snd_death");
  if (const SoundBuffer* w = find_sound(*this, "snd_wind")) {
    wind = loop_sound(gm, *w);
    set_sound_volume(gm, wind, 0);
  }
  give_start_shields(*this);
  if (s.magnetized) make_upgrade_magnet(*this);
  // The touch scheme jumps with a button of its own.
  if (s.mobile && s.penguinjump && s.controls == 1) world().create<objJumpButton>();
}

void objPlayer::on_screen_end() { game().mixer().stop(wind); }

// --- End of every frame -------------------------------------------------------------------------

void objPlayer::on_end_step() {
  Game& gm = game();
  Random& r = gm.random();
  const View& v = world().view;

  // Standing, and carried by what it stands on.
  if (ground) {
    if (!ride_ground(*this, kProbe)) {
      ground = false;
      jump_delay = 0;
    } else {
      const double run = std::fabs(hspeed);
      if (run > 1 && chance(r, 10 + 2 * run)) {
        const double rise = double(r.irandom_range(2, 4));
        const double spread = double(r.irandom_range(-2, 2));
        dust(x + spread, y - rise);
      }
    }
  } else {
    vspeed += g;
    jump_delay += 1;
  }

  // The rush of the fall.
  if (wind) set_sound_volume(gm, wind, std::max(0.0, (std::fabs(vspeed) - 3) / 100));

  // Steering and the pictures, once the penguin is awake.
  if (enabled) steer();
  sense = smooth_move(sense, 0, kSenseEase);
  if (enabled) choose_picture();

  // Round the side edges, with the plasma balls that circle it.
  double wrap = 0;
  if (x < 0) {
    x = v.width;
    wrap = v.width;
  } else if (x > v.width) {
    x = 0;
    wrap = -v.width;
  }
  if (wrap != 0) world().each<objPlasmaball>([wrap](objPlasmaball& ball) { ball.x += wrap; });

  // Carried above the view by its platform, it dies.
  if (ground && y < v.top()) {
    destroy();
    return;
  }

  // Top speeds.
  vspeed = std::min(vspeed, fall + fall_up);
  const double top = spd + spd_up;
  hspeed = std::clamp(hspeed, -top, top);

  // The star runs out.
  objRun* lv = run();
  if (--invincible == 0) {
    spd_up = 0;
    if (lv != nullptr) lv->bestpowerupcombo = std::max<double>(powerupcombo, lv->bestpowerupcombo);
    powerupcombo -= 1;
  }

  // The bubble runs out, never inside a platform.
  if (fallthrough > 8 || place_free(*this, x, y)) {
    if (--fallthrough == 0) {
      fall_up = 0;
      depth = kDepth;
      if (lv != nullptr) {
        lv->release_camera();
        lv->bubbledistance += lv->distance - lv->bubblestartdistance;
        lv->bestpowerupcombo = std::max<double>(powerupcombo, lv->bestpowerupcombo);
      }
      powerupcombo -= 1;
    }
  }

  // Solid ground.
  if (fallthrough <= 0) move_against_solids();

  // Squash and stretch settle.
  xscale = approach(xscale, 1, kScaleBack);
  yscale = approach(yscale, 1, kScaleBack);

  // Under the star a hit effect sparks on every fifth frame it shines white.
  if (invincible > 0 && (invincible / kStarBlink) % 2 == 0 && invincible % kStarBlink == 0) {
    auto& spark = world().create<objHitEffect>(x, y - kMiddleUp);
    spark.depth = depth;
    if (game().options.fewer_flashes) spark.image_alpha = kStarSparkSoft;
  }
}

void objPlayer::move_against_solids() {
  bool smashed = false;
  const GlobalState& s = game().state;

  // Sideways: pushed out on the side of the solid's middle it stands on.
  if (objSolid* solid = push_out_of_wall(*this)) {
    hspeed = 0;
    if (solid->is<objBlock>() && s.penguinsmash) {
      solid->destroy();
      smashed = true;
    }
  }

  // Vertically: up against a ceiling, or down onto the ground.
  if (objSolid* solid = solid_at(*this, x, y + vspeed)) {
    if (vspeed <= 0) {
      move_contact_solid(*this, 90, std::fabs(vspeed));
    } else {
      move_contact_solid(*this, 270, vspeed);
      if (!ground) land(*solid, smashed);
    }
    vspeed = 0;
  }

  // Diagonally.
  if (solid_at(*this, x + hspeed, y + vspeed) != nullptr) hspeed = 0;

  if (smashed) push_debris();
}

void objPlayer::land(objSolid& solid, bool& smashed) {
  const GlobalState& s = game().state;
  xscale = 1 + bounce;
  yscale = 1 - bounce;
  // Landing at nearly full speed pounds the ground to pieces.
  if (s.groundpound && vspeed > fall - 0.25) {
    solid.destroy();
    smashed = true;
  }
  if (vspeed > 3) play_effect(game(), snd_land_, (vspeed - 3) / 20);
  if (objRun* lv = run()) {
    lv->bestkillcombo = std::max<double>(killcombo, lv->bestkillcombo);
    lv->bestplatformcombo = std::max<double>(platformcombo, lv->bestplatformcombo);
  }
  killcombo = 0;
  platformcombo = 0;
  ground = true;
}

void objPlayer::push_debris() {
  const double cx = x, cy = y - kMiddleUp;
  world().each<objSolidPiece>([&](objSolidPiece& p) {
    const double dx = p.x - cx, dy = p.y - cy;
    const double d = det::hypot(dx, dy);
    if (d > kDebrisPushReach) return;
    p.hspeed += dx == 0 && dy == 0 ? 0 : dx / d * (d / kDebrisPushReach) * kDebrisPush;
    p.vspeed += dx == 0 && dy == 0 ? 0 : dy / d * (d / kDebrisPushReach) * kDebrisPush;
  });
  play_effect(game(), snd_smash_);
}

void objPlayer::dust(double px, double py) { world().create<objDust>(px, py); }

// --- Steering -----------------------------------------------------------------------------

void objPlayer::steer() {
  if (!mobile)
    steer_keys();
  else if (controls == 0)
    steer_tilt();
  else if (controls == 1)
    steer_touch();
  else
    steer_swipe();
}

void objPlayer::steer_keys() {
  const InputState& in = game().input();
  const double step = (spd + spd_up) / acc;
  if (in.key_held(Key::Left)) {
    hspeed -= step;
    right = -1;
  } else if (in.key_held(Key::Right)) {
    hspeed += step;
    right = 1;
  } else {
    hspeed *= kKeysRelease;
  }
  if (in.key_pressed(Key::Space)) jump();
}

bool objPlayer::button_under(double view_x, double view_y) const {
  const View& v = world().view;
  return world().place_meeting<objButton>(*this, v.x + view_x, v.y + view_y);
}

bool objPlayer::inside_jump_button(double view_x, double view_y) const {
  const objJumpButton* button = world().first<objJumpButton>();
  return button != nullptr && button->covers(view_x, view_y);
}

void objPlayer::steer_tilt() {
  const InputState& in = game().input();
  double t = in.tilt;
  if (std::fabs(t) > kDeadZone) {
    t = approach(t, 0, kTiltEase);
    hspeed = std::clamp(-t * (5 - sense), -1.0, 1.0) * (spd + spd_up);
    if (hspeed != 0) right = sign_of(hspeed);
  }
  for (int i = 0; i < 2; ++i) {
    const TouchPoint& p = in.touch[size_t(i)];
    if (p.pressed && !button_under(p.x, p.y)) jump();
  }
}

void objPlayer::steer_touch() {
  const InputState& in = game().input();
  const double w = world().view.width;
  for (int i = 0; i < InputState::kTouchPoints; ++i) {
    const TouchPoint& p = in.touch[size_t(i)];
    if (p.pressed && !inside_jump_button(p.x, p.y)) device = i;
  }
  const bool held =
      device >= 0 && device < InputState::kTouchPoints && in.touch[size_t(device)].held;
  if (!held) {
    hspeed *= kKeysRelease;
    return;
  }
  const TouchPoint& p = in.touch[size_t(device)];
  if (inside_jump_button(p.x, p.y)) return;
  const double step = (spd + spd_up) / acc * kTouchSteer;
  if (p.x < w / 2) {
    hspeed -= step;
    right = -1;
  } else {
    hspeed += step;
    right = 1;
  }
}

void objPlayer::steer_swipe() {
  const InputState& in = game().input();
  const double m = world().view.width / 2 + 16;
  for (int i = 0; i < InputState::kTouchPoints; ++i) {
    const TouchPoint& p = in.touch[size_t(i)];
    if (!p.pressed) continue;
    if (p.x > m) {
      if (!button_under(p.x, p.y)) jump();
      if (device == i) device = kNoTouch;
    } else {
      device = i;
      press_x = p.x;
    }
  }
  const bool held =
      device >= 0 && device < InputState::kTouchPoints && in.touch[size_t(device)].held;
  if (!held) {
    hspeed *= kKeysRelease;
    return;
  }
  if (press_x < m) {
    const double drag =
        std::clamp((in.touch[size_t(device)].x - press_x) * 2, -kSwipeReach, kSwipeReach);
    hspeed = drag / kSwipeReach * (spd + spd_up);
    if (hspeed != 0) right = sign_of(hspeed);
  }
}

void objPlayer::choose_picture() {
  if (ground) {
    if (std::fabs(hspeed) > 0.1) {
      sprite = sprRun;
      image_speed = std::fabs(hspeed) / 10;
    } else {
      sprite = sprIdle;
      image_speed = 0.5;
    }
  } else {
    sprite = sprJump;
    image_speed = 0;
    image_index = std::clamp(std::round(vspeed / 3) + 1, 0.0, 3.0);
  }
}

// --- Jump ---------------------------------------------------------------------------------

void objPlayer::jump() {
  Game& gm = game();
  if (!(ground || jump_delay < kJumpGrace) || !gm.state.penguinjump) return;
  Random& r = gm.random();
  vspeed = -kJumpSpeed;
  play_effect(gm, snd_jump_, kJumpVolume);
  jump_delay = 100;
  if (ground) {
    for (int i = 0; i < 4; ++i) {
      const double rise = double(r.irandom_range(0, 4));
      const double spread = double(r.irandom_range(-5, 5));
      auto& puff = world().create<objDust>(x + spread, y - rise);
      puff.hspeed = r.random_range(-0.2, 0.2);
      puff.vspeed = r.random_range(-0.2, 0);
    }
  }
  xscale = 1 - bounce;
  yscale = 1 + bounce;
  ground = false;
}

// --- Drawing ------------------------------------------------------------------------------

void objPlayer::on_draw(Canvas& canvas) {
  if (sprite == nullptr) return;
  const double w = world().view.width;
  const double px = std::round(x), py = std::round(y);
  const bool soft = game().options.fewer_flashes;
  const bool white = invincible > 0 && !soft && (invincible / kStarBlink) % 2 == 0;
  double glow = 0;
  if (invincible > 0 && soft) {
    const int half = kStarGlowFrames / 2;
    glow = kStarGlowLeast +
           kStarGlowSwell * double(std::abs(invincible % kStarGlowFrames - half)) / half;
  }
  SpriteStyle style;
  style.frame = image_index;
  style.xscale = xscale * right;
  style.yscale = yscale;
  SpriteStyle hat = style;
  hat.frame = hat_frame_;
  // The hat is the penguin's own: the demon and the skeleton go bare-headed.
  const objRun* lv = run();
  const Sprite* hat_picture = lv != nullptr && (lv->demon || lv->skeleton) ? nullptr : hat_;
  // Three copies, so that it shows on both sides while it crosses a side edge.
  for (double dx : {0.0, -w, w}) {
    if (white) {
      canvas.draw_sprite_flat(*sprite, px + dx, py, kWhite, style);
      if (hat_picture != nullptr) canvas.draw_sprite_flat(*hat_picture, px + dx, py, kWhite, hat);
    } else {
      canvas.draw_sprite(*sprite, px + dx, py, style);
      if (hat_picture != nullptr) canvas.draw_sprite(*hat_picture, px + dx, py, hat);
    }
    if (glow > 0) {
      SpriteStyle lit = style, lit_hat = hat;
      lit.alpha = lit_hat.alpha = glow;
      canvas.draw_sprite_flat(*sprite, px + dx, py, kWhite, lit);
      if (hat_picture != nullptr)
        canvas.draw_sprite_flat(*hat_picture, px + dx, py, kWhite, lit_hat);
    }
  }
  if (fallthrough > 0 && bubble_ != nullptr &&
      (fallthrough > kBubbleBlinkFrames || (fallthrough / 10) % 2 == 0))
    canvas.draw_sprite(*bubble_, px, py);
}

}  // namespace glacimo
