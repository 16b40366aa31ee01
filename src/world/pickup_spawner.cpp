// The pickup spawner objRandomPickup: where the row generator wants a pickup, it becomes the
// first power-up the run's pacing makes due (and owned), or a coin, which may turn out red,
// blue or big; then it is gone.
#include "engine/world.hpp"
#include "frame/game.hpp"
#include "world/pickups.hpp"
#include "world/powerups.hpp"
#include "world/run.hpp"

namespace glacimo {

namespace {

constexpr int kPacingBase = 26, kPacingSpread = 10;
constexpr double kDepthStep = 50;  // metres sooner per level of a distance upgrade

constexpr double kRedDepth = 250, kBlueDepth = 500;
constexpr double kVariantChance = 25, kVariantChancePerLevel = 10;
constexpr double kBigChance = 10, kBigChancePerLevel = 5;
constexpr double kBigValue = 5, kBigLift = 1;

bool is_due(const PowerUp& p, const RunStats& run, const GlobalState& s) {
  if (!(run.*p.counter < 0) || s.*p.owned == 0) return false;
  if (p.min_depth_upgrade != nullptr &&
      !(run.distance > p.min_depth - kDepthStep * s.*p.min_depth_upgrade))
    return false;
  return true;
}

int frequency_of(const PowerUp& p, const GlobalState& s) {
  return p.frequency_factor * s.*p.frequency + (p.with_powerupfrequency ? s.powerupfrequency : 0);
}

void apply_variants(objCoin& coin, const RunStats& run, const GlobalState& s, Random& r) {
  if (s.redcoins && run.distance > kRedDepth - kDepthStep * s.redcoindistance &&
      chance(r, kVariantChance + kVariantChancePerLevel * s.redcoinchance)) {
    coin.value *= 2;
    coin.wear(CoinLook::Red);
  }
  if (s.bluecoins && run.distance > kBlueDepth - kDepthStep * s.bluecoindistance &&
      chance(r, kVariantChance + kVariantChancePerLevel * s.bluecoinchance)) {
    coin.value *= 3;
    coin.wear(CoinLook::Blue);
  }
  if (s.biggems && chance(r, kBigChance + kBigChancePerLevel * s.biggemfrequency)) {
    coin.value = kBigValue;
    coin.wear(CoinLook::Big);
    coin.y -= kBigLift;
  }
}

}  // namespace

void objRandomPickup::on_create() {
  visible = false;
  World& w = world();
  Game& g = game();
  const GlobalState& s = g.state;
  Random& r = g.random();
  objRun* run = find_run(*this);
  const RunStats none;
  const RunStats& stats = run != nullptr ? *run : none;

  // The first power-up due; the others stay due for the next spawner.
  for (const PowerUp& p : kPowerUps) {
    if (!is_due(p, stats, s)) continue;
    w.create_kind(powerup_pickup(p, s.lvl), x, y);
    const int spread = int(r.irandom(kPacingSpread));
    if (run != nullptr) run->*p.counter = kPacingBase - (frequency_of(p, s) + spread);
    destroy();
    return;
  }

  auto& coin = w.create<objCoin>(x, y);
  apply_variants(coin, stats, s, r);
  destroy();
}

}  // namespace glacimo
