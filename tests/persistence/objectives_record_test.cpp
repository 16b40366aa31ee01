// The objectives record: the queue lists and the 3 x 3 grid of displayed objectives.
#include "persistence/objectives_record.hpp"

#include <gtest/gtest.h>

#include "frame/global_state.hpp"
#include "persistence/codec.hpp"
#include "persistence/ini.hpp"
#include "persistence/memory_storage.hpp"
#include "persistence/record_test_support.hpp"

namespace glacimo {
namespace {

// Checks the record from its text forms up to whole files in a memory storage. States from
// played_state() are saved with these three slots and loaded into a second state, or a
// hand-written record text is stored and loaded. The level in the state picks the file, so saving
// and loading must agree on it. The later tests pin down what a load does with an absent, outdated
// or partly unusable record: queue and slots are judged apart, and one can survive the other.
const StoredSlots kThree = {StoredObjective{"objObjectiveKills", 1, 12},
                            StoredObjective{"objObjectiveTotalDistance", 3, 0.5},
                            StoredObjective{"objObjectiveKills", 4, 250}};

// Both played flags are set because load_objectives() starts afresh if either is false. The queue
// has as many tiers as names; unequal lists would make it unusable.
GlobalState played_state(int lvl) {
  GlobalState state;
  state.lvl = lvl;
  state.played1_2 = true;
  state.played1_3 = true;
  state.objectives_list = {"objObjectiveTime", "objObjectiveCoins", "objObjectiveScore"};
  state.tier_list = {1, 2, 4};
  return state;
}

TEST(ObjectivesRecord, TextFormsReadBackAndHoldNoBar) {
  const std::vector<std::vector<std::string>> name_lists = {
      {}, {"objObjectiveTime"}, {"objObjectiveKills", "objObjectiveKills", "obj_2"}};
  for (const auto& names : name_lists) {
    const std::string text = list_text(names);
    // The bar ends each field of the record, so one inside a list would shift the fields after it.
    EXPECT_EQ(text.find('|'), std::string::npos);
    EXPECT_EQ(read_name_list(text), names) << text;
  }
  const std::vector<std::vector<int>> tier_lists = {{}, {4}, {1, 1, 2, 3, 4}};
  for (const auto& tiers : tier_lists) EXPECT_EQ(read_tier_list(list_text(tiers)), tiers);

  const std::array<StoredObjective, 3> shown = {*kThree[0], *kThree[1], *kThree[2]};
  const std::string grid = grid_text(shown);
  // The grid is stored by rows (names, tiers, progress), so a slot is a column: the second is
  // objObjectiveTotalDistance, 3, 0.5.
  EXPECT_EQ(grid, "objObjectiveKills,objObjectiveTotalDistance,objObjectiveKills;1,3,4;12,0.5,250");
  bool usable = false;
  EXPECT_EQ(read_grid(grid, &usable), kThree);
  EXPECT_TRUE(usable);
}

TEST(ObjectivesRecord, SavedQueueAndSlotsLoadBack) {
  for (int lvl = 1; lvl <= 4; ++lvl) {
    MemoryStorage storage;
    Random random(lvl);
    const GlobalState saved = played_state(lvl);
    ASSERT_TRUE(save_objectives(saved, storage, random, kThree));
    ASSERT_TRUE(storage.exists(saved.objectives_file_name[lvl]));

    GlobalState loaded = played_state(lvl);
    // Emptied first, so that the lists compared below can only have come from the file.
    loaded.objectives_list.clear();
    loaded.tier_list.clear();
    const ObjectivesLoad load = load_objectives(loaded, storage);
    EXPECT_EQ(load.outcome, LoadOutcome::kLoaded);
    EXPECT_FALSE(load.fresh_queue);
    EXPECT_EQ(load.slots, kThree);
    EXPECT_EQ(loaded.objectives_list, saved.objectives_list);
    EXPECT_EQ(loaded.tier_list, saved.tier_list);
  }
}

TEST(ObjectivesRecord, AnEmptySlotWritesNothing) {
  MemoryStorage storage;
  Random random(1);
  const GlobalState state = played_state(2);
  ASSERT_TRUE(save_objectives(state, storage, random, kThree));
  const std::string before = storage.files["obj2.vkd"];
  StoredSlots two = kThree;
  two[1].reset();
  // One empty slot of the three refuses the whole save, and the complete record written before it
  // stays.
  EXPECT_FALSE(save_objectives(state, storage, random, two));
  EXPECT_EQ(storage.files["obj2.vkd"], before);
}

TEST(ObjectivesRecord, StartsAfreshWithoutAFileOrBeforeTheCurrentLayout) {
  struct Case {
    bool played1_2, played1_3, file;
  };
  // Each row takes away just one of the three things a load needs.
  const Case cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    MemoryStorage storage;
    Random random(1);
    GlobalState state = played_state(3);
    // Saved while both flags are still true; the row's flags are set afterwards and touch only the
    // load.
    if (c.file) save_objectives(state, storage, random, kThree);
    const MemoryStorage before = storage;
    state.played1_2 = c.played1_2;
    state.played1_3 = c.played1_3;
    const ObjectivesLoad load = load_objectives(state, storage);
    EXPECT_TRUE(load.fresh_queue);
    EXPECT_EQ(load.slots, StoredSlots{});
    // Starting afresh neither changes the old file nor sets a copy aside.
    EXPECT_EQ(storage.files, before.files);
  }
}

TEST(ObjectivesRecord, UnusableQueueOrCellsLoadWhatIsUsable) {
  struct Case {
    const char* text;
    bool fresh_queue;
    std::array<bool, 3> slot_filled;
    LoadOutcome outcome;
  };
  // The fields are names, tiers and grid. Two names with one tier, a tier of 9 or an empty name
  // cost the queue but not the slots. In the grid a bad cell empties only its own column: tiers
  // 1,0,2.5 leave the first slot alone filled, while a grid without its third row fills none. A
  // field that is present but unusable means kRepaired; a text that ends early does not, so "a|1|"
  // is kLoaded although "|||", with its empty grid field, is repaired.
  const Case cases[] = {
      {"|||", false, {false, false, false}, LoadOutcome::kRepaired},  // empty queue, no grid
      {"a,b|1,2|x,y,z;1,2,3;0,0,0|", false, {true, true, true}, LoadOutcome::kLoaded},
      {"a,b|1|x,y,z;1,2,3;0,0,0|", true, {true, true, true}, LoadOutcome::kRepaired},
      {"a,b|1,9|x,y,z;1,2,3;0,0,0|", true, {true, true, true}, LoadOutcome::kRepaired},
      {"a,,b|1,2,3|x,y,z;1,2,3;0,0,0|", true, {true, true, true}, LoadOutcome::kRepaired},
      {"a|1|x,y z,w;1,2,3;0,0,0|", false, {true, false, true}, LoadOutcome::kRepaired},
      {"a|1|x,y,z;1,0,2.5;0,0,0|", false, {true, false, false}, LoadOutcome::kRepaired},
      {"a|1|x,y,z;1,2|", false, {false, false, false}, LoadOutcome::kRepaired},
      // A name longer than any kind's cannot be held: its slot stays empty.
      {"a|1|x,objObjectiveOfANameFarLongerThanAnyKindOfTheGame,z;1,2,3;0,0,0|",
       false,
       {true, false, true},
       LoadOutcome::kRepaired},
      {"a|1|", false, {false, false, false}, LoadOutcome::kLoaded},  // short: no grid
      {"a|", true, {false, false, false}, LoadOutcome::kLoaded},
  };
  for (const Case& c : cases) {
    MemoryStorage storage;
    storage.write("obj.vkd", stored_file(c.text));
    GlobalState state = played_state(1);
    const ObjectivesLoad load = load_objectives(state, storage);
    EXPECT_EQ(load.outcome, c.outcome) << c.text;
    EXPECT_EQ(load.fresh_queue, c.fresh_queue) << c.text;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(load.slots[i].has_value(), c.slot_filled[i]) << c.text;
    // A repair keeps the file as found under ".bad"; a short but accepted text leaves no such
    // copy.
    EXPECT_EQ(storage.exists("obj.vkd.bad"), c.outcome == LoadOutcome::kRepaired) << c.text;
  }
}

TEST(ObjectivesRecord, AnUnusableProgressReadsAsZero) {
  MemoryStorage storage;
  // Unlike a bad name or tier, a bad progress does not empty its slot: -1 and nan become 0 and the
  // objective stays on display.
  storage.write("obj.vkd", stored_file("||a,b,c;1,2,3;7,-1,nan|"));
  GlobalState state = played_state(1);
  const ObjectivesLoad load = load_objectives(state, storage);
  ASSERT_TRUE(load.slots[0] && load.slots[1] && load.slots[2]);
  EXPECT_EQ(load.slots[0]->progress, 7);
  EXPECT_EQ(load.slots[1]->progress, 0);
  EXPECT_EQ(load.slots[2]->progress, 0);
}

}  // namespace
}  // namespace glacimo
