// The upgrade record (per episode, with the older layout) and the settings record.
#include <gtest/gtest.h>

#include "frame/global_state.hpp"
#include "persistence/memory_storage.hpp"
#include "persistence/record_test_support.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/upgrade_record.hpp"

namespace glacimo {
namespace {

// 68 items where item k holds 100 + k.
std::vector<double> numbered_items() {
  std::vector<double> items;
  for (int k = 1; k <= 68; ++k) items.push_back(100 + k);
  return items;
}

TEST(UpgradeRecord, FreshStartOwnsTheStarExceptInEpisode4) {
  for (int lvl = 1; lvl <= 4; ++lvl) {
    MemoryStorage storage;
    GlobalState state;
    state.lvl = lvl;
    EXPECT_EQ(load_data(state, storage), LoadOutcome::kMissing);
    EXPECT_EQ(state.stars, lvl == 4 ? 0 : 1) << lvl;
    EXPECT_EQ(state.penguinjump, 1);
    EXPECT_EQ(state.coinvalue, 1);
    EXPECT_EQ(state.playerspeed, 0);
  }
}

TEST(UpgradeRecord, OlderLayoutBeforeTheFirstRunAndAlwaysInEpisode1) {
  struct Case {
    int lvl;
    bool played1_2;
    bool older_layout;
  };
  const Case cases[] = {{1, false, true}, {1, true, true},  {2, false, true},
                        {2, true, false}, {3, true, false}, {4, false, true}};
  for (const Case& c : cases) {
    MemoryStorage storage;
    GlobalState state;
    state.lvl = c.lvl;
    state.played1_2 = c.played1_2;
    storage.write(state.data_file_name[c.lvl], stored_file(record_text(numbered_items())));
    ASSERT_EQ(load_data(state, storage), LoadOutcome::kLoaded);

    std::vector<double> expected = numbered_items();
    if (c.older_layout) {
      // Fields 36..57 are 0; fields 58..68 come from items 36..46.
      for (int k = 36; k <= 57; ++k) expected[k - 1] = 0;
      for (int k = 58; k <= 68; ++k) expected[k - 1] = 100 + (k - 22);
    }
    expected[0] = expected[13] = 1;  // penguinjump and coinvalue
    EXPECT_EQ(data_record_text(state), record_text(expected)) << c.lvl << c.played1_2;
    // The names sit where the stored order puts them.
    EXPECT_EQ(state.powerupfrequency, 135);
    EXPECT_EQ(state.biggems, c.older_layout ? 0 : 136);
    EXPECT_EQ(state.skeletonpenguin, c.older_layout ? 0 : 157);
    EXPECT_EQ(state.lightningkills, c.older_layout ? 136 : 158);
    EXPECT_EQ(state.firerubysize, c.older_layout ? 146 : 168);
  }
}

TEST(UpgradeRecord, CoinValueAndJumpAreOneWhateverTheFileHolds) {
  MemoryStorage storage;
  GlobalState state;
  state.lvl = 2;
  std::vector<double> items(68, 0);
  items[0] = 0;   // penguinjump
  items[13] = 3;  // coinvalue
  items[1] = 2;   // playerspeed
  storage.write("stats2.vkd", stored_file(record_text(items)));
  load_data(state, storage);
  EXPECT_EQ(state.penguinjump, 1);
  EXPECT_EQ(state.coinvalue, 1);
  EXPECT_EQ(state.playerspeed, 2);
}

TEST(UpgradeRecord, SavedRecordLoadsBackInEachEpisodesFile) {
  MemoryStorage storage;
  Random random(9);
  GlobalState saved;
  saved.played1_2 = true;
  for (int lvl = 2; lvl <= 4; ++lvl) {
    saved.lvl = lvl;
    default_data(saved);
    saved.playerspeed = lvl;
    saved.powerupfrequency = -3;
    saved.lightningneeded = 2;
    saved.firerubysize = 5;
    ASSERT_TRUE(save_data(saved, storage, random));
  }
  for (int lvl = 2; lvl <= 4; ++lvl) {
    GlobalState loaded;
    loaded.played1_2 = true;
    loaded.lvl = lvl;
    EXPECT_EQ(load_data(loaded, storage), LoadOutcome::kLoaded);
    EXPECT_EQ(loaded.playerspeed, lvl);
    EXPECT_EQ(loaded.powerupfrequency, -3);
    EXPECT_EQ(loaded.firerubysize, 5);
    EXPECT_EQ(loaded.stars, lvl == 4 ? 0 : 1);
  }
  EXPECT_FALSE(storage.exists("stats.vkd"));
}

TEST(UpgradeRecord, NoEpisodeChosenWritesNothing) {
  MemoryStorage storage;
  Random random(1);
  GlobalState state;
  EXPECT_FALSE(save_data(state, storage, random));
  EXPECT_TRUE(storage.files.empty());
}

TEST(SettingsRecord, NoFileMeansFullSoundNoMusicAndTilt) {
  MemoryStorage storage;
  GlobalState state;
  state.soundvolume = 0.2;
  state.musicvolume = 0.9;
  state.controls = 2;
  EXPECT_EQ(load_settings(state, storage), LoadOutcome::kMissing);
  EXPECT_EQ(state.soundvolume, 1);
  EXPECT_EQ(state.musicvolume, 0);
  EXPECT_EQ(state.controls, 0);
}

TEST(SettingsRecord, VolumesReadBackExactly) {
  MemoryStorage storage;
  Random random(2);
  GlobalState state;
  state.soundvolume = 0.1;
  state.musicvolume = 2.0 / 3;
  state.controls = 1;
  save_settings(state, storage, random);
  EXPECT_EQ(settings_record_text(state).substr(0, 4), "0.1|");
  GlobalState loaded;
  EXPECT_EQ(load_settings(loaded, storage), LoadOutcome::kLoaded);
  EXPECT_EQ(loaded.soundvolume, 0.1);
  EXPECT_EQ(loaded.musicvolume, 2.0 / 3);
  EXPECT_EQ(loaded.controls, 1);
}

TEST(SettingsRecord, OtherWritersNumbersLoad) {
  MemoryStorage storage;
  storage.write("opt.vkd", stored_file("0.50| .25 |2.0|"));
  GlobalState state;
  EXPECT_EQ(load_settings(state, storage), LoadOutcome::kLoaded);
  EXPECT_EQ(state.soundvolume, 0.5);
  EXPECT_EQ(state.musicvolume, 0.25);
  EXPECT_EQ(state.controls, 2);
}

}  // namespace
}  // namespace glacimo
