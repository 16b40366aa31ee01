/*
 * Hangs icicles under platforms, drops them when the penguin passes beneath and settles what they
 * hit. An icicle goes from hanging to wobbling to falling in its end step, and the touch handlers
 * end it and update the run's tallies. One icicle can meet several things, so those handlers first
 * check that it is still alive. hang_icicles must supply the length after creation, because
 * on_create leaves it at 0, and with that the icicle would never be set off.
 */
#include "world/icicles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/sprite.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/game.hpp"
#include "world/art.hpp"
#include "world/enemy.hpp"
#include "world/flash.hpp"
#include "world/particles.hpp"
#include "world/penguin/hits.hpp"
#include "world/penguin/player.hpp"
#include "world/run.hpp"
#include "world/shields.hpp"
#include "world/solids.hpp"

namespace glacimo {

namespace {

// --- Values -------------------------------------------------------------------------------

constexpr double kReach = 10;  // the penguin sets it off passing closer than this to either side
constexpr double kWobbleStart = 6, kWobbleStep = 0.25;
constexpr double kFallGravity = 0.3;
constexpr double kLandingSpeed = 1;  // slower than this, it only grazes a solid
constexpr double kMiddleUp = 8;
constexpr int kPieces = 5;
constexpr double kHangBelow = 8;  // below the platform's top edge
constexpr double kColumn = 5;     // icicles hang at multiples of this across
constexpr double kSideMargin = 8, kEdgeClear = 16;

}  // namespace

void objIcicle::declare_kind(KindBuilder<objIcicle>& k) {
  k.touch<objSolid, &objIcicle::touch_solid>();
  k.touch<objEnemy, &objIcicle::touch_enemy>();
  k.touch<objPlayer, &objIcicle::touch_player>();
}

void objIcicle::on_create() {
  outline = false;
  depth = kDepth;
  sprite = picture(*this, Pic::Icicle);
  mask = &stand_in(Pic::Icicle);
  image_speed = 0;
  // The frames are different shapes, one drawn for good. The max keeps the range valid for a
  // sprite with no frames.
  image_index = double(game().random().irandom(std::max(0, sprite->frame_count() - 1)));
  wobble = falling = false;
  wobble_time = 0;
  length = 0;
  max_vspeed = 5;
  smash = true;
}

void objIcicle::on_end_step() {
  const objPlayer* p = world().first<objPlayer>();
  if (!wobble && !falling) {
    // The zone is a column below the icicle: hung at (100, 50) with a length of 80, it reacts to a
    // penguin between 90 and 110 across and between 50 and 130 down, limits excluded.
    if (p != nullptr && p->y > y && p->y < y + length && p->x > x - kReach && p->x < x + kReach) {
      wobble = true;
      wobble_time = kWobbleStart;
    }
  } else if (wobble) {
    wobble_time -= kWobbleStep;
    // From 6 down in steps of 0.25, the time first drops below 0 on the 25th step, so the warning
    // lasts 25 frames.
    if (wobble_time < 0) {
      wobble = false;
      falling = true;
      gravity = kFallGravity;
      gravity_direction = 270;
    }
  }
  // Gravity of 0.3 would keep adding speed; the cap of 5 takes hold after about 17 frames.
  vspeed = std::min(vspeed, max_vspeed);
}

void objIcicle::on_timer(int n) {
  // Right after it was hung: two icicles never hang on one spot.
  if (n != kCleanUpTimer) return;
  Box mine;
  if (!box(mine)) return;
  bool overlapped = false;
  world().each<objIcicle>([&](objIcicle& other) {
    Box b;
    if (&other != this && other.box(b) && mine.overlaps(b)) overlapped = true;
  });
  if (overlapped) {
    // Clearing `smash` first makes on_destroy leave early, so the surplus icicle vanishes without
    // pieces or sound.
    smash = false;
    destroy();
  }
}

void objIcicle::hit_effect_toward(const Entity& other) {
  world().create<objHitEffect>((x + other.x) / 2, (y + other.y) / 2 - kMiddleUp);
}

void objIcicle::touch_solid(objSolid& /*s*/) {
  // Speed grows by 0.3 a frame and passes 1 only on the fourth, which lets a fresh fall slip past
  // solids it touches at the start, such as the platform it hung from.
  if (!alive() || !falling || !(vspeed > kLandingSpeed)) return;
  destroy();
  if (objRun* lv = find_run(*this)) lv->iciclesdodged += 1;
}

void objIcicle::touch_enemy(objEnemy& e) {
  // Hazards let it through.
  if (!alive() || !falling || !e.alive() || !e.can_die) return;
  e.destroy();
  hit_effect_toward(e);
  destroy();
  if (objRun* lv = find_run(*this)) lv->iciclekills += 1;
}

void objIcicle::touch_player(objPlayer& p) {
  if (!alive() || !p.alive()) return;
  World& w = world();
  objRun* lv = find_run(*this);
  // Read before anything below can break the shield, so the whole contact is judged by the state
  // at its start.
  const bool shielded = any_shield(w);
  if (falling) {
    if (shielded) {
      if (lv != nullptr) lv->iciclesdestroyed += 1;
      // break_every_shield comes before the run check, so the shields break even without a run;
      // only the count needs one.
      if (!game().state.lightningshieldicicles && break_every_shield(w) && lv != nullptr)
        lv->shield_hits += 1;
    } else if (!protection_open(p)) {
      hit_effect_toward(p);
      destroy();
      // Set before destroy(), so that the cause is already there when the penguin's end is
      // handled.
      p.fatal_kind = &kind();
      p.destroy();
      w.create<objFlash>();
      return;
    } else if (lv != nullptr) {
      lv->iciclesdestroyed += 1;
    }
    hit_effect_toward(p);
    destroy();
    return;
  }
  // Hanging: only a protected penguin breaks it.
  if (shielded || protection_open(p)) {
    destroy();
    hit_effect_toward(p);
    if (lv != nullptr) lv->iciclesdestroyed += 1;
  }
}

void objIcicle::on_destroy() {
  // An icicle that ends above the top of the view makes no pieces, dust or sound.
  if (!smash || !(y > world().view.top())) return;
  World& w = world();
  Random& r = game().random();
  const Sprite* ice = picture(*this, Pic::PiecesIce);
  for (int i = 0; i < kPieces; ++i) {
    // Drawn in separate statements, since C++ leaves the order of evaluating function arguments
    // open and the two could swap.
    const double dx = double(r.irandom_range(-3, 3));
    const double dy = double(r.irandom_range(-1, 3));
    auto& piece = w.create<objSolidPiece>(x + dx, y + 5 + dy);
    piece.sprite = ice;
    piece.image_index = double(r.irandom(std::max(0, ice->frame_count() - 1)));
    piece.destroy_on_touch = true;
  }
  play_effect(game(), find_sound(*this, "snd_icicle"));
  w.create<objDust>(x, y + 4);
}

void objIcicle::on_draw(Canvas& canvas) {
  if (sprite == nullptr || sprite->frame_count() == 0) return;
  SpriteStyle style;
  style.frame = image_index;
  // Shaking, it jitters by a pixel.
  const double dx = wobble ? -1 + double(std::llround(wobble_time) % 2) : 0;
  // Only the picture shifts, one pixel left at a rounded time of 6 and back in place at 5. x
  // itself stays, so contacts are unaffected.
  canvas.draw_sprite(*sprite, x + dx, y, style);
}

// `count` is an upper limit: two draws may pick one column, and the clean-up timer then removes
// the overlap.
void hang_icicles(objSolid& platform, int count, double length) {
  World& w = platform.world();
  Random& r = platform.engine().random();
  const double width = w.view.width;
  for (int i = 0; i < count; ++i) {
    if (platform.left_edge() > width - kEdgeClear || platform.right_edge() < kEdgeClear) return;
    const double x1 = std::max(platform.left_edge() + kSideMargin, kSideMargin);
    const double x2 = std::min(platform.right_edge() - kSideMargin, width - kSideMargin);
    // Rounding inward keeps the columns within the margins. A platform from 103 to 170 allows 111
    // to 162, so columns 23 to 32, which is 115 to 160. One too narrow to hold a column gets no
    // icicles.
    const long long lo = std::llround(std::ceil(x1 / kColumn));
    const long long hi = std::llround(std::floor(x2 / kColumn));
    if (hi < lo) return;
    auto& icicle =
        w.create<objIcicle>(kColumn * double(r.irandom_range(lo, hi)), platform.y + kHangBelow);
    icicle.length = length;
    // The check waits a frame, so that all the icicles of this call are hung before they compare
    // places.
    icicle.set_timer(objIcicle::kCleanUpTimer, 1);
    platform.attach(icicle);
  }
}

}  // namespace glacimo
