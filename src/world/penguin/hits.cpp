#include "world/penguin/hits.hpp"

#include <cmath>

#include "engine/world.hpp"
#include "frame/game.hpp"
#include "world/art.hpp"
#include "world/bodies.hpp"
#include "world/effects.hpp"
#include "world/enemy.hpp"
#include "world/explosion.hpp"
#include "world/flash.hpp"
#include "world/particles.hpp"
#include "world/penguin/player.hpp"
#include "world/run.hpp"
#include "world/shields.hpp"
#include "world/solids.hpp"

namespace glacimo {

namespace {

// --- Values -------------------------------------------------------------------------------

constexpr double kStompBounce = -3;
constexpr double kFallingOntoMargin = 4;  // above the enemy's lowest pixels
constexpr double kMiddleUp = 8;           // the penguin's middle above its feet
constexpr double kDemonBlast = 64;
constexpr int kCameraHold = 2 * kFramesPerSecond;

// The picture sets of the three forms: idle, run, jump.
struct FormPictures {
  EnemyPic idle, run, jump;
};
constexpr FormPictures kDemon{EnemyPic::DemonIdle, EnemyPic::DemonRun, EnemyPic::DemonJump};
constexpr FormPictures kSkeleton{EnemyPic::SkeletonIdle, EnemyPic::SkeletonRun,
                                 EnemyPic::SkeletonJump};

// Every active shield on the penguin takes the hit; false when none did.
bool shields_take_hit(objPlayer& p) {
  bool any = false;
  p.world().each<objShield>([&](objShield& s) {
    if (s.active && s.target == p.handle()) {
      any = true;
      s.breakShield();
    }
  });
  return any;
}

}  // namespace

bool protection_open(const objPlayer& p) { return p.invincible > -kFramesPerSecond; }

void penguin_touches_enemy(objPlayer& p, objEnemy& e) {
  if (!p.alive() || !e.alive()) return;
  Game& g = p.game();
  World& w = p.world();
  objRun* lv = p.run();
  const bool star = protection_open(p);
  Box eb;
  const bool falling_onto =
      p.vspeed > 0 && e.box(eb) && p.yprevious - p.vspeed < eb.bottom - 1 - kFallingOntoMargin;

  // 1. The outcome.
  bool knocked = false, hurt = false, shielded = false;
  if (e.can_die && (falling_onto || star)) {
    knocked = true;
    if (star && lv != nullptr) lv->starkills += 1;
  } else if (!e.can_die && star) {
    return;  // a hazard under the star: nothing at all
  } else if (shields_take_hit(p)) {
    knocked = shielded = true;
    if (lv != nullptr) lv->shield_hits += 1;
  } else {
    hurt = true;
  }
  const double mx = (p.x + e.x) / 2, my = (p.y + e.y) / 2 - kMiddleUp;

  if (knocked) {
    // 2. The enemy is knocked out.
    if (!star) p.vspeed = kStompBounce;
    e.killer = p.handle();
    const bool frozen = e.freeze;
    e.destroy();
    if (!shielded) play_effect(g, find_sound(p, "snd_stomp"));
    if (lv != nullptr) {
      if (frozen) lv->freezekills += 1;
      lv->kills += 1;
      if (lv->distancewithoutkill == 0) lv->distancewithoutkill = lv->distance;
    }
    p.killcombo += 1;
    if (g.state.soulsuck) make_soul_suck(p, p);
  } else if (hurt) {
    // 3. An unprotected hit: a change of form, or the end.
    const GlobalState& s = g.state;
    const bool demon = lv != nullptr && lv->demon, skeleton = lv != nullptr && lv->skeleton;
    if ((s.demonpenguin && !demon && !skeleton) || (demon && s.skeletonpenguin)) {
      e.destroy();
      transform(p);
    } else {
      p.killer = e.handle();
      p.destroy();
    }
  }

  // 4.
  w.create<objFlash>();
  w.create<objHitEffect>(mx, my);
}

void wear_form_pictures(objPlayer& p) {
  const objRun* lv = p.run();
  const FormPictures* form = nullptr;
  if (lv != nullptr && lv->skeleton)
    form = &kSkeleton;
  else if (lv != nullptr && lv->demon)
    form = &kDemon;
  if (form == nullptr) return;  // the normal set, which the penguin wears from its creation
  const bool idle = p.sprite == p.sprIdle, run = p.sprite == p.sprRun;
  p.sprIdle = enemy_picture(p, form->idle);
  p.sprRun = enemy_picture(p, form->run);
  p.sprJump = enemy_picture(p, form->jump);
  p.sprite = idle ? p.sprIdle : run ? p.sprRun : p.sprJump;
}

void transform(objPlayer& p) {
  objRun* lv = p.run();
  if (lv == nullptr) return;
  World& w = p.world();
  if (lv->demon) {
    lv->skeleton = true;
    lv->demon = false;
    lv->demondistance = lv->distance - lv->penguindistance;
    wear_form_pictures(p);
    play_effect(p.game(), find_sound(p, "snd_smash"));
    auto& big = w.create<objDust>(p.x, p.y - kMiddleUp);
    big.sprite = picture(p, Pic::BigDust);
    scatter_flames(p, p.x, p.y - kMiddleUp);
  } else {
    lv->demon = true;
    lv->penguindistance = lv->distance;
    wear_form_pictures(p);
    // The demon rises out of the penguin, whose old body is left burning where it falls.
    w.create<objBurningPenguin>(p.x, p.y - kMiddleUp);
    auto& blast = w.create<objExplosion>(p.x, p.y - kMiddleUp);
    blast.max_radius = kDemonBlast;
    if (p.game().state.demonplasma) surround_with_plasma(p, p);
    if (p.game().state.demonarmour) give_armour(p);
  }
  lv->hold_camera(std::round(w.view.height / 2), kCameraHold);
}

}  // namespace glacimo
