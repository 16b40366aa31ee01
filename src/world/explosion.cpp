/*
 * Runs a blast as a chain of timer calls, one for each ring. A call scatters puffs on the current
 * circle, destroys the enemies and icicles inside it, then widens the radius and sets the timer
 * again until max_radius has been handled. The kill counters in the run are raised here, while the
 * bodies and souls come from the enemies' own on_destroy.
 */
#include "world/explosion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/det_math.hpp"
#include "engine/world.hpp"
#include "world/angles.hpp"
#include "world/art.hpp"
#include "world/enemy.hpp"
#include "world/icicles.hpp"
#include "world/particles.hpp"
#include "world/run.hpp"

namespace glacimo {

namespace {

// --- Creation values ----------------------------------------------------------------------

constexpr double kRadius = 32, kIncrease = 16;
constexpr int kParticles = 6;
constexpr int kRingFrames = kFramesPerSecond / 16;
constexpr double kSlowSmoke = 1.0 / 3;  // two puffs in three are slowed smoke
constexpr double kFireAnimation = 0.75;
constexpr double kBigDustChance = 50;

}  // namespace

void objExplosion::on_create() {
  visible = false;
  outline = false;
  depth = kDepth;
  radius = kRadius;
  max_radius = world().view.width;
  increase = kIncrease;
  spd = kRingFrames;
  particles = kParticles;
  play_effect(game(), find_sound(*this, "snd_explosion"));
  // The first ring waits one frame, so a creator can still change radius, max_radius or the other
  // fields after this has set them.
  set_timer(0, 1);
}

void objExplosion::on_timer(int n) {
  if (n != 0) return;
  World& w = world();
  Random& r = game().random();
  const Sprite* small_fire = enemy_picture(*this, EnemyPic::FireballSmall);
  const Sprite* big_dust = picture(*this, Pic::BigDust);

  // 1. The ring's puffs.
  for (double a = 0; a < 360; a += 360.0 / particles) {
    // The scatter is as wide as the puff count, so later rings are rougher: 6 puffs stray up to 6
    // px each way. The sine below is subtracted because y grows downward.
    const double px = x + radius * det::cos_deg(a) + double(r.irandom_range(-particles, particles));
    const double py = y - radius * det::sin_deg(a) + double(r.irandom_range(-particles, particles));
    auto& puff = w.create<objDust>(px, py);
    puff.depth = kDepth;
    if (r.random(1) < 2.0 / 3) {
      puff.image_speed *= kSlowSmoke;
    } else {
      puff.sprite = small_fire;
      puff.outline = true;
      puff.image_speed *= kFireAnimation;
    }
    if (chance(r, kBigDustChance)) {
      // The big puff gets its own random angle on the circle, apart from the puff that led to it.
      const double b = double(r.irandom(360));
      auto& big = w.create<objDust>(x + radius * det::cos_deg(b), y - radius * det::sin_deg(b));
      big.sprite = big_dust;
      big.depth = kDepth;
      big.image_speed *= 2;
    }
  }

  // 2. Every enemy the ring has reached.
  objRun* lv = find_run(*this);
  w.each<objEnemy>([&](objEnemy& e) {
    // Skips enemies already destroyed, which would be counted twice. The distance is measured
    // between origins, and one exactly at the radius is left for a wider ring.
    if (!e.alive() || det::hypot(e.x - x, e.y - y) >= radius) return;
    if (lv != nullptr) {
      lv->kills += 1;
      lv->bombkills += 1;
    }
    // can_die is not asked, so hazards go too. No killer is set, so a body flies by the enemy's
    // own motion or at random.
    e.destroy();
  });

  // 3. Icicles, gone without a trace.
  w.each<objIcicle>([&](objIcicle& icicle) {
    if (!icicle.alive() || det::hypot(icicle.x - x, icicle.y - y) >= radius) return;
    if (lv != nullptr) lv->iciclesdestroyed += 1;
    // Has to be set before destroy, which acts on the icicle as it stands.
    icicle.smash = false;
    icicle.destroy();
  });

  // 4. The next ring; the last one reaches exactly as far as the blast does.
  if (radius < max_radius) {
    particles += int(r.irandom_range(2, 3));
    // With a max_radius of 100 the rings are 32, 48, 64, 80, 96 and 100; after the last the timer
    // is not set again.
    radius = std::min(radius + increase, max_radius);
    set_timer(0, spd);
  }
}

}  // namespace glacimo
