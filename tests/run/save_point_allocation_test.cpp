// Once a game is warm, the save points of a run allocate nothing on the game thread: the death
// frame (the screenshot taken, the records booked) and the closing skull's last frame (the
// records and the screenshot saved, the next screen started).
#include <gtest/gtest.h>

#include "frame/control.hpp"
#include "frame/game.hpp"
#include "frame/pause.hpp"
#include "platform/headless/temp_folder.hpp"
#include "run/run_fixture.hpp"
#include "run/skull.hpp"
#include "support/alloc_counter.hpp"
#include "world/screenshot.hpp"

namespace glacimo::test {
namespace {

// Frames of the real loop as the autoplayer runs them, the update and the drawing apart. The
// heap allocations of the updates, and of the drawings while the run's screen still shows;
// the next screen's own first drawing is that screen's business, not a save point's.
struct CountedFrames {
  RunFixture& run;
  std::uint64_t allocations = 0;

  void frame() {
    World& w = run.world();
    run.platform().poll(run.game().input());
    const std::uint64_t before = allocation_count();
    w.step(nullptr);
    if (w.screen() == "level") w.draw(run.game().canvas());
    allocations += allocation_count() - before;
  }
};

// The penguin goes where it stands, as a crab would take it; the frames until the run has
// led to the menu.
void play_to_the_menu(RunFixture& run, CountedFrames* counted) {
  objPlayer* penguin = run.penguin();
  ASSERT_NE(penguin, nullptr);
  const std::uint64_t before = allocation_count();
  penguin->destroy();  // the death frame's saves: the screenshot, the records
  if (counted != nullptr) counted->allocations += allocation_count() - before;
  for (int i = 0; i < 600 && run.world().screen() != "menu"; ++i) {
    if (counted != nullptr)
      counted->frame();
    else
      run.frames(1);
  }
  ASSERT_EQ(run.world().screen(), "menu");
}

TEST(SavePoints, AWarmGameSavesARunWithoutAllocating) {
  if (allocation_count_sees_malloc())
    GTEST_SKIP() << "this build's counter also sees the C library's own buffers (files, PNG)";
  TempFolder folder;
  RunFixture run(1, {}, 7, folder.path());
  for (int lvl : {1, 3}) {
    run.state().lvl = lvl;
    // Two runs of the episode first: its pictures' outlines, the entity pools and the save
    // buffers reach their size.
    for (int warm = 0; warm < 2; ++warm) {
      if (warm > 0 || lvl != 1) run.world().start_screen("level");
      run.frames(60);
      play_to_the_menu(run, nullptr);
    }
    run.world().start_screen("level");
    run.frames(60);
    const double games = run.state().totalgames;
    CountedFrames counted{run};
    play_to_the_menu(run, &counted);
    EXPECT_EQ(counted.allocations, 0u) << "episode " << lvl;
    // The save points really saved: the run is booked and its picture is in the folder.
    EXPECT_EQ(run.state().totalgames, games + 1);
    ASSERT_TRUE(run.platform().storage().settle());
    EXPECT_TRUE(run.platform().storage().exists(run.state().current_screen)) << lvl;
  }
}

// PLAY pressed on the menu with the run's seed, then the run's first four seconds counted.
void play_from_the_menu(RunFixture& run, std::uint64_t seed) {
  run.game().random().set_seed(seed);  // another shaft than the first run's
  ASSERT_TRUE(change_room(run.game(), kRunScreen));
  run.frames(1);  // the press
  ASSERT_EQ(run.world().screen(), kRunScreen);
  const int entities = run.world().entity_count();
  const double view_y = run.view().y;
  CountedFrames counted{run};
  for (int i = 0; i < 240 && run.penguin() != nullptr; ++i) counted.frame();
  EXPECT_EQ(counted.allocations, 0u) << "seed " << seed;
  EXPECT_NE(run.world().entity_count(), entities) << "the shaft changed";
  EXPECT_NE(run.view().y, view_y) << "the view went down the shaft";
  if (run.penguin() != nullptr) play_to_the_menu(run, nullptr);
}

// The next run in the same game, started from the menu with PLAY as a player starts it: the
// frame of the press makes the run's room, and from then on the run's first seconds (rows of
// the shaft laid, its first pictures outlined, the backdrop drawn) allocate nothing.
TEST(WarmRuns, TheNextRunInTheSameGameAllocatesNothingOnItsFirstFrames) {
  if (allocation_count_sees_malloc())
    GTEST_SKIP() << "this build's counter also sees the C library's own buffers (files, PNG)";
  for (int lvl : {2, 4}) {  // the Christmas backdrop also fades two of its three layers
    SCOPED_TRACE(lvl);
    TempFolder folder;
    RunFixture run(lvl, {}, 7, folder.path());
    run.frames(60);
    play_to_the_menu(run, nullptr);  // the first run of the game: its entities, pools, pictures
    for (std::uint64_t seed : {8u, 9u}) {
      play_from_the_menu(run, seed);
    }
  }
}

}  // namespace
}  // namespace glacimo::test
