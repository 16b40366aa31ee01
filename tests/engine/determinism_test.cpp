// A fixed seed and the same input give the same world, frame after frame.
#include <gtest/gtest.h>

#include <cstring>

#include "support/busy_world.hpp"

namespace glacimo {
namespace {

std::uint64_t world_hash(Engine& engine) {
  std::uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ULL;
  };
  engine.world().each<test::objBusyBall>([&](test::objBusyBall& b) {
    mix(b.x);
    mix(b.y);
    mix(b.hspeed);
    mix(b.image_index);
    mix(b.bumps);
  });
  return h;
}

std::uint64_t run(std::uint64_t seed) {
  Engine engine(nullptr, nullptr);
  engine.random().set_seed(seed);
  test::fill_busy_world(engine, 200);
  for (int i = 0; i < 300; ++i) {
    // Random pushes from the engine's generator, so the seed matters.
    if (i % 10 == 0)
      engine.world().first<test::objBusyBall>()->add_motion(engine.random().random(360), 1);
    engine.step_world(false);
  }
  return world_hash(engine);
}

TEST(Determinism, SameSeedSameWorldOtherSeedOtherWorld) {
  EXPECT_EQ(run(5), run(5));
  EXPECT_NE(run(5), run(6));
}

}  // namespace
}  // namespace glacimo
