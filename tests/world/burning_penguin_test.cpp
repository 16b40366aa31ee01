// The burning penguin through the frame loop: thrown up in flames, it bounces on the ground,
// burns down once it lies there and goes after twenty seconds; the penguin turning demon leaves
// one behind.
#include <gtest/gtest.h>

#include "world/bodies.hpp"
#include "world/enemy_arena.hpp"

namespace glacimo {
namespace {

using test::EnemyArena;

TEST(BurningPenguin, DropsInFlamesOntoTheGroundBurnsDownThereAndGoesAfterTwentySeconds) {
  EnemyArena a;
  World& w = a.run.world();
  const double x = a.open_x();
  objSolid& ground = *a.under(x);
  const int pieces = w.count<objSolidPiece>();
  auto& body = a.make<objBurningPenguin>(x, 300);
  const EntityHandle h = body.handle();
  EXPECT_EQ(w.count<objSolidPiece>() - pieces, 4);
  w.each<objSolidPiece>([&](objSolidPiece& f) {
    EXPECT_EQ(f.sprite->name, "spr_flame");
    EXPECT_LE(std::fabs(f.x - x), 8);
    EXPECT_LE(std::fabs(f.y - 300), 8);
  });
  EXPECT_LE(body.vspeed, 0) << "pushed somewhere upward";
  EXPECT_EQ(body.image_speed, 0);

  // In the air the fire waits; on the ground it takes hold.
  int frames = 0;
  while (body.image_speed == 0 && frames < 300) {
    Box b;
    ASSERT_TRUE(body.box(b));
    const bool above_ground = b.bottom < ground.top_edge();
    a.run.frames(1);
    ++frames;
    if (body.image_speed == 0) {
      EXPECT_EQ(body.image_index, 0);
    } else {
      EXPECT_TRUE(above_ground) << "it came down on the ground";
    }
  }
  EXPECT_NEAR(body.image_speed, 1.0 / 6, 1e-12);
  a.run.frames(3 * 6 + 1);
  EXPECT_EQ(body.image_speed, 0);
  EXPECT_EQ(body.image_index, 2) << "burnt out, and it stays so";
  Box b;
  ASSERT_TRUE(body.box(b));
  EXPECT_LE(b.bottom, ground.top_edge() + 1) << "lying on the ground, not through it";

  a.run.frames(20 * kFramesPerSecond - frames - 3 * 6 - 2);
  EXPECT_NE(w.resolve(h), nullptr);
  a.run.frames(1);
  EXPECT_EQ(w.resolve(h), nullptr);
}

TEST(BurningPenguin, ThePenguinTurningDemonLeavesItsBodyBurningAndTheSkeletonNone) {
  EnemyArena a([](GlobalState& s) {
    s.demonpenguin = 1;
    s.skeletonpenguin = 1;
  });
  World& w = a.run.world();
  for (int change = 1; change <= 2; ++change) {
    objPlayer& p = a.penguin();
    const double x = a.open_x();
    a.run.stand(p, *a.under(x), x);
    auto& crab = a.make<objCrab>(x + 13, 320);
    crab.spd = 0;
    crab.hspeed = 0;
    p.hspeed = 1;
    a.run.frames(1);
    ASSERT_NE(a.run.penguin(), nullptr);
    EXPECT_EQ(w.count<objBurningPenguin>(), 1) << change;
    a.run.frames(2 * kFramesPerSecond);
  }
  EXPECT_TRUE(a.run.level().skeleton);
}

}  // namespace
}  // namespace glacimo
