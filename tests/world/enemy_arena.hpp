// A castle run with the penguin standing on the first row and the shaft's own enemies cleared
// away, so that a test puts its own enemies where it wants them.
#pragma once

#include <string>
#include <utility>

#include "run/run_fixture.hpp"
#include "world/enemy.hpp"
#include "world/ground_enemies.hpp"

namespace glacimo::test {

struct EnemyArena {
  // A storage folder given, the run reads its records from there (the shop's purchases).
  explicit EnemyArena(const std::function<void(GlobalState&)>& setup = {}, int lvl = 2,
                      std::string storage_folder = "")
      : run(lvl, setup, 7, std::move(storage_folder)) {
    run.until([&] { return run.penguin() != nullptr && run.penguin()->ground; });
    run.frames(2 * kFramesPerSecond);                    // the view settles round the first row
    run.penguin()->invincible = -10 * kFramesPerSecond;  // past the start's protection
    clear();
    left = run.platform_at(320, -1);
    right = run.platform_at(320, 1);
  }
  // No enemies and no blocks.
  void clear() {
    run.world().each<objEnemy>([](objEnemy& e) { e.destroy(); });
    run.world().each<objBlock>([](objBlock& b) { b.destroy(); });
    run.frames(1);
  }
  objPlayer& penguin() { return *run.penguin(); }
  // The first row's platform under x, or null over the gap.
  objSolid* under(double x) {
    for (objSolid* s : {left, right})
      if (x >= s->left_edge() + 8 && x <= s->right_edge() - 8) return s;
    return nullptr;
  }
  // A spot on the first row with room either side.
  double open_x() {
    return left->right_edge() > 90 ? left->right_edge() - 40 : right->left_edge() + 40;
  }
  // Whether the entity is still in the world; a removed one is freed at the end of its frame,
  // so tests keep handles to what a frame may remove.
  bool alive(EntityHandle h) { return run.world().resolve(h) != nullptr; }
  template <typename T>
  T& make(double x, double y) {
    return run.world().create<T>(x, y);
  }
  // The penguin a little above a crab standing on the first row at x, falling onto it at 2 px
  // per frame.
  objCrab& crab_below(double x) {
    objPlayer& p = penguin();
    auto& crab = make<objCrab>(x, 320);
    crab.spd = 0;
    p.x = x;
    p.y = 320 - 11;
    p.hspeed = 0;
    p.vspeed = 2;
    p.ground = false;
    return crab;
  }
  RunFixture run;
  objSolid* left = nullptr;
  objSolid* right = nullptr;
};

}  // namespace glacimo::test
