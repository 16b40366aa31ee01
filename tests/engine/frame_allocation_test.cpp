// Once its entities exist, a frame of a busy world allocates nothing.
#include <gtest/gtest.h>

#include <vector>

#include "support/alloc_counter.hpp"
#include "support/busy_world.hpp"

namespace glacimo {
namespace {

// The checks of zero below mean something only if the counter counts in this build.
TEST(FrameLoop, TheAllocationCounterSeesAnAllocation) {
  static std::vector<int>* volatile kept = nullptr;
  const auto before = test::allocation_count();
  kept = new std::vector<int>(100);
  EXPECT_GE(test::allocation_count() - before, 2u);  // the vector and its elements
  delete kept;
}

TEST(FrameLoop, ABusyFrameAllocatesNothingOnceEntitiesExist) {
  Engine engine(nullptr, nullptr);
  test::fill_busy_world(engine, 500);
  for (int i = 0; i < 5; ++i) engine.step_world();  // warm-up: reused buffers reach size
  const auto before = test::allocation_count();
  for (int i = 0; i < 60; ++i) engine.step_world();
  EXPECT_EQ(test::allocation_count() - before, 0u);
  int bumps = 0;
  engine.world().each<test::objBusyBall>([&](test::objBusyBall& b) { bumps += b.bumps; });
  EXPECT_GT(bumps, 0);  // the balls really collided
}

}  // namespace
}  // namespace glacimo
