// The enemy arena with pickups: a pickup put where the penguin stands is collected by the
// penguin's touch in the next frame, and a spawner is made where the row generator would make
// one, well above the penguin.
#pragma once

#include "frame/episodes.hpp"
#include "world/effects.hpp"
#include "world/enemy_arena.hpp"
#include "world/pickups.hpp"

namespace glacimo::test {

struct PickupArena : EnemyArena {
  explicit PickupArena(const std::function<void(GlobalState&)>& setup = {}, int lvl = 2,
                       std::string storage_folder = "")
      : EnemyArena(setup, lvl, std::move(storage_folder)) {
    objLevel& l = level();
    found = l;
    // No power-up is due unless a test makes it so.
    for (double objLevel::*c :
         {&objLevel::starready, &objLevel::freezeready, &objLevel::bubbleready,
          &objLevel::magnetready, &objLevel::bombready, &objLevel::slowmoready,
          &objLevel::plasmaready, &objLevel::doublesoulsready, &objLevel::bigrubyready})
      l.*c = 100;
    // Where the camera keeps following the penguin after the run's first point, the run is
    // given it, so that a coin pulled in from the row below changes nothing.
    if (episode(lvl).follow_after_start) {
      l.points = 1;
      run.frames(1);
    }
  }
  objLevel& level() { return run.level(); }
  // The run's statistics as the arena found them, its pacing counters before they were put off.
  RunStats found;
  World& world() { return run.world(); }

  // The penguin's middle, where what it collects is put.
  double mid_x() { return penguin().x; }
  double mid_y() { return penguin().y - 8; }

  // Puts a pickup of the kind where the penguin stands and runs the frame of its touch; whether
  // it was collected (gone).
  [[nodiscard]] bool collect(const KindInfo& kind) {
    Entity* pickup = world().create_kind(kind, mid_x(), mid_y());
    if (pickup == nullptr) return false;
    const EntityHandle h = pickup->handle();
    run.frames(1);
    return !alive(h);
  }
  template <typename T>
  [[nodiscard]] bool collect() {
    return collect(T::static_kind());
  }

  // Where spawners are made: well above the penguin, inside the view.
  double spawn_y() { return run.view().top() + 40; }
  // A spawner at (x, spawn_y()); the pickup it became.
  objPickup& spawn(double x = 90) {
    world().create<objRandomPickup>(x, spawn_y());
    objPickup* newest = nullptr;
    world().each<objPickup>([&](objPickup& p) { newest = &p; });
    return *newest;
  }
  // Every pickup taken away (their sparkles stay).
  void clear_pickups() {
    world().each<objPickup>([](objPickup& p) { p.destroy(); });
  }
};

}  // namespace glacimo::test
