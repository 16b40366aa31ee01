#include "run/enemy_rows.hpp"

#include <algorithm>
#include <cmath>

#include "engine/world.hpp"
#include "frame/game.hpp"
#include "run/level.hpp"
#include "world/episode_shaft.hpp"
#include "world/flying_enemies.hpp"
#include "world/ground_enemies.hpp"
#include "world/hazards.hpp"
#include "world/solids.hpp"

namespace glacimo {

namespace {

// --- Creation values ----------------------------------------------------------------------

constexpr double kFirstEnemyDepth = 10;  // metres
constexpr double kNoEnemyAboveSep = 25;  // the short separation before a blocked row
constexpr double kWalkerChance = 50, kIceCavesWalkerChance = 60;
constexpr double kPlatformReach = 40;  // a walker's platform lies at most this far outside
constexpr double kWalkerInset = 10, kSideMargin = 8;
constexpr double kBatAbove = 8;

constexpr double kHazardChance = 12;
constexpr double kFlyerSep = 35;  // fireballs and skulls only between rows further apart
constexpr double kFlyerLeft = 16, kFlyerRight = 32, kFlyerBelowMiddle = 4;
constexpr double kBallLeft = 32, kBallRight = 64, kBallBelowTop = 4, kChainShort = 8;
constexpr int kChainSlackMax = 8;
constexpr double kBlockAbove = 10;
constexpr int kRedraws = 32;  // enough for any gap; a place is never forced

// The walrus: now and then an ice-caves walker deep down.
constexpr double kWalrusDepth = 500, kWalrusChance = 10;
// Spikes: on a platform of the deep castle or ice caves, never under the gap above and never
// on a row that already has a hazard of its own, so that no row stacks them up.
constexpr double kSpikesDepth = 200, kSpikesChance = 6;
constexpr double kSpikesWidth = 16, kSpikesClear = 8;

// A whole x in from..to, drawn again while `inside` holds (a few times at most).
template <typename Inside>
bool draw_x(Random& r, double from, double to, Inside inside, double& out) {
  for (int i = 0; i < kRedraws; ++i) {
    out = double(r.irandom_range(std::llround(from), std::llround(to)));
    if (!inside(out)) return true;
  }
  return false;
}

void place_walker(objLevel& lv, const LaidRow& row, Random& r) {
  World& w = lv.world();
  const double width = w.view.width;
  objSolid* platforms[] = {row.left, row.right, row.third};
  objSolid& p = *platforms[r.irandom(2)];
  if (!(p.x > -kPlatformReach && p.x < width + kPlatformReach)) return;
  const KindInfo* kind = &walker_kind(episode_shaft(lv.lvl), lv.distance, r);
  if (lv.lvl == 4 && lv.distance > kWalrusDepth && chance(r, kWalrusChance))
    kind = &objWalrus::static_kind();
  double ex = double(r.irandom_range(std::llround(p.left_edge() + kWalkerInset),
                                     std::llround(p.right_edge() - kWalkerInset)));
  ex = std::clamp(ex, kSideMargin, width - kSideMargin);
  Entity* e = w.create_kind(*kind, ex, lv.next);
  if (e == nullptr || !e->alive()) return;
  static_cast<objEnemy*>(e)->platform = p.ref<objSolid>();
  p.attach(*e);
}

void place_spikes(objLevel& lv, const LaidRow& row, Random& r) {
  World& w = lv.world();
  const double width = w.view.width;
  objSolid& p = r.irandom(1) == 0 ? *row.left : *row.right;
  const double from = std::max(kSideMargin, p.left_edge());
  const double to = std::min(width - kSideMargin, p.right_edge() + 1) - kSpikesWidth;
  if (to < from) return;
  const double gap_from = lv.previous_gap_x - kSpikesWidth - kSpikesClear;
  const double gap_to = lv.previous_gap_x + lv.previous_gap + kSpikesClear;
  double sx = 0;
  if (!draw_x(
          r, from, to, [&](double v) { return v > gap_from && v < gap_to; }, sx))
    return;
  auto& spikes = w.create<objSpikes>(sx, lv.next);
  spikes.platform = p.ref<objSolid>();
  p.attach(spikes);
}

}  // namespace

void place_row_enemies(objLevel& lv, const LaidRow& row) {
  World& w = lv.world();
  Random& r = lv.game().random();
  const double width = w.view.width;
  const int episode = lv.lvl;
  bool hazard = false;  // one of the castle's hazards was put on this row

  // A walking or a flying enemy.
  if (lv.distance > kFirstEnemyDepth && lv.sep > kNoEnemyAboveSep && chance(r, lv.enemy_chance)) {
    bool walks = chance(r, kWalkerChance);
    if (row.moving)
      walks = false;
    else if (episode == 4 && !walks)
      walks = chance(r, kIceCavesWalkerChance);
    if (walks)
      place_walker(lv, row, r);
    else
      w.create<objBat>(
          double(r.irandom_range(std::llround(kSideMargin), std::llround(width - kSideMargin))),
          lv.next - kBatAbove);
  }

  // Fireballs in the castle and flying skulls in the graveyard, halfway up to the row above.
  if ((episode == 2 || episode == 3) && lv.sep > kFlyerSep && chance(r, kHazardChance)) {
    const double fx =
        double(r.irandom_range(std::llround(kFlyerLeft), std::llround(width - kFlyerRight)));
    const double fy = lv.next - lv.sep / 2 + kFlyerBelowMiddle;
    if (episode == 2) {
      w.create<objFireball>(fx, fy);
      hazard = true;
    } else {
      w.create<objFlyingSkull>(fx, fy);  // a skull can be stomped: no hazard
    }
  }

  if (episode == 2) {
    // A spikey ball anchored in the row, its chain reaching nearly to the row above.
    double bx = 0;
    if (!row.moving && chance(r, kHazardChance) &&
        draw_x(
            r, kBallLeft, width - kBallRight,
            [&](double v) { return lv.gap_x < v && v < lv.gap_x + lv.gap; }, bx)) {
      auto& ball = w.create<objSpikeyBall>(bx, lv.next + kBallBelowTop);
      ball.length = lv.sep - kChainShort - double(r.irandom(kChainSlackMax));
      ball.place();
      hazard = true;
    }
    // A spikey block above the row, away from the gap above (measured with this row's gap).
    if (chance(r, kHazardChance) &&
        draw_x(
            r, kBallLeft, width - kBallRight,
            [&](double v) { return lv.previous_gap_x < v && v < lv.previous_gap_x + lv.gap; },
            bx)) {
      w.create<objSpikeyBlock>(bx, lv.next - kBlockAbove);
      hazard = true;
    }
  }

  // Spikes on a platform of the deep castle or ice caves, on a row without another hazard.
  if ((episode == 2 || episode == 4) && !hazard && !row.moving && lv.distance > kSpikesDepth &&
      chance(r, kSpikesChance))
    place_spikes(lv, row, r);
}

}  // namespace glacimo
