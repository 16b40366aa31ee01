/*
 * Swings a ball round a fixed anchor, sends a block charging sideways and sets out floor spikes,
 * then breaks them into parts or debris. All three clear can_die on creation, which also makes a
 * falling icicle pass through them. The ball's position is worked out afresh from its angle,
 * length and anchor in each end step, whereas the block is driven through hspeed and friction in a
 * cycle of resting, ready and charging. Destroyed outside the band near the view, they leave
 * nothing behind.
 */
#include "world/hazards.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/sprite.hpp"
#include "engine/det_math.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/game.hpp"
#include "world/angles.hpp"
#include "world/art.hpp"
#include "world/bodies.hpp"
#include "world/episode_shaft.hpp"
#include "world/particles.hpp"
#include "world/penguin/player.hpp"
#include "world/solid_motion.hpp"
#include "world/solids.hpp"

namespace glacimo {

namespace {

// --- Creation values ----------------------------------------------------------------------

constexpr int kRotationMin = 2, kRotationMax = 3;  // degrees per frame, either way
constexpr int kLengthMin = 32, kLengthMax = 48;
constexpr double kPartsBand = 32;  // parts and debris only this far below the view at most
constexpr double kPartSpeed = 1.5;

constexpr int kBlockRecovery = kFramesPerSecond;
constexpr double kBlockFriction = 0.05;
constexpr double kRebound = -0.1;
constexpr double kEdgeReset = 8;

constexpr double kDebrisMargin = 6;  // the debris spreads this far past the box

// A part of a knocked-out spikey ball: it falls without spinning.
void drop_part(Entity& from, double px, double py, int frame) {
  Random& r = from.engine().random();
  auto& part = from.world().create<objDeadEntity>(px, py);
  part.sprite = from.sprite;
  part.image_index = frame;
  part.rotate = false;
  part.hspeed = double(r.irandom_range(-kPartSpeed, kPartSpeed));
  part.vspeed = double(r.irandom_range(-kPartSpeed, 0));
}

}  // namespace

// --- objSpikeyBall ------------------------------------------------------------------------

void objSpikeyBall::on_create() {
  objEnemy::on_create();
  Random& r = game().random();
  can_die = false;
  outline = false;
  set_picture(EnemyPic::SpikeyBall);
  // The sprite's frames are ball, link and anchor, not an animation, so the frame must stand
  // still.
  image_speed = 0;
  image_index = kBall;
  origin_x = x;
  origin_y = y;
  angle = double(r.irandom(360));
  // The speed is drawn before its sign, one after the other, so that every compiler agrees.
  const double turn = double(r.irandom_range(kRotationMin, kRotationMax));
  rotation = turn * random_sign(r);
  length = double(r.irandom_range(kLengthMin, kLengthMax));
  refreshSpeed();
}

// The sine is subtracted because y grows downward: from an anchor at (100, 100), a length of 40
// and an angle of 90 put the ball at (100, 60), straight above.
void objSpikeyBall::place() {
  x = origin_x + length * det::cos_deg(angle);
  y = origin_y - length * det::sin_deg(angle);
}

void objSpikeyBall::on_end_step() {
  // Stop-time holds the angle, but place still runs and keeps the ball on its chain.
  if (timestop != 1) angle += rotation;
  place();
}

void objSpikeyBall::on_draw(Canvas& canvas) {
  objEnemy::on_draw(canvas);
  if (sprite == nullptr || sprite->frame_count() == 0) return;
  SpriteStyle style;
  style.tint = image_blend;
  style.frame = kAnchor;
  canvas.draw_sprite(*sprite, origin_x, origin_y, style);
  style.frame = kLink;
  const double c = det::cos_deg(angle), s = det::sin_deg(angle);
  // A chain of 40 has links at 4, 12, 20, 28 and 36. The distance stays below `length`, so no link
  // lies beyond the ball's centre.
  for (double d = kFirstLink; d < length; d += kLinkStep)
    canvas.draw_sprite(*sprite, origin_x + d * c, origin_y - d * s, style);
  // The ball is drawn last so that the links do not cover it.
  style.frame = kBall;
  canvas.draw_sprite(*sprite, x + drawn_offset_x(), y + drawn_offset_y(), style);
}

void objSpikeyBall::mark_penguin_body(objPlayer&, objDeadEntity& body) {
  constexpr double kFlungSpeed = 2;
  const double sign = rotation > 0 ? 1 : rotation < 0 ? -1 : 0;
  // The direction is at right angles to the chain, the way the ball is moving. At angle 0 a
  // counter-clockwise ball flings the body at 90, upward, and a clockwise one at -90, downward.
  body.set_motion(angle + 90 * sign, kFlungSpeed);
}

void objSpikeyBall::on_destroy() {
  if (!in_visible_band(kPartsBand)) return;
  drop_part(*this, x, y, kBall);
  auto& anchor = world().create<objSpikeyBallOrigin>(origin_x, origin_y);
  anchor.sprite = sprite;
  anchor.depth = depth;
  const double c = det::cos_deg(angle), s = det::sin_deg(angle);
  // The same walk along the chain as in on_draw, so each link falls from where it was seen.
  for (double d = kFirstLink; d < length; d += kLinkStep)
    drop_part(*this, origin_x + d * c, origin_y - d * s, kLink);
}

// The sprite is not set here: objSpikeyBall::on_destroy passes on its own, with its depth, right
// after creating the anchor.
void objSpikeyBallOrigin::on_create() {
  outline = false;
  image_speed = 0;
  image_index = objSpikeyBall::kAnchor;
}

// --- The hazards that break like blocks -----------------------------------------------------

void objBreakingHazard::on_destroy() {
  Box b;
  // The box is used only after box() has reported success, so this check must stay ahead of the
  // corners below.
  if (!in_visible_band(kPartsBand) || !box(b)) return;
  // The box's right and bottom lie one past its last pixel, hence the - 1. A box from 10 to 26
  // across spreads debris from 4 to 31.
  scatter_debris(*this, b.left - kDebrisMargin, b.top - kDebrisMargin, b.right - 1 + kDebrisMargin,
                 b.bottom - 1 + kDebrisMargin, picture(*this, Pic::PiecesBlock));
}

// --- objSpikeyBlock -----------------------------------------------------------------------

void objSpikeyBlock::on_create() {
  objEnemy::on_create();
  can_die = false;
  outline = false;
  set_picture(EnemyPic::SpikeyBlock);
  image_speed = 0;
  acceleration = 0;
  ready = false;
  recovery = kBlockRecovery;
  // A new block rests first, just as after a collision, so it cannot charge the moment it appears.
  timeout = recovery;
  refreshSpeed();
}

void objSpikeyBlock::on_end_step() {
  // Any stop-time other than 0 holds the whole cycle, the rest countdown included; the ball halts
  // only at 1.
  if (timestop != 0) return;
  World& w = world();
  // 1. The charge, at the first moment the penguin is below it.
  const objPlayer* p = w.first<objPlayer>();
  if (ready && p != nullptr && p->y > y) {
    // A penguin straight below, at the same x, is charged to the left.
    acceleration = p->x > x ? kCharge : -kCharge;
    ready = false;
  }
  // 2.
  if (acceleration != 0) {
    // Friction would eat into each push. Without it the charge gains 0.25 a frame, reaching 2
    // after eight frames, with no cap here.
    friction = 0;
    hspeed += acceleration;
  } else {
    friction = kBlockFriction;
  }
  // 3. Up against a solid or a side edge it rebounds a little and rests.
  if (hspeed != 0) {
    bool collided = false;
    Box b;
    box(b);
    if (push_out_of_wall(*this) != nullptr) {
      collided = true;
    } else if (b.right - 1 > w.view.width) {
      x = w.view.width - kEdgeReset;
      collided = true;
    } else if (b.left < 0) {
      x = kEdgeReset;
      collided = true;
    }
    if (collided) {
      // A charge at 3 bounces back at -0.3. With the acceleration cleared, friction returns in the
      // next step and wears that down.
      hspeed *= kRebound;
      acceleration = 0;
      ready = false;
      timeout = recovery;
    }
  }
  // 4.
  if (--timeout == 0) ready = true;
  // The countdown runs on below 0, so the block becomes ready once per rest, and only a collision
  // starts another. The frames are 0 resting, 1 ready and 2 charging.
  image_index = acceleration != 0 ? 2 : ready ? 1 : 0;
}

// --- objSpikes ----------------------------------------------------------------------------

void objSpikes::on_create() {
  objEnemy::on_create();
  can_die = false;
  outline = false;
  set_picture(EnemyPic::Spikes);
  image_speed = 0;
  // The frame is a fixed look taken from the current level's shaft.
  image_index = episode_shaft(game().state.lvl).look;
}

}  // namespace glacimo
