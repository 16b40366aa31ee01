#include "world/solids.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/world.hpp"
#include "frame/easing.hpp"
#include "frame/game.hpp"
#include "world/enemy.hpp"
#include "world/episode_shaft.hpp"
#include "world/ground_enemies.hpp"
#include "world/icicles.hpp"
#include "world/particles.hpp"
#include "world/penguin/player.hpp"
#include "world/pickups.hpp"
#include "world/run.hpp"
#include "world/scenery.hpp"
#include "world/solid_motion.hpp"

namespace glacimo {

namespace {

// --- Creation values ----------------------------------------------------------------------

constexpr double kRecreateOffset = 79;  // a broken platform comes back this far past the edge
constexpr double kBreakBand = 32;       // a solid breaks visibly down to this far below the view
constexpr int kDebrisStepMin = 5, kDebrisStepMax = 11;
constexpr double kDebrisOffset = 4, kDebrisSideLimit = 2;
constexpr double kSnowChance = 35;
constexpr int kSnowStepMax = 32;
constexpr double kEdgeMargin = 8;           // snow caps keep this far inside the ends
constexpr double kDecorationMargin = 10;    // decorations keep this far inside the ends
constexpr double kBlockEdgeClearance = 24;  // a block this close to a side edge vanishes
constexpr double kMovingStartSpeed = 0.5;
constexpr double kIcicleSep = 32;  // a row closer than this below gets no icicles
constexpr double kThreeIciclesChance = 25, kSmallIcicleChance = 60;
constexpr double kPieceGravity = 0.15, kPieceFriction = 0.025, kPieceMaxPush = 2;
constexpr double kPieceBounce = 0.25;
constexpr int kPieceFrames = 10;  // frames 0..10 of a debris picture
constexpr int kFlamesMin = 4, kFlamesMax = 6;
constexpr double kFlameSpread = 8, kFlameAnimation = 0.5;

// The thirteen decorations A to M as frames of the decoration picture; each episode's set of
// letters is in its row of the shaft's table.
constexpr int kDecorationFrame[13] = {
    0,   // A grass tuft       (episodes 1, 2, 3)
    3,   // B stones           (1, 2, 3)
    4,   // C mushrooms        (1, 2, 3)
    2,   // D snowy bush       (1, 4)
    5,   // E little snowman   (1, 4)
    1,   // F flowers          (1)
    6,   // G pine sapling     (1, 2)
    7,   // H broken pillar    (2)
    9,   // I wooden cross     (2, 3)
    11,  // J bare twigs       (2, 3, 4)
    12,  // K stone cairn      (2, 4)
    8,   // L banner pole      (2)
    10,  // M candle stand     (2)
};
const EpisodeShaft& shaft_of(const Entity& e) { return episode_shaft(game(e).state.lvl); }

const EpisodeSolids& look(const Entity& e) { return shaft_of(e).solids; }

double pick_frame(Random& r, FrameRule rule) {
  switch (rule) {
    case FrameRule::HalfAnyOfThree:
      return chance(r, 50) ? double(r.irandom_range(0, 2)) : 0.0;
    case FrameRule::EitherOfTwo:
      return double(r.irandom(1));
    case FrameRule::SecondOneInThree:
      return r.irandom_range(1, 3) == 1 ? 1.0 : 0.0;
    case FrameRule::First:
      break;
  }
  return 0;
}

// The row point of a platform, once the penguin is more than 16 px below its top.
void give_row_point(objSolid& s, PlatformRow& row, bool moving) {
  if (row.got_point) return;
  World& w = s.world();
  objPlayer* player = w.first<objPlayer>();
  if (player == nullptr || player->y <= s.y + 16) return;
  objRun* level = find_run(s);
  if (level != nullptr) {
    level->points += 1;
    if (moving) level->movingplatforms += 1;
  }
  row.got_point = true;
  if (!moving && player->fallthrough <= 0) player->platformcombo += 1;
}

// Decorations along a platform: `count` of them from the episode's set (or its first `limit`).
void place_decorations(objSolid& s, int count, int limit) {
  Random& r = s.game().random();
  std::string_view set = shaft_of(s).decorations;
  if (limit > 0 && size_t(limit) < set.size()) set = set.substr(0, size_t(limit));
  const double w = s.world().view.width;
  for (int i = 0; i < count; ++i) {
    const double x = double(r.irandom_range(std::llround(s.left_edge() + kDecorationMargin),
                                            std::llround(s.right_edge() - kDecorationMargin)));
    if (x <= 0 || x >= w) continue;
    const char letter = set[size_t(r.irandom(static_cast<long long>(set.size()) - 1))];
    auto& d = s.world().create<objDetail>(x, s.y);
    d.image_index = kDecorationFrame[letter - 'A'];
    s.attach(d);
  }
}

}  // namespace

// --- objSolid -------------------------------------------------------------------------------

void objSolid::on_create() {
  outline = false;
  image_speed = 0;
  depth = kDepth;
  smash = true;
  set_timer(0, 1);
}

void objSolid::set_picture(Pic p, Pic shape) {
  sprite = picture(*this, p);
  mask = &stand_in(shape);
  outline_index = outline_picture(*this, p);
}

objRun* objSolid::run() const { return find_run(*this); }

double objSolid::left_edge() const {
  Box b;
  return box(b) ? b.left : x;
}
double objSolid::right_edge() const {
  Box b;
  return box(b) ? b.right - 1 : x;
}
double objSolid::top_edge() const {
  Box b;
  return box(b) ? b.top : y;
}
double objSolid::bottom_edge() const {
  Box b;
  return box(b) ? b.bottom - 1 : y;
}

void objSolid::on_timer(int n) {
  if (n == 0) decorate();
}

void objSolid::decorate() {
  // Snow caps lie along the top of every solid of the ice caves but the blocks.
  if (!shaft_of(*this).snow_caps || is<objBlock>()) return;
  Random& r = game().random();
  const bool rides = is<objMovingPlatform>();
  double sx = left_edge() + kEdgeMargin;
  do {
    if (chance(r, kSnowChance)) {
      auto& snow = world().create<objSnow>(sx, top_edge());
      snow.parent = ref<objSolid>();
      snow.is_static = !rides;
      attach(snow);
    }
    sx += double(r.irandom(kSnowStepMax));
  } while (sx <= right_edge() - kEdgeMargin);
}

void objSolid::on_destroy() { break_apart(); }

void objSolid::break_apart() {
  if (!smash || !in_visible_band(kBreakBand)) return;
  World& w = world();
  objRun* lv = run();
  // Taken out first: a child's own removal may break another solid in turn.
  PooledVector<EntityHandle> taken;
  taken.swap(children);
  for (EntityHandle h : taken) {
    Entity* child = w.resolve(h);
    if (child == nullptr || !child->alive()) continue;
    if (&child->kind() == &objCrab::static_kind() && lv != nullptr) lv->platformkills += 1;
    child->destroy();
  }

  scatter_debris(*this, left_edge(), top_edge(), right_edge(), bottom_edge(), piece);
}

// --- objPlatform ----------------------------------------------------------------------------

void objPlatform::on_create() {
  objSolid::on_create();
  lvl = game().state.lvl;
  got_point = false;
  right = 1;
  sep = 0;
  const EpisodeSolids& l = look(*this);
  set_picture(l.platform, Pic::PlatformGrass);
  image_index = pick_frame(game().random(), l.platform_frames);
  piece = picture(*this, l.platform_pieces);
}

void objPlatform::decorate() {
  objSolid::decorate();
  place_decorations(*this, int(game().random().irandom_range(1, 3)), 0);
  const objRun* lv = run();
  Random& r = game().random();
  if (!shaft_of(*this).icicles || lv == nullptr || !chance(r, lv->icicle_chance) ||
      !(sep > kIcicleSep))
    return;
  const int count = chance(r, kThreeIciclesChance) ? 3 : int(r.irandom_range(1, 2));
  hang_icicles(*this, count, sep);
}

void objPlatform::on_end_step() { give_row_point(*this, *this, false); }

void objPlatform::on_destroy() {
  objSolid::on_destroy();
  const View& v = world().view;
  if (!in_visible_band(0)) return;
  const double nx = right == 1 ? v.width + kRecreateOffset : -kRecreateOffset;
  auto& again = world().create<objPlatform>(nx, y);
  again.got_point = got_point;
}

// --- objSmallPlatform -----------------------------------------------------------------------

void objSmallPlatform::on_create() {
  objSolid::on_create();
  lvl = game().state.lvl;
  got_point = true;
  right = 1;
  sep = 0;
  const EpisodeSolids& l = look(*this);
  set_picture(l.small, Pic::SmallPlatform);
  image_index = pick_frame(game().random(), l.small_frames);
  piece = picture(*this, l.platform_pieces);
}

void objSmallPlatform::decorate() {
  objSolid::decorate();
  const int count = int(game().random().irandom_range(0, 2));
  place_decorations(*this, count, shaft_of(*this).small_decorations);
  Random& r = game().random();
  if (!shaft_of(*this).icicles || !chance(r, kSmallIcicleChance) || !(sep > kIcicleSep)) return;
  hang_icicles(*this, int(r.irandom(2)), sep);
}

// --- objIcePlatform -------------------------------------------------------------------------

void objIcePlatform::on_create() {
  objSolid::on_create();
  lvl = game().state.lvl;
  got_point = true;
  right = 1;
  sep = 0;
  set_picture(Pic::IcePlatform, Pic::IcePlatform);
  image_index = 0;
  piece = picture(*this, Pic::PiecesIce);
  strength_max = kFramesPerSecond / 4;
  strength = strength_max;
}

void objIcePlatform::on_end_step() {
  give_row_point(*this, *this, false);
  if (world().place<objPlayer>(*this, x, y - 1) != nullptr) strength -= 1;
  if (strength < 0) {
    destroy();
  } else if (strength < strength_max / 2.0) {
    image_index = 2;
  } else if (strength < strength_max) {
    image_index = 1;
  }
}

// --- objMovingPlatform ----------------------------------------------------------------------

void objMovingPlatform::on_create() {
  objSolid::on_create();
  got_point = false;
  right = 1;
  set_picture(Pic::PlatformMoving, Pic::PlatformGrass);
  image_index = 0;
  piece = picture(*this, Pic::PiecesBlock);
  hspeed = kMovingStartSpeed;
  target_hspeed = kMovingStartSpeed;
  reverse = kFramesPerSecond / 2;
  timeout = 1;
  refreshSpeed();
}

void objMovingPlatform::refreshSpeed() {
  objRun* lv = run();
  if (lv != nullptr && lv->timestop > 0) {
    if (timestop == 1) return;  // already held: a second stop-time keeps the first's speed
    timestop = 1;
    previous_hspeed = hspeed;
    hspeed = 0;
  } else if (timestop == 1) {
    hspeed = previous_hspeed;
    timestop = 0;
  }
}

void objMovingPlatform::on_end_step() {
  give_row_point(*this, *this, true);
  if (timestop != 0) {
    hspeed = 0;
    return;
  }
  hspeed = smooth_move(hspeed, target_hspeed, k);
  if (--timeout <= 0) {
    timeout = reverse;
    target_hspeed = -target_hspeed;
  }
}

void objMovingPlatform::on_destroy() {
  objSolid::on_destroy();
  const View& v = world().view;
  if (!(y > v.top())) return;
  const double nx = right == 1 ? v.width + kRecreateOffset : -kRecreateOffset;
  auto& again = world().create<objMovingPlatform>(nx, y);
  again.got_point = got_point;
  again.set_timer(0, 0);  // a stand-in beyond the edge gets no snow
  again.reverse = 0;
  again.hspeed = 0;
  again.target_hspeed = 0;
}

// --- objBlock -------------------------------------------------------------------------------

void objBlock::on_create() {
  World& w = world();
  if (x < kBlockEdgeClearance || x > w.view.width - kBlockEdgeClearance) {
    smash = false;
    destroy();
    return;
  }
  // The block's square clears one pickup and one enemy out of its way.
  for (const KindInfo* k : {&objPickup::static_kind(), &objEnemy::static_kind()})
    if (Entity* e = w.rectangle_kind(*k, x, y, x + kSize, y + kSize, this)) e->destroy();
  objSolid::on_create();
  const EpisodeSolids& l = look(*this);
  set_picture(l.block, Pic::Block);
  image_index = double(game().random().irandom(1));
  piece = picture(*this, l.block_pieces);
}

// --- objSolidPiece --------------------------------------------------------------------------

void objSolidPiece::on_create() {
  Random& r = game().random();
  outline = false;
  image_speed = 0;
  depth = objDust::kDepth + 1;
  sprite = picture(*this, Pic::PiecesRock);
  gravity = kPieceGravity;
  const double direction = double(r.irandom_range(0, 180));
  add_motion(direction, r.random_range(0, kPieceMaxPush));
  image_index = double(r.irandom(kPieceFrames));
  friction = kPieceFriction;
  set_timer(0, int(r.irandom_range(2 * kFramesPerSecond, 4 * kFramesPerSecond)));
}

void objSolidPiece::on_timer(int n) {
  if (n == 0) destroy();
}

void objSolidPiece::touch_solid(objSolid&) {
  if (destroy_on_touch) {
    destroy();
    return;
  }
  bounce_off_solids(*this, kPieceBounce);
}

void scatter_debris(Entity& from, double left, double top, double right, double bottom,
                    const Sprite* piece) {
  World& w = from.world();
  Random& r = from.engine().random();
  const double x_from = std::max(kDebrisSideLimit, left);
  const double x_to = std::min(w.view.width - kDebrisSideLimit, right);
  for (double px = x_from; px <= x_to;
       px += double(r.irandom_range(kDebrisStepMin, kDebrisStepMax)))
    for (double py = top; py <= bottom;
         py += double(r.irandom_range(kDebrisStepMin, kDebrisStepMax))) {
      w.create<objDust>(px + kDebrisOffset, py + kDebrisOffset);
      if (piece != nullptr)
        w.create<objSolidPiece>(px + kDebrisOffset, py + kDebrisOffset).sprite = piece;
    }
}

void scatter_flames(Entity& from, double x, double y) {
  const int n = int(from.engine().random().irandom_range(kFlamesMin, kFlamesMax));
  scatter_flames(from, x, y, n);
}

void scatter_flames(Entity& from, double x, double y, int n) {
  Random& r = from.engine().random();
  const Sprite* flame = enemy_picture(from, EnemyPic::Flame);
  for (int i = 0; i < n; ++i) {
    // The two draws one after the other, so that every compiler scatters the flames alike.
    const double fx = x + double(r.irandom_range(-kFlameSpread, kFlameSpread));
    const double fy = y + double(r.irandom_range(-kFlameSpread, kFlameSpread));
    auto& piece = from.world().create<objSolidPiece>(fx, fy);
    piece.sprite = flame;
    piece.image_speed = kFlameAnimation;
    piece.outline = true;
  }
}

// --- objSnow --------------------------------------------------------------------------------

void objSnow::on_create() {
  sprite = picture(*this, Pic::SnowCap);
  image_speed = 0;
  image_index = double(game().random().irandom(stand_in(Pic::SnowCap).frame_count() - 1));
  depth = objSolid::kDepth - 1;
}

void objSnow::on_end_step() {
  if (is_static) return;
  // By the distance the parent moved this frame, which its speed gave before its own end of
  // frame eased the speed anew; so the cap stays exactly where it lies on it.
  if (objSolid* p = world().get(parent); p != nullptr && p->active()) {
    x += p->x - p->xprevious;
    y += p->y - p->yprevious;
  }
}

}  // namespace glacimo
