// The run controller through the frame loop: the once-a-second sweep of what has scrolled off
// above the view, and the depth at which the first crab or bat got away.
#include "world/enemy_arena.hpp"
#include "world/flying_enemies.hpp"
#include "world/ground_enemies.hpp"

namespace glacimo {
namespace {

using test::EnemyArena;

// The controller's once-a-second timer comes due in the next frame, which sweeps first thing,
// against the view as the last frame left it.
void sweep_next_frame(EnemyArena& a) {
  a.run.level().set_timer(0, 1);
  a.run.frames(1);
}

TEST(Sweep, GoesOnlyOnceAllOfItIsMoreThanSixteenAboveTheView) {
  EnemyArena a;
  struct Case {
    double bottom_above_margin;  // how far its bottom is above the line 16 px over the view
    bool stays;
  };
  for (const Case c : {Case{-0.25, true}, Case{0, true}, Case{0.25, false}}) {
    const double top = a.run.view().top();
    auto& block = a.make<objBlock>(90, top - 16 - objBlock::kSize - c.bottom_above_margin);
    const EntityHandle h = block.handle();
    sweep_next_frame(a);
    EXPECT_EQ(a.alive(h), c.stays) << c.bottom_above_margin;
    if (auto* left = a.run.world().resolve(h)) left->destroy();
  }
}

TEST(Sweep, TheFirstCrabOrBatThatGetsAwayAboveTheViewSetsTheKillDistance) {
  struct Case {
    const char* what;
    std::function<objEnemy&(EnemyArena&, double y)> make;
    bool knocked_out;  // by the penguin, in view, instead of getting away
    bool sets;
  };
  const Case cases[] = {
      {"crab", [](EnemyArena& a, double y) -> objEnemy& { return a.make<objCrab>(90, y); }, false,
       true},
      {"bat", [](EnemyArena& a, double y) -> objEnemy& { return a.make<objBat>(90, y); }, false,
       true},
      {"bat knocked out",
       [](EnemyArena& a, double y) -> objEnemy& { return a.make<objBat>(90, y); }, true, false},
      {"yeti", [](EnemyArena& a, double y) -> objEnemy& { return a.make<objYeti>(90, y); }, false,
       false},
  };
  for (const Case& c : cases) {
    EnemyArena a;
    objLevel& l = a.run.level();
    l.distance = 500;
    const View& v = a.run.view();
    if (c.knocked_out) {
      // The penguin falls onto it in the middle of the view.
      objEnemy& e = c.make(a, v.top() + 100);
      e.spd = 0;
      objPlayer& p = a.penguin();
      p.x = e.x;
      p.y = e.y - 4;
      p.hspeed = 0;
      p.vspeed = 2;
      p.ground = false;
      const EntityHandle h = e.handle();
      a.run.frames(1);
      ASSERT_FALSE(a.alive(h)) << c.what;
      ASSERT_EQ(l.kills, 1) << c.what;
    } else {
      c.make(a, v.top() - 100).spd = 0;
    }
    sweep_next_frame(a);
    EXPECT_EQ(a.run.world().count<objEnemy>(), 0) << c.what;
    EXPECT_EQ(l.killdistance, c.sets ? 500 : 0) << c.what;
  }
  // Only the first: one that gets away deeper on leaves it.
  EnemyArena a;
  objLevel& l = a.run.level();
  l.distance = 500;
  a.make<objCrab>(90, a.run.view().top() - 100);
  sweep_next_frame(a);
  l.distance = 600;
  a.make<objBat>(90, a.run.view().top() - 100);
  sweep_next_frame(a);
  EXPECT_EQ(l.killdistance, 500);
  EXPECT_EQ(a.run.world().count<objEnemy>(), 0);  // both swept
}

}  // namespace
}  // namespace glacimo
