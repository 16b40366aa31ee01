// Platforms and blocks through the frame loop: breaking in view and above it, the debris grid,
// re-creation beyond the side edges, row points, the ice platform, moving platforms under
// stop-time, snow caps, debris coming to rest, the push out of a wall, and the decorations
// bending.
#include <algorithm>
#include <cmath>
#include <vector>

#include "run/run_fixture.hpp"
#include "world/bodies.hpp"
#include "world/particles.hpp"
#include "world/scenery.hpp"
#include "world/solid_motion.hpp"

namespace glacimo {
namespace {

using test::RunFixture;

// A castle run with the penguin standing on the first row, in the middle of the view.
struct Solids : ::testing::Test {
  explicit Solids(int lvl = 2) : run(lvl) {
    run.until([&] { return run.penguin()->ground; });
    run.frames(60);  // the view has settled round it
  }
  template <typename T>
  T& make(double x, double y) {
    auto& s = run.world().create<T>(x, y);
    run.frames(2);  // decorated
    return s;
  }
  RunFixture run;
};

TEST_F(Solids, BreakingInViewTakesTheChildrenAndScattersAGridOfDebris) {
  auto& p = make<objPlatform>(90, 250);
  ASSERT_FALSE(p.children.empty());  // its decorations
  auto& sign = run.world().create<objSign>(40, 250);
  p.attach(sign);
  const auto children = p.children;
  const int dust = run.world().count<objDust>();
  const double left = p.left_edge(), right = p.right_edge();
  p.destroy();
  for (EntityHandle h : children) EXPECT_EQ(run.world().resolve(h), nullptr);

  std::vector<std::pair<double, double>> puffs, pieces;
  run.world().each<objDust>([&](objDust& d) { puffs.push_back({d.x - 4, d.y - 4}); });
  run.world().each<objSolidPiece>([&](objSolidPiece& d) { pieces.push_back({d.x - 4, d.y - 4}); });
  ASSERT_EQ(int(puffs.size()), dust + int(pieces.size()));
  puffs.erase(puffs.begin(), puffs.begin() + dust);  // those of before
  EXPECT_EQ(puffs, pieces);                          // a piece with every puff
  ASSERT_FALSE(puffs.empty());
  EXPECT_EQ(puffs.front(), (std::pair<double, double>{left, 250}));
  for (size_t i = 0; i < puffs.size(); ++i) {
    const auto [x, y] = puffs[i];
    EXPECT_GE(x, left);
    EXPECT_LE(x, right);
    EXPECT_GE(y, 250);
    EXPECT_LE(y, 257);
    if (i > 0 && x != puffs[i - 1].first) {  // the next column, 5 to 11 px on, from the top
      EXPECT_GE(x - puffs[i - 1].first, 5);
      EXPECT_LE(x - puffs[i - 1].first, 11);
      EXPECT_EQ(y, 250);
    }
  }
  EXPECT_GT(right - puffs.back().first, -1);
  EXPECT_LT(right - puffs.back().first, 11);  // the columns run to the right edge
}

TEST_F(Solids, APlatformBrokenAboveTheViewLeavesNothingAndKeepsItsChildren) {
  auto& p = make<objPlatform>(90, 250);
  const auto children = p.children;
  ASSERT_FALSE(children.empty());
  const int platforms = run.world().count<objPlatform>();
  p.y = run.view().top() - 10;
  p.destroy();
  for (EntityHandle h : children) EXPECT_NE(run.world().resolve(h), nullptr);
  EXPECT_EQ(run.world().count<objSolidPiece>(), 0);
  EXPECT_EQ(run.world().count<objPlatform>(), platforms - 1);  // and it does not come back
}

TEST_F(Solids, ABrokenRowComesBackBeyondTheEdgesAndStillGivesItsOnePoint) {
  objSolid* left = run.platform_at(320, -1);
  objSolid* right = run.platform_at(320, 1);
  const double gap_middle = (left->right_edge() + 1 + right->left_edge()) / 2;
  left->destroy();
  right->destroy();
  objSolid* left_again = nullptr;
  objSolid* right_again = nullptr;
  run.world().each<objPlatform>([&](objPlatform& p) {
    if (p.y == 320 && p.x == -79) left_again = &p;
    if (p.y == 320 && p.x == 180 + 79) right_again = &p;
  });
  ASSERT_NE(left_again, nullptr);
  ASSERT_NE(right_again, nullptr);
  EXPECT_FALSE(left_again->row()->got_point);
  EXPECT_TRUE(right_again->row()->got_point);
  run.penguin()->x = gap_middle;
  run.penguin()->ground = false;
  ASSERT_GT(run.until([&] { return run.penguin()->y > 340; }), 0);
  run.frames(1);
  EXPECT_EQ(run.level().points, 1);
  EXPECT_TRUE(left_again->row()->got_point);
}

TEST_F(Solids, RowPointsByKind) {
  objPlayer& penguin = *run.penguin();  // standing on the first row, below y 250 + 16
  struct Case {
    const char* what;
    std::function<objSolid&()> make;
    bool bubble;
    double points, combo, moving;
  };
  World& w = run.world();
  const Case cases[] = {
      {"platform", [&]() -> objSolid& { return w.create<objPlatform>(90, 250); }, false, 1, 1, 0},
      {"in a bubble", [&]() -> objSolid& { return w.create<objPlatform>(90, 250); }, true, 1, 0, 0},
      {"moving", [&]() -> objSolid& { return w.create<objMovingPlatform>(90, 250); }, false, 1, 0,
       1},
      {"small", [&]() -> objSolid& { return w.create<objSmallPlatform>(90, 250); }, false, 0, 0, 0},
      {"ice", [&]() -> objSolid& { return w.create<objIcePlatform>(90, 250); }, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    objLevel& l = run.level();
    const double points = l.points, moving = l.movingplatforms;
    const int combo = penguin.platformcombo;
    penguin.fallthrough = c.bubble ? 1000 : 0;
    objSolid& s = c.make();
    run.frames(1);
    EXPECT_EQ(l.points - points, c.points) << c.what;
    EXPECT_EQ(penguin.platformcombo - combo, c.combo) << c.what;
    EXPECT_EQ(l.movingplatforms - moving, c.moving) << c.what;
    s.destroy();
    penguin.fallthrough = 0;
    run.stand(penguin, *run.platform_at(320, penguin.x < 90 ? -1 : 1), penguin.x);
  }
}

TEST_F(Solids, ARowGivesItsPointOnceThePenguinIsMoreThanSixteenBelowItsTop) {
  objPlayer& penguin = *run.penguin();  // standing still on the first row
  struct Case {
    double below;  // the penguin's feet below the platform's y
    bool point;
  };
  for (const Case c : {Case{16, false}, Case{16.25, true}}) {
    const double points = run.level().points;
    // Off to the side, clear of the penguin: only the heights matter.
    auto& s = run.world().create<objPlatform>(penguin.x < 90 ? penguin.x + 200 : penguin.x - 200,
                                              penguin.y - c.below);
    run.frames(3);
    EXPECT_EQ(penguin.y - s.y, c.below);  // the penguin stood still
    EXPECT_EQ(run.level().points - points, c.point ? 1 : 0) << c.below;
    EXPECT_EQ(s.got_point, c.point) << c.below;
    s.y = run.view().top() - 10;  // gone for good, not back beyond an edge
    s.destroy();
  }
}

TEST_F(Solids, AnIcePlatformLastsAQuarterSecondAndAFrameOfStanding) {
  auto& ice = make<objIcePlatform>(90, 250);
  EXPECT_EQ(ice.strength_max, 15);
  run.stand(*run.penguin(), ice, 90);
  const EntityHandle h = ice.handle();
  int frames = 0;
  double shown = 0;
  while (run.world().resolve(h) != nullptr && frames < 100) {
    run.frames(1);
    ++frames;
    if (auto* still = run.world().resolve(h)) {
      EXPECT_GE(still->image_index, shown);  // it melts and never recovers
      shown = still->image_index;
    }
  }
  EXPECT_EQ(frames, 16);
  EXPECT_EQ(shown, 2);
  EXPECT_GT(run.world().count<objSolidPiece>(), 0);  // ice pieces
}

TEST_F(Solids, UnderStopTimeAMovingPlatformStandsAndThenResumesAtItsSpeed) {
  auto& m = make<objMovingPlatform>(90, 250);
  m.hspeed = m.target_hspeed = 0.6;
  m.reverse = m.timeout = 1000;
  run.level().timestop = 1;
  m.refreshSpeed();
  const double x = m.x;
  run.frames(30);
  EXPECT_EQ(m.x, x);
  EXPECT_EQ(m.hspeed, 0);
  run.level().timestop = 0;
  m.refreshSpeed();
  EXPECT_EQ(m.hspeed, 0.6);
  run.frames(1);
  EXPECT_NEAR(m.x, x + 0.6, 1e-9);
}

struct IceCaves : Solids {
  IceCaves() : Solids(4) {}
};

TEST_F(IceCaves, SnowCapsRideAMovingPlatformAndAReCreatedOneStandsStillWithoutSnow) {
  auto& m = make<objMovingPlatform>(90, 250);
  m.reverse = m.timeout = 1000;
  std::vector<std::pair<objSnow*, double>> caps;
  run.world().each<objSnow>([&](objSnow& s) {
    if (run.world().resolve(s.parent) == &m) caps.push_back({&s, s.x - m.x});
  });
  ASSERT_FALSE(caps.empty());
  run.frames(40);
  for (auto [snow, offset] : caps) EXPECT_NEAR(snow->x - m.x, offset, 0.05);

  const int platforms = run.world().count<objMovingPlatform>();
  m.destroy();
  ASSERT_EQ(run.world().count<objMovingPlatform>(), platforms);
  objMovingPlatform* again = nullptr;
  run.world().each<objMovingPlatform>([&](objMovingPlatform& p) {
    if (p.y == 250) again = &p;
  });
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->x == -79 || again->x == 259);
  const double x = again->x;
  run.frames(30);
  EXPECT_EQ(again->x, x);
  int snow = 0;
  run.world().each<objSnow>([&](objSnow& s) { snow += run.world().resolve(s.parent) == again; });
  EXPECT_EQ(snow, 0);
}

TEST_F(Solids, DebrisComesToRestOnTheGroundAndNeverInsideIt) {
  auto& p = make<objPlatform>(90, 250);
  for (int i = 0; i < 40; ++i) run.world().create<objSolidPiece>(20 + i * 3.5, 240 - (i % 5));
  for (int f = 0; f < 100; ++f) {
    run.frames(1);
    run.world().each<objSolidPiece>(
        [&](objSolidPiece& piece) { EXPECT_TRUE(place_free(piece, piece.x, piece.y)) << f; });
  }
  int resting = 0;
  run.world().each<objSolidPiece>([&](objSolidPiece& piece) {
    resting += piece.y < p.y && piece.y > p.y - 8 && std::fabs(piece.vspeed) < 0.5;
  });
  EXPECT_GT(resting, 10);
}

// What the penguin, the hoppers and the spikey block share against a wall: put back beside
// it, on the side of its middle that they are on, one pixel clear of it.
TEST_F(Solids, PushedOutOfAWallOnTheSideOfItsMiddle) {
  auto& wall = make<objBlock>(100, 200);  // x 100..115, middle 107.5
  ASSERT_TRUE(wall.alive());
  struct Case {
    double x, hspeed;
    int side;  // where it ends up: -1 left of the wall, 1 right of it, 0 free and unmoved
  };
  for (const Case& c :
       {Case{94, 4, -1}, Case{121, -4, 1}, Case{107, 0, -1}, Case{108, 0, 1}, Case{90, 1, 0}}) {
    auto& piece = run.world().create<objSolidPiece>(c.x, 208);
    piece.hspeed = c.hspeed;
    Box b;
    ASSERT_TRUE(piece.box(b));
    const double half = c.x - b.left;
    EXPECT_EQ(push_out_of_wall(piece), c.side != 0 ? &wall : nullptr) << c.x;
    const double after = c.side < 0   ? wall.left_edge() - half - 1
                         : c.side > 0 ? wall.right_edge() + half + 1
                                      : c.x;
    EXPECT_EQ(piece.x, after) << c.x;
    piece.destroy();
  }
}

TEST_F(Solids, ADecorationBendsOnlyWhenBrushedFasterThanTwoPixelsAFrame) {
  for (double speed : {2.0, 2.5, -2.5}) {
    auto& d = run.world().create<objDetail>(90, 250);
    run.frames(1);
    auto& body = run.world().create<objDeadEntity>(80, 245);
    body.gravity = body.friction = 0;
    body.sprite = picture(body, Pic::PenguinDead);
    body.x = 90 - 10 * (speed > 0 ? 1 : -1);
    body.hspeed = speed;
    double most = 2, least = 2;
    for (int f = 0; f < 12; ++f) {
      run.frames(1);
      most = std::max(most, d.bend);
      least = std::min(least, d.bend);
    }
    if (speed == 2.0) {
      EXPECT_EQ(most, 2);
      EXPECT_EQ(least, 2);
    } else if (speed > 0) {  // to its last frame, and at once on the way back
      EXPECT_NEAR(most, objDetail::kBendFrames - 1 - 0.3, 1e-9);
      EXPECT_EQ(least, 2);
    } else {
      EXPECT_NEAR(least, 0.3, 1e-9);
      EXPECT_EQ(most, 2);
    }
    d.destroy();
    body.destroy();
  }
}

TEST_F(Solids, ADustPuffMadeDuringStopTimeFreezesAFrameLaterAndGoesOnlyAfterIt) {
  run.level().timestop = 1;
  auto& puff = run.world().create<objDust>(90, 200);
  puff.hspeed = 1;
  run.frames(1);
  EXPECT_EQ(puff.timestop, 1);
  EXPECT_EQ(puff.hspeed, 0);
  EXPECT_EQ(puff.image_speed, 0);
  run.frames(120);
  const EntityHandle h = puff.handle();
  ASSERT_NE(run.world().resolve(h), nullptr);
  run.level().timestop = 0;
  puff.refreshSpeed();
  EXPECT_EQ(puff.hspeed, 1);
  run.frames(40);  // five frames at a quarter frame per frame
  EXPECT_EQ(run.world().resolve(h), nullptr);
}

}  // namespace
}  // namespace glacimo
