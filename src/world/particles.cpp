/*
 * Gives dust puffs and hit effects their starting look, which a creator may then override, and
 * holds a puff's motion and animation while the run's timestop is above zero.
 */
#include "world/particles.hpp"

#include "engine/world.hpp"
#include "frame/pause.hpp"
#include "world/art.hpp"
#include "world/run.hpp"

namespace glacimo {

namespace {
constexpr double kDustAnimation = 0.25;
constexpr double kHitAnimation = 0.5;
}  // namespace

void objDust::on_create() {
  sprite = picture(*this, Pic::Dust);
  image_speed = kDustAnimation;
  image_alpha = 1;
  image_blend = kWhite;
  outline = false;
  depth = kDepth;
  // Waits for the timer because creators set speeds after create, as the penguin's jump does; a
  // hold taken here would save the wrong ones.
  set_timer(0, 1);
}

void objDust::on_timer(int n) {
  if (n == 0 && world().screen() == kRunScreen) refreshSpeed();
}

void objDust::refreshSpeed() {
  const objRun* level = find_run(*this);
  if (level != nullptr && level->timestop > 0) {
    if (timestop == 1) return;  // already held: a second stop-time keeps the first's motion
    timestop = 1;
    previous_hspeed = hspeed;
    previous_vspeed = vspeed;
    previous_image_speed = image_speed;
    // With image_speed at 0 too, the puff can't play to its end and vanish while held.
    hspeed = vspeed = image_speed = 0;
  } else if (timestop == 1) {
    hspeed = previous_hspeed;
    vspeed = previous_vspeed;
    image_speed = previous_image_speed;
    timestop = 0;
  }
}

void objHitEffect::on_create() {
  sprite = picture(*this, Pic::HitEffect);
  image_speed = kHitAnimation;
  image_alpha = 1;
  image_blend = kWhite;
  outline = false;
  depth = kDepth;
}

}  // namespace glacimo
