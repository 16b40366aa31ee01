#include "world/bodies.hpp"

#include "engine/world.hpp"

namespace glacimo {

namespace {
constexpr double kGravity = 0.15, kFriction = 0.05;
constexpr double kBelowView = 64;    // gone once this far below the view
constexpr double kSpinPerSpeed = 5;  // degrees per frame per px of sideways speed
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

}  // namespace glacimo
