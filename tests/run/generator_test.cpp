// The row generator through the frame loop: the first row, moving rows, blocks, the pacing
// counters, the rare variations and the key's depth.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "run/run_fixture.hpp"
#include "world/particles.hpp"
#include "world/scenery.hpp"

namespace glacimo {
namespace {

using test::RunFixture;

constexpr double kFirstRow = 320;  // the view's height

TEST(FirstRow, IsAFixedGapNearASideEdgeOrTheSmallPlatformAndNeverMoves) {
  for (int lvl = 1; lvl <= 4; ++lvl) {
    std::set<double> gaps_seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      RunFixture run(lvl, {}, seed);
      run.frames(1);  // the first row is laid at the end of the first frame
      objSolid* left = run.platform_at(kFirstRow, -1);
      objSolid* right = run.platform_at(kFirstRow, 1);
      ASSERT_NE(left, nullptr) << lvl << " " << seed;
      ASSERT_NE(right, nullptr);
      EXPECT_TRUE(left->is<objPlatform>() && right->is<objPlatform>());  // never moving
      EXPECT_FALSE(left->row()->got_point);
      EXPECT_TRUE(right->row()->got_point);
      const double gap_x = left->right_edge() + 1, gap = right->left_edge() - gap_x;
      objSmallPlatform* small = run.world().first<objSmallPlatform>();
      if (small != nullptr) {
        EXPECT_TRUE(lvl == 1 || lvl == 4);
        EXPECT_EQ(small->x, 90);
        EXPECT_EQ(gap_x, 22);
        EXPECT_EQ(gap, 136);
      } else {
        EXPECT_EQ(gap, 32);
        EXPECT_TRUE(gap_x == 20 || gap_x == 128) << gap_x;
        gaps_seen.insert(gap_x);
      }
      // The start sign of the first episode stands beside the gap on the platform that owns it.
      objSign* sign = run.world().first<objSign>();
      EXPECT_EQ(sign != nullptr, lvl == 1);
      if (sign != nullptr) {
        objSolid& owner = sign->frame == 0 ? *left : *right;
        EXPECT_EQ(sign->x, sign->frame == 0 ? gap_x - 8 : gap_x + gap + 8);
        EXPECT_NE(std::find(owner.children.begin(), owner.children.end(), sign->handle()),
                  owner.children.end());
      }
    }
    EXPECT_EQ(gaps_seen.size(), 2u) << "both sides, episode " << lvl;
  }
}

// Follows a run in which the penguin falls through every platform, noting each row laid.
struct RowLog {
  struct Row {
    bool moving = false, block = false, small = false;
  };
  std::map<double, Row> rows;
  void note(World& w) {
    w.each<objSolid>([&](objSolid& s) {
      if (s.is<objBlock>()) {
        rows[s.y + 16].block = true;
        return;
      }
      Row& r = rows[s.y];
      if (s.is<objMovingPlatform>()) r.moving = true;
      if (s.is<objSmallPlatform>()) r.small = true;
    });
  }
};

TEST(Rows, AMovingRowNeverCarriesABlockOrASmallPlatform) {
  RunFixture run(1);
  objLevel& level = run.level();
  level.moving_chance = 50;
  level.block_chance = 100;
  level.block_next = true;
  objPlayer& penguin = *run.penguin();
  penguin.fallthrough = 1000000;  // it falls through everything and the view follows
  RowLog log;
  for (int i = 0; i < 3000; ++i) {
    run.frames(1);
    log.note(run.world());
  }
  int moving = 0, blocked = 0, small = 0;
  for (const auto& [y, r] : log.rows) {
    if (r.moving) {
      ++moving;
      EXPECT_FALSE(r.block) << "row " << y;
      EXPECT_FALSE(r.small) << "row " << y;
    }
    blocked += r.block;
    small += r.small;
  }
  EXPECT_GT(moving, 20);
  EXPECT_GT(blocked, 20);  // the other rows do carry blocks
  EXPECT_GT(small, 0);
  // Rows are laid one at a time, 25 to 63 px apart, ahead of the view.
  double previous = -1;
  for (const auto& [y, r] : log.rows) {
    if (previous >= 0) {
      EXPECT_GE(y - previous, 25);
      EXPECT_LE(y - previous, 63);
    }
    previous = y;
  }
}

TEST(Rows, ABlockThatWouldBarTheGapOfTheRowAboveIsTakenAway) {
  RunFixture run(1);
  objLevel& level = run.level();
  level.moving_chance = 0;
  level.block_chance = 100;  // every row tries a block, on one side of its gap or the other
  objPlayer& penguin = *run.penguin();
  penguin.fallthrough = 1000000;
  penguin.invincible = 1000000;  // the star: no enemy ends the run
  struct Row {
    double gap_from = 0, gap_to = 0;  // between the row's two platforms
    double block_x = -1;              // none
  };
  std::map<double, Row> rows;
  for (int i = 0; i < 20000 && rows.size() < 400; ++i) {
    run.frames(1);
    run.world().each<objSolid>([&](objSolid& s) {
      if (s.is<objBlock>()) {
        rows[s.y + objBlock::kSize].block_x = s.x;
      } else if (s.is<objPlatform>()) {
        Row& r = rows[s.y];
        if (s.row()->right == -1)
          r.gap_from = s.right_edge() + 1;
        else
          r.gap_to = s.left_edge();
      }
    });
  }
  ASSERT_EQ(rows.size(), 400u) << "the run ended early";
  // Barring: the block, with a block's width to spare on either side, spans the whole gap.
  auto bars = [](double bx, const Row& above) {
    return bx - objBlock::kSize < above.gap_from && bx + 2 * objBlock::kSize > above.gap_to;
  };
  auto clear_of_edges = [&](double bx) { return bx >= 24 && bx <= run.view().width - 24; };
  const Row* above = nullptr;
  int blocked = 0, taken_away = 0;
  for (const auto& [y, r] : rows) {
    if (above != nullptr) {  // the first row has none above it
      const double sides[] = {r.gap_from - objBlock::kSize, r.gap_to};
      if (r.block_x >= 0) {
        ++blocked;
        EXPECT_FALSE(bars(r.block_x, *above)) << "row " << y;
      } else if (clear_of_edges(sides[0]) && clear_of_edges(sides[1])) {
        // Neither side's block vanished at an edge: the one tried barred the gap above.
        EXPECT_TRUE(bars(sides[0], *above) || bars(sides[1], *above)) << "row " << y;
        ++taken_away;
      }
    }
    above = &r;
  }
  EXPECT_GT(blocked, 50);
  EXPECT_GT(taken_away, 5);
}

TEST(Rows, DeepInTheIceCavesOneSmallPlatformInFiveIsOfMeltingIce) {
  struct Case {
    int lvl;
    double depth;
    double ice_share;  // of the small platforms
  };
  const Case cases[] = {
      {1, 100, 0}, {1, 1000, 0}, {2, 1000, 0},  {3, 1000, 0},
      {4, 0, 0},   {4, 300, 0},  {4, 301, 0.2}, {4, 1000, 0.2},
  };
  for (const Case& c : cases) {
    int small = 0, ice = 0;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      RunFixture run(c.lvl, {}, seed);
      run.frames(1);  // the first row, at the start
      objLevel& level = run.level();
      for (int i = 0; i < 3000; ++i) {
        level.distance = c.depth;
        level.follow_depth();
        level.lay_row();
      }
      small += run.world().count<objSmallPlatform>();
      ice += run.world().count<objIcePlatform>();
    }
    const std::string where =
        "episode " + std::to_string(c.lvl) + " at " + std::to_string(int(c.depth)) + " m";
    if (c.lvl == 2 || c.lvl == 3) {
      EXPECT_EQ(small + ice, 0) << where << ": no small platforms at all";
      continue;
    }
    ASSERT_GT(small + ice, 800) << where;  // about one row in ten that does not move
    EXPECT_NEAR(double(ice) / (small + ice), c.ice_share, 0.05) << where;
    if (c.ice_share == 0) {
      EXPECT_EQ(ice, 0) << where;
    }
  }
}

TEST(Rows, ABlockNearASideEdgeVanishesAtOnceAndRemovesNothing) {
  RunFixture run(1);
  run.frames(1);
  const int solids = run.world().count<objSolid>();
  for (double x : {23.0, 157.0 + 0.5}) {
    auto& block = run.world().create<objBlock>(x, 200);
    EXPECT_FALSE(block.alive()) << x;
  }
  auto& kept = run.world().create<objBlock>(24, 200);
  EXPECT_TRUE(kept.alive());
  run.frames(1);
  EXPECT_EQ(run.world().count<objSolid>(), solids + 1);
  EXPECT_EQ(run.world().count<objDust>(), 0);
  EXPECT_EQ(run.world().count<objSolidPiece>(), 0);
}

TEST(Pacing, TheCountersTakeDifferentEntriesOfTheListLessTheirUpgrades) {
  struct Case {
    int lvl;
    std::vector<double objLevel::*> drawn;  // after the star, in order
  };
  const Case cases[] = {
      {1, {&objLevel::freezeready, &objLevel::bubbleready, &objLevel::magnetready}},
      {2, {&objLevel::bombready, &objLevel::slowmoready}},
      {3, {&objLevel::plasmaready, &objLevel::doublesoulsready}},
      {4, {}},
  };
  for (const Case& c : cases) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
      RunFixture run(
          c.lvl,
          [](GlobalState& s) {
            s.starfrequency = 3;
            s.freezefrequency = s.bombfrequency = s.plasmafrequency = 1;
          },
          seed);
      const objLevel& l = run.level();
      std::set<double> entries;
      if (c.lvl == 4) {
        EXPECT_EQ(l.starready, 20 - 3);
      } else {
        entries.insert(l.starready + 3);
      }
      for (size_t i = 0; i < c.drawn.size(); ++i) entries.insert(l.*c.drawn[i] + (i == 0 ? 1 : 0));
      for (double e : entries) EXPECT_TRUE(e == 20 || e == 40 || e == 60 || e == 80) << e;
      EXPECT_EQ(entries.size(), c.drawn.size() + (c.lvl == 4 ? 0 : 1)) << "all different";
      if (c.lvl != 1) {
        EXPECT_EQ(l.freezeready + l.bubbleready + l.magnetready, 0);
      }
      EXPECT_EQ(l.bigrubyready, 0);
    }
  }
}

TEST(Pacing, EveryRowCountsTheEpisodesCountersDown) {
  RunFixture run(2);
  const double star = run.level().starready, bomb = run.level().bombready;
  const double freeze = run.level().freezeready;
  run.frames(1);  // the first row
  EXPECT_EQ(run.level().starready, star - 1);
  EXPECT_EQ(run.level().bombready, bomb - 1);
  EXPECT_EQ(run.level().freezeready, freeze);  // not paced in the castle
}

TEST(Variations, OnlyAfterFiveFinishedRunsAndTheIceCavesDouble) {
  for (int lvl : {1, 4}) {
    for (double games : {5.0, 200.0}) {
      std::set<double> enemy, block, moving_high;
      for (std::uint64_t seed = 1; seed <= 120; ++seed) {
        RunFixture run(
            lvl, [games](GlobalState& s) { s.totalgames = games; }, seed);
        const objLevel& l = run.level();
        enemy.insert(l.enemy_base_chance);
        block.insert(l.block_chance);
        if (l.moving_chance == 75) moving_high.insert(75);
        EXPECT_TRUE(l.moving_chance == 75 || (l.moving_chance >= 8 && l.moving_chance < 16));
      }
      const double f = lvl == 4 ? 2 : 1;
      if (games <= 5) {
        EXPECT_EQ(enemy, (std::set<double>{30 * f}));
        EXPECT_EQ(block, (std::set<double>{20 * f}));
        EXPECT_TRUE(moving_high.empty());
      } else {
        EXPECT_EQ(enemy, (std::set<double>{30 * f, 90 * f}));  // 180 in the ice caves
        EXPECT_EQ(block, (std::set<double>{20 * f, 60 * f}));
        EXPECT_EQ(moving_high.empty(), lvl == 4);
      }
    }
  }
}

TEST(Key, IsDueInTheFirstEpisodeWhileTheCastleIsLockedAndWaitsAtLeast500m) {
  std::set<double> depths;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    RunFixture run(
        1, [](GlobalState& s) { s.totalgames = 50; }, seed);
    EXPECT_TRUE(run.level().key);
    depths.insert(run.level().keydepth);
  }
  EXPECT_EQ(depths, (std::set<double>{500, 1000}));
  RunFixture unlocked(1, [](GlobalState& s) { s.unlocked[2] = true; });
  EXPECT_FALSE(unlocked.level().key);
  RunFixture castle(2);
  EXPECT_FALSE(castle.level().key);
}

}  // namespace
}  // namespace glacimo
