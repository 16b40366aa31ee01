/*
 * Runs the power-ups' effects from creation to end. The freeze, stop-time and double souls set
 * timer 0 as they begin, for a length that grows with a field of the game state, and their work is
 * undone once it fires. Magnets and plasma balls hold a handle to a target instead and catch up
 * with it in the end step. The run is looked up afresh where it is needed and may be null, so its
 * counters and camera are touched only when there is one. A plasma ball's knock-out can in turn
 * start a soul suck, which is a short-lived magnet.
 */
#include "world/effects.hpp"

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
#include "world/particles.hpp"
#include "world/penguin/player.hpp"
#include "world/pickup_art.hpp"
#include "world/pickups.hpp"
#include "world/run.hpp"
#include "world/solids.hpp"

namespace glacimo {

namespace {

// --- Values -------------------------------------------------------------------------------

constexpr Color kFreezeVeil{0, 255, 255};
constexpr double kFreezeVeilAlpha = 0.25, kStopVeilAlpha = 0.2;
constexpr double kVeilSparkleChance = 5;
constexpr double kVeilSparkleAnimation = 1.0 / 3, kVeilSparkleDepth = -750;

constexpr double kMagnetAnimation = 0.6;
constexpr double kMagnetTopSpeed = 5;  // a coin faster than this is only steered
constexpr double kMiddleUp = 8;        // a magnet pulls toward the penguin's middle
// Through reach() and push() this gives 58 + 20 * -0.5 = 48 px and 0.2 - 0.05 = 0.15 per frame,
// against 80 px and 0.3 for the power-up's 60 and 1.
constexpr double kUpgradePull = 58, kUpgradeStrength = -0.5, kUpgradeAlpha = 0.5;
constexpr double kSuckPull = 120, kSuckStrength = 1;
constexpr int kSuckFrames = kFramesPerSecond / 2;
constexpr double kSuckDotStep = 16;
constexpr int kSuckDotFrame = 3;  // the smallest sparkle

constexpr double kPlasmaAnimation = 1.0 / 3;
constexpr double kPlasmaFollowLo = 0.2, kPlasmaFollowHi = 0.6;
constexpr double kPiecesInFront = 5, kPuffsInFront = 4;
constexpr double kPieceSpread = 8, kPuffSpread = 16;
constexpr double kPieceAnimation = 1.5, kPuffAnimation = 1.0 / 3;

// A sparkle somewhere in the view now and then, over a veil.
void veil_sparkle(const Entity& e) {
  World& w = e.world();
  Random& r = e.engine().random();
  if (!chance(r, kVeilSparkleChance)) return;
  const View& v = w.view;
  // Each draw goes into its own local because C++ leaves the order of evaluating function
  // arguments open; the random sequence would otherwise depend on the compiler.
  const double px = double(r.irandom(std::llround(v.width)));
  const double py = v.top() + double(r.irandom(std::llround(v.height)));
  auto& s = w.create<objDust>(px, py);
  s.sprite = picture(s, Pic::Sparkle);
  s.image_speed = kVeilSparkleAnimation;
  s.depth = kVeilSparkleDepth;
}

}  // namespace

void refresh_stopped_world(World& w) {
  refresh_every_enemy(w);
  w.each<objDust>([](objDust& d) { d.refreshSpeed(); });
  w.each<objMovingPlatform>([](objMovingPlatform& p) { p.refreshSpeed(); });
}

// --- Freeze
// ---------------------------------------------------------------------------------------

void objFreezeEffect::on_create() {
  World& w = world();
  const GlobalState& s = game(*this).state;
  depth = kDepth;
  objRun* lv = find_run(*this);
  if (lv != nullptr) lv->set_follow_distance(std::round(w.view.height / 2));
  // A second freeze restarts the first at its full length, and goes.
  const int frames = seconds_in_frames(6 + s.freezeduration);
  // The new freeze is among those set here, so this also starts its own timer. It has to come
  // before the count below, which may end this one.
  w.each<objFreezeEffect>([frames](objFreezeEffect& f) { f.set_timer(0, frames); });
  if (w.count<objFreezeEffect>() > 1) {
    destroy();
    return;
  }
  if (lv != nullptr) lv->follow_penguin();
  refresh_every_enemy(w);
}

// The camera and the combo are given back here and not in on_destroy, because a second freeze
// destroys itself in on_create and must not release what the first still holds.
void objFreezeEffect::on_timer(int n) {
  if (n != 0) return;
  destroy();
  if (objRun* lv = find_run(*this)) lv->release_camera();
  lower_powerup_combo(*this);
}

void objFreezeEffect::on_destroy() { refresh_every_enemy(world()); }

void objFreezeEffect::on_step() { veil_sparkle(*this); }

void objFreezeEffect::on_draw(Canvas& canvas) {
  const View& v = world().view;
  canvas.draw_rect(v.left(), v.top(), v.right() - 1, v.bottom() - 1, kFreezeVeil, kFreezeVeilAlpha);
}

// --- Stop-time
// ------------------------------------------------------------------------------------

void objStopTimeEffect::on_create() {
  const GlobalState& s = game(*this).state;
  depth = kDepth;
  // Kept beside the timer because on_draw needs the full length to work out the share that is
  // left.
  timeout = seconds_in_frames(4 + s.slowmoduration);
  set_timer(0, timeout);
  // A count, not a flag: with two stop-times running it gains 2, and the first to end still leaves
  // 1. It changes before the refresh, so that whatever looks again finds the new value.
  if (objRun* lv = find_run(*this)) lv->timestop += 1;
  play_effect(game(*this), find_sound(*this, "snd_stoptime"));
  refresh_stopped_world(world());
}

void objStopTimeEffect::on_timer(int n) {
  if (n == 0) destroy();
}

void objStopTimeEffect::on_destroy() {
  if (objRun* lv = find_run(*this)) lv->timestop -= 1;
  refresh_stopped_world(world());
  if (raised) lower_powerup_combo(*this);
}

void objStopTimeEffect::on_step() { veil_sparkle(*this); }

void objStopTimeEffect::on_draw(Canvas& canvas) {
  // A veil that shrinks downward as the time runs out.
  const View& v = world().view;
  // The two max calls keep a stopped timer from counting as negative time and a zero timeout from
  // dividing by zero. With 60 of 240 frames left in a view 400 high, the top edge lies 400 * (1 -
  // 0.25) = 300 px down, and the veil covers the lowest quarter.
  const double left = std::max(0, timer(0));
  const double top = v.top() + v.height * (1 - left / std::max(1, timeout));
  canvas.draw_rect(v.left(), std::round(top), v.right() - 1, v.bottom() - 1, kWhite,
                   kStopVeilAlpha);
}

// --- Magnet
// ---------------------------------------------------------------------------------------

void objMagnetEffect::on_create() {
  strength = 1;
  pull = 60;
  outline = false;
  depth = kDepth;
  sprite = pickup_picture(*this, PickupPic::MagnetEffect);
  image_speed = kMagnetAnimation;
}

void objMagnetEffect::on_end_step() {
  World& w = world();
  if (target.is_set()) {
    // A target that no longer resolves leaves the magnet pulling from its last place.
    if (const Entity* t = w.resolve(target)) {
      x = t->x;
      y = t->y;
    }
  }
  const double cx = x, cy = y - kMiddleUp;
  const double r = reach(), p = push();
  w.each<objCoin>([&](objCoin& c) {
    if (det::hypot(c.x - cx, c.y - cy) >= r) return;
    double sp = c.speed();
    // The limit is tested before the push, so a coin can end slightly above it: 4.9 becomes 5.2
    // with a push of 0.3, and from then on only its direction changes.
    if (sp < kMagnetTopSpeed) sp += p;
    c.set_motion(direction_deg(c.x, c.y, cx, cy), sp);
  });
}

void objMagnetEffect::on_timer(int n) {
  if (n != 0) return;
  destroy();
  if (use == Use::PowerUp && raised) lower_powerup_combo(*this);
}

void objMagnetEffect::on_draw(Canvas& canvas) {
  // An alpha of zero doubles as the mark of the soul suck: it skips the magnet's picture and falls
  // through to the dotted lines.
  if (image_alpha > 0) {
    if (sprite != nullptr && sprite->frame_count() > 0) {
      SpriteStyle style;
      style.frame = image_index;
      style.alpha = image_alpha;
      canvas.draw_sprite(*sprite, std::round(x), std::round(y), style);
    }
    return;
  }
  // The soul suck shows as dotted lines from every coin it pulls.
  const Sprite* sparkle = picture(*this, Pic::Sparkle);
  // Without this an empty sprite would give frame -1 below.
  if (sparkle->frame_count() == 0) return;
  SpriteStyle dot;
  dot.frame = std::min(kSuckDotFrame, sparkle->frame_count() - 1);
  const double cx = x, cy = y - kMiddleUp, r = reach();
  world().each<objCoin>([&](objCoin& c) {
    const double d = std::hypot(c.x - cx, c.y - cy);
    // A coin exactly on the centre has no direction, and the unit vector would divide by zero.
    if (d >= r || d == 0) return;
    const double ux = (cx - c.x) / d, uy = (cy - c.y) / d;
    // Dots start at the coin and stop short of the centre: at a distance of 40 they lie at 0, 16
    // and 32 px.
    for (double along = 0; along < d; along += kSuckDotStep)
      canvas.draw_sprite(*sparkle, std::round(c.x + ux * along), std::round(c.y + uy * along), dot);
  });
}

// No timer is set, so nothing here ends this magnet. The fields are assigned after create because
// on_create fills in the power-up's own values, which would otherwise win.
objMagnetEffect& make_upgrade_magnet(objPlayer& penguin) {
  auto& m = penguin.world().create<objMagnetEffect>(penguin.x, penguin.y);
  m.target = penguin.handle();
  m.use = objMagnetEffect::Use::Upgrade;
  m.pull = kUpgradePull;
  m.strength = kUpgradeStrength;
  m.image_alpha = kUpgradeAlpha;
  return m;
}

void make_soul_suck(Entity& at, objPlayer& penguin) {
  auto& m = at.world().create<objMagnetEffect>(at.x, at.y);
  // The magnet is made where the knock-out happened, but its end step moves it to the penguin, so
  // the coins are drawn to the penguin and not to that spot.
  m.target = penguin.handle();
  m.use = objMagnetEffect::Use::SoulSuck;
  m.pull = kSuckPull;
  m.strength = kSuckStrength;
  m.image_alpha = 0;
  m.set_timer(0, kSuckFrames);
}

// --- Double souls
// ---------------------------------------------------------------------------------

void objDoubleSoulsEffect::on_create() {
  visible = false;
  set_timer(0, seconds_in_frames(6 + game(*this).state.doublesoulsduration));
  // Changes the coins that exist at this moment; this effect does not look at the coins again
  // until its timer fires.
  world().each<objCoin>([](objCoin& c) {
    c.value = 2;
    c.wear(CoinLook::DoubleSoul);
  });
}

void objDoubleSoulsEffect::on_timer(int n) {
  if (n != 0) return;
  // The first to end turns every soul back, even while a later one still runs.
  world().each<objCoin>([](objCoin& c) {
    c.value = 1;
    c.wear(CoinLook::Plain);
  });
  destroy();
}

// --- Plasma balls
// ---------------------------------------------------------------------------------

void objPlasmaball::declare_kind(KindBuilder<objPlasmaball>& k) {
  k.touch<objEnemy, &objPlasmaball::touch_enemy>();
}

void objPlasmaball::on_create() {
  Game& g = game();
  angle = 0;
  radius = 16;
  // Dividing by 2.0 keeps the half steps: a plasmaspeed of 1 gives 3.5 degrees per frame, where
  // integer division would give 3.
  rotate = 3 + g.state.plasmaspeed / 2.0;
  k = g.random().random_range(kPlasmaFollowLo, kPlasmaFollowHi);
  particles = true;
  image_speed = kPlasmaAnimation;
  sprite = pickup_picture(*this, PickupPic::PlasmaballForming);
  // The finished ball's shape serves from the start, so the ball hits just as widely while its
  // forming animation still plays.
  mask = &pickup_shape(PickupPic::Plasmaball);
  outline = false;
  depth = kDepth;
}

void objPlasmaball::on_end_step() {
  if (!target.is_set()) return;
  const Entity* t = world().resolve(target);
  // A ball whose target is gone goes too, and bursts on the way unless particles was cleared.
  if (t == nullptr || !t->alive()) {
    destroy();
    return;
  }
  x = smooth_move(x, t->x + radius * det::cos_deg(angle), k);
  // Screen y grows downward, so the sine is subtracted: at 90 degrees and radius 16 the ball heads
  // for 16 + 8 = 24 px above the target's y.
  y = smooth_move(y, t->y - radius * det::sin_deg(angle) - kMiddleUp, k);
  angle += rotate;
}

void objPlasmaball::on_animation_end() {
  // The test lets only the forming animation switch over; later ends of the finished ball's
  // animation change nothing.
  if (sprite == pickup_picture(*this, PickupPic::PlasmaballForming))
    sprite = pickup_picture(*this, PickupPic::Plasmaball);
}

void objPlasmaball::touch_enemy(objEnemy& e) {
  // Keeps one ball from knocking out two enemies, and two balls from counting the same enemy
  // twice.
  if (!alive() || !e.alive()) return;
  destroy();
  play_effect(game(), find_sound(*this, "snd_plasmahit"));
  e.destroy();
  objRun* lv = find_run(*this);
  if (lv != nullptr) {
    lv->kills += 1;
    lv->plasmakills += 1;
  }
  Entity* t = world().resolve(target);
  // The run's kills are already counted by now; the combo and the soul suck need a penguin as
  // target. The kind is checked before the static_cast below, which checks nothing itself.
  if (t == nullptr || !t->is<objPlayer>()) return;
  auto& penguin = static_cast<objPlayer&>(*t);
  penguin.killcombo += 1;
  // Only a zero is replaced, so a distance once noted is kept through later kills.
  if (lv != nullptr && lv->distancewithoutkill == 0) lv->distancewithoutkill = lv->distance;
  if (game().state.soulsuck) make_soul_suck(*this, penguin);
}

void objPlasmaball::on_destroy() {
  if (!particles) return;
  World& w = world();
  Random& r = game().random();
  const Sprite* pieces = pickup_picture(*this, PickupPic::PlasmaPieces);
  // Whole pixels either way: a spread of 8 gives offsets from -8 to 8.
  auto offset = [&r](double spread) {
    return double(r.irandom_range(-std::llround(spread), std::llround(spread)));
  };
  const int n = int(r.irandom_range(3, 5));
  for (int i = 0; i < n; ++i) {
    const double px = x + offset(kPieceSpread);
    const double py = y + offset(kPieceSpread);
    auto& piece = w.create<objDust>(px, py);
    piece.sprite = pieces;
    piece.depth = depth - kPiecesInFront;
    // Scales the speed the dust was created with, so its own variation, if it has one, carries
    // over.
    piece.image_speed *= kPieceAnimation;
    const double dir = double(r.irandom(360));
    const double sp = r.random(1);
    piece.add_motion(dir, sp);
  }
  for (int i = 0; i < 5; ++i) {
    const double px = x + offset(kPuffSpread);
    const double py = y + offset(kPuffSpread);
    auto& puff = w.create<objDust>(px, py);
    puff.depth = depth - kPuffsInFront;
    puff.image_speed *= kPuffAnimation;
  }
  w.create<objHitEffect>(x, y);
}

void objPlasmaball::on_draw(Canvas& canvas) {
  if (sprite == nullptr || sprite->frame_count() == 0) return;
  const double width = world().view.width;
  SpriteStyle style;
  style.frame = image_index;
  // The copies one view width to either side make a ball that crosses an edge show at the opposite
  // one: in a view 240 wide, a ball at x = -4 also appears at 236.
  for (double dx : {0.0, -width, width}) canvas.draw_sprite(*sprite, x + dx, y, style);
}

void surround_with_plasma(Entity& at, objPlayer& penguin) {
  World& w = at.world();
  // The old balls are cleared before any new one is made, or this loop would take the new ones as
  // well. The flag is dropped first because on_destroy reads it to decide on the burst.
  w.each<objPlasmaball>([](objPlasmaball& b) {
    b.particles = false;
    b.destroy();
  });
  const int n = 2 + game(at).state.plasmaballs;
  const double a = double(at.engine().random().irandom(360));
  for (int i = 0; i < n; ++i) {
    auto& ball = w.create<objPlasmaball>(at.x, at.y);
    ball.target = penguin.handle();
    // Set after create, since on_create resets the angle to 0. With plasmaballs at 1 there are
    // three balls, at a, a + 120 and a + 240; they all start at the same point and ease out to
    // their places.
    ball.angle = a + i * 360.0 / n;
  }
}

}  // namespace glacimo
