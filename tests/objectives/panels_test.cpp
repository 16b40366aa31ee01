// The objectives on the menu through the frame loop: the slots filled from the queue one after
// another, a bar filling toward a running total, a tick dropping onto a reached objective, the
// tap that claims its reward and the payment once the message is closed; and the episode's
// objectives on file, read back by a second start of the game.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/world.hpp"
#include "frame/control.hpp"
#include "frame/widgets.hpp"
#include "objectives/catalogue.hpp"
#include "objectives/objective.hpp"
#include "objectives/queue.hpp"
#include "persistence/record_test_support.hpp"
#include "persistence/stats_record.hpp"
#include "platform/headless/temp_folder.hpp"
#include "support/game_fixture.hpp"
#include "world/particles.hpp"

namespace glacimo {
namespace {

using test::GameFixture;

constexpr double kMiddle = 90;
constexpr double kSlotY[] = {116, 145, 174};  // the slots' rows on the menu

// A run has been played: the statistics on file say so (loading an episode reads them again).
void after_a_run(GameFixture& f) {
  f.state().totalgames = 1;
  f.state().played1_2 = true;
  ASSERT_TRUE(save_stats(f.state(), f.storage(), f.game->random()));
}

// The menu of an episode after a run, its slots filled from the episode's own queue.
struct Menu {
  explicit Menu(int lvl, const std::string& folder = "") : f(folder) {
    f.start();
    f.frames(1);
    GlobalState& s = f.state();
    s.intro = false;
    after_a_run(f);
    s.lvl = lvl;
    f.world().first<objControl>()->loadEpisode();
    f.world().goto_screen("menu");
    f.frames(1);
  }
  objObjective* slot(size_t i) {
    Entity* e = f.world().resolve(f.state().objective[i]);
    return e != nullptr && e->alive() ? static_cast<objObjective*>(e) : nullptr;
  }
  // An objective of a kind and tier in slot i in place of the one there, fully shown.
  objObjective& put(size_t i, const char* kind, int tier, double earned) {
    if (objObjective* old = slot(i)) old->destroy();
    GlobalState& s = f.state();
    objObjective& o =
        create_objective(*f.game, *objective_kind(kind), tier, s.objective_x[i], s.objective_y[i]);
    o.progress_target = earned;
    s.objective[i] = o.handle();
    return o;
  }
  void press(double x, double y) {
    f.platform->touch_down(0, x, y);
    f.frames(1);
  }
  void release(double x, double y) {
    f.platform->touch_move(0, x, y);
    f.platform->touch_up(0);
    f.frames(1);
  }
  objMessageBox* box() { return f.world().first<objMessageBox>(); }
  GameFixture f;
};

TEST(ObjectivePanels, AFreshEpisodeShowsTheFirstThreeOfItsQueueOneAfterAnother) {
  Menu m(1);
  std::array<int, 3> appeared{};
  for (int frame = 1; frame <= 120; ++frame) {
    m.f.frames(1);
    for (size_t i = 0; i < 3; ++i)
      if (appeared[i] == 0 && m.slot(i) != nullptr && m.slot(i)->image_alpha > 1e-6)
        appeared[i] = frame;
  }
  EXPECT_EQ(m.f.state().objectives_list.size(), 79u - 3u);
  for (size_t i = 0; i < 3; ++i) {
    objObjective* o = m.slot(i);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tier, 1);
    EXPECT_EQ(o->index, int(i));  // found its slot as it came in
    EXPECT_EQ(o->y, kSlotY[i]);
    EXPECT_NEAR(o->x, kMiddle, 0.01);  // slid in from the left
    EXPECT_TRUE(o->visible);
  }
  // Each comes in three quarters of a second after the one above it.
  EXPECT_EQ(appeared[1] - appeared[0], 15);
  EXPECT_EQ(appeared[2] - appeared[1], 15);

  // Hidden off the menu, and back on it they slide in again.
  m.f.world().goto_screen("options");
  m.f.frames(1);
  EXPECT_FALSE(m.slot(0)->visible);
  m.f.world().goto_screen("menu");
  m.f.frames(1);
  EXPECT_TRUE(m.slot(0)->visible);
  EXPECT_LT(m.slot(0)->x, 0);
}

TEST(ObjectivePanels, ARunningTotalsBarGrowsTowardWhatWasEarnedAndStops) {
  Menu m(1);
  objObjective& o = m.put(1, "objObjectiveTotalKills", 3, 50);  // 50 of 100
  ASSERT_EQ(o.progress_max, 100);
  ASSERT_TRUE(o.shows_bar());
  double before = o.progress;
  for (int frame = 1; frame <= 110; ++frame) {
    m.f.frames(1);
    ASSERT_NEAR(o.progress - before, 100.0 / 220, 1e-9) << frame;
    before = o.progress;
  }
  m.f.frames(3);
  EXPECT_EQ(o.progress, 50);
  EXPECT_FALSE(o.complete);
  EXPECT_FALSE(o.fallingtick);
}

TEST(ObjectivePanels, AReachedSingleGameObjectiveCompletesOnceShownAndItsTickDrops) {
  Menu m(1);
  objObjective& o = m.put(0, "objObjectiveDistance", 2, 300);
  EXPECT_FALSE(o.shows_bar());
  o.image_alpha = -0.5;  // still waiting its turn
  m.f.frames(9);
  EXPECT_FALSE(o.complete);
  m.f.frames(3);
  ASSERT_TRUE(o.complete);
  EXPECT_TRUE(o.fallingtick);
  EXPECT_FALSE(o.drawtick);
  EXPECT_LT(o.depth, objObjective::kDepth);  // the big tick passes in front of the others
  // A tap before the tick has landed does nothing.
  m.press(kMiddle, kSlotY[0]);
  EXPECT_FALSE(o.pressed);
  m.release(kMiddle, kSlotY[0]);
  EXPECT_FALSE(o.claim);
  const int dust = m.f.world().count<objDust>();
  int frames = 0;
  while (!o.drawtick && frames < 60) {
    m.f.frames(1);
    ++frames;
  }
  EXPECT_TRUE(o.drawtick);
  EXPECT_FALSE(o.fallingtick);
  EXPECT_NEAR(frames, 22, 2);                         // from eight times its size, 0.3 a frame
  EXPECT_EQ(m.f.world().count<objDust>(), dust + 1);  // the puff where it landed
  const objDust* puff = m.f.world().first<objDust>();
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->image_xscale, 1.5);
  EXPECT_EQ(puff->x, o.x - 57);
  // Later it sparkles now and then, on the panel.
  std::set<std::uint64_t> sparkles;
  for (int frame = 0; frame < 180; ++frame) {
    m.f.frames(1);
    m.f.world().each<objDust>([&](objDust& d) {
      if (d.sprite == nullptr || d.sprite->name != "spr_sparkle") return;
      sparkles.insert(d.serial());
      EXPECT_GE(d.x, o.x - 74);
      EXPECT_LT(d.x, o.x + 74 - 16);
      EXPECT_GE(d.y, o.y - 14);
      EXPECT_LT(d.y, o.y + 14 - 16);
    });
  }
  EXPECT_GE(sparkles.size(), 3u);  // every half to whole second
  EXPECT_LE(sparkles.size(), 6u);
}

TEST(ObjectivePanels, ClaimingPaysFiftyATierOfTheEpisodesCurrencyOnceTheMessageCloses) {
  Menu m(4);
  GlobalState& s = m.f.state();
  objObjective& o = m.put(0, "objObjectiveKills", 3, 10);
  m.f.frames(90);
  ASSERT_TRUE(o.drawtick);
  s.currency = 7;
  s.gameswithoutobjective = 2;
  const double completed = s.objectivescompleted;

  m.press(kMiddle + 40, kSlotY[0] + 5);  // anywhere on the panel
  EXPECT_TRUE(o.pressed);
  m.release(kMiddle + 40, kSlotY[0] + 5);
  EXPECT_FALSE(o.pressed);
  EXPECT_TRUE(o.claim);
  ASSERT_NE(m.box(), nullptr);
  EXPECT_EQ(m.box()->text, "Objective complete! You've been rewarded with 150 rubies.");
  EXPECT_EQ(m.box()->picture, m.f.game->assets().find_sprite("spr_ruby"));
  EXPECT_EQ(s.objectivescompleted, completed + 1);
  EXPECT_EQ(s.gameswithoutobjective, 0);
  // Nothing is paid while the message holds the game.
  m.f.frames(30);
  EXPECT_EQ(s.currency, 7);
  ASSERT_TRUE(o.alive());

  const EntityHandle claimed = s.objective[0];
  m.f.platform->touch_tap(0, kMiddle, 160);  // closes the message
  m.f.frames(3);
  ASSERT_EQ(m.box(), nullptr);
  EXPECT_EQ(s.currency, 7 + 150);
  EXPECT_EQ(m.f.world().resolve(claimed), nullptr);
  // The slot stays empty for a frame, then takes the queue's next objective, soon shown.
  const std::string next = s.objectives_list.front();
  m.f.frames(1);
  EXPECT_FALSE(s.objective[0].is_set());
  m.f.frames(1);
  ASSERT_NE(m.slot(0), nullptr);
  EXPECT_EQ(m.slot(0)->kind().name, next);
  EXPECT_EQ(m.slot(0)->image_alpha, -0.1);
}

TEST(ObjectivePanels, ReleasedOffThePanelNothingIsClaimed) {
  Menu m(2);
  objObjective& o = m.put(2, "objObjectiveTotalCoins", 1, 50);
  m.f.frames(300);  // its bar fills first
  ASSERT_TRUE(o.drawtick);
  const double currency = m.f.state().currency;
  m.press(kMiddle, kSlotY[2]);
  ASSERT_TRUE(o.pressed);
  m.release(kMiddle, 300);
  EXPECT_FALSE(o.pressed);
  EXPECT_FALSE(o.claim);
  EXPECT_EQ(m.box(), nullptr);
  // The release clicked.
  bool clicked = false;
  for (const VoiceInfo& v : m.f.game->mixer().voices())
    clicked |= v.sound != nullptr && v.sound->name == "snd_click";
  EXPECT_TRUE(clicked);
  m.f.frames(10);
  EXPECT_EQ(m.f.state().currency, currency);
  EXPECT_TRUE(o.alive());
  // While a message box is open a press on the tick is not taken.
  messagebox(*m.f.game, "Hello");
  m.f.frames(1);
  m.press(kMiddle, kSlotY[2]);
  EXPECT_FALSE(o.pressed);
}

// --- On file -------------------------------------------------------------------------------

struct Shown {
  std::string kind;
  int tier;
  double earned;
  bool operator==(const Shown&) const = default;
};

TEST(ObjectivesOnFile, EachEpisodesObjectivesAndQueueSurviveARestart) {
  TempFolder folder;
  std::array<std::array<Shown, 3>, 5> shown;
  std::array<std::vector<std::string>, 5> queue;
  {
    GameFixture first(folder.path());
    first.start();
    first.frames(1);
    after_a_run(first);
    for (int lvl = 1; lvl <= 4; ++lvl) {
      SCOPED_TRACE(lvl);
      GlobalState& s = first.state();
      s.intro = false;
      s.lvl = lvl;
      first.world().first<objControl>()->loadEpisode();
      first.world().goto_screen("menu");
      first.frames(100);
      // Some progress in slot 1, a reached objective in slot 2 that is not claimed.
      auto* o1 = static_cast<objObjective*>(first.world().resolve(s.objective[1]));
      auto* o2 = static_cast<objObjective*>(first.world().resolve(s.objective[2]));
      ASSERT_TRUE(o1 && o2);
      o1->progress_target = o1->progress_max / 2;
      o2->progress_target = o2->progress_max;
      first.frames(100);
      for (size_t i = 0; i < 3; ++i) {
        const auto* o = static_cast<objObjective*>(first.world().resolve(s.objective[i]));
        shown[size_t(lvl)][i] = {o->kind().name, o->tier, o->progress_target};
      }
      queue[size_t(lvl)] = s.objectives_list;
      ASSERT_NE(first.game->hooks.save_objectives, nullptr);
      first.game->hooks.save_objectives(*first.game);  // as BACK and the episodes icon do
      ASSERT_TRUE(save_stats(s, first.storage(), first.game->random()));
      first.game->hooks.remove_objectives(*first.game);
      first.frames(1);
    }
  }
  GameFixture second(folder.path());
  second.start();
  second.frames(1);
  for (int lvl : {3, 1, 4, 2}) {
    SCOPED_TRACE(lvl);
    GlobalState& s = second.state();
    s.lvl = lvl;
    second.world().first<objControl>()->loadEpisode();
    EXPECT_EQ(s.loads.objectives, LoadOutcome::kLoaded);
    EXPECT_EQ(s.objectives_list, queue[size_t(lvl)]);
    EXPECT_EQ(second.world().count<objObjective>(), 3);  // the other episode's are gone
    for (size_t i = 0; i < 3; ++i) {
      const auto* o = static_cast<objObjective*>(second.world().resolve(s.objective[i]));
      ASSERT_NE(o, nullptr) << i;
      EXPECT_EQ((Shown{o->kind().name, o->tier, o->progress_target}), shown[size_t(lvl)][i]);
      EXPECT_EQ(o->progress, o->progress_target);  // the bar starts full
      EXPECT_EQ(o->complete, i == 2);
      EXPECT_EQ(o->drawtick, i == 2);
      EXPECT_FALSE(o->text.empty());
    }
  }
}

TEST(ObjectivesOnFile, AStoredGoalPassedLoadsCompleteAndAKindNoLongerKnownLeavesItsSlotEmpty) {
  TempFolder folder;
  {
    GameFixture f(folder.path());
    f.start();
    f.frames(1);
    after_a_run(f);
  }
  GameFixture f(folder.path());
  f.storage().write("obj.vkd", stored_file("objObjectiveScore,objObjectiveKills|2,2|"
                                           "objObjectiveCoins,objObjectiveRetired,objObjectiveTime;"
                                           "1,2,3;4,9,500|"));
  f.start();
  f.frames(1);
  GlobalState& s = f.state();
  s.intro = false;
  s.lvl = 1;
  f.world().first<objControl>()->loadEpisode();
  auto* coins = static_cast<objObjective*>(f.world().resolve(s.objective[0]));
  auto* time = static_cast<objObjective*>(f.world().resolve(s.objective[2]));
  ASSERT_TRUE(coins && time);
  EXPECT_EQ(coins->progress_target, 4);
  EXPECT_FALSE(coins->complete);
  EXPECT_FALSE(s.objective[1].is_set());
  EXPECT_EQ(time->progress_max, 120);
  EXPECT_EQ(time->progress_target, 120);
  EXPECT_TRUE(time->complete);
  EXPECT_TRUE(time->drawtick);
  // The menu fills the empty slot from the head of the stored queue, and saves.
  f.world().goto_screen("menu");
  f.frames(2);
  auto* filled = static_cast<objObjective*>(f.world().resolve(s.objective[1]));
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(filled->kind().name, "objObjectiveScore");
  EXPECT_EQ(filled->tier, 2);
  EXPECT_EQ(s.objectives_list, std::vector<std::string>{"objObjectiveKills"});
  const ObjectivesLoad reread = load_objectives(s, f.storage());
  ASSERT_TRUE(reread.slots[1].has_value());
  EXPECT_EQ(reread.slots[1]->kind, "objObjectiveScore");
  EXPECT_EQ(reread.slots[2]->progress, 120);
}

TEST(ObjectivesOnFile, ADamagedFileIsKeptAsideAndTheEpisodeStartsAFreshQueue) {
  TempFolder folder;
  {
    GameFixture f(folder.path());
    f.start();
    f.frames(1);
    after_a_run(f);
  }
  const std::string damaged = "[A]\nA=\"MTIzNAM2*not a record*\"\n";
  GameFixture f(folder.path());
  f.storage().write("obj2.vkd", damaged);
  f.start();
  f.frames(1);
  f.state().lvl = 2;
  f.world().first<objControl>()->loadEpisode();
  EXPECT_EQ(f.state().loads.objectives, LoadOutcome::kDamaged);
  EXPECT_EQ(f.storage().read("obj2.vkd.bad"), damaged);
  EXPECT_EQ(f.state().objectives_list.size(), 69u);
  EXPECT_EQ(f.world().count<objObjective>(), 0);
}

}  // namespace
}  // namespace glacimo
