// The row generator's enemies and hazards: which kinds walk where by episode and depth, where
// they are put, the separations that keep rows free of them, and the graveyard's flying eyes.
#include <algorithm>
#include <set>
#include <string>

#include "engine/assets/sprite.hpp"
#include "run/run_fixture.hpp"
#include "world/flying_enemies.hpp"
#include "world/ground_enemies.hpp"
#include "world/hazards.hpp"

namespace glacimo {
namespace {

using test::RunFixture;

// Lays `rows` rows at a fixed depth and separation, noting what each made.
struct Rows {
  // One frame puts down the run's own first row, then lay_row is called directly with no frame run
  // in between. The sample thus depends on the given depth and separation, not on how far the
  // penguin has fallen. A sep of 0 leaves the separation to the level.
  Rows(int lvl, double depth, int rows, double sep = 0) : run(lvl) {
    run.frames(1);
    objLevel& lv = run.level();
    // Serials tell new enemies from old: whatever the first frame made is at or below this mark
    // and stays out of the sample.
    std::uint64_t last = 0;  // the newest enemy so far
    run.world().each<objEnemy>([&](objEnemy& e) { last = std::max(last, e.serial()); });
    for (int i = 0; i < rows; ++i) {
      // Set again for each row, so the whole sample is laid at one depth.
      lv.distance = depth;
      lv.follow_depth();
      // Comes after follow_depth, so the forced value is the one lay_row finds.
      if (sep > 0) lv.sep = sep;
      lv.lay_row();
      // The enemies of this row: those made since the last one that are still there.
      std::vector<objEnemy*>& row = by_row.emplace_back();
      run.world().each<objEnemy>([&](objEnemy& e) {
        if (e.serial() > last) row.push_back(&e);
      });
      // Raised only after the scan, so that every enemy of the row is measured against the same
      // mark.
      for (objEnemy* e : row) last = std::max(last, e->serial());
      made.insert(made.end(), row.begin(), row.end());
    }
  }
  // With true, the kinds of walkers and hoppers met; with false, those of the other enemies.
  // Spikes are left out either way.
  std::set<const KindInfo*> kinds(bool walkers) const {
    std::set<const KindInfo*> k;
    for (objEnemy* e : made)
      if ((e->is<objWalker>() || e->is<objHopper>()) == walkers && !e->is<objSpikes>())
        k.insert(&e->kind());
    return k;
  }
  // Owns the world that the raw pointers below point into, so they are good only as long as this
  // object lives.
  RunFixture run;
  std::vector<objEnemy*> made;
  std::vector<std::vector<objEnemy*>> by_row;
};

// Kinds are compared by address, which is what the sets hold.
const KindInfo* K(const KindInfo& k) { return &k; }

TEST(EnemyRows, TheIceCavesWalkersFollowTheDepth) {
  struct Case {
    double depth;
    std::set<const KindInfo*> walkers;
  };
  const Case cases[] = {
      {50, {K(objYeti::static_kind())}},
      {150,
       {K(objYeti::static_kind()), K(objAngryYeti::static_kind()), K(objSlime::static_kind())}},
      {400,
       {K(objAngryYeti::static_kind()), K(objSlime::static_kind()), K(objBlueCrab::static_kind())}},
      {700,
       {K(objAngryYeti::static_kind()), K(objSlime::static_kind()), K(objBlueCrab::static_kind()),
        K(objWalrus::static_kind())}},
  };
  // The sets must match exactly, so a kind that turns up too early fails as surely as one that is
  // missing. The yeti, for example, is expected at 150 m but no longer at 400 m.
  for (const Case& c : cases) {
    Rows rows(4, c.depth, 400);
    EXPECT_EQ(rows.kinds(true), c.walkers) << c.depth;
  }
}

TEST(EnemyRows, AWalkerStandsOnItsPlatformWhichOwnsItAndABatFliesAboveARow) {
  for (int lvl : {1, 3}) {
    Rows rows(lvl, 200, 300);
    const double w = rows.run.view().width;
    int walkers = 0, bats = 0;
    for (objEnemy* e : rows.made) {
      EXPECT_GE(e->x, 8);
      EXPECT_LE(e->x, w - 8);
      if (e->is<objBat>()) {
        ++bats;
        // The third episode's flying eye is the same type as the bat, told apart by its sprite
        // alone.
        EXPECT_EQ(e->sprite->name, lvl == 3 ? "spr_flyingeye" : "spr_bat");
        continue;
      }
      if (!e->is<objWalker>() && !e->is<objHopper>() && !e->is<objSpikes>()) continue;
      ++walkers;
      auto* p = rows.run.world().get(e->platform);
      ASSERT_NE(p, nullptr);
      EXPECT_NE(std::find(p->children.begin(), p->children.end(), e->handle()), p->children.end());
      // A hopper's y is one pixel higher than a walker's: on a platform with its top at 320 it has
      // y 319.
      const double feet = e->is<objHopper>() ? e->y + 1 : e->y;
      EXPECT_EQ(feet, p->top_edge());
      // Spikes are held to the platform's top but not to the 10 px margin at its ends.
      if (!e->is<objSpikes>()) {
        EXPECT_GE(e->x, p->left_edge() + 10);
        EXPECT_LE(e->x, p->right_edge() - 10);
      }
    }
    // Without these minimums the checks in the loop could pass on an empty sample.
    EXPECT_GT(walkers, 10) << lvl;
    EXPECT_GT(bats, 10) << lvl;
    EXPECT_EQ(
        rows.kinds(true).count(lvl == 3 ? K(objSlime::static_kind()) : K(objCrab::static_kind())),
        1u);
  }
}

TEST(EnemyRows, ShallowOrCloseRowsStayFreeOfEnemies) {
  EXPECT_TRUE(Rows(1, 10, 200).made.empty()) << "no deeper than 10 m";
  EXPECT_TRUE(Rows(1, 100, 200, 25).made.empty()) << "the short separation";
  // The loop binds to a member of the temporary, which keeps the whole Rows, and with it the
  // world, alive until the loop ends.
  for (objEnemy* e : Rows(2, 100, 300, 35).made) {
    EXPECT_FALSE(e->is<objFireball>()) << "no fireball within 35 px of the row above";
  }
  bool fireball = false;
  // One pixel more than above, with the same depth and number of rows, pins the limit between 35
  // and 36.
  for (objEnemy* e : Rows(2, 100, 300, 36).made) fireball = fireball || e->is<objFireball>();
  EXPECT_TRUE(fireball);
}

TEST(EnemyRows, TheCastlesHazardsKeepOutOfTheGaps) {
  Rows rows(2, 5, 400);
  int balls = 0, blocks = 0;
  for (objEnemy* e : rows.made) {
    if (e->is<objSpikeyBall>()) {
      auto* b = static_cast<objSpikeyBall*>(e);
      ++balls;
      // Its anchor lies in a platform 4 px below the row's top, not over the gap.
      bool in_platform = false;
      // All solids are searched; the height picks out the row, so a platform with its top at 320
      // matches an anchor at y 324. The right edge is the last column inside, and the anchor may
      // lie one past it.
      rows.run.world().each<objSolid>([&](objSolid& s) {
        in_platform =
            in_platform || (b->origin_x >= s.left_edge() && b->origin_x <= s.right_edge() + 1 &&
                            b->origin_y == s.top_edge() + 4);
      });
      EXPECT_TRUE(in_platform) << b->origin_x;
      EXPECT_LE(b->length, 55 + 8 - 8);
    }
    if (e->is<objSpikeyBlock>()) ++blocks;
  }
  EXPECT_GT(balls, 10);
  EXPECT_GT(blocks, 10);
}

TEST(EnemyRows, SpikesLieOnlyDeepInTheCastleAndTheIceCavesOnRowsWithoutAnotherHazard) {
  struct Case {
    int lvl;
    double depth;
    bool spikes;
  };
  // The pairs at 200 and 201 m pin the limit as exclusive: 200 itself is still free of spikes.
  const Case cases[] = {
      {1, 100, false}, {1, 800, false}, {3, 100, false}, {3, 800, false},
      {2, 100, false}, {2, 200, false}, {2, 201, true},  {2, 800, true},
      {4, 100, false}, {4, 200, false}, {4, 201, true},  {4, 800, true},
  };
  for (const Case& c : cases) {
    Rows rows(c.lvl, c.depth, 600);
    const std::string where =
        "episode " + std::to_string(c.lvl) + " at " + std::to_string(int(c.depth)) + " m";
    int spiked = 0, hazarded = 0;
    for (const std::vector<objEnemy*>& row : rows.by_row) {
      bool spikes = false, other = false;
      for (objEnemy* e : row) {
        other = other || e->is<objFireball>() || e->is<objSpikeyBall>() || e->is<objSpikeyBlock>();
        if (!e->is<objSpikes>()) continue;
        spikes = true;
        // They lie on one of the row's platforms, which owns them.
        auto* p = static_cast<objSolid*>(rows.run.world().resolve(e->platform));
        // A null from resolve survives the cast and is caught here, before the platform is read.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(e->y, p->top_edge());
        EXPECT_NE(std::find(p->children.begin(), p->children.end(), e->handle()),
                  p->children.end());
      }
      spiked += spikes;
      hazarded += other;
      // Checked row by row, since both sorts may well occur in the same sample on different rows.
      EXPECT_FALSE(spikes && other) << where;
    }
    if (c.spikes) {
      EXPECT_GT(spiked, 5) << where;
    } else {
      EXPECT_EQ(spiked, 0) << where;
    }
    // The castle's rows do carry its other hazards, so the test above has something to miss.
    if (c.lvl == 2) {
      EXPECT_GT(hazarded, 100) << c.depth;
    }
  }
}

}  // namespace
}  // namespace glacimo
