// The row generator of the run controller: the shaft is endless because a new row of platforms
// is laid below the view whenever the view comes near the last one. A row is two wide
// platforms with a gap between them, sometimes a small platform in the middle of a wide gap or
// a pair of moving platforms, sometimes a block beside the gap.
#include <algorithm>
#include <cmath>
#include <span>

#include "engine/world.hpp"
#include "frame/game.hpp"
#include "run/enemy_rows.hpp"
#include "run/level.hpp"
#include "world/pickups.hpp"
#include "world/powerups.hpp"
#include "world/scenery.hpp"
#include "world/solids.hpp"

namespace glacimo {

namespace {

// --- Creation values ----------------------------------------------------------------------

constexpr double kPlatformHalf = 80;  // a wide platform is 160 px, its x at its centre
constexpr double kEdge = 16;          // a gap keeps this far from the side edges
constexpr double kFirstGap = 32;
constexpr double kFirstGapFromEdge = 20;
constexpr double kSmallGapX = 22;  // a small platform's row: two gaps beside it
constexpr double kSmallChance = 10;
// Deep in the ice caves one middle platform in five is of melting ice.
constexpr double kIcePlatformDepth = 300, kIcePlatformChance = 20;
constexpr double kBlockSize = 16;
constexpr double kShortSep = 25;  // the short separation before a blocked row
constexpr double kBlockedSepExtra = 8;
constexpr double kSignInset = 8;
constexpr double kCloudSpread = 64;
constexpr double kVariationChance = 5;
constexpr double kPickupChance = 50, kPickupChancePerLevel = 10;
constexpr double kPickupColumn = 16;  // pickups stand on a grid of columns
constexpr double kPickupLift = 10;    // above the row's top edge
constexpr int kPickupTries = 64;
constexpr int kFinishedRunsForVariations = 5;

}  // namespace

void objLevel::init_generator() {
  Game& g = game();
  const GlobalState& s = g.state;
  Random& r = g.random();
  const View& v = world().view;
  next = first = v.height;
  sep = 32;
  gap = gap_x = previous_gap = previous_gap_x = 32;
  max_gap = 48;
  enemy_base_chance = enemy_chance = 30;
  block_chance = 20;
  block_next = chance(r, block_chance);
  small_chance = 10;
  moving_chance = r.random_range(8, 16);
  icicle_chance = 40;
  icicle_timer = int(r.irandom_range(5, 15));
  key = s.lvl == 1 && !s.unlocked[2];
  keydepth = 1000;
  if (chance(r, 80)) keydepth = std::max(500.0, 1000 - 10 * s.totalgames);
}

void objLevel::apply_run_variations() {
  const GlobalState& s = game().state;
  Random& r = game().random();
  if (s.totalgames > kFinishedRunsForVariations) {
    if (chance(r, kVariationChance) && lvl == 1) moving_chance = 75;
    if (chance(r, kVariationChance)) enemy_base_chance *= 3;
    if (chance(r, kVariationChance)) block_chance *= 3;
    if (chance(r, kVariationChance) && lvl == 4) {
      icicle_chance = 100;  // icicles under every platform, all run long
      icicle_timer = 10000;
    }
  }
  if (lvl == 4) {
    enemy_base_chance *= 2;
    block_chance *= 2;
  }
}

void objLevel::follow_depth() {
  enemy_chance = enemy_base_chance + distance / 50;
  max_gap = std::max(38.0, 48 - distance / 100);
}

void objLevel::place_row_pickups() {
  World& w = world();
  Game& g = game();
  Random& r = g.random();
  if (!chance(r, kPickupChance + kPickupChancePerLevel * g.state.coinchance)) return;
  const int n = r.irandom(2) == 0 ? 2 : 1;
  const long long columns = std::llround(w.view.width / kPickupColumn) - 1;
  const double py = next - kPickupLift;
  for (int i = 0; i < n; ++i) {
    // Two pickups of a row never share a place: a taken column is drawn again, and a row too
    // narrow for another free column gets no more.
    double px = 0;
    int tries = 0;
    do {
      px = kPickupColumn * double(r.irandom_range(1, columns));
    } while (w.at_point<objPickup>(px, py) != nullptr && ++tries < kPickupTries);
    if (tries == kPickupTries) return;
    if (key && keydepth < distance) {
      w.create<objGoldKey>(px, py);
      key = false;
    } else {
      w.create<objRandomPickup>(px, py);
    }
  }
}

void objLevel::lay_row() {
  World& w = world();
  Random& r = game().random();
  const double width = w.view.width;
  const int episode = std::clamp(lvl, 0, 4);

  // The counters that count rows.
  if (--icicle_timer < 0) {
    icicle_timer = int(r.irandom_range(10, 30));
    icicle_chance = r.choose({0, 50, 90});
  }
  for (const PowerUp& p : kPowerUps)
    if (p.counted[size_t(episode)]) this->*p.counter -= 1;

  // The separation and the gap.
  next_sep = double(r.irandom_range(32, 55));
  previous_gap = gap;
  previous_gap_x = gap_x;
  gap = chance(r, 20) ? double(r.irandom_range(30, 35))
                      : double(r.irandom_range(32, std::llround(std::floor(max_gap))));
  gap_x = double(r.irandom_range(std::llround(kEdge), std::llround(width - gap - kEdge)));

  // A moving row, or the first row's fixed gap near a side edge.
  const bool first_row = next == first;
  bool moving = false;
  if (!first_row) {
    moving = chance(r, moving_chance);
    if (moving) block_next = false;
  } else {
    gap_x = r.choose({kFirstGapFromEdge, width - kFirstGap - kFirstGapFromEdge});
    gap = kFirstGap;
  }

  // A small platform in the middle of a wide gap.
  objSolid* small = nullptr;
  if (!moving && (lvl == 1 || lvl == 4) && chance(r, kSmallChance)) {
    gap_x = kSmallGapX;
    gap = width - 2 * kSmallGapX;
    if (lvl == 4 && distance > kIcePlatformDepth && chance(r, kIcePlatformChance))
      small = &w.create<objIcePlatform>(width / 2, next);
    else
      small = &w.create<objSmallPlatform>(width / 2, next);
    small->row()->sep = next_sep;
  }

  // The two platforms; the row's point is the left one's.
  auto make = [&](double x) -> objSolid& {
    if (moving) return w.create<objMovingPlatform>(x, next);
    return w.create<objPlatform>(x, next);
  };
  objSolid& left = make(gap_x - kPlatformHalf);
  left.row()->sep = next_sep;
  left.row()->right = -1;
  objSolid& right = make(gap_x + gap + kPlatformHalf);
  right.row()->sep = next_sep;
  right.row()->right = 1;
  right.row()->got_point = true;

  // The third platform.
  objSolid* third = small;
  if (third == nullptr) third = r.irandom(1) == 0 ? &left : &right;

  // A moving row sets off toward the middle, both platforms alike.
  if (moving) {
    const int t = int(r.irandom_range(kFramesPerSecond, kFramesPerSecond * 3 / 2));
    double s = r.random_range(0.5, 0.75);
    if (gap_x + gap / 2 > width / 2) s = -s;
    for (objSolid* p : {&left, &right}) {
      auto& m = static_cast<objMovingPlatform&>(*p);
      m.hspeed = m.target_hspeed = s;
      m.reverse = m.timeout = t;
    }
  }

  // The start sign beside the first gap.
  if (first_row && lvl == 1) {
    const bool on_left = r.irandom(1) == 0;
    auto& sign = w.create<objSign>(on_left ? gap_x - kSignInset : gap_x + gap + kSignInset, next);
    sign.frame = on_left ? 0 : 1;
    (on_left ? left : right).attach(sign);
  }

  // Clouds.
  if (lvl == 1 || lvl == 3) {
    const int n = r.choose({0, 0, 1, 2});
    for (int i = 0; i < n; ++i) {
      const double cx = double(r.irandom(std::llround(width)));
      w.create<objCloud>(cx, next + double(r.irandom(std::llround(kCloudSpread))));
    }
  }

  // On every row but the first: pickups (once, the gold key), then the enemies and the
  // episodes' hazards.
  if (!first_row) {
    place_row_pickups();
    place_row_enemies(*this, {&left, &right, third, moving});
  }

  // A block beside the gap, unless it would bar the gap of the row above.
  if (block_next) {
    const bool on_left = r.irandom(1) == 0;
    const double bx = on_left ? gap_x - kBlockSize : gap_x + gap;
    auto& block = w.create<objBlock>(bx, next - kBlockSize);
    if (block.alive()) {
      if (bx - kBlockSize < previous_gap_x && bx + 2 * kBlockSize > previous_gap_x + previous_gap)
        block.destroy();
      else
        (on_left ? left : right).attach(block);
    }
  }

  // The separation to the next row, known to every platform of this one.
  sep = next_sep;
  block_next = chance(r, block_chance);
  if (block_next && !first_row) {
    if (chance(r, small_chance))
      sep = kShortSep;
    else
      sep += kBlockedSepExtra;
  }
  next += sep;
  for (objSolid* p : {&left, &right, third}) p->row()->sep = sep;
}

}  // namespace glacimo
