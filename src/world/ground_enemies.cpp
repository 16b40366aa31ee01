/*
 * Moves the platform enemies one frame at a time and settles what each leaves behind when knocked
 * out. Walkers draw a direction and speed in setup, then advance through patrol from their end
 * step; the yetis also switch between states on timer 0. Hoppers share a single physics step that
 * calls starts_falling, lands and after_physics at fixed points, while the end of an animation
 * cycle supplies their sideways push. Creation runs in a set order: objEnemy's part first, then
 * setup, then the pictures, and refreshSpeed last because the speeds it may use must be set by
 * then.
 */
#include "world/ground_enemies.hpp"

#include <algorithm>
#include <cmath>

#include "engine/world.hpp"
#include "frame/game.hpp"
#include "world/art.hpp"
#include "world/particles.hpp"
#include "world/penguin/player.hpp"
#include "world/run.hpp"
#include "world/solid_motion.hpp"
#include "world/solids.hpp"

namespace glacimo {

namespace {

// --- Creation values ----------------------------------------------------------------------

struct WalkSpeed {
  double from, to, top;
};
constexpr WalkSpeed kCrabSpeed{0.25, 0.5, 1};
constexpr WalkSpeed kBlueCrabSpeed{0.6, 0.9, 1.5};
constexpr WalkSpeed kYetiSpeed{0.25, 0.5, 1};
constexpr double kWalkAnimation = 1.0 / 5;  // of the speed
constexpr double kYetiAnimation = 0.25;
constexpr double kAngryAnimationUp = 1.5;
constexpr double kSideMargin = 8;     // walkers turn this far from the side edges
constexpr double kPlatformInset = 5;  // and this far inside their platform's ends
constexpr double kLevelWithYeti = 16, kLevelWithSlime = 8;

// For a hopper this is the pace of the animation, not of travel: a push comes at the end of a
// cycle, so a larger value means more frequent pushes.
constexpr double kSlimeSpeed = 1.0 / 6, kWalrusSpeed = 0.125;
constexpr double kWalrusAnimation = 3, kWalrusHopAnimation = 4;  // of the speed
constexpr double kHopTop = 1, kHopPush = 1, kHopGravity = 0.2, kHopFriction = 0.03;
constexpr double kProbe = 6;  // the ground is felt this far either side
constexpr double kLandingAnimation = 2.0 / 3;
constexpr int kChaseTurnMin = kFramesPerSecond / 2, kChaseTurnMax = kFramesPerSecond * 3 / 2;

constexpr double kCountBand = 16;  // knock-outs counted down to this far below the view
constexpr int kSlimePieces = 12;
constexpr double kPieceSpread = 8, kPieceRise = 16, kPieceGravity = 0.1;
constexpr double kSplatAnimation = 0.5, kSplatDepth = -100;

// Yeti states by chance: stand 1/6, walk 4/6, roar 1/6; the angry yeti stands 1/4, walks 3/4.
constexpr int kYetiStates[] = {objYeti::kStand, objYeti::kWalk, objYeti::kWalk,
                               objYeti::kWalk,  objYeti::kWalk, objYeti::kRoar};
constexpr int kAngryStates[] = {0, 1, 1, 1};

// The table's length comes from its type, so an entry is made likelier simply by repeating it.
// irandom includes its upper bound, hence N - 1.
template <size_t N>
int pick(Random& r, const int (&table)[N]) {
  return table[r.irandom(static_cast<long long>(N) - 1)];
}

// An equal x counts as left, so the result is never 0 and can go straight into `right`.
int facing(const Entity& self, const Entity& toward) { return toward.x > self.x ? 1 : -1; }

}  // namespace

// --- Walkers ------------------------------------------------------------------------------

void objWalker::setup(EnemyPic look, double from, double to, double top) {
  Random& r = game().random();
  outline = false;
  set_picture(look);
  // The direction is drawn before the speed; swapping the two would give other walkers from the
  // same random sequence.
  right = random_sign(r);
  // The cap applies after the bonus: a crab that draws 0.4 with a bonus of 0.8 walks at 1, not
  // 1.2.
  spd = std::min(top, r.random_range(from, to) + run_time_bonus(*this));
  image_speed = spd * kWalkAnimation;
}

// One step of the walk: the sides of the view first, then the ends of the platform. If the
// platform can no longer be found, only the sides turn the walker. On a platform from 100 to 200
// it keeps between 105 and 195.
void objWalker::patrol() {
  const double v = spd + spd_plus;
  move_turning_at_sides(v);
  if (const auto* p = world().get(platform))
    turn_within(p->left_edge() + kPlatformInset, p->right_edge() - kPlatformInset, v);
}

void objWalker::touch_block(objBlock&) { step_back_and_turn(); }

void objCrab::on_create() {
  objEnemy::on_create();
  setup(EnemyPic::Crab, kCrabSpeed.from, kCrabSpeed.to, kCrabSpeed.top);
  refreshSpeed();
}

void objCrab::refreshSpeed() {
  objEnemy::refreshSpeed();
  // The legs follow the whole speed: 0.5 with no addition gives 0.1 of a picture per frame. While
  // timestop is 1, the value left by the base call stands.
  if (timestop != 1) image_speed = (spd + spd_plus) * kWalkAnimation;
}

void objCrab::on_end_step() {
  if (timestop == 1) {
    // Skipping the patrol is not enough: a speed left from earlier frames would still carry the
    // crab along.
    hspeed = 0;
    return;
  }
  patrol();
}

void objBlueCrab::on_create() {
  // This calls objEnemy's creation and not objCrab's, which would run setup a second time with the
  // wrong values and spend extra random draws.
  objEnemy::on_create();
  setup(EnemyPic::BlueCrab, kBlueCrabSpeed.from, kBlueCrabSpeed.to, kBlueCrabSpeed.top);
  refreshSpeed();
}

void objBlueCrab::on_destroy() {
  knock_out();
  // The knock-out happens wherever the crab is; only the tally needs a run and a place within the
  // band.
  if (objRun* lv = run(); lv != nullptr && in_visible_band(kCountBand)) lv->bluecrabkills += 1;
}

// --- Yetis --------------------------------------------------------------------------------

void objYeti::on_create() {
  objEnemy::on_create();
  setup(EnemyPic::YetiStand, kYetiSpeed.from, kYetiSpeed.to, kYetiSpeed.top);
  // setup has just put the standing picture into `sprite`, so this has to follow it.
  stand_ = sprite;
  run_ = enemy_picture(*this, EnemyPic::YetiRun);
  roar_ = enemy_picture(*this, EnemyPic::YetiRoar);
  state = kStand;
  // The first wait, 0 frames to a second; a wait of 0 would disarm the timer and leave the
  // yeti standing for good, so it turns on the next frame instead.
  set_timer(0, std::max(1, int(game().random().irandom(kFramesPerSecond))));
  refreshSpeed();
}

void objYeti::on_timer(int n) {
  objEnemy::on_timer(n);
  if (n != 0) return;
  Random& r = game().random();
  // A roar is not cut short: if the timer fires during one, it is only armed again, and
  // on_animation_end returns the yeti to standing.
  if (state != kRoar) {
    state = pick(r, kYetiStates);
    if (state == kRoar) {
      // The roar starts at its first picture, since the end of its cycle is what ends the state.
      image_index = 0;
      play_effect(game(), find_sound(*this, "snd_roar"));
    }
  }
  // Armed again whatever was chosen, or the yeti would never change state after this.
  set_timer(0, int(r.irandom_range(kFramesPerSecond, 3 * kFramesPerSecond)));
}

void objYeti::on_end_step() {
  if (state == kWalk)
    patrol();
  else
    hspeed = 0;
  static constexpr EnemyPic kLooks[] = {EnemyPic::YetiStand, EnemyPic::YetiRun, EnemyPic::YetiRoar};
  const Sprite* pictures[] = {stand_, run_, roar_};
  // `state` indexes both tables, so their order must match the State values. The mask changes with
  // the picture to keep the touched shape equal to the one shown.
  sprite = pictures[state];
  mask = &enemy_shape(kLooks[state]);
  image_speed = kYetiAnimation;
}

void objYeti::on_animation_end() {
  // on_timer changes the state, but the picture follows only in the end step. Without the sprite
  // check, a walking cycle ending in between would cancel the roar before it was seen.
  if (state == kRoar && sprite == roar_) state = kStand;
}

void objYeti::on_destroy() {
  knock_out();
  if (objRun* lv = run(); lv != nullptr && in_visible_band(kCountBand)) lv->yetikills += 1;
}

void objAngryYeti::on_create() {
  objEnemy::on_create();
  setup(EnemyPic::AngryYetiStand, kYetiSpeed.from, kYetiSpeed.to, kYetiSpeed.top);
  stand_ = sprite;
  run_ = enemy_picture(*this, EnemyPic::AngryYetiRun);
  image_speed = kYetiAnimation;
  state = 0;
  running = false;
  // The first wait, 0 frames to a second; a wait of 0 would disarm the timer and leave the
  // yeti standing for good, so it turns on the next frame instead.
  set_timer(0, std::max(1, int(game().random().irandom(kFramesPerSecond))));
  refreshSpeed();
}

void objAngryYeti::on_timer(int n) {
  objEnemy::on_timer(n);
  if (n != 0) return;
  Random& r = game().random();
  state = pick(r, kAngryStates);
  // y grows downward, so a yeti at 200 reacts to a penguin anywhere below 184. It turns toward the
  // penguin at each firing, even while standing.
  if (const objPlayer* p = world().first<objPlayer>(); p != nullptr && p->y > y - kLevelWithYeti) {
    right = facing(*this, *p);
    // `running` makes the speed-up happen once, however often the timer fires. The doubling comes
    // after setup's cap, so a speed of 1 becomes 2.
    if (!running) {
      running = true;
      spd *= 2;
      image_speed *= kAngryAnimationUp;
    }
  }
  set_timer(0, int(r.irandom_range(kFramesPerSecond, 3 * kFramesPerSecond)));
}

// Unlike objYeti's end step, this one does not reset image_speed, which would undo the faster
// animation set in on_timer.
void objAngryYeti::on_end_step() {
  if (state == 1) {
    patrol();
    sprite = run_;
  } else {
    hspeed = 0;
    sprite = stand_;
  }
}

void objAngryYeti::on_destroy() {
  knock_out();
  if (objRun* lv = run(); lv != nullptr && in_visible_band(kCountBand)) {
    // An angry yeti enters both tallies, the one for yetis and its own.
    lv->yetikills += 1;
    lv->angryyetikills += 1;
  }
}

// --- Hoppers ------------------------------------------------------------------------------

void objHopper::setup() {
  outline = false;
  right = random_sign(game().random());
  max_spd = kHopTop;
  pow = kHopPush;
  grav = kHopGravity;
  friction = kHopFriction;
  // It begins in the air but enabled, so its first contact with the ground goes through the full
  // landing.
  ground = false;
  enabled = true;
  mode = 0;
  y -= 1;  // just above the surface, so that it lands on it
}

void objHopper::on_end_step() {
  World& w = world();
  // 1. Standing, and carried by what it stands on.
  if (ground && !ride_ground(*this, kProbe)) {
    // Nothing is underfoot any more. Clearing `ground` here lets gravity act within this same
    // step.
    ground = false;
    starts_falling();
  }
  // 2.
  if (!ground) vspeed += grav;
  // 3. Up against a wall.
  if (push_out_of_wall(*this) != nullptr) hspeed = 0;
  // 4. A ceiling, or the ground to land on.
  if (solid_at(*this, x, y + vspeed) != nullptr) {
    if (vspeed <= 0) {
      // Directions are in degrees, 90 up and 270 down. The distance must be positive, hence fabs
      // for a rising speed.
      move_contact_solid(*this, 90, std::fabs(vspeed));
    } else {
      move_contact_solid(*this, 270, vspeed);
      // Only the change from air to ground is a landing. `enabled` then stays false until
      // on_animation_end sees the landing picture finish.
      if (!ground) {
        ground = true;
        enabled = false;
        image_speed = kLandingAnimation;
        lands();
      }
    }
    // Cleared after either contact, so that the speed does not build up against the solid.
    vspeed = 0;
  }
  // 5 and 6.
  if (solid_at(*this, x + hspeed, y + vspeed) != nullptr) hspeed = 0;
  // Pushes add to what friction has left: 0.4 plus a push of 1 gives 1.4, which is cut to 1 here.
  hspeed = std::clamp(hspeed, -max_spd, max_spd);
  // 7. The side edges.
  bounce_within(kSideMargin, w.view.width - kSideMargin);
  after_physics();
}

// With `lo` at 8, a hopper at 7.5 moving at -0.6 turns and is set to 8.6. With no speed it lands
// exactly on the limit, which does not count as past it, so it does not turn again next frame.
void objHopper::bounce_within(double lo, double hi) {
  if (x < lo) {
    right = -right;
    hspeed = -hspeed;
    x = lo + hspeed;
  } else if (x > hi) {
    right = -right;
    hspeed = -hspeed;
    x = hi + hspeed;
  }
}

void objHopper::on_animation_end() {
  // The landing has ended, so the hop animation resumes. The code then runs on to the push below,
  // and the first hop starts at once.
  if (!enabled) {
    enabled = true;
    image_speed = hop_animation();
    image_index = 0;
    hops_again();
  }
  // No push in the air: a falling hopper keeps only the speed it had.
  if (ground) hspeed += pow * right;
}

// --- objSlime -----------------------------------------------------------------------------

void objSlime::on_create() {
  objEnemy::on_create();
  setup();
  set_picture(EnemyPic::SlimeWalk);
  walk_ = sprite;
  fall_ = enemy_picture(*this, EnemyPic::SlimeFall);
  land_ = enemy_picture(*this, EnemyPic::SlimeLand);
  spd = kSlimeSpeed;
  image_speed = spd;
  refreshSpeed();
}

void objSlime::refreshSpeed() {
  objEnemy::refreshSpeed();
  if (timestop != 1) image_speed = spd;
}

void objSlime::starts_falling() {
  sprite = fall_;
  image_index = 0;
  // Holds the first falling picture. objHopper sets the landing rate just before it calls lands,
  // so lands need not restart the animation.
  image_speed = 0;
}

void objSlime::lands() {
  sprite = land_;
  image_index = 0;
}

void objSlime::hops_again() { sprite = walk_; }

void objSlime::after_physics() {
  // Once chasing, the slime skips both the platform limits and the speed-up, which therefore
  // happens once.
  if (mode != 0) return;
  // Keeping to its platform, until the penguin is level with it or below.
  if (const auto* p = world().get(platform))
    bounce_within(p->left_edge() + kPlatformInset, p->right_edge() - kPlatformInset);
  if (const objPlayer* pl = world().first<objPlayer>();
      pl != nullptr && pl->y > y - kLevelWithSlime) {
    mode = 2;
    set_timer(0, 1);
    // image_speed is doubled directly, because the new `spd` reaches it only at the next hop or
    // refresh.
    image_speed *= 2;
    spd *= 2;
  }
}

void objSlime::on_timer(int n) {
  objEnemy::on_timer(n);
  if (n != 0) return;
  const objPlayer* p = world().first<objPlayer>();
  if (!enabled || p == nullptr) return;  // it stops turning toward the penguin
  set_timer(0, int(game().random().irandom_range(kChaseTurnMin, kChaseTurnMax)));
  right = facing(*this, *p);
}

void objSlime::touch_block(objBlock&) { step_back_and_turn(); }

void objSlime::on_destroy() {
  // Outside the band nothing is made, and the kill is not counted either.
  if (!in_visible_band(kCountBand)) return;
  World& w = world();
  Random& r = game().random();
  const Sprite* pieces = enemy_picture(*this, EnemyPic::SlimePieces);
  for (int i = 0; i < kSlimePieces; ++i) {
    const double rise = double(r.irandom_range(0, kPieceRise));
    const double spread = double(r.irandom_range(-kPieceSpread, kPieceSpread));
    auto& p = w.create<objSolidPiece>(x + spread, y - rise);
    p.sprite = pieces;
    p.image_index = double(r.irandom(pieces->frame_count() - 1));
    p.gravity = kPieceGravity;
    // Subtracted, not set, so a speed given at creation is kept.
    p.vspeed -= 1;
    p.friction = 0;
    p.destroy_on_touch = true;
  }
  auto& skull = w.create<objSolidPiece>(x, y - 8);
  skull.sprite = enemy_picture(*this, EnemyPic::SlimeSkull);
  skull.image_index = 0;
  // `right` is 1 or -1, so the skull is mirrored to face the way the slime did.
  skull.image_xscale = right;
  skull.vspeed -= 1;
  auto& splat = w.create<objDust>(x, y);
  splat.sprite = enemy_picture(*this, EnemyPic::SlimeDeath);
  splat.image_speed = kSplatAnimation;
  splat.outline = false;
  splat.depth = kSplatDepth;
  play_effect(game(), find_sound(*this, "snd_slime"));
  if (objRun* lv = run()) lv->slimekills += 1;
}

// --- objWalrus ----------------------------------------------------------------------------

void objWalrus::on_create() {
  objEnemy::on_create();
  setup();
  set_picture(EnemyPic::Walrus);
  spd = kWalrusSpeed;
  image_speed = spd * kWalrusAnimation;
  refreshSpeed();
}

void objWalrus::refreshSpeed() {
  objEnemy::refreshSpeed();
  // 0.125 * 4 gives 0.5, the same rate hop_animation restores after a landing.
  if (timestop != 1) image_speed = spd * kWalrusHopAnimation;
}

// The walrus has no separate falling or landing pictures: it freezes on one frame, and the landing
// plays the rest of the cycle from there.
void objWalrus::starts_falling() {
  image_index = kFallingFrame;
  image_speed = 0;
}

void objWalrus::touch_block(objBlock&) {
  right = -right;
  hspeed = -hspeed;
  // `right` is already reversed, so this steps one pixel away from the block.
  x += right;
}

}  // namespace glacimo
