#include "world/bodies.hpp"

#include "engine/world.hpp"
#include "world/art.hpp"
#include "world/enemy.hpp"
#include "world/solid_motion.hpp"
#include "world/solids.hpp"

namespace glacimo {

namespace {
constexpr double kGravity = 0.15, kFriction = 0.05;
constexpr double kBelowView = 64;    // gone once this far below the view
constexpr double kSpinPerSpeed = 5;  // degrees per frame per px of sideways speed

constexpr double kBurningGravity = 0.15, kBurningFriction = 0.025;
constexpr double kBurningMaxPush = 2;  // px per frame, somewhere upward
constexpr int kBurningLife = 20 * kFramesPerSecond;
constexpr int kBurningFlames = 4;
constexpr double kBurningBounce = 0.25;   // as a piece of debris
constexpr double kBurningDown = 1.0 / 6;  // frames per frame once it lies on the ground
}  // namespace

void objDeadEntity::on_create() {
  outline = false;
  image_speed = 0;
  gravity = kGravity;
  friction = kFriction;
  depth = kDepth;
}

void objDeadEntity::on_end_step() {
  if (y > world().view.bottom() + kBelowView) {
    destroy();
    return;
  }
  if (rotate) image_angle += kSpinPerSpeed * hspeed;
}

// --- objBurningPenguin ----------------------------------------------------------------------

void objBurningPenguin::declare_kind(KindBuilder<objBurningPenguin>& k) {
  k.touch<objSolid, &objBurningPenguin::touch_solid>();
}

void objBurningPenguin::on_create() {
  Random& r = game().random();
  sprite = enemy_picture(*this, EnemyPic::PenguinBurning);
  outline = false;
  image_speed = 0;
  depth = kDepth;
  gravity = kBurningGravity;
  const double direction = double(r.irandom_range(0, 180));
  const double push = r.random_range(0, kBurningMaxPush);
  add_motion(direction, push);
  set_timer(0, kBurningLife);
  friction = kBurningFriction;
  scatter_flames(*this, x, y, kBurningFlames);
  play_effect(game(), find_sound(*this, "snd_fireball"));
}

void objBurningPenguin::on_timer(int n) {
  if (n == 0) destroy();
}

void objBurningPenguin::on_animation_end() {
  image_speed = 0;
  image_index = sprite->frame_count() - 1;  // burnt out
}

void objBurningPenguin::touch_solid(objSolid&) {
  const double falling = vspeed;
  bounce_off_solids(*this, kBurningBounce);
  // Come down on the ground, the fire takes hold.
  const bool landed = falling > 0 && vspeed <= 0;
  if (landed && image_index == 0 && image_speed == 0) image_speed = kBurningDown;
}

}  // namespace glacimo
