/*
 * Puts protections on the penguin, keeps them there frame by frame and breaks them when a hit
 * lands. A shield is created first and given its target afterwards; its end step then copies the
 * target's position, and breaking it either starts timer 0 for a comeback or destroys it.
 * Lightning charges fly to the penguin and raise the count on the creator, which trades a full
 * count for a lightning shield at its next end step. The upgrades in the game state decide what a
 * run starts with, how many charges are needed and how often the lightning shield zaps.
 */
#include "world/shields.hpp"

#include <cmath>
#include <numbers>

#include "engine/det_math.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/easing.hpp"
#include "frame/game.hpp"
#include "world/angles.hpp"
#include "world/art.hpp"
#include "world/enemy.hpp"
#include "world/lightning.hpp"
#include "world/particles.hpp"
#include "world/penguin/player.hpp"
#include "world/run.hpp"

namespace glacimo {

namespace {

// --- Values -------------------------------------------------------------------------------

constexpr double kShieldAnimation = 1.5, kArmourAnimation = 0.75;
constexpr double kMiddleUp = 8;  // the penguin's middle above its feet
constexpr double kBreakPuffAnimation = 0.75, kBreakPuffDepth = -200;
constexpr double kGlowEase = 0.04, kGlowGone = 5, kGlowAlphaStep = 0.01, kGlowAlphaTop = 0.5;
constexpr int kZapSpread = 120;
constexpr double kChargeRing = 12;  // px round the penguin's middle
constexpr double kChargeAnimation = 1.0 / 6;
constexpr double kBankPitch = 2;

}  // namespace

// Goes by existence, not by `active`: a broken shield waiting for its recharge still counts.
bool any_shield(const World& w) { return w.exists<objShield>(); }

bool break_every_shield(World& w) {
  bool any = false;
  // The walk has to bear changes to the world: breakShield may destroy the shield being visited,
  // and it creates a dust puff each time.
  w.each<objShield>([&](objShield& s) {
    any = true;
    s.breakShield();
  });
  return any;
}

// --- objShield
// ------------------------------------------------------------------------------------

void objShield::on_create() {
  outline = false;
  sprite = picture(*this, Pic::Shield);
  image_speed = kShieldAnimation;
  active = true;
  recharge = 0;
  play_effect(game(), find_sound(*this, "snd_shield"));
}

// A lower depth is nearer the viewer, so 1 puts the shield just in front of the target and -1 just
// behind it. When the target is gone, position and depth stay as they were.
bool objShield::follow_target(double in_front) {
  const Entity* t = world().resolve(target);
  if (t == nullptr) return false;
  x = t->x;
  y = t->y;
  depth = t->depth - in_front;
  return true;
}

void objShield::on_end_step() { follow_target(1); }

void objShield::on_timer(int n) {
  if (n != 0) return;
  active = true;
  play_effect(game(), find_sound(*this, "snd_shield"));
}

// With a recharge the entity lives on, inactive and undrawn, until timer 0 sets `active` again.
// Without one it is destroyed, yet the puff and the sound below still follow, placed by its last
// position.
void objShield::breakShield() {
  active = false;
  if (recharge > 0)
    set_timer(0, recharge);
  else
    destroy();
  auto& puff = world().create<objDust>(x, y - kMiddleUp);
  puff.sprite = picture(*this, Pic::BigDust);
  puff.image_speed = kBreakPuffAnimation;
  puff.depth = kBreakPuffDepth;
  play_effect(game(), find_sound(*this, "snd_break"));
}

void objShield::on_draw(Canvas& canvas) {
  if (active) Entity::on_draw(canvas);
}

// --- objArmour
// ------------------------------------------------------------------------------------

void objArmour::on_create() {
  // Not the shield's creation: the plate comes up without a sound.
  outline = false;
  sprite = picture(*this, Pic::Armour);
  image_speed = kArmourAnimation;
  active = true;
  recharge = 0;
  minimum = 8;
  maximum = 19;
}

void objArmour::on_end_step() {
  // Round the back of the penguin in the middle frames, round its front in the others.
  const int frame = int(std::floor(image_index));
  // The frame is rounded down first, so with the limits 8 and 19 an image_index of 19.5 still
  // counts as 19 and goes behind, while 20 comes back to the front.
  follow_target(frame >= minimum && frame <= maximum ? -1 : 1);
}

void objArmour::on_timer(int n) {
  if (n == 0) active = true;
}

void objArmour::on_draw(Canvas& canvas) {
  if (!active || sprite == nullptr || sprite->frame_count() == 0) return;
  // Also a view width to either side: the penguin may be drawn across a side edge.
  const double width = world().view.width;
  // Drawn here and not by the base, to round the position and repeat the plate: with a view 320
  // wide and x at 316, the copies lie at 316, -4 and 636, and the one at -4 shows the part that
  // crossed the right edge.
  SpriteStyle style;
  style.frame = image_index;
  for (double dx : {0.0, -width, width})
    canvas.draw_sprite(*sprite, std::round(x) + dx, std::round(y), style);
}

// --- objLightningShield
// ---------------------------------------------------------------------------

void objLightningShield::on_create() {
  // The base comes first: it also plays the shield sound and sets its own picture, which is
  // replaced below.
  objShield::on_create();
  const GlobalState& s = game().state;
  sprite = picture(*this, Pic::LightningShield);
  image_speed = kShieldAnimation;
  zap = s.lightningshieldzap != 0;
  timeout_start = 400;
  timeout_add = 60;
  // Each level of the upgrade takes 60 frames off the wait: at level 2 it is 400 - 120 = 280.
  timeout = timeout_start - timeout_add * s.lightningshieldzaptime;
  zap_distance = 50;
  radius = 50;
  alpha = 0;
}

void objLightningShield::on_end_step() {
  objShield::on_end_step();
  // The glow closes in on the penguin while it grows more opaque, 0.01 a step up to about 0.5, and
  // is no longer drawn once its radius is 5 or less.
  if (radius > kGlowGone) {
    radius = smooth_move(radius, 0, kGlowEase);
    if (alpha < kGlowAlphaTop) alpha += kGlowAlphaStep;
  }
  // The countdown runs only with the zap upgrade, and the zap is tried on the step that takes it
  // below zero.
  if (!zap || --timeout >= 0) return;
  World& w = world();
  if (const objEnemy* e = w.nearest<objEnemy>(x, y - kMiddleUp)) {
    if (det::hypot(e->x - x, e->y - y) < zap_distance) {
      w.create<objLightning>(x, y - kMiddleUp);
      play_effect(game(), find_sound(*this, "snd_lightning"));
    }
  }
  // The wait starts over even when no enemy was near enough. The random part keeps zaps irregular:
  // at level 2 the next wait is 280 to 400 frames.
  const int spread = int(game().random().irandom(kZapSpread));
  timeout = timeout_start + spread - timeout_add * game().state.lightningshieldzaptime;
}

void objLightningShield::on_draw(Canvas& canvas) {
  Entity::on_draw(canvas);
  if (radius > kGlowGone) canvas.draw_circle(x, y - kMiddleUp, radius, kWhite, alpha);
}

// --- objLightningShieldCreator
// --------------------------------------------------------------------

void objLightningShieldCreator::on_create() {
  outline = false;
  if (const objPlayer* p = world().first<objPlayer>()) target = p->handle();
  charge = 0;
  // The upgrade lowers the price: with lightningneeded at 2, three charges make a shield.
  max_charge = 5 - game().state.lightningneeded;
  angle = 0;
  rot = 4;
}

void objLightningShieldCreator::on_end_step() {
  World& w = world();
  const Entity* t = w.resolve(target);
  if (charge >= max_charge) {
    // Back to zero, not down by max_charge: if two charges land in one frame and take 4 of 5 to 6,
    // the extra one is lost.
    charge = 0;
    if (t != nullptr) {
      auto& shield = w.create<objLightningShield>(x, y);
      shield.target = target;
      shield.active = true;
    }
  }
  if (t == nullptr) {
    destroy();
    return;
  }
  x = t->x;
  y = t->y;
  angle += rot;
}

void objLightningShieldCreator::on_draw(Canvas& canvas) {
  if (charge <= 0) return;
  const Sprite* sparkle = picture(*this, Pic::Sparkle);
  if (sparkle->frame_count() == 0) return;
  for (int i = 0; i < charge; ++i) {
    // Spaces the charges evenly: three of them sit at angle, angle - 120 and angle - 240. The sine
    // is subtracted below because y grows downward.
    const double a = rad(angle - i * 360.0 / charge);
    canvas.draw_sprite(*sparkle, x + kChargeRing * std::cos(a),
                       y - kMiddleUp - kChargeRing * std::sin(a));
  }
}

// --- objLightningCharge
// ---------------------------------------------------------------------------

void objLightningCharge::declare_kind(KindBuilder<objLightningCharge>& k) {
  k.touch<objPlayer, &objLightningCharge::touch_player>();
}

void objLightningCharge::on_create() {
  outline = false;
  sprite = picture(*this, Pic::LightningCharge);
  image_speed = kChargeAnimation;
  // From rest, steps of 0.1 reach this top speed after 40 frames.
  max_spd = 4;
  increase = 0.1;
}

void objLightningCharge::on_end_step() {
  const objPlayer* p = world().first<objPlayer>();
  if (p == nullptr) {
    destroy();
    return;
  }
  // Homing in on the penguin's middle, faster and faster.
  set_motion(direction_deg(x, y, p->x, p->y - kMiddleUp), std::min(speed() + increase, max_spd));
}

void objLightningCharge::touch_player(objPlayer& /*penguin*/) {
  // A charge already destroyed must not be counted a second time.
  if (!alive()) return;
  World& w = world();
  destroy();
  // A charge caught while any shield is up is lost.
  if (!any_shield(w)) {
    // Without a creator the charge adds nothing and makes no sound, but the hit effect below still
    // appears.
    if (auto* creator = w.first<objLightningShieldCreator>()) {
      creator->charge += 1;
      VoiceHandle h = play_effect(game(), find_sound(*this, "snd_powerup"));
      if (h) game().mixer().set_pitch(h, kBankPitch);
    }
  }
  w.create<objHitEffect>(x, y).depth = depth;
}

// --- The penguin's companions
// ---------------------------------------------------------------------

void give_start_shields(objPlayer& penguin) {
  World& w = penguin.world();
  const GlobalState& s = penguin.game().state;
  // The target is set after creation, here and in give_armour; the creator on the next line needs
  // none, since it looks up the player itself.
  if (s.rechargeshield) w.create<objShield>(penguin.x, penguin.y).target = penguin.handle();
  if (s.lightningshield) w.create<objLightningShieldCreator>(penguin.x, penguin.y);
  if (s.armour) give_armour(penguin);
}

void give_armour(objPlayer& penguin) {
  penguin.world().create<objArmour>(penguin.x, penguin.y).target = penguin.handle();
}

}  // namespace glacimo
