// The power-ups, one row each in the order a pickup spawner tries them: the run's pacing
// counter, the upgrade that makes the power-up appear at all, the pickup it becomes, the
// frequency upgrades that bring it back sooner, and the episodes whose rows count it down and
// whose start gives it its first due row.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/kind.hpp"
#include "persistence/saved_state.hpp"
#include "world/pickups.hpp"
#include "world/run.hpp"

namespace glacimo {

struct PowerUp {
  std::string_view name;
  double RunStats::*counter;              // rows until it is due; ready below 0
  int SavedState::*owned;                 // the upgrade that makes it appear
  const KindInfo& (*pickup)();            // the pickup's kind
  const KindInfo& (*ice_caves_pickup)();  // the ice caves' own pickup instead, if any
  int SavedState::*frequency;             // its own frequency upgrade
  int frequency_factor;                   // how many times its own level counts
  bool with_powerupfrequency;             // the shared frequency upgrade counts too
  // By episode (0, before one is chosen, as the first): each laid row counts it down; the run's
  // start draws its first due row (20, 40, 60 or 80 rows, less its frequency upgrade), or gives
  // it a fixed one.
  std::array<bool, 5> counted;
  std::array<bool, 5> drawn_at_start;
  std::array<int, 5> fixed_start;  // 0: the drawn entry
  // Due only deeper than this many metres, 50 m sooner for each level of the upgrade; 0 always.
  double min_depth = 0;
  int SavedState::*min_depth_upgrade = nullptr;
};

// clang-format off
inline const PowerUp kPowerUps[] = {
    {"star", &RunStats::starready, &SavedState::stars, &objStar::static_kind, &objLightningGem::static_kind,
     &SavedState::starfrequency, 1, true,
     {true, true, true, true, true}, {true, true, true, true, true}, {0, 0, 0, 0, 20}},
    {"freeze", &RunStats::freezeready, &SavedState::freezes, &objFreeze::static_kind, nullptr,
     &SavedState::freezefrequency, 1, true,
     {true, true, false, false, false}, {true, true, false, false, false}, {}},
    {"bubble", &RunStats::bubbleready, &SavedState::bubbles, &objBubble::static_kind, nullptr,
     &SavedState::bubblefrequency, 1, true,
     {true, true, false, false, false}, {true, true, false, false, false}, {}},
    {"magnet", &RunStats::magnetready, &SavedState::magnets, &objMagnet::static_kind, nullptr,
     &SavedState::magnetfrequency, 1, true,
     {true, true, false, false, false}, {true, true, false, false, false}, {}},
    {"bomb", &RunStats::bombready, &SavedState::bombs, &objBomb::static_kind, nullptr,
     &SavedState::bombfrequency, 1, true,
     {false, false, true, false, false}, {false, false, true, false, false}, {}},
    {"stop-time", &RunStats::slowmoready, &SavedState::slowmo, &objSlowmo::static_kind, nullptr,
     &SavedState::slowmofrequency, 2, false,
     {false, false, true, false, false}, {false, false, true, false, false}, {}},
    {"plasma balls", &RunStats::plasmaready, &SavedState::plasma, &objPlasmaballs::static_kind, nullptr,
     &SavedState::plasmafrequency, 2, false,
     {false, false, false, true, false}, {false, false, false, true, false}, {}},
    {"double souls", &RunStats::doublesoulsready, &SavedState::doublesouls, &objDoubleSouls::static_kind, nullptr,
     &SavedState::doublesoulsfrequency, 2, false,
     {false, false, false, true, false}, {false, false, false, true, false}, {}},
    {"big ruby", &RunStats::bigrubyready, &SavedState::bigrubies, &objBigRuby::static_kind, nullptr,
     &SavedState::bigrubychance, 2, false,
     {false, false, false, false, true}, {false, false, false, false, false}, {},
     300, &SavedState::bigrubydistance},
};
// clang-format on

// The pickup kind a power-up becomes in an episode.
inline const KindInfo& powerup_pickup(const PowerUp& p, int lvl) {
  return lvl == 4 && p.ice_caves_pickup != nullptr ? p.ice_caves_pickup() : p.pickup();
}

}  // namespace glacimo
