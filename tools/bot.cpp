#include "bot.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/det_math.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"
#include "frame/global_state.hpp"
#include "platform/headless/headless_platform.hpp"
#include "world/enemy.hpp"
#include "world/hazards.hpp"
#include "world/penguin/player.hpp"
#include "world/pickups.hpp"
#include "world/solids.hpp"

namespace glacimo {

// Every upgrade of the record at its top level.
void own_every_upgrade(GlobalState& s) {
  struct Top {
    int GlobalState::*field;
    int level;
  };
  static constexpr Top kTops[] = {
      {&GlobalState::playerspeed, 3},
      {&GlobalState::groundpound, 1},
      {&GlobalState::penguinsmash, 1},
      {&GlobalState::rechargeshield, 1},
      {&GlobalState::magnetized, 1},
      {&GlobalState::redcoins, 1},
      {&GlobalState::redcoinchance, 3},
      {&GlobalState::redcoindistance, 3},
      {&GlobalState::bluecoins, 1},
      {&GlobalState::bluecoinchance, 3},
      {&GlobalState::bluecoindistance, 3},
      {&GlobalState::coinchance, 5},
      {&GlobalState::stars, 1},
      {&GlobalState::starduration, 5},
      {&GlobalState::starfrequency, 5},
      {&GlobalState::starspeed, 5},
      {&GlobalState::freezes, 1},
      {&GlobalState::freezeduration, 5},
      {&GlobalState::freezefrequency, 5},
      {&GlobalState::freezespeed, 5},
      {&GlobalState::bubbles, 1},
      {&GlobalState::bubbleduration, 5},
      {&GlobalState::bubblefrequency, 5},
      {&GlobalState::bubblespeed, 5},
      {&GlobalState::magnets, 1},
      {&GlobalState::magnetduration, 5},
      {&GlobalState::magnetfrequency, 5},
      {&GlobalState::magnetpower, 5},
      {&GlobalState::biggems, 1},
      {&GlobalState::biggemfrequency, 3},
      {&GlobalState::armour, 1},
      {&GlobalState::bombs, 1},
      {&GlobalState::bombfrequency, 5},
      {&GlobalState::slowmo, 1},
      {&GlobalState::slowmoduration, 5},
      {&GlobalState::slowmofrequency, 5},
      {&GlobalState::demonpenguin, 1},
      {&GlobalState::soulsuck, 1},
      {&GlobalState::enemysouls, 1},
      {&GlobalState::plasma, 1},
      {&GlobalState::plasmafrequency, 5},
      {&GlobalState::plasmaballs, 3},
      {&GlobalState::doublesouls, 1},
      {&GlobalState::doublesoulsduration, 5},
      {&GlobalState::doublesoulsfrequency, 5},
      {&GlobalState::demonplasma, 1},
      {&GlobalState::demonarmour, 1},
      {&GlobalState::plasmaspeed, 5},
      {&GlobalState::skeletonpenguin, 1},
      {&GlobalState::lightningkills, 3},
      {&GlobalState::lightningshield, 1},
      {&GlobalState::lightningshieldicicles, 1},
      {&GlobalState::lightningshieldzap, 1},
      {&GlobalState::lightningneeded, 2},
      {&GlobalState::lightningshieldzaptime, 5},
      {&GlobalState::bigrubies, 1},
      {&GlobalState::bigrubydistance, 4},
      {&GlobalState::bigrubychance, 4},
      {&GlobalState::firerubies, 1},
      {&GlobalState::firerubysize, 5},
  };
  for (const Top& t : kTops) s.*t.field = t.level;
}

// The bot: toward the middle of the free stretch of the nearest row below that lies nearest to
// it, jumping now and then and over blocks in its way.
class Bot::Player {
 public:
  explicit Player(std::uint64_t seed) : random_(seed ^ 0x9e3779b97f4a7c15ull) {}

  void act(World& w, HeadlessPlatform& p) {
    const objPlayer* penguin = w.first<objPlayer>();
    if (penguin == nullptr) {
      hold(p, 0);
      return;
    }
    // Getting no deeper for long, it goes round the other way, across the side edge, without
    // jumping, until it is deeper.
    if (penguin->y > deepest_ + 4) {
      deepest_ = penguin->y;
      stuck_ = 0;
      detour_ = false;
    } else if (!detour_ && ++stuck_ > kStuckFrames) {
      detour_ = true;
      detour_dir_ = gap_below(w, *penguin) < penguin->x ? 1 : -1;
    }
    double target = gap_below(w, *penguin);
    // A pickup on its way down is worth a small detour.
    if (const objPickup* pickup = pickup_on_the_way(w, *penguin, target)) target = pickup->x;
    const double dx = target - penguin->x;
    int dir = std::fabs(dx) < 3 ? 0 : (dx < 0 ? -1 : 1);
    if (detour_) dir = detour_dir_;
    // Danger near: jump to come down on what can be stomped, keep away from what cannot.
    bool jump_now = false;
    if (const objEnemy* e = threat(w, *penguin)) {
      // A charging spikey block is jumped over once it is close.
      const bool charging = e->is<objSpikeyBlock>() && std::fabs(e->x - penguin->x) < 24 &&
                            std::fabs(e->hspeed) > 0.5;
      if ((e->can_die || charging) && penguin->ground)
        jump_now = true;
      else
        dir = middle_x(*e) > penguin->x ? -1 : 1;
    }
    // Held against a wall, a detour turns round.
    if (detour_ && std::fabs(penguin->x - last_x_) < 0.05 && ++walled_ > kWalledFrames) {
      detour_dir_ = -detour_dir_;
      walled_ = 0;
    }
    last_x_ = penguin->x;
    hold(p, dir);

    const bool blocked = !detour_ && dir != 0 && penguin->ground &&
                         w.at_point<objBlock>(penguin->x + dir * 10, penguin->y - 4) != nullptr;
    if (penguin->ground && (jump_now || (!detour_ && (blocked || random_.irandom(120) == 0))))
      p.tap(Key::Space);
  }

 private:
  // The middle of an enemy's shape (spikes stand on their left end).
  static double middle_x(const Entity& e) {
    Box b;
    return e.box(b) ? (b.left + b.right) / 2 : e.x;
  }

  // The nearest enemy about to reach the penguin: level with it and close, or below it in its
  // way down; null when none is.
  static const objEnemy* threat(World& w, const objPlayer& penguin) {
    const objEnemy* found = nullptr;
    double best = 1e18;
    w.each<objEnemy>([&](objEnemy& e) {
      const double dx = middle_x(e) - penguin.x, dy = e.y - penguin.y;
      const bool level = std::fabs(dy) < 16 && std::fabs(dx) < 36;
      const bool below = dy > 0 && dy < 48 && std::fabs(dx) < 18 && penguin.vspeed > 0;
      if (!level && !below) return;
      if (below && e.can_die && !level) return;  // falling onto it is a stomp
      const double d = det::hypot(dx, dy);
      if (d < best) {
        best = d;
        found = &e;
      }
    });
    return found;
  }

  // The nearest pickup level with the penguin or a little below it, not far off its way to the
  // gap; null when none is.
  static const objPickup* pickup_on_the_way(World& w, const objPlayer& penguin, double gap) {
    const objPickup* found = nullptr;
    double best = 1e18;
    w.each<objPickup>([&](objPickup& p) {
      const double dx = p.x - penguin.x, dy = p.y - penguin.y;
      if (dy < -20 || dy > 40) return;
      if (std::fabs(dx) > 48 || std::fabs(p.x - gap) > 64) return;
      const double d = det::hypot(dx, dy);
      if (d < best) {
        best = d;
        found = &p;
      }
    });
    return found;
  }

  void hold(HeadlessPlatform& p, int dir) {
    if (dir == held_) return;
    if (held_ < 0) p.release(Key::Left);
    if (held_ > 0) p.release(Key::Right);
    if (dir < 0) p.press(Key::Left);
    if (dir > 0) p.press(Key::Right);
    held_ = dir;
  }

  double gap_below(World& w, const objPlayer& penguin) {
    const double width = w.view.width;
    double row = 1e18;
    w.each<objSolid>([&](objSolid& s) {
      if (!s.is<objBlock>() && s.y > penguin.y - 2) row = std::min(row, s.y);
    });
    if (row == 1e18) return penguin.x;
    spans_.clear();
    w.each<objSolid>([&](objSolid& s) {
      if (!s.is<objBlock>() && std::fabs(s.y - row) < 1)
        spans_.push_back({s.left_edge(), s.right_edge() + 1});
    });
    std::sort(spans_.begin(), spans_.end());
    double best = penguin.x, best_d = 1e18, from = 0;
    auto consider = [&](double a, double b) {
      if (b - a < 14) return;  // too narrow to fall through
      const double middle = (a + b) / 2;
      if (std::fabs(middle - penguin.x) < best_d) {
        best_d = std::fabs(middle - penguin.x);
        best = middle;
      }
    };
    for (const auto& [a, b] : spans_) {
      if (a > from) consider(from, std::min(a, width));
      from = std::max(from, b);
    }
    if (from < width) consider(from, width);
    return best;
  }

  static constexpr int kStuckFrames = 2 * kFramesPerSecond;
  static constexpr int kWalledFrames = kFramesPerSecond / 3;
  Random random_;
  int held_ = 0;
  int stuck_ = 0, detour_dir_ = 1, walled_ = 0;
  double last_x_ = 0;
  bool detour_ = false;
  double deepest_ = -1e18;
  std::vector<std::pair<double, double>> spans_;
};

Bot::Bot(std::uint64_t seed) : player_(std::make_unique<Player>(seed)) {}
Bot::~Bot() = default;
void Bot::act(World& w, HeadlessPlatform& p) { player_->act(w, p); }

}  // namespace glacimo
