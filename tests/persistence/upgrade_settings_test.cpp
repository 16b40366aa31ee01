// The upgrade record (per episode, with the older layout) and the settings record.
#include <gtest/gtest.h>

#include <stdexcept>

#include "frame/global_state.hpp"
#include "persistence/ini.hpp"
#include "persistence/memory_storage.hpp"
#include "persistence/record_test_support.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/upgrade_record.hpp"

namespace glacimo {
namespace {

// 68 items where item k holds 100 + k.
std::vector<double> numbered_items() {
  std::vector<double> items;
  // Each value names its item, so a shifted record shows where every number came from: 136 can
  // only be item 36.
  for (int k = 1; k <= 68; ++k) items.push_back(100 + k);
  return items;
}

TEST(UpgradeRecord, FreshStartOwnsTheStarExceptInEpisode4) {
  for (int lvl = 1; lvl <= 4; ++lvl) {
    MemoryStorage storage;
    GlobalState state;
    state.lvl = lvl;
    EXPECT_EQ(load_data(state, storage), LoadOutcome::kMissing);
    // The default depends on the episode, so lvl must be set before loading even when there is no
    // file.
    EXPECT_EQ(state.stars, lvl == 4 ? 0 : 1) << lvl;
    EXPECT_EQ(state.penguinjump, 1);
    EXPECT_EQ(state.coinvalue, 1);
    EXPECT_EQ(state.playerspeed, 0);
  }
}

// Only a record of the older layout's length (46 items) is read in it, and only before the first
// finished run or in episode 1; a whole record of 68 is never shifted.
TEST(UpgradeRecord, OnlyARecordOfTheOlderLengthIsReadInTheOlderLayout) {
  struct Case {
    int lvl;
    bool played1_2;
    size_t items;
    // The table writes false for 0, meaning an undamaged file.
    int cut;  // 1: part of one more item follows the last "|"; 2: the file lost its closing quote
    bool older_layout;
  };
  // The older layout needs exactly 46 complete items, and either episode 1 or played1_2 still
  // false. One item less or more, a partial item after the last bar, or a lost closing quote each
  // lead to the ordinary layout.
  const Case cases[] = {
      {1, false, 68, false, false}, {1, true, 68, false, false}, {2, false, 68, false, false},
      {4, false, 68, false, false}, {2, true, 68, false, false}, {3, true, 68, false, false},
      {1, false, 46, false, true},  {1, true, 46, false, true},  {2, false, 46, false, true},
      {4, false, 46, false, true},  {2, true, 46, false, false}, {3, true, 46, false, false},
      {2, false, 45, false, false}, {1, true, 47, false, false}, {2, false, 46, 1, false},
      {1, true, 46, 2, false},      {2, false, 46, 2, false},    {1, true, 70, false, false},
  };
  for (const Case& c : cases) {
    MemoryStorage storage;
    GlobalState state;
    state.lvl = c.lvl;
    state.played1_2 = c.played1_2;
    std::vector<double> items = numbered_items();
    // Shorter records lose their tail, and the one of 70 gains two items of 999, which must be
    // ignored without counting as damage.
    items.resize(c.items, 999);
    std::string file = stored_file(record_text(items) + (c.cut == 1 ? "14" : ""));
    if (c.cut == 2) file.resize(file.size() - 2);
    storage.write(state.data_file_name[c.lvl], file);
    // Only a cut makes the outcome kRepaired; a record that is merely short or long still counts
    // as loaded.
    EXPECT_EQ(load_data(state, storage), c.cut ? LoadOutcome::kRepaired : LoadOutcome::kLoaded);

    // The numbers as stored, each where its field stands in the record written back.
    std::vector<double> expected(68, 0);
    for (size_t k = 0; k < 68; ++k) {
      if (c.older_layout) {
        // Fields 36..57 are 0; fields 58..68 come from items 36..46.
        if (k < 35) expected[k] = items[k];
        // The shift is 68 - 46 = 22 places. With k counted from 0, field 58 is k = 57 and takes
        // items[35], which is item 36 holding 136; field 68 takes items[45], holding 146.
        if (k >= 57) expected[k] = items[k - 22];
      } else if (k < items.size()) {
        // Items beyond a short record stay 0 in the expected text, and a record of 70 contributes
        // only its first 68.
        expected[k] = items[k];
      }
    }
    // The text written back carries the stored numbers, such as 102 for playerspeed, although the
    // field itself is held to 3.
    EXPECT_EQ(data_record_text(state), record_text(expected))
        << c.lvl << " " << c.played1_2 << " " << c.items;
    // Play holds each within its levels.
    EXPECT_EQ(state.playerspeed, 3);
    // The levels of powerupfrequency run from -8 up to 0, so a stored number above 100 is held to
    // 0.
    EXPECT_EQ(state.powerupfrequency, 0);
    // biggems lies in the stretch that the older layout leaves at 0. Read in the ordinary layout,
    // even 45 items reach it.
    EXPECT_EQ(state.biggems, c.older_layout || c.items < 36 ? 0 : 1);
    // lightningneeded lies in the tail that the older layout fills from items 36 to 46, so 46
    // older items give it 2, while 45 to 47 items in the ordinary layout end before it and leave
    // 0.
    EXPECT_EQ(state.lightningneeded, c.older_layout || c.items >= 62 ? 2 : 0);
  }
}

TEST(UpgradeRecord, CoinValueAndJumpAreOneWhateverTheFileHolds) {
  MemoryStorage storage;
  GlobalState state;
  state.lvl = 2;
  // A full record of 68 is never shifted, so played1_2 can keep its default here and the indices
  // below are plain field positions.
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

const Field& field_named(std::string_view name) {
  for (const Field& field : upgrade_fields()) {
    // The reference points into the table itself, not at a copy; position_of depends on that.
    if (field.name == name) return field;
  }
  // A misspelt name ends the test instead of quietly checking some other field.
  throw std::invalid_argument(std::string(name));
}

size_t position_of(std::string_view name) {
  // Subtracting addresses gives the index, which works because both belong to the same contiguous
  // table. That index is also the item's place in the record: playerspeed gives 1, the second
  // item.
  return size_t(&field_named(name) - &upgrade_fields()[0]);
}

// The record text of a file.
std::string text_of(const MemoryStorage& storage, std::string_view name) {
  // The file must exist, as the result of find is used directly. Text that cannot be decoded
  // becomes "?", which matches no record text.
  return decode(ini_read(storage.files.find(name)->second).value).value_or("?");
}

// A file may hold any whole number an int holds for a level: play takes it within the item's
// levels, and the file keeps it until play changes the level (a purchase saves the new one).
TEST(UpgradeRecord, LevelsBeyondTheirRangePlayWithinItAndStayInTheFile) {
  struct Case {
    std::string_view field;
    double stored;
    int in_play;
  };
  // Each row gives a stored number and the level play must see: below the range it is the lowest
  // level, above it the highest, and within it the number itself, as with -3 for powerupfrequency.
  // The lowest level need not be 0: penguinjump stored as 0 plays as 1.
  const Case cases[] = {
      {"playerspeed", -2147483648.0, 0},
      {"playerspeed", 1000000, 3},
      {"powerupfrequency", -2147483648.0, -8},
      {"powerupfrequency", 2147483647, 0},
      {"powerupfrequency", -3, -3},
      {"groundpound", 5, 1},
      {"hearts", 7, 0},
      {"coinvalue", 3, 1},
      {"penguinjump", 0, 1},
      {"lightningneeded", 1000000, 2},
      {"firerubysize", -1, 0},
      {"stars", -2147483648.0, 0},
  };
  for (const Case& c : cases) {
    const Field& field = field_named(c.field);
    std::vector<double> items(68, 0);
    items[position_of(c.field)] = c.stored;
    MemoryStorage storage;
    Random random(3);
    GlobalState state;
    state.lvl = 2;
    state.played1_2 = true;
    const std::string file = stored_file(record_text(items));
    storage.write("stats2.vkd", file);
    ASSERT_EQ(load_data(state, storage), LoadOutcome::kLoaded) << c.field;
    EXPECT_EQ(field.get(state), c.in_play) << c.field << " " << c.stored;

    ASSERT_TRUE(save_data(state, storage, random));
    // Saving without a change must not write the limited level: a playerspeed of 1000000 plays as
    // 3 yet stays 1000000 in the file.
    EXPECT_EQ(text_of(storage, "stats2.vkd"), record_text(items)) << c.field;

    // A purchase raises the level play sees, and the file takes the raised level.
    if (c.in_play < field.hi) {
      // The raise starts from the level in play, not from the stored number. A powerupfrequency
      // stored as -2147483648 plays as -8, and after the raise the file holds -7.
      field.set(state, c.in_play + 1);
      ASSERT_TRUE(save_data(state, storage, random));
      items[position_of(c.field)] = c.in_play + 1;
      EXPECT_EQ(text_of(storage, "stats2.vkd"), record_text(items)) << c.field;
      GlobalState again;
      again.lvl = 2;
      again.played1_2 = true;
      load_data(again, storage);
      EXPECT_EQ(field.get(again), c.in_play + 1) << c.field;
    }
  }
}

TEST(UpgradeRecord, EveryFieldAtTheEndsOfAnIntPlaysAtTheEndsOfItsLevels) {
  // These are the two ends of a 32-bit int, so they are still usable items and the load counts as
  // kLoaded, not as a repair.
  for (const double stored : {-2147483648.0, 2147483647.0}) {
    for (int lvl = 1; lvl <= 4; ++lvl) {
      const std::vector<double> items(68, stored);
      MemoryStorage storage;
      Random random(4);
      GlobalState state;
      state.lvl = lvl;
      state.played1_2 = true;
      storage.write(state.data_file_name[lvl], stored_file(record_text(items)));
      ASSERT_EQ(load_data(state, storage), LoadOutcome::kLoaded);
      for (const Field& field : upgrade_fields()) {
        // Each field is compared with its own lo and hi, so a field added to the table is covered
        // without touching this test.
        EXPECT_EQ(field.get(state), stored < 0 ? field.lo : field.hi) << field.name << " " << lvl;
      }
      ASSERT_TRUE(save_data(state, storage, random));
      EXPECT_EQ(text_of(storage, state.data_file_name[lvl]), record_text(items));
    }
  }
}

// An unusable item leaves its field at the episode's default: the lightning gems of the ice
// caves are not owned from the start, the stars of the other episodes are.
TEST(UpgradeRecord, AnUnusableItemTakesTheEpisodesDefault) {
  for (int lvl = 1; lvl <= 4; ++lvl) {
    // Four ways to be unusable: not a number, not whole, one above the largest int, and empty.
    for (const char* item : {"x", "2.5", "2147483648", ""}) {
      std::string text;
      for (size_t i = 0; i < 68; ++i)
        text += (i == position_of("stars") ? item : "0") + std::string("|");
      MemoryStorage storage;
      Random random(5);
      GlobalState state;
      state.lvl = lvl;
      state.played1_2 = true;
      storage.write(state.data_file_name[lvl], stored_file(text));
      EXPECT_EQ(load_data(state, storage), LoadOutcome::kRepaired);
      EXPECT_EQ(state.stars, lvl == 4 ? 0 : 1) << lvl << " '" << item << "'";
      // The save writes the default in place of the unusable item, which is why the next load is
      // kLoaded and finds the same stars.
      ASSERT_TRUE(save_data(state, storage, random));
      GlobalState again;
      again.lvl = lvl;
      again.played1_2 = true;
      EXPECT_EQ(load_data(again, storage), LoadOutcome::kLoaded);
      EXPECT_EQ(again.stars, lvl == 4 ? 0 : 1);
    }
  }
}

TEST(UpgradeRecord, SavedRecordLoadsBackInEachEpisodesFile) {
  MemoryStorage storage;
  Random random(9);
  GlobalState saved;
  saved.played1_2 = true;
  for (int lvl = 2; lvl <= 4; ++lvl) {
    saved.lvl = lvl;
    // One state serves three episodes, so it is reset before each. lvl must already be set, since
    // the default stars depend on it.
    default_data(saved);
    saved.playerspeed = lvl - 1;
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
    // The speeds 1, 2 and 3 differ by episode, so a record written to another episode's file would
    // show here.
    EXPECT_EQ(loaded.playerspeed, lvl - 1);
    EXPECT_EQ(loaded.powerupfrequency, -3);
    EXPECT_EQ(loaded.firerubysize, 5);
    EXPECT_EQ(loaded.stars, lvl == 4 ? 0 : 1);
  }
  // Only episode 1 uses this name, and it was never saved.
  EXPECT_FALSE(storage.exists("stats.vkd"));
}

TEST(UpgradeRecord, NoEpisodeChosenWritesNothing) {
  MemoryStorage storage;
  Random random(1);
  // lvl keeps its default, which names no episode, so there is no file to save to and save_data
  // must report false.
  GlobalState state;
  EXPECT_FALSE(save_data(state, storage, random));
  EXPECT_TRUE(storage.files.empty());
}

TEST(SettingsRecord, NoFileMeansFullSoundNoMusicAndTilt) {
  MemoryStorage storage;
  GlobalState state;
  // All three values differ from the defaults, so the checks prove that loading replaces them.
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
  // Neither 0.1 nor 2/3 has an exact binary form, so equality after loading holds only if the text
  // carries enough digits to give back the same double.
  state.musicvolume = 2.0 / 3;
  state.controls = 1;
  save_settings(state, storage, random);
  // The digits must also be no more than needed: 0.1 is written as such, without a long tail.
  EXPECT_EQ(settings_record_text(state).substr(0, 4), "0.1|");
  GlobalState loaded;
  EXPECT_EQ(load_settings(loaded, storage), LoadOutcome::kLoaded);
  EXPECT_EQ(loaded.soundvolume, 0.1);
  EXPECT_EQ(loaded.musicvolume, 2.0 / 3);
  EXPECT_EQ(loaded.controls, 1);
}

TEST(SettingsRecord, OtherWritersNumbersLoad) {
  MemoryStorage storage;
  // Trailing zeros, surrounding spaces, a missing leading 0 and a whole number written as 2.0 are
  // all accepted, and none of them counts as a repair.
  storage.write("opt.vkd", stored_file("0.50| .25 |2.0|"));
  GlobalState state;
  EXPECT_EQ(load_settings(state, storage), LoadOutcome::kLoaded);
  EXPECT_EQ(state.soundvolume, 0.5);
  EXPECT_EQ(state.musicvolume, 0.25);
  EXPECT_EQ(state.controls, 2);
}

}  // namespace
}  // namespace glacimo
