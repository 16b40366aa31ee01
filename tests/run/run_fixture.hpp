// A run of the real game on the headless platform: the start-up, then the run screen of the
// chosen episode, with the test's own changes to the global state made before the run starts.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "frame/control.hpp"
#include "run/camera.hpp"
#include "run/level.hpp"
#include "support/game_fixture.hpp"
#include "world/penguin/player.hpp"
#include "world/solids.hpp"

namespace glacimo::test {

struct RunFixture {
  explicit RunFixture(int lvl, const std::function<void(GlobalState&)>& setup = {},
                      std::uint64_t seed = 7, std::string storage_folder = "",
                      const RunPlan& plan = {})
      : f(std::move(storage_folder)) {
    f.platform->set_clock_seed(seed);
    f.start();
    f.frames(1);  // past the start screen
    f.state().lvl = lvl;
    f.world().first<objControl>()->loadEpisode();
    if (setup) setup(f.state());
    f.game->next_run = plan;
    f.world().start_screen("level");
  }

  World& world() { return f.world(); }
  Game& game() { return *f.game; }
  GlobalState& state() { return f.state(); }
  HeadlessPlatform& platform() { return *f.platform; }
  objLevel& level() { return *world().first_alive<objLevel>(); }  // paused or not
  objCamera& camera() { return *world().first<objCamera>(); }
  objPlayer* penguin() { return world().first<objPlayer>(); }
  View& view() { return world().view; }
  bool frames(int n) { return f.frames(n); }

  // Frames until the test holds (at most `limit`); the frames it took, or -1.
  int until(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 1; i <= limit; ++i) {
      if (!f.frames(1)) return -1;
      if (done()) return i;
    }
    return -1;
  }

  // The wide platform of the row at y on the given side (-1 left, 1 right).
  objSolid* platform_at(double y, int side) {
    objSolid* found = nullptr;
    world().each<objSolid>([&](objSolid& s) {
      if (found == nullptr && !s.is<objBlock>() && !s.is<objSmallPlatform>() &&
          !s.is<objIcePlatform>() && s.y == y && s.row()->right == side)
        found = &s;
    });
    return found;
  }

  // Puts the penguin standing on a solid at x.
  void stand(objPlayer& p, const objSolid& on, double x) {
    p.x = x;
    p.y = on.top_edge() - 0.5;
    p.hspeed = p.vspeed = 0;
    p.ground = true;
  }

  GameFixture f;
};

}  // namespace glacimo::test
