// Once a game is warm, the save points of a run allocate nothing on the game thread: the death
// frame (the screenshot taken, the records booked) and the closing skull's last frame (the
// records and the screenshot saved, the next screen started).
#include <gtest/gtest.h>

#include "frame/control.hpp"
#include "frame/game.hpp"
#include "frame/pause.hpp"
#include "persistence/replay_record.hpp"
#include "platform/headless/temp_folder.hpp"
#include "run/daily.hpp"
#include "run/run_fixture.hpp"
#include "run/skull.hpp"
#include "screens/levelselect.hpp"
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

// The score the episode's replay file keeps, or -1.
double replay_score(RunFixture& run, int lvl) {
  Storage& storage = run.platform().storage();
  EXPECT_TRUE(storage.settle());
  Replay replay;
  const std::string text = storage.read(replay_file_name(lvl)).value_or("");
  return read_replay(text, replay) == ReplayRead::kPlayable ? replay.result.score : -1;
}

void keep_a_higher_best(GlobalState& s) { s.best[1] = 1e9; }

// A run's end where the run beats the kept replay: the replay is written from the tape into
// the kept text and the storage's batch, as warm as the records are.
TEST(SavePoints, AWarmRunThatBeatsTheKeptReplayWritesItWithoutAllocating) {
  if (allocation_count_sees_malloc())
    GTEST_SKIP() << "this build's counter also sees the C library's own buffers (files, PNG)";
  TempFolder folder;
  // The episode's best stands above these runs, so that each leads to the menu.
  RunFixture run(1, keep_a_higher_best, 7, folder.path());
  CountedFrames counted{run};
  for (int i = 1; i <= 3; ++i) {  // two to warm up, each a new best; the third counted
    if (i > 1) run.world().start_screen("level");
    run.frames(60);
    const double score = 1000.0 * i;
    run.level().points = score;
    play_to_the_menu(run, i == 3 ? &counted : nullptr);
    EXPECT_EQ(replay_score(run, 1), score) << "run " << i;
  }
  EXPECT_EQ(counted.allocations, 0u);
}

// Daily runs of one day in the same game: the second's end reads and writes the day's bests,
// writes its path as the day's ghost (a better attempt), and leads to the menu, which shows
// the day's best; the level selection opened again shows them on its DAILY button. None of
// it allocates once the first daily run has been through it.
TEST(SavePoints, AWarmDailyRunAndTheLevelSelectionReadAndWriteTheDayWithoutAllocating) {
  if (allocation_count_sees_malloc())
    GTEST_SKIP() << "this build's counter also sees the C library's own buffers (files, PNG)";
  TempFolder folder;
  RunFixture run(1, keep_a_higher_best, 7, folder.path());
  run.frames(60);
  play_to_the_menu(run, nullptr);  // the game's first run, a plain one
  const std::int64_t today = run.platform().utc_day();
  const auto open_level_selection = [&run](CountedFrames* counted) {
    ASSERT_TRUE(change_room(run.game(), "levelselect"));
    for (int i = 0; i < 30; ++i) counted != nullptr ? counted->frame() : (void)run.frames(1);
    ASSERT_EQ(run.world().screen(), "levelselect");
  };
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    run.game().next_run = {RunKind::Daily, daily_start(today, 1)};
    run.world().start_screen("level");
    run.frames(60);
    ASSERT_NE(run.world().first<objDailyRun>(), nullptr);
    const double score = 500.0 * attempt;
    run.level().points = score;
    CountedFrames counted{run};
    play_to_the_menu(run, attempt == 2 ? &counted : nullptr);
    EXPECT_EQ(counted.allocations, 0u) << "the daily run's end and the menu";
    // The day's best and the ghost are the second attempt's.
    Storage& storage = run.platform().storage();
    ASSERT_TRUE(storage.settle());
    const std::optional<DailyBests> bests =
        parse_daily(storage.read(kDailyFile).value_or(""), nullptr);
    ASSERT_TRUE(bests.has_value());
    EXPECT_EQ(bests->of(1).score, score);
    const std::optional<GhostTrack> ghost =
        parse_ghost(storage.read(ghost_file_name(1)).value_or(""), nullptr);
    ASSERT_TRUE(ghost.has_value());
    EXPECT_EQ(ghost->score, score);
    EXPECT_GT(ghost->frame_count(), 0);

    run.frames(30);  // the menu settles (its objectives come in) before the player moves on
    CountedFrames selection{run};
    open_level_selection(attempt == 2 ? &selection : nullptr);
    EXPECT_EQ(selection.allocations, 0u) << "the level selection opened";
    const auto* daily = run.world().first<objDailyButton>();
    ASSERT_NE(daily, nullptr);
    EXPECT_NE(daily->bests_text().find(std::to_string(int(score))), std::string::npos)
        << daily->bests_text();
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
