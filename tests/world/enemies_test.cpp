// The enemy base and the ground enemies through the frame loop: the knock-out's body and its
// direction, the visible band, the freeze slowdown, stop-time, the patrol's turns (at the side
// edges, a platform's ends and blocks), the yetis' states and the slime's chase and splatter.
#include <cmath>

#include "world/bodies.hpp"
#include "world/enemy_arena.hpp"
#include "world/flying_enemies.hpp"
#include "world/ground_enemies.hpp"
#include "world/particles.hpp"

namespace glacimo {
namespace {

using test::EnemyArena;

TEST(EnemyKnockOut, OnlyInsideTheViewIsABodyLeft) {
  EnemyArena a;
  const View& v = a.run.view();
  struct Case {
    double y;
    bool body;
  };
  // Both edges are shut out: a crab exactly on the top or bottom edge leaves no body, and one a
  // pixel inside does.
  for (const Case c : {Case{v.top(), false}, Case{v.top() + 1, true}, Case{v.bottom() - 1, true},
                       Case{v.bottom(), false}}) {
    // Bodies from the earlier cases may still be there, so only the increase counts.
    const int before = a.run.world().count<objDeadEntity>();
    auto& crab = a.make<objCrab>(90, c.y);
    crab.destroy();
    EXPECT_EQ(a.run.world().count<objDeadEntity>() - before, c.body ? 1 : 0) << c.y - v.top();
  }
}

TEST(EnemyKnockOut, TheBodyFliesTheWayTheEnemyMovesElseTheWayTheKillerMovesElseAnyWay) {
  EnemyArena a;
  objPlayer& p = a.penguin();
  auto body_speed = [&](objCrab& crab, bool killed_by_penguin) {
    if (killed_by_penguin) crab.killer = p.handle();
    crab.destroy();
    objDeadEntity* last = nullptr;
    // The last body visited is taken as the newest, so this relies on each() going through bodies
    // in the order they were made.
    a.run.world().each<objDeadEntity>([&](objDeadEntity& b) { last = &b; });
    return last != nullptr ? last->hspeed : 0.0;
  };
  auto& walking = a.make<objCrab>(90, 320);
  walking.hspeed = 0.3;
  p.hspeed = -2;
  // The crab moves right and the penguin left, so the positive sign shows that the crab's own
  // direction comes first. The size is 1.5 whatever the speeds were, here 0.3 and -2.
  EXPECT_EQ(body_speed(walking, true), 1.5);
  auto& standing = a.make<objCrab>(90, 320);
  standing.hspeed = 0;
  // A crab standing still has no direction of its own, so the sign comes from the penguin's -2.
  EXPECT_EQ(body_speed(standing, true), -1.5);
  // Holds only if right is exactly 1 or -1.
  EXPECT_EQ(standing.right == 1 ? 1 : -1, standing.right);
  bool seen[2] = {false, false};
  // With no killer and no movement the side is drawn at random. Forty draws make it very unlikely
  // that one side fails to turn up; seen[0] stands for left and seen[1] for right.
  for (int i = 0; i < 40; ++i) {
    auto& blasted = a.make<objCrab>(90, 320);
    blasted.hspeed = 0;
    const double s = body_speed(blasted, false);
    ASSERT_EQ(std::fabs(s), 1.5);
    seen[s > 0] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(EnemyKnockOut, ABlueCrabCountsInsideTheViewDownToSixteenBelowItAndAPlainCrabNever) {
  EnemyArena a;
  const View& v = a.run.view();
  struct Case {
    double y;
    bool counts;
  };
  // The count reaches lower than the body does: 15 px below the view still counts, although a crab
  // there leaves no body, and 16 px no longer does.
  for (const Case c : {Case{v.top(), false}, Case{v.top() + 1, true}, Case{v.bottom() + 15, true},
                       Case{v.bottom() + 16, false}}) {
    const double kills = a.run.level().bluecrabkills;
    a.make<objBlueCrab>(90, c.y).destroy();
    EXPECT_EQ(a.run.level().bluecrabkills - kills, c.counts ? 1 : 0) << c.y - v.top();
  }
  const double kills = a.run.level().bluecrabkills;
  a.make<objCrab>(90, v.top() + 100).destroy();
  EXPECT_EQ(a.run.level().bluecrabkills, kills);
}

TEST(EnemySpeed, TheFreezeSlowsByItsUpgradeButNeverBelowStanding) {
  struct Case {
    double spd;
    int freezespeed;
    double change;
  };
  // The change is cut off at the enemy's own speed, so the sum is 0 and not a backward walk: 0.05
  // at level 0 gives -0.05, and 0.2 at level 5 gives -0.2. Above that, 0.5 drops to 0.4 at level 0
  // and to 0.2 at level 2.
  for (const Case c : {Case{0.05, 0, -0.05}, Case{0.5, 0, -0.1}, Case{0.5, 2, -0.3},
                       Case{1.0, 5, -0.85}, Case{0.2, 5, -0.2}, Case{0.8, 1, -0.23}})
    EXPECT_NEAR(freeze_slowdown(c.spd, c.freezespeed), c.change, 1e-12) << c.spd;
}

TEST(EnemySpeed, ALongRunMakesNewCrabsAndBatsFasterUpToTheirTop) {
  EnemyArena a;
  const double x = a.open_x();
  struct Case {
    bool bat;
    double seconds, least, most;  // the speed's range for enemies made that far into the run
  };
  // The ranges rise by 0.001 for each second of the run. After 300 s a crab's 0.25 to 0.5 has
  // become 0.55 to 0.8, and after 1000 s even the slowest draw would be over 1, so the cap makes
  // both ends equal.
  for (const Case& c :
       {Case{false, 0, 0.25, 0.5}, Case{false, 300, 0.55, 0.8}, Case{false, 1000, 1, 1},
        Case{true, 0, 0.4, 0.5}, Case{true, 300, 0.7, 0.8}, Case{true, 1000, 1, 1}}) {
    a.run.level().time = c.seconds;
    // The speed is drawn at random within its range, so several enemies are made for each case.
    for (int i = 0; i < 20; ++i) {
      objEnemy& e = c.bat ? static_cast<objEnemy&>(a.make<objBat>(x, 280))
                          : static_cast<objEnemy&>(a.make<objCrab>(x, 320));
      EXPECT_GE(e.spd, c.least) << c.bat << " " << c.seconds;
      EXPECT_LE(e.spd, c.most) << c.bat << " " << c.seconds;
      e.destroy();
    }
  }
}

TEST(EnemySpeed, StopTimeHoldsACrabAndItWalksOnAtItsSpeedAfterwards) {
  EnemyArena a;
  auto& crab = a.make<objCrab>(a.open_x(), 320);
  // under() returns null over the gap, but open_x lies 40 px in from a platform's inner end, so
  // there is a platform to point to.
  crab.platform = a.under(crab.x)->ref<objSolid>();
  // The crab gets its walking speed in the frame loop, so a couple of frames must pass before it
  // is read.
  a.run.frames(2);
  const double walking = crab.hspeed, animating = crab.image_speed;
  ASSERT_NE(walking, 0);
  // The level's count is set by hand with no effect behind it, so the enemies have to be told by a
  // refresh.
  a.run.level().timestop = 1;
  refresh_every_enemy(a.run.world());
  refresh_every_enemy(a.run.world());  // a second stop-time keeps what the first saved
  const double x = crab.x;
  a.run.frames(30);
  EXPECT_EQ(crab.x, x);
  EXPECT_EQ(crab.image_speed, 0);
  a.run.level().timestop = 0;
  refresh_every_enemy(a.run.world());
  EXPECT_EQ(crab.timestop, 0);
  // Sizes are compared, not signs, so the direction the crab walks off in is left open.
  EXPECT_EQ(std::fabs(crab.hspeed), std::fabs(walking));
  EXPECT_EQ(crab.image_speed, animating);
}

TEST(Patrol, ACrabTurnsAtTheViewsEdgeWhenItsPlatformReachesBeyondIt) {
  EnemyArena a;
  objSolid* right = a.right;
  ASSERT_GT(right->right_edge(), a.run.view().width);
  const double w = a.run.view().width;
  // It starts 4 px short of the turning point, which lies 8 px inside the view's edge.
  auto& crab = a.make<objCrab>(w - 12, 320);
  crab.platform = right->ref<objSolid>();
  crab.right = 1;
  double furthest = 0;
  bool turned = false;
  for (int i = 0; i < 120 && !turned; ++i) {
    a.run.frames(1);
    furthest = std::max(furthest, crab.x);
    turned = crab.right == -1;
  }
  EXPECT_TRUE(turned);
  EXPECT_LE(furthest, w - 8 + crab.spd);
  // Read in the very frame of the turn: the crab is put on the limit and has already taken one
  // step back from it.
  EXPECT_NEAR(crab.x, w - 8 - crab.spd, 1e-9);
}

TEST(Patrol, ACrabTurnsFivePixelsInsideItsPlatformsEnd) {
  EnemyArena a;
  // The platform is chosen by which one has its inner end on the far side of x = 90, the same test
  // that open_x uses.
  objSolid* p = a.left->right_edge() > 90 ? a.left : a.right;
  const bool inner_right = p == a.left;
  const double end = inner_right ? p->right_edge() - 5 : p->left_edge() + 5;
  auto& crab = a.make<objCrab>(inner_right ? end - 3 : end + 3, 320);
  crab.platform = p->ref<objSolid>();
  crab.right = inner_right ? 1 : -1;
  a.run.until([&] { return crab.right != (inner_right ? 1 : -1); }, 60);
  // right has flipped by now, so the step points back inside. With the end at 100 and a speed of
  // 0.3, a crab that came from the left stands at 99.7.
  EXPECT_NEAR(crab.x, end + crab.right * crab.spd, 1e-9);
}

TEST(Patrol, ACrabOrABatMeetingABlockStepsBackToWhereItWasAndTurns) {
  for (const bool bat : {false, true}) {
    EnemyArena a;
    const double x = a.open_x();
    auto& block = a.make<objBlock>(x + 12, 304);
    ASSERT_TRUE(block.alive());
    objEnemy& e = bat ? static_cast<objEnemy&>(a.make<objBat>(x, 320))
                      : static_cast<objEnemy&>(a.make<objCrab>(x, 320));
    e.platform = a.under(x)->ref<objSolid>();
    e.right = 1;
    double before = e.x;
    for (int i = 0; i < 2 * kFramesPerSecond && e.right == 1; ++i) {
      // Noted ahead of each frame, so when the loop stops this is where the enemy stood before the
      // frame that turned it.
      before = e.x;
      a.run.frames(1);
    }
    ASSERT_EQ(e.right, -1) << bat;
    EXPECT_GT(before, x) << bat;    // it walked up to the block
    EXPECT_EQ(e.x, before) << bat;  // and stands where the frame found it
    a.run.frames(2);
    EXPECT_LT(e.x, before) << bat;  // then walks away
  }
}

TEST(Yetis, AnAngryYetiDoublesItsSpeedOnceWhenThePenguinIsLevel) {
  EnemyArena a;
  objPlayer& p = a.penguin();
  auto& yeti = a.make<objAngryYeti>(p.x + 30, p.y + 15);  // the penguin 15 px above: level
  yeti.platform = {};
  const double spd = yeti.spd, anim = yeti.image_speed;
  for (int i = 0; i < 3; ++i) {
    // A timer set to 1 runs out in the next frame, so the yeti makes its decision three times
    // here. If each one doubled the speed, it would end at eight times and not two.
    yeti.set_timer(0, 1);
    a.run.frames(1);
  }
  EXPECT_TRUE(yeti.running);
  EXPECT_DOUBLE_EQ(yeti.spd, 2 * spd);
  EXPECT_DOUBLE_EQ(yeti.image_speed, 1.5 * anim);
  EXPECT_EQ(yeti.right, -1);  // facing the penguin
}

TEST(Yetis, AnAngryYetiBelowThePenguinsLevelKeepsItsPace) {
  EnemyArena a;
  objPlayer& p = a.penguin();
  // One pixel lower than in the test above, which is enough for the penguin to no longer count as
  // level.
  auto& yeti = a.make<objAngryYeti>(p.x + 30, p.y + 16);
  const double spd = yeti.spd;
  yeti.set_timer(0, 1);
  a.run.frames(1);
  EXPECT_FALSE(yeti.running);
  EXPECT_EQ(yeti.spd, spd);
}

TEST(Yetis, ARoaringYetiPicksNoNewStateUntilTheRoarEnds) {
  EnemyArena a;
  auto& yeti = a.make<objYeti>(a.open_x(), 320);
  yeti.state = objYeti::kRoar;
  yeti.image_index = 0;
  a.run.frames(1);
  for (int i = 0; i < 5; ++i) {
    // The decision timer is made to run out again and again during the roar, and neither the state
    // nor the standstill may change.
    yeti.set_timer(0, 1);
    a.run.frames(1);
    EXPECT_EQ(yeti.state, objYeti::kRoar);
    EXPECT_EQ(yeti.hspeed, 0);
  }
  // Six frames at a quarter frame each: the roar ends within 24 frames.
  a.run.until([&] { return yeti.state != objYeti::kRoar; }, 24);
  EXPECT_EQ(yeti.state, objYeti::kStand);
}

struct Slimes : ::testing::Test {
  // A slime settled on the platform of the first row, the penguin well above it.
  Slimes() {
    objPlayer& p = a.penguin();
    // Far above the slime the penguin does not count as level, so no chase begins before a test
    // asks for one. Without gravity or speed it stays there.
    p.y = 250;
    p.ground = false;
    p.vspeed = 0;
    p.g = 0;  // it hangs in the air
    const double x = a.open_x();
    slime = &a.make<objSlime>(x, 320);
    slime->platform = a.under(x)->ref<objSolid>();
    // The tests start from a slime that has landed and is enabled, since its behaviour is checked
    // from the very next frame.
    a.run.until([&] { return slime->ground && slime->enabled; }, 120);
  }
  EnemyArena a;
  objSlime* slime = nullptr;
};

TEST_F(Slimes, ChasingBeginsWhenThePenguinIsLevelAndItTurnsTheNextFrameThenEverySecondOrSo) {
  objPlayer& p = a.penguin();
  ASSERT_EQ(slime->mode, 0);
  const double spd = slime->spd;
  // The penguin goes behind the slime, so that starting the chase and turning round can be seen as
  // two separate frames.
  p.x = slime->right == 1 ? slime->x - 40 : slime->x + 40;  // behind it
  p.y = slime->y - 7;
  a.run.frames(1);
  EXPECT_EQ(slime->mode, 2);
  EXPECT_DOUBLE_EQ(slime->spd, 2 * spd);
  const int away = slime->right;
  a.run.frames(1);
  EXPECT_EQ(slime->right, -away);  // it faces the penguin
  // The turn sets the timer for the next one, somewhere from half a second to one and a half, less
  // one frame.
  const int next = slime->timer(0);
  EXPECT_GE(next, kFramesPerSecond / 2 - 1);
  EXPECT_LE(next, kFramesPerSecond * 3 / 2 - 1);
}

TEST_F(Slimes, APenguinNotYetLevelLeavesItOnItsPlatform) {
  // The other side of the limit: at 7 px above, the chase begins, and at 8 px it does not.
  a.penguin().y = slime->y - 8;
  a.run.frames(1);
  EXPECT_EQ(slime->mode, 0);
}

TEST_F(Slimes, ItTurnsFivePixelsInsideItsPlatformsEndOrEightInsideTheViewsEdge) {
  const double w = a.run.view().width;
  ASSERT_GT(a.right->right_edge(), w);  // the right platform reaches beyond the view
  objSolid* inner = a.left->right_edge() > 90 ? a.left : a.right;
  const bool inner_right = inner == a.left;
  struct Case {
    objSolid* platform;
    int out;       // the way it hops toward the limit
    double limit;  // where it turns
  };
  for (const Case& c : {Case{inner, inner_right ? 1 : -1,
                             inner_right ? inner->right_edge() - 5 : inner->left_edge() + 5},
                        Case{a.right, 1, w - 8}}) {
    slime->platform = c.platform->ref<objSolid>();
    // It starts 3 px short of the limit and moves outward, so the turn comes within the frames
    // allowed.
    slime->x = c.limit - 3 * c.out;
    slime->right = c.out;
    slime->hspeed = c.out;
    ASSERT_GT(a.run.until([&] { return slime->right == -c.out; }, 60), 0) << c.limit;
    EXPECT_LT(slime->hspeed * c.out, 0) << c.limit;  // its push turned with it
    // As with the crab, the slime is put on the limit and then moved by its turned push: with a
    // limit of 100 and a push of -0.9 it stands at 99.1.
    EXPECT_DOUBLE_EQ(slime->x, c.limit + slime->hspeed) << c.limit;
  }
}

TEST_F(Slimes, ItRidesAMovingPlatform) {
  auto& ride = a.run.world().create<objMovingPlatform>(90, 200);
  ride.target_hspeed = ride.hspeed = 0.5;
  ride.reverse = ride.timeout = 1000;
  slime->x = 90;
  slime->y = 200;
  slime->hspeed = 0;
  slime->platform = ride.ref<objSolid>();
  a.run.frames(1);
  ASSERT_TRUE(slime->ground);
  slime->image_speed = 0;  // no hops: only the ride moves it
  slime->friction = 0;
  slime->hspeed = 0;
  const double gap = slime->x - ride.x;
  a.run.frames(20);
  // The ride covers about 10 px in these 20 frames, so a slime left behind would be far outside
  // the 0.6 px allowed, which is little more than one frame's movement.
  EXPECT_NEAR(slime->x - ride.x, gap, 0.6);
}

TEST_F(Slimes, TheSplatterAndTheCountOnlyAboveTheViewsBottomPlusSixteen) {
  const View& v = a.run.view();
  struct Case {
    double below_bottom;
    bool splat;
  };
  for (const Case c : {Case{15, true}, Case{16, false}}) {
    const double kills = a.run.level().slimekills;
    const int dust = a.run.world().count<objDust>();
    auto& s = a.make<objSlime>(90, 0);
    // The height is set after the slime is made, so that its distance from the view's bottom is
    // exact when it is destroyed.
    s.y = v.bottom() + c.below_bottom;
    s.destroy();
    EXPECT_EQ(a.run.level().slimekills - kills, c.splat ? 1 : 0) << c.below_bottom;
    EXPECT_EQ(a.run.world().count<objDust>() - dust, c.splat ? 1 : 0) << c.below_bottom;
    EXPECT_EQ(a.run.world().count<objDeadEntity>(), 0) << "no body from a slime";
  }
}

}  // namespace
}  // namespace glacimo

namespace glacimo {
namespace {

TEST(EnemySpeed, AFrozenEnemySparklesEveryHalfToWholeSecondAndAnUnfrozenOneNever) {
  test::EnemyArena a;
  auto sparkles = [&] {
    int n = 0;
    a.run.world().each<objDust>([&](objDust& d) { n += d.sprite->name == "spr_sparkle"; });
    return n;
  };
  auto& warm = a.make<objCrab>(60, 250);
  warm.spd = 0;
  a.run.frames(3 * kFramesPerSecond);
  EXPECT_EQ(sparkles(), 0);
  warm.destroy();
  auto& frozen = a.make<objCrab>(60, 250);
  frozen.spd = 0;
  // The flag is set directly, without a freeze effect, so the sparkles must come from the enemy
  // itself.
  frozen.freeze = true;
  int made = 0;
  for (int i = 0; i < 6 * kFramesPerSecond; ++i) {
    const int before = sparkles();
    a.run.frames(1);
    // Old sparkles may fade while new ones come, so a new one is noticed by a rise within a single
    // frame. The timer is read at once, while it still shows the wait just drawn.
    if (sparkles() > before) {
      ++made;
      const int next = frozen.timer(objEnemy::kSparkleTimer);
      EXPECT_GE(next, kFramesPerSecond / 2 - 1);
      EXPECT_LE(next, kFramesPerSecond - 1);
    }
  }
  // Six seconds with waits of half a second to a second give between 6 and 12 sparkles.
  EXPECT_GE(made, 6);
  EXPECT_LE(made, 12);
}

}  // namespace
}  // namespace glacimo

namespace glacimo {
namespace {

// A yeti's first wait is drawn from 0 frames to a second; a wait of 0 would disarm its timer
// and leave it standing for good, so every new yeti's timer is armed.
TEST(Yetis, EveryNewYetiHasItsFirstTurnComing) {
  EnemyArena a;
  objPlayer& p = a.penguin();
  int unarmed = 0;
  for (int i = 0; i < 300; ++i) {
    auto& yeti = a.make<objYeti>(p.x + 40, p.y + 40);
    auto& angry = a.make<objAngryYeti>(p.x + 40, p.y + 40);
    // No frame is run between making and reading, so the timers still show the waits first drawn.
    // Each comparison adds 1 for a timer that isn't armed.
    unarmed += (yeti.timer(0) < 1) + (angry.timer(0) < 1);
    yeti.destroy();
    angry.destroy();
  }
  EXPECT_EQ(unarmed, 0);
}

}  // namespace
}  // namespace glacimo
