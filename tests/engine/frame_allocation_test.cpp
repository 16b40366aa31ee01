// Once its entities exist, a frame of a busy world allocates nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/sprite.hpp"
#include "engine/gfx/canvas.hpp"
#include "support/alloc_counter.hpp"
#include "support/busy_world.hpp"
#include "support/pixel_art.hpp"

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

// A frame's outline is baked the first time the outline pass draws it, which may be deep in a
// run: in room set aside as the picture was loaded, so that even the most broken-up shapes
// (each lone pixel's outline row has a hole in it) take nothing from the heap.
TEST(FrameLoop, AFrameOutlinedForTheFirstTimeAllocatesNothing) {
  const std::vector<test::Rows> frames = {
      {"W.W.W.W", ".W.W.W.", "W.W.W.W", ".W.W.W.", "W.W.W.W"},  // a checkerboard
      {"W.W.W.W", ".......", "W.W.W.W", ".......", "W.W.W.W"},  // lone pixels
      {"W.W.W.W", "W.W.W.W", "W.W.W.W", "W.W.W.W", "W.W.W.W"},  // a comb
      {"WWWWWWW", "W.....W", "W.WWW.W", "W.....W", "WWWWWWW"},  // rings
      {".......", ".......", "...W...", ".......", "......."},  // one pixel
      {"WWWWWWW", "WWWWWWW", "WWWWWWW", "WWWWWWW", "WWWWWWW"},  // solid
  };
  Sprite s = test::sprite_of(frames, 3, 2);
  s.build_tables();
  Canvas canvas(16, 16);
  const auto before = test::allocation_count();
  for (int i = 0; i < s.frame_count(); ++i) canvas.draw_sprite_outline(s, 8, 8, kBlack, i);
  EXPECT_EQ(test::allocation_count() - before, 0u);
  for (int i = 0; i < s.frame_count(); ++i) {  // each really was baked, not drawn four times
    ASSERT_NE(s.frame_outline(i), nullptr) << i;
    EXPECT_TRUE(s.outlines[size_t(i)].fits(s.frames[size_t(i)])) << i;
  }
}

}  // namespace
}  // namespace glacimo
