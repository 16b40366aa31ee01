/*
 * Moves the bat, the fireball and the flying skull. Each on_create runs the base's first, sets its
 * own motion and ends with refreshSpeed, so that one made during a freeze or stop-time starts in
 * the right state. After that the end step steers: the bat patrols between the sides, and the
 * other two swing about their starting height through bob and leave smoke. The end steps check
 * timestop, because speeds changed while held would break the stop.
 */
#include "world/flying_enemies.hpp"

#include <algorithm>
#include <cmath>

#include "engine/world.hpp"
#include "frame/game.hpp"
#include "world/art.hpp"
#include "world/bodies.hpp"
#include "world/episode_shaft.hpp"
#include "world/particles.hpp"
#include "world/penguin/player.hpp"
#include "world/run.hpp"
#include "world/solids.hpp"

namespace glacimo {

namespace {

// --- Creation values ----------------------------------------------------------------------

constexpr double kBatSpeedMin = 0.4, kBatSpeedMax = 0.5, kBatSpeedTop = 1;

constexpr double kPull = 0.025;
constexpr double kFireballSide = 0.5, kFireballRise = 0.75;
constexpr double kBobbingAnimation = 0.25;

constexpr double kSkullTop = 0.75, kSkullAcc = 0.025, kSkullRise = 0.75;
constexpr double kSkullEdge = 32;  // turns back toward the middle this near a side edge
// Three each side and the front one make the skull picture's seven frames, 0 to 6.
constexpr int kSkullFacings = 3;   // frames either side of the front facing

constexpr int kSmokeEvery = 20, kFireEvery = 15;
constexpr double kSmokeChance = 10, kFireChance = 50;
constexpr Color kSmokeTint{192, 192, 192};
constexpr double kSmokeAnimation = 0.1, kSmokeRiseMax = 0.25;
constexpr double kFireAnimation = 0.3;
constexpr double kSkullSmokeBehind = 5, kSkullFireBehind = 1;

constexpr double kFlameBand = 32;  // flames only this far below the view at most

}  // namespace

// --- objBat -------------------------------------------------------------------------------

void objBat::on_create() {
  objEnemy::on_create();
  Random& r = game().random();
  outline = false;
  set_picture(episode_shaft(game().state.lvl).bat);
  right = random_sign(r);
  // The bonus is added before the cap, so however large it grows a bat flies at 1 px per frame at
  // most.
  spd = std::min(kBatSpeedTop, r.random_range(kBatSpeedMin, kBatSpeedMax) + run_time_bonus(*this));
  image_speed = spd;
  refreshSpeed();
}

void objBat::refreshSpeed() {
  objEnemy::refreshSpeed();
  // The base can restore the animation speed saved before the hold, so it is worked out anew from
  // the present speed: a bat at 0.5 slowed by 0.1 flaps at 0.4. While held it must stay 0.
  if (timestop != 1) image_speed = spd + spd_plus;
}

void objBat::on_end_step() {
  if (timestop == 1) {
    hspeed = 0;
    return;
  }
  const double v = spd + spd_plus;
  move_turning_at_sides(v);
}

void objBat::touch_block(objBlock&) { step_back_and_turn(); }

// --- The bobbing flyers -------------------------------------------------------------------

void objBobbing::bob() {
  // The pull points back to the starting row from either side, which makes the swing. Starting at
  // 0.75 with a pull of 0.025, the flyer turns after about 30 frames, nearly 12 px away.
  grav = y > ystart ? -g : g;
  if (timestop != 1) vspeed += grav;
}

void objBobbing::puff_smoke(double depth_offset) {
  if (timestop == 1) return;
  smoke += 1;
  Random& r = game().random();
  // Chance is drawn only once the count is past 20, so puffs are irregular but never closer to the
  // start than that.
  if (smoke > kSmokeEvery && chance(r, kSmokeChance)) {
    auto& puff = world().create<objDust>(x, y);
    if (smoke_ != nullptr) puff.sprite = smoke_;
    puff.image_blend = kSmokeTint;
    puff.vspeed = r.random_range(-kSmokeRiseMax, 0);
    puff.image_speed = kSmokeAnimation;
    puff.depth = depth + depth_offset;
    // Subtracted rather than cleared, so a late puff shortens the next wait: one at count 27
    // leaves 7.
    smoke -= kSmokeEvery;
  }
}

void objFireball::on_create() {
  objEnemy::on_create();
  Random& r = game().random();
  can_die = false;
  outline = true;
  set_picture(EnemyPic::Fireball);
  smoke_ = enemy_picture(*this, EnemyPic::Smoke);
  hspeed = kFireballSide * random_sign(r);
  vspeed = kFireballRise * random_sign(r);
  g = kPull;
  grav = 0;
  smoke = 0;
  image_speed = kBobbingAnimation;
  refreshSpeed();
}

void objFireball::on_end_step() {
  bob();
  if (timestop != 1) {
    const double w = world().view.width;
    if (x < 0) {
      // Put back on the edge before reversing, so the next frame does not find it outside and
      // reverse it again.
      x = 0;
      hspeed = -hspeed;
    } else if (x > w) {
      x = w;
      hspeed = -hspeed;
    }
  }
  puff_smoke(0);
}

void objFireball::mark_penguin_body(objPlayer& penguin, objDeadEntity& body) {
  constexpr double kBurningAnimation = 0.25;
  body.sprite = enemy_picture(penguin, EnemyPic::PenguinBurning);
  body.image_speed = kBurningAnimation;
  killer = penguin.handle();
  // Runs on_destroy, so a fireball that kills the penguin bursts into flames in the same moment.
  destroy();
}

void objFireball::on_destroy() {
  // Takes the place of the base's knock-out: no body and no soul, only flames, which may also
  // start up to 32 px below the view.
  if (in_visible_band(kFlameBand)) scatter_flames(*this, x, y);
}

void objFlyingSkull::on_create() {
  objEnemy::on_create();
  Random& r = game().random();
  outline = true;
  set_picture(EnemyPic::FlyingSkull);
  smoke_ = enemy_picture(*this, EnemyPic::Smoke);
  small_fire_ = enemy_picture(*this, EnemyPic::FireballSmall);
  max_speed = kSkullTop;
  acc = kSkullAcc;
  acceleration = acc * random_sign(r);
  hspeed = 0;
  vspeed = kSkullRise * random_sign(r);
  g = kPull;
  image_speed = kBobbingAnimation;
  image_index = kSkullFacings;
  set_timer(0, int(r.irandom_range(kFramesPerSecond, 5 * kFramesPerSecond)));
  refreshSpeed();
}

void objFlyingSkull::on_timer(int n) {
  // The base's sparkle timer arrives here as well and must be passed on, or a frozen skull would
  // not sparkle.
  objEnemy::on_timer(n);
  if (n != 0) return;
  set_timer(0, int(game().random().irandom_range(2 * kFramesPerSecond, 10 * kFramesPerSecond)));
  acceleration = -acceleration;
}

void objFlyingSkull::on_end_step() {
  bob();
  if (timestop != 1) {
    const double w = world().view.width;
    // Near an edge the direction is set, not flipped, so it holds on every frame there and
    // overrules a turn by the timer.
    if (x < kSkullEdge) acceleration = acc;
    if (x > w - kSkullEdge) acceleration = -acc;
    hspeed = std::clamp(hspeed + acceleration, -max_speed, max_speed);
    image_speed = 0;
    // The frame follows the sideways speed: -0.75 gives 0, standing gives 3 and 0.75 gives 6. The
    // animation speed is zeroed above so that it does not move the frame as well.
    image_index = kSkullFacings + kSkullFacings * hspeed / max_speed;
  }
  puff_smoke(kSkullSmokeBehind);
  if (timestop == 1) return;
  fire += 1;
  Random& r = game().random();
  if (fire > kFireEvery && chance(r, kFireChance)) {
    auto& trail = world().create<objDust>(x, y);
    trail.sprite = small_fire_;
    trail.image_speed = kFireAnimation;
    trail.depth = depth + kSkullFireBehind;
    trail.outline = true;
    // Carries the surplus over as the smoke count does.
    fire -= kFireEvery;
  }
}

void objFlyingSkull::on_destroy() {
  // The body and soul need the skull inside the view itself; the flames and the kill count below
  // also accept the 32 px band under it.
  knock_out();
  if (!in_visible_band(kFlameBand)) return;
  scatter_flames(*this, x, y);
  if (objRun* lv = run()) lv->skullkills += 1;
}

}  // namespace glacimo
