#include "world/enemy.hpp"

#include <algorithm>

#include "engine/assets/sprite.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/game.hpp"
#include "world/art.hpp"
#include "world/bodies.hpp"
#include "world/effects.hpp"
#include "world/particles.hpp"
#include "world/penguin/hits.hpp"
#include "world/penguin/player.hpp"
#include "world/pickups.hpp"
#include "world/run.hpp"

namespace glacimo {

namespace {

// --- Creation values ----------------------------------------------------------------------

constexpr double kBodySideSpeed = 1.5, kBodyRise = 2.5;
constexpr Color kFrozenTint{104, 184, 230};
constexpr double kSparkleMargin = 4;  // sparkles over the box enlarged this much
constexpr double kSparkleInFront = 10;

// The geometry of every enemy picture; the art follows it.
constexpr PictureGeometry<EnemyPic> kPictures[] = {
    {EnemyPic::Crab, "spr_crab", 4, 16, 12, 8, 12, {1, 2, 14, 11}},
    {EnemyPic::BlueCrab, "spr_bluecrab", 4, 16, 12, 8, 12, {1, 2, 14, 11}},
    {EnemyPic::YetiStand, "spr_yeti_stand", 2, 20, 22, 10, 22, {3, 3, 16, 21}},
    {EnemyPic::YetiRun, "spr_yeti_run", 4, 20, 22, 10, 22, {3, 3, 16, 21}},
    {EnemyPic::YetiRoar, "spr_yeti_roar", 6, 20, 22, 10, 22, {3, 1, 16, 21}},
    {EnemyPic::AngryYetiStand, "spr_angryyeti_stand", 2, 20, 22, 10, 22, {3, 3, 16, 21}},
    {EnemyPic::AngryYetiRun, "spr_angryyeti_run", 4, 20, 22, 10, 22, {3, 3, 16, 21}},
    {EnemyPic::SlimeWalk, "spr_slime_walk", 6, 16, 14, 8, 14, {2, 4, 13, 13}},
    {EnemyPic::SlimeFall, "spr_slime_fall", 1, 16, 14, 8, 14, {2, 4, 13, 13}},
    {EnemyPic::SlimeLand, "spr_slime_land", 4, 16, 14, 8, 14, {2, 4, 13, 13}},
    {EnemyPic::SlimeDeath, "spr_slime_death", 6, 24, 16, 12, 16, {0, 0, 23, 15}},
    {EnemyPic::Walrus, "spr_walrus", 10, 24, 18, 12, 18, {3, 4, 20, 17}},
    {EnemyPic::Bat, "spr_bat", 4, 16, 12, 8, 6, {2, 2, 13, 10}},
    {EnemyPic::FlyingEye, "spr_flyingeye", 4, 16, 12, 8, 6, {3, 1, 12, 10}},
    {EnemyPic::SpikeyBall, "spr_spikeyball", 3, 16, 16, 8, 8, {2, 2, 13, 13}},
    {EnemyPic::Fireball, "spr_fireball", 4, 16, 16, 8, 8, {2, 7, 13, 15}},
    {EnemyPic::FlyingSkull, "spr_flyingskull", 7, 16, 20, 8, 13, {2, 8, 13, 19}},
    // Centred, so that it sits 2 px above the row it is made 10 px above, and the side edges
    // it is put back to (8 px in) hold it whole in the view.
    {EnemyPic::SpikeyBlock, "spr_spikeyblock", 3, 16, 16, 8, 8, {0, 0, 15, 15}},
    {EnemyPic::Spikes, "spr_spikes", 4, 16, 8, 0, 8, {0, 3, 15, 7}},
    {EnemyPic::Flame, "spr_flame", 4, 8, 8, 4, 4, {1, 1, 6, 6}},
    {EnemyPic::Smoke, "spr_smoke", 4, 8, 8, 4, 4, {1, 1, 6, 6}},
    {EnemyPic::FireballSmall, "spr_fireball_small", 2, 6, 6, 3, 3, {1, 1, 4, 4}},
    {EnemyPic::SlimePieces, "spr_slime_pieces", 11, 6, 6, 3, 3, {1, 1, 4, 4}},
    {EnemyPic::SlimeSkull, "spr_slime_skull", 1, 8, 8, 4, 4, {1, 1, 6, 6}},
    {EnemyPic::DemonIdle, "spr_demon_idle", 4, 16, 16, 8, 16, {2, 3, 13, 15}},
    {EnemyPic::DemonRun, "spr_demon_run", 6, 16, 16, 8, 16, {2, 3, 13, 15}},
    {EnemyPic::DemonJump, "spr_demon_jump", 4, 16, 16, 8, 16, {2, 3, 13, 15}},
    {EnemyPic::SkeletonIdle, "spr_skeleton_idle", 4, 16, 16, 8, 16, {2, 3, 13, 15}},
    {EnemyPic::SkeletonRun, "spr_skeleton_run", 6, 16, 16, 8, 16, {2, 3, 13, 15}},
    {EnemyPic::SkeletonJump, "spr_skeleton_jump", 4, 16, 16, 8, 16, {2, 3, 13, 15}},
    {EnemyPic::PenguinBurning, "spr_penguin_burning", 3, 16, 16, 8, 8, {2, 2, 13, 13}},
};

// Built at the first call and kept until the program ends, so the shape references and mask
// pointers handed out from it stay valid for as long as an enemy can hold them.
const auto& table() {
  static const PictureTable all(kPictures);
  return all;
}

}  // namespace

const Sprite& enemy_shape(EnemyPic p) { return table().stand_in(p); }

const Sprite* enemy_picture(const Entity& e, EnemyPic p) { return table().picture(e, p); }

// --- objEnemy -----------------------------------------------------------------------------

void objEnemy::move_turning_at_sides(double v) {
  constexpr double kSideMargin = 8;
  // Set from the facing before the turn is tested, so after a turn hspeed takes the new direction
  // at the next call.
  hspeed = right * v;
  turn_within(kSideMargin, world().view.width - kSideMargin, v);
}

void objEnemy::turn_within(double lo, double hi, double v) {
  // Assumes it was facing the limit it crossed, since the facing is flipped rather than set. With
  // lo 8 and v 0.5, a walker at 7.8 facing left turns right and is put at 8.5.
  if (x < lo) {
    right = -right;
    x = lo + right * v;
  } else if (x > hi) {
    right = -right;
    x = hi + right * v;
  }
}

void objEnemy::step_back_and_turn() {
  // Both coordinates go back, so the enemy no longer overlaps the block and the same contact does
  // not turn it again at once.
  x = xprevious;
  y = yprevious;
  right = -right;
}

void objEnemy::declare_kind(KindBuilder<objEnemy>& k) {
  k.touch<objPlayer, &objEnemy::touch_player>();
}

void objEnemy::touch_player(objPlayer& penguin) { penguin_touches_enemy(penguin, *this); }

objRun* objEnemy::run() const { return find_run(*this); }

// Derived enemies call this first and then set their own values; called last, it would undo a
// hazard's can_die = false or a random facing.
void objEnemy::on_create() {
  freeze = false;
  spd = spd_plus = 0;
  can_die = true;
  right = 1;
  depth = kDepth;
  set_timer(kSparkleTimer, kFramesPerSecond);
}

void objEnemy::set_picture(EnemyPic p) {
  sprite = enemy_picture(*this, p);
  mask = &enemy_shape(p);
}

// Both arguments of max are zero or negative, so it picks the smaller slowdown and the speed never
// drops below 0. At spd 1 the change is -0.1 without the upgrade and -0.1 - 0.1 - 0.2 = -0.4 at
// freezespeed 2; at spd 0.05 it stops at -0.05. Expects spd to be zero or more.
double freeze_slowdown(double spd, int freezespeed) {
  const double f = freezespeed;
  return std::max(-spd, -0.1 - 0.05 * f - spd * 0.1 * f);
}

// Chooses one of three states, with a freeze taking priority over stop-time. An enemy made during
// a stop-time is held by the call at the end of its on_create, so its motion must be set before
// that call, or it would move on while held and the saved motion would be wrong.
void objEnemy::refreshSpeed() {
  const objRun* lv = run();
  if (world().exists<objFreezeEffect>()) {
    // Frozen, never stopped: a stop-time that held it lets go.
    freeze = true;
    image_blend = kFrozenTint;
    spd_plus = freeze_slowdown(spd, game().state.freezespeed);
    // timestop tells whether the previous_ fields hold a saved motion; restoring without this test
    // would overwrite live speeds with stale ones.
    if (timestop == 1) {
      hspeed = previous_hspeed;
      vspeed = previous_vspeed;
      image_speed = previous_image_speed;
      timestop = 0;
    }
  } else if (lv != nullptr && lv->timestop > 0) {
    // Held, and no longer frozen once the freeze is over.
    freeze = false;
    image_blend = kWhite;
    spd_plus = 0;
    if (timestop == 1) return;  // already held; its saved motion stays the one to restore
    timestop = 1;
    // The motion has to be saved before the zeroing below, as these fields are the only record of
    // it.
    previous_hspeed = hspeed;
    previous_vspeed = vspeed;
    previous_image_speed = image_speed;
    hspeed = vspeed = image_speed = 0;
  } else {
    freeze = false;
    image_blend = kWhite;
    spd_plus = 0;
    if (timestop == 1) {
      hspeed = previous_hspeed;
      vspeed = previous_vspeed;
      image_speed = previous_image_speed;
      timestop = 0;
    }
  }
}

void refresh_every_enemy(World& w) {
  // The call is virtual, so enemies with more state of their own, such as the bat, refresh that
  // too.
  w.each<objEnemy>([](objEnemy& e) { e.refreshSpeed(); });
}

void objEnemy::on_timer(int n) {
  if (n != kSparkleTimer) return;
  Random& r = game().random();
  // Rearmed before the freeze test, so the timer keeps running on an enemy that is not frozen and
  // sparkles can start whenever a freeze comes.
  set_timer(kSparkleTimer, int(r.irandom_range(kFramesPerSecond / 2, kFramesPerSecond)));
  Box b;
  if (!freeze || !box(b)) return;
  // The right edge lies one past the last pixel, hence the - 1: a box from 10 to 22 gives
  // positions 6 to 25.
  const double px = double(r.irandom_range(std::llround(b.left - kSparkleMargin),
                                           std::llround(b.right - 1 + kSparkleMargin)));
  const double py = double(r.irandom_range(std::llround(b.top - kSparkleMargin),
                                           std::llround(b.bottom - 1 + kSparkleMargin)));
  auto& sparkle = world().create<objDust>(px, py);
  sparkle.sprite = picture(*this, Pic::Sparkle);
  // A lower depth is drawn in front, so at the usual -2 the sparkle gets -12.
  sparkle.depth = depth - kSparkleInFront;
}

void objEnemy::on_destroy() { knock_out(); }

int body_side(const Entity& self, const Entity* other, Random& r) {
  // An enemy held by stop-time has hspeed 0, so its body takes the other's direction. The random
  // draw is made only when neither moves sideways.
  if (self.hspeed != 0) return self.hspeed > 0 ? 1 : -1;
  if (other != nullptr && other->hspeed != 0) return other->hspeed > 0 ? 1 : -1;
  return random_sign(r);
}

objDeadEntity& make_body(Entity& from, int side, double lift) {
  auto& body = from.world().create<objDeadEntity>(from.x, from.y - lift);
  // Side 0 is resolved here, before the multiplication, which would otherwise leave the body
  // without sideways speed.
  if (side == 0) side = random_sign(from.engine().random());
  body.hspeed = kBodySideSpeed * side;
  body.vspeed = -kBodyRise;
  return body;
}

void objEnemy::knock_out() {
  // Out of view there is neither body nor soul, so enemies removed beyond the view's edges leave
  // nothing behind.
  if (!in_visible_band(0)) return;
  World& w = world();
  Random& r = game().random();
  // The killer may be unset or gone; body_side then goes by the enemy's own motion or by chance.
  auto& body = make_body(*this, body_side(*this, w.resolve(killer), r));
  body.sprite = sprite;
  body.image_index = image_index;
  body.image_blend = image_blend;
  body.outline = outline;
  // The facing is kept apart from the scale on an enemy, so it has to be handed to the body as its
  // mirror.
  body.image_xscale = right;

  Box b;
  if (game().state.enemysouls && box(b))
    w.create<objCoin>((b.left + b.right) / 2, (b.top + b.bottom) / 2);
}

void objEnemy::on_draw(Canvas& canvas) {
  if (sprite == nullptr || sprite->frame_count() == 0) return;
  SpriteStyle style;
  style.frame = image_index;
  style.xscale = image_xscale * right;
  style.yscale = image_yscale;
  style.tint = image_blend;
  canvas.draw_sprite(*sprite, x + drawn_offset_x(), y + drawn_offset_y(), style);
}

// A picture whose origin differs from its shape's is drawn where the shape is.
double objEnemy::drawn_offset_x() const {
  // The shift applies only to art as wide as its shape; with another width the origins cannot be
  // compared, and the picture is drawn at x itself.
  if (mask == nullptr || sprite == nullptr || sprite == mask || sprite->width != mask->width)
    return 0;
  // With an art origin of 10 and a shape origin of 8 the picture moves 2 px right, which puts its
  // left edge at x - 8 like the shape's. Facing left, the shift is mirrored to -2.
  return (sprite->origin_x - mask->origin_x) * image_xscale * right;
}

double objEnemy::drawn_offset_y() const {
  if (mask == nullptr || sprite == nullptr || sprite == mask || sprite->height != mask->height)
    return 0;
  // No facing here, since right mirrors only sideways.
  return (sprite->origin_y - mask->origin_y) * image_yscale;
}

}  // namespace glacimo
