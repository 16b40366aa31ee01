// A run with an upgrade record edited to the ends of an int: play takes every level within its
// item's levels, so the penguin moves and falls as usual and the run ends; the file keeps the
// numbers it held.
#include <climits>

#include "frame/episodes.hpp"
#include "persistence/codec.hpp"
#include "persistence/ini.hpp"
#include "persistence/record_test_support.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "platform/headless/temp_folder.hpp"
#include "platform/storage.hpp"
#include "run/run_fixture.hpp"

namespace glacimo {
namespace {

using test::RunFixture;

TEST(StoredLevels, AnUpgradeRecordAtTheEndsOfAnIntPlaysANormalRun) {
  for (const double stored : {double(INT_MIN), double(INT_MAX), 1000000.0}) {
    for (int lvl = 1; lvl <= 4; ++lvl) {
      TempFolder folder;
      const std::string file = GlobalState().data_file_name[size_t(lvl)].data();
      const std::string upgrades = record_text(std::vector<double>(68, stored));
      {
        FolderStorage storage(folder.path());
        // Statistics after a finished run, every episode unlocked.
        std::vector<double> stats(27, 0);
        for (size_t k = 17; k <= 20; ++k) stats[k] = 1;
        stats[25] = stats[26] = 1;
        storage.write("set.vkd", stored_file(record_text(stats)));
        storage.write(file, stored_file(upgrades));
      }
      RunFixture run(lvl, {}, 7, folder.path());
      const std::string what = std::to_string(stored) + " in episode " + std::to_string(lvl);
      ASSERT_EQ(run.state().loads.upgrades, LoadOutcome::kLoaded) << what;
      for (const Field& field : upgrade_fields()) {
        EXPECT_EQ(field.get(run.state()), stored < 0 ? field.lo : field.hi) << field.name;
      }

      // Steered over the first row's gap until it drops through, then left and right for a
      // while. Where the view sinks on its own (episodes 1 and 3) it carries the penguin off the
      // top; where it follows the penguin, the run is ended as a hit would end it.
      run.frames(1);
      objPlayer* penguin = run.penguin();
      ASSERT_NE(penguin, nullptr) << what;
      const double start_x = penguin->x, start_y = penguin->y;
      double gap_from = 0, gap_to = run.view().width;
      run.world().each<objPlatform>([&](objPlatform& p) {
        if (p.y != 320) return;
        if (p.right < 0) gap_from = p.right_edge() + 1;
        if (p.right > 0) gap_to = p.left_edge();
      });
      const double gap_middle = (gap_from + gap_to) / 2;
      for (int i = 0; i < 600 && run.penguin() != nullptr && run.level().points == 0; ++i) {
        const double dx = gap_middle - run.penguin()->x;
        (dx < -2 ? run.platform().press(Key::Left) : run.platform().release(Key::Left));
        (dx > 2 ? run.platform().press(Key::Right) : run.platform().release(Key::Right));
        run.frames(1);
      }
      EXPECT_GT(run.level().points, 0) << what;
      for (int i = 0; i < 400 && run.penguin() != nullptr; ++i) {
        const bool right = i / 50 % 2 == 0;
        (right ? run.platform().release(Key::Left) : run.platform().press(Key::Left));
        (right ? run.platform().press(Key::Right) : run.platform().release(Key::Right));
        run.frames(1);
      }
      run.platform().release(Key::Left);
      run.platform().release(Key::Right);
      if (objPlayer* p = run.penguin()) {
        EXPECT_TRUE(p->x != start_x || p->y != start_y) << what;
        EXPECT_GT(run.level().distance, 0) << what;
        if (episode(lvl).follow_after_start) p->destroy();
      }
      EXPECT_GT(run.until([&] { return run.penguin() == nullptr; }, 60 * 60), 0) << what;
      EXPECT_GT(run.until([&] { return run.world().screen() != "level"; }, 60 * 60), 0) << what;

      // The run was booked and saved, and the save kept every number as the file held it.
      FolderStorage storage(folder.path());
      GlobalState booked;
      load_stats(booked, storage, 6);
      EXPECT_EQ(booked.totalgames, 1) << what;
      const std::optional<std::string> saved = storage.read(file);
      ASSERT_TRUE(saved.has_value()) << what;
      EXPECT_EQ(decode(ini_read(*saved).value), upgrades) << what;
    }
  }
}

}  // namespace
}  // namespace glacimo
