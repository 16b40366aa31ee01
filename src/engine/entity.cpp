// The entity base: motion helpers, timers, the collision box and the default drawing.
#include "engine/entity.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/sprite.hpp"
#include "engine/det_math.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"

namespace glacimo {

namespace {
constexpr double kRadians = std::numbers::pi / 180.0;
}

const KindInfo& Entity::static_kind() {
  // Registered on the first call, so callers need not care about the order in which statics are
  // initialised.
  static const KindInfo& info = KindRegistry::instance().add("Entity", nullptr, nullptr);
  return info;
}

Engine& Entity::engine() const { return world_->engine(); }

void Entity::destroy() {
  // A second destroy() does nothing, and an entity not yet alive never reaches its null world_.
  if (alive_) world_->destroy(*this);
}

double Entity::speed() const { return det::hypot(hspeed, vspeed); }

double Entity::direction() const {
  // Two zero components hold no angle, so the last one given to set_motion answers. That lets
  // set_speed(0) followed by set_speed(3) resume the old heading.
  if (hspeed == 0 && vspeed == 0) return direction_hint_;
  // Screen y grows downward, hence the negated vspeed: falling at (0, 2) gives -90, returned as
  // 270.
  double d = det::atan2(-vspeed, hspeed) / kRadians;
  return d < 0 ? d + 360 : d;
}

void Entity::set_motion(double degrees, double s) {
  // fmod keeps the sign of its input: -90 becomes 270 after adding 360, while 450 becomes 90, then
  // 450, and needs the second fmod to return to 90.
  direction_hint_ = std::fmod(std::fmod(degrees, 360) + 360, 360);
  hspeed = s * det::cos_deg(degrees);
  vspeed = -s * det::sin_deg(degrees);
}

void Entity::set_speed(double s) { set_motion(direction(), s); }
void Entity::set_direction(double degrees) { set_motion(degrees, speed()); }

void Entity::add_motion(double degrees, double s) {
  // The hint is left alone: if pushes cancel out exactly, direction() falls back to the last
  // set_motion.
  hspeed += s * det::cos_deg(degrees);
  vspeed -= s * det::sin_deg(degrees);
}

void Entity::set_timer(int n, int frames) {
  assert(n >= 0 && n < kTimers && "timer number out of range");
  timers_[size_t(n)] = frames >= 1 ? frames : kTimerOff;
}

int Entity::timer(int n) const {
  assert(n >= 0 && n < kTimers && "timer number out of range");
  return timers_[size_t(n)];
}

bool Entity::box_at(double px, double py, Box& out) const {
  const Sprite* m = mask != nullptr ? mask : sprite;
  if (m == nullptr || m->box.empty()) return false;
  double l = (m->box.left - m->origin_x) * image_xscale;
  // The sprite's right column is inclusive, so 1 is added: columns 0..15 with origin 8 span -8 to
  // 8, 16 pixels wide.
  double r = (m->box.right + 1 - m->origin_x) * image_xscale;
  double t = (m->box.top - m->origin_y) * image_yscale;
  double b = (m->box.bottom + 1 - m->origin_y) * image_yscale;
  // A negative scale mirrors the box and exchanges its edges; Box's tests need left below right
  // and top below bottom.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  out = {px + l, py + t, px + r, py + b};
  return true;
}

void Entity::draw_self(Canvas& canvas) const {
  if (sprite == nullptr || sprite->frame_count() == 0) return;
  canvas.draw_sprite(
      *sprite, x, y,
      {image_index, image_xscale, image_yscale, image_angle, image_blend, image_alpha});
}

void Entity::on_draw(Canvas& canvas) { draw_self(canvas); }

}  // namespace glacimo
