// The statistics record: balances per episode, the older best score, the calendar unlocks.
#include "persistence/stats_record.hpp"

#include <gtest/gtest.h>

#include "frame/global_state.hpp"
#include "persistence/memory_storage.hpp"
#include "persistence/record_test_support.hpp"

namespace glacimo {
namespace {

// A 27-field statistics text: balances coins, gems, pumpkins, snowballs; the given best score,
// flags and unlocked episodes.
std::string stats_text(double bestscore, bool played1_2,
                       std::array<int, 5> unlocked = {0, 1, 0, 0, 0}) {
  // Order is the whole contract here, since items are known only by position: item 1 is coins,
  // item 2 the older best score, items 15 to 17 gems, pumpkins and snowballs, items 18 to 21 the
  // unlocks of episodes 1 to 4, items 22 to 25 their best scores, items 26 and 27 the format
  // flags. unlocked[0] is never written, and the last flag is fixed at 1.
  return record_text({100,
                      bestscore,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      200,
                      300,
                      400,
                      double(unlocked[1]),
                      double(unlocked[2]),
                      double(unlocked[3]),
                      double(unlocked[4]),
                      11,
                      22,
                      33,
                      44,
                      double(played1_2),
                      1});
}

TEST(StatsRecord, FirstStartHasNothingButEpisode1) {
  MemoryStorage storage;
  GlobalState state;
  // The episode and the balance are filled in beforehand, so the checks prove that a load without
  // a file resets what an earlier session left, rather than finding a fresh state's zeros.
  state.lvl = 2;
  state.currency = 55;
  // Month 5 raises no calendar unlock, which keeps newlevel false further down.
  EXPECT_EQ(load_stats(state, storage, 5), LoadOutcome::kMissing);
  EXPECT_EQ(state.currency, 0);
  EXPECT_EQ(state.coins + state.gems + state.pumpkins + state.snowballs, 0);
  EXPECT_EQ(state.unlocked, (std::array<bool, 5>{false, true, false, false, false}));
  EXPECT_FALSE(state.played1_2);
  EXPECT_FALSE(state.played1_3);
  EXPECT_FALSE(state.newlevel);
}

TEST(StatsRecord, CalendarMonthRaisesPendingUnlocks) {
  struct Case {
    int month;
    bool unlocked3, unlocked4;
    bool unlock3, unlock4;
  };
  // Month 10 offers episode 3 and month 12 offers episode 4, each only while that episode is still
  // locked; months 11 and 1 offer nothing. So {12, false, true} expects no pending unlock, because
  // episode 4 is already open.
  const Case cases[] = {
      {10, false, false, true, false},  {10, true, false, false, false},
      {11, false, false, false, false}, {12, false, false, false, true},
      {12, false, true, false, false},  {1, false, false, false, false},
  };
  for (const Case& c : cases) {
    // The rule must hold on a first start too, where the locks come from the defaults instead of
    // from items 20 and 21.
    for (const bool with_file : {false, true}) {
      MemoryStorage storage;
      if (with_file) {
        storage.write("set.vkd",
                      stored_file(stats_text(0, true, {0, 1, 0, c.unlocked3, c.unlocked4})));
      } else if (c.unlocked3 || c.unlocked4) {
        continue;  // with no file every later episode is locked
      }
      GlobalState state;
      load_stats(state, storage, c.month);
      EXPECT_EQ(state.unlock[3], c.unlock3) << c.month << with_file;
      EXPECT_EQ(state.unlock[4], c.unlock4) << c.month << with_file;
      // newlevel is the summary of the pending unlocks: it is set exactly when one of the two was
      // raised.
      EXPECT_EQ(state.newlevel, c.unlock3 || c.unlock4) << c.month << with_file;
      // A pending unlock does not open the episode. In month 10 with episode 3 locked, unlock[3]
      // becomes true while unlocked[3] stays false.
      EXPECT_EQ(state.unlocked[3], c.unlocked3);
      EXPECT_EQ(state.unlocked[4], c.unlocked4);
    }
  }
}

TEST(StatsRecord, BestScoreGoesToEpisode1BeforeTheFirstFinishedRun) {
  for (const bool played1_2 : {false, true}) {
    MemoryStorage storage;
    storage.write("set.vkd", stored_file(stats_text(900, played1_2)));
    GlobalState state;
    load_stats(state, storage, 5);
    EXPECT_EQ(state.bestscore, 900);
    // The file holds both 900 in item 2 and 11 in item 22. With played1_2 at 0 the older score
    // wins and best[1] is 900; with it at 1, best[1] keeps its own 11. The other episodes' scores
    // are read as stored either way.
    EXPECT_EQ(state.best[1], played1_2 ? 11 : 900);
    EXPECT_EQ(state.best[4], 44);
  }
}

TEST(StatsRecord, Episode1IsUnlockedWhateverTheFileSays) {
  MemoryStorage storage;
  // Item 18 is 0 here, so the file itself claims that episode 1 is locked, while episode 2 is open
  // as usual.
  storage.write("set.vkd", stored_file(stats_text(0, true, {0, 0, 1, 0, 0})));
  GlobalState state;
  load_stats(state, storage, 5);
  EXPECT_TRUE(state.unlocked[1]);
  EXPECT_TRUE(state.unlocked[2]);
}

TEST(StatsRecord, RunningBalanceComesFromAndGoesBackToItsEpisode) {
  // Members are named by pointer so that one loop body serves each balance. Episode 0, where none
  // is chosen, shares the coins with episode 1.
  const std::pair<int, double GlobalState::*> balances[] = {{0, &GlobalState::coins},
                                                            {1, &GlobalState::coins},
                                                            {2, &GlobalState::gems},
                                                            {3, &GlobalState::pumpkins},
                                                            {4, &GlobalState::snowballs}};
  for (const auto& [lvl, field] : balances) {
    MemoryStorage storage;
    Random random(4);
    storage.write("set.vkd", stored_file(stats_text(0, true)));
    GlobalState state;
    // lvl has to be set before the load, because it decides which balance is copied into currency.
    state.lvl = lvl;
    load_stats(state, storage, 5);
    const double stored = state.*field;
    EXPECT_EQ(state.currency, stored) << lvl;
    // Only currency changes during play; the episode's own field catches up through the save. For
    // episode 2, gems are stored as 200, currency goes to 240, and the reloaded gems must be 240.
    state.currency += 40;
    save_stats(state, storage, random);

    GlobalState reloaded;
    reloaded.lvl = lvl;
    load_stats(reloaded, storage, 5);
    EXPECT_EQ(reloaded.*field, stored + 40) << lvl;
    // The total of 1040 shows that the 40 was added once and that the other three balances were
    // left alone.
    EXPECT_EQ(reloaded.coins + reloaded.gems + reloaded.pumpkins + reloaded.snowballs,
              100 + 200 + 300 + 400 + 40);
  }
}

TEST(StatsRecord, SwitchingEpisodesKeepsEachBalanceApart) {
  MemoryStorage storage;
  Random random(5);
  GlobalState state;
  state.lvl = 2;
  load_stats(state, storage, 5);
  state.currency += 40;  // a run in episode 2
  // Saving must come before lvl changes, since the save puts currency into the balance of the
  // current episode. Saved after the switch, these 40 would land in coins.
  save_stats(state, storage, random);
  state.lvl = 1;  // loading episode 1 reloads the statistics
  default_stats(state);
  load_stats(state, storage, 5);
  EXPECT_EQ(state.gems, 40);
  // Episode 1 has earned nothing yet, so currency must drop from 40 to the stored coins, 0.
  EXPECT_EQ(state.currency, 0);
  state.currency = 7;
  save_stats(state, storage, random);
  state.lvl = 2;
  load_stats(state, storage, 5);
  EXPECT_EQ(state.currency, 40);
  EXPECT_EQ(state.coins, 7);
}

TEST(StatsRecord, EveryFieldReadsBack) {
  MemoryStorage storage;
  Random random(6);
  GlobalState state;
  // Most items hold their own position as their value, so a field read from a neighbouring place
  // shows at once. The unlocks and flags can only be 0 or 1.
  storage.write("set.vkd",
                stored_file(record_text({1,  2,  3,  4, 5, 6, 7, 8,  9,  10, 11, 12, 13, 14,
                                         15, 16, 17, 1, 1, 0, 1, 22, 23, 24, 25, 1,  0})));
  EXPECT_EQ(load_stats(state, storage, 5), LoadOutcome::kLoaded);
  EXPECT_EQ(state.objectivescompleted, 14);
  EXPECT_EQ(state.snowballs, 17);
  EXPECT_EQ(state.best[1], 22);
  EXPECT_TRUE(state.played1_2);
  EXPECT_FALSE(state.played1_3);
  // The text is taken before saving and compared with that of a second state, so a field lost on
  // either the way out or the way in breaks the match.
  const std::string text = stats_record_text(state);
  save_stats(state, storage, random);
  GlobalState again;
  load_stats(again, storage, 5);
  EXPECT_EQ(stats_record_text(again), text);
  EXPECT_EQ(text, "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|1|1|0|1|22|23|24|25|1|0|");
}

}  // namespace
}  // namespace glacimo

namespace glacimo {
namespace {

// The format flags come from the file, or are 0 for an older record that ends before them and on
// a first start; where the file does not tell them they are taken as set, so that no other
// record is read in an older layout and no objectives are cleared.
TEST(StatsRecord, FormatFlagsTheFileDoesNotTellAreTakenAsSet) {
  const auto items = [](size_t n, std::string_view flag1_2, std::string_view flag1_3) {
    std::string text;
    // A length below 25 ends the text early with no flags at all; 26 adds only the first flag and
    // 27 adds both.
    for (size_t i = 0; i < 25 && i < n; ++i) text += "1|";
    if (n > 25) text += std::string(flag1_2) + "|";
    if (n > 26) text += std::string(flag1_3) + "|";
    return text;
  };
  struct Case {
    std::string name;
    std::optional<std::string> file;  // nothing: no file
    LoadOutcome outcome;
    bool played1_2, played1_3;
  };
  // Its length also serves the case with the lost quote below: that text differs only in its
  // flags, so both files are equally long.
  const std::string whole = stored_file(items(27, "1", "1"));
  // A flag is false when the file says 0 or validly ends before it, and true when damage hides it.
  // Cutting the 54 characters of 27 items to 53 removes the last bar, so played1_3 is unknown and
  // becomes true, while played1_2 still reads as 0.
  const Case cases[] = {
      {"no file", std::nullopt, LoadOutcome::kMissing, false, false},
      {"whole", whole, LoadOutcome::kLoaded, true, true},
      {"whole, flags 0", stored_file(items(27, "0", "0")), LoadOutcome::kLoaded, false, false},
      {"older, 26 items", stored_file(items(26, "1", "")), LoadOutcome::kLoaded, true, false},
      {"older, 25 items", stored_file(items(25, "", "")), LoadOutcome::kLoaded, false, false},
      {"flags unusable", stored_file(items(27, "x", "2")), LoadOutcome::kRepaired, true, true},
      {"played1_3 unusable", stored_file(items(27, "0", "-1")), LoadOutcome::kRepaired, false,
       true},
      {"cut off in its last item", stored_file(items(27, "0", "0").substr(0, 53)),
       LoadOutcome::kRepaired, false, true},
      {"lost its closing quote", stored_file(items(27, "0", "0")).substr(0, whole.size() - 2),
       LoadOutcome::kRepaired, false, false},
      {"cut off after the flags' bars", stored_file(items(27, "0", "0") + "3"),
       LoadOutcome::kRepaired, false, false},
      {"cut off before them", stored_file(items(20, "", "") + "4"), LoadOutcome::kRepaired, true,
       true},
      {"undecodable", "[A]\nA=\"MTAwMAM2*\"\n", LoadOutcome::kDamaged, true, true},
      {"blank", "", LoadOutcome::kDamaged, true, true},
  };
  for (const Case& c : cases) {
    MemoryStorage storage;
    // No file and an empty file are different cases: the first is a first start with both flags
    // false, the second is damage with both taken as set.
    if (c.file) storage.write(kStatsFile, *c.file);
    GlobalState state;
    EXPECT_EQ(load_stats(state, storage, 6), c.outcome) << c.name;
    EXPECT_EQ(state.loads.stats, c.outcome) << c.name;
    EXPECT_EQ(state.played1_2, c.played1_2) << c.name;
    EXPECT_EQ(state.played1_3, c.played1_3) << c.name;
  }
}

// Every damage is told once, with the name of the file kept; the list stays short.
TEST(StatsRecord, EachDamageLeavesOneNoticeNamingTheCopy) {
  MemoryStorage storage;
  GlobalState state;
  storage.write(kStatsFile, "[A]\nA=\"damaged\"\n");
  load_stats(state, storage, 6);
  storage.write(kStatsFile, "[A]\nA=\"damaged again\"\n");
  load_stats(state, storage, 6);
  // The damaged file was moved aside by the load before, so this one finds nothing and adds no
  // notice.
  load_stats(state, storage, 6);  // no file now: nothing to tell
  // The leading x makes one item unusable but leaves the rest readable. Such a file is repaired
  // and copied rather than moved, so it is still there for the next load, which must not report it
  // again.
  storage.write(kStatsFile, stored_file("x|" + stats_text(0, true)));
  load_stats(state, storage, 6);
  load_stats(state, storage, 6);  // the same repaired file again
  EXPECT_EQ(state.notices,
            (std::vector<std::string>{
                "A damaged save file was kept as set.vkd.bad; your other progress is safe.",
                "A damaged save file was kept as set.vkd.bad2; your other progress is safe.",
                "Part of the save file set.vkd could not be read; a copy was kept as set.vkd.bad3.",
            }));
  // With three notices present, twenty more run past the limit, and the list must stop at
  // kMaxNotices.
  for (int i = 0; i < 20; ++i) add_notice(state, "notice " + std::to_string(i));
  EXPECT_EQ(state.notices.size(), SavedState::kMaxNotices);
}

}  // namespace
}  // namespace glacimo
