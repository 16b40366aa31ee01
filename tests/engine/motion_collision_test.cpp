// Automatic motion, animation, collision boxes and queries, and touch handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.hpp"
#include "support/test_sprites.hpp"

namespace glacimo {
namespace {

class objMover : public Entity {
  GLACIMO_KIND(objMover, Entity)
 public:
  int anim_ends = 0;
  void on_animation_end() override { ++anim_ends; }
};
class objWall : public Entity {
  GLACIMO_KIND(objWall, Entity)
};
class objBrick : public objWall {
  GLACIMO_KIND(objBrick, objWall)
};
class objBall : public Entity {
  GLACIMO_KIND(objBall, Entity)
 public:
  static void declare_kind(KindBuilder<objBall>& k) { k.touch<objWall, &objBall::bounce>(); }
  int hits = 0;
  void bounce(objWall&) { ++hits; }
};
class objHeavyBall : public objBall {  // inherits the touch handler
  GLACIMO_KIND(objHeavyBall, objBall)
};
class objFlinger : public Entity {  // throws the balls it touches far off
  GLACIMO_KIND(objFlinger, Entity)
 public:
  static void declare_kind(KindBuilder<objFlinger>& k) { k.touch<objBall, &objFlinger::fling>(); }
  void fling(objBall& b) { b.x = 1e15; }
};

struct MotionTest : ::testing::Test {
  Engine engine{nullptr, nullptr};
  World& world = engine.world();
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step_world(false);
  }
};

TEST_F(MotionTest, GravityThenFrictionThenMoveKeepingThePreviousPosition) {
  auto& m = world.create<objMover>(10, 20);
  m.hspeed = 3;
  m.gravity = 0.5;
  m.friction = 0.1;
  frames(1);
  // Gravity makes the velocity (3, 0.5); friction shortens it by 0.1 along its direction.
  double s = std::hypot(3.0, 0.5), f = (s - 0.1) / s;
  EXPECT_DOUBLE_EQ(m.hspeed, 3 * f);
  EXPECT_DOUBLE_EQ(m.vspeed, 0.5 * f);
  EXPECT_DOUBLE_EQ(m.x, 10 + 3 * f);
  EXPECT_DOUBLE_EQ(m.y, 20 + 0.5 * f);
  EXPECT_EQ(m.xprevious, 10);
  EXPECT_EQ(m.yprevious, 20);
  // Friction never reverses the motion: it stops at zero.
  auto& slow = world.create<objMover>(0, 0);
  slow.hspeed = 0.03;
  slow.friction = 0.05;
  frames(1);
  EXPECT_EQ(slow.hspeed, 0);
  EXPECT_EQ(slow.x, 0);
}

TEST_F(MotionTest, DirectionIsCounterClockwiseFromTheRightWithYDown) {
  struct Case {
    double degrees, dx, dy;
  } cases[] = {
      {0, 2, 0}, {90, 0, -2}, {180, -2, 0}, {270, 0, 2}, {45, std::sqrt(2.0), -std::sqrt(2.0)}};
  for (auto c : cases) {
    auto& m = world.create<objMover>(0, 0);
    m.set_motion(c.degrees, 2);
    frames(1);
    EXPECT_NEAR(m.x, c.dx, 1e-9) << c.degrees;
    EXPECT_NEAR(m.y, c.dy, 1e-9) << c.degrees;
    EXPECT_NEAR(m.direction(), c.degrees, 1e-9);
    m.destroy();
  }
  // A direction set while standing still is kept for the next speed.
  auto& m = world.create<objMover>(0, 0);
  m.set_direction(90);
  m.set_speed(1);
  EXPECT_NEAR(m.vspeed, -1, 1e-12);
}

TEST_F(MotionTest, AnimationWrapsAndReportsItsEnd) {
  static const Sprite three = test::make_block(2, 2, 0, 0, 3);
  auto& m = world.create<objMover>();
  m.sprite = &three;
  m.image_speed = 0.5;
  frames(5);
  EXPECT_EQ(m.anim_ends, 0);
  EXPECT_DOUBLE_EQ(m.image_index, 2.5);
  frames(1);
  EXPECT_EQ(m.anim_ends, 1);
  EXPECT_DOUBLE_EQ(m.image_index, 0);
  m.image_speed = -1;
  frames(1);
  EXPECT_EQ(m.anim_ends, 2);
  EXPECT_DOUBLE_EQ(m.image_index, 2);
}

TEST_F(MotionTest, BoxIsScaledAndMirroredAboutTheOriginAndMaskWins) {
  // 8 x 4 picture whose opaque part is columns 2..5, rows 1..3; origin (4, 4).
  static const Sprite s = test::sprite_of({{"........", "..WWWW..", "..WWWW..", "..WWWW.."}}, 4, 4);
  static const Sprite big = test::make_block(10, 10, 5, 5);
  auto& m = world.create<objMover>(100, 50);
  m.sprite = &s;
  Box b;
  ASSERT_TRUE(m.box(b));
  EXPECT_EQ(b.left, 98);
  EXPECT_EQ(b.right, 102);
  EXPECT_EQ(b.top, 47);
  EXPECT_EQ(b.bottom, 50);
  m.image_xscale = -2;  // mirrored and doubled
  m.image_yscale = 2;
  ASSERT_TRUE(m.box(b));
  EXPECT_EQ(b.left, 96);
  EXPECT_EQ(b.right, 104);
  EXPECT_EQ(b.top, 44);
  EXPECT_EQ(b.bottom, 50);
  m.mask = &big;
  m.image_xscale = m.image_yscale = 1;
  ASSERT_TRUE(m.box(b));
  EXPECT_EQ(b.left, 95);
  EXPECT_EQ(b.bottom, 55);
  m.sprite = m.mask = nullptr;
  EXPECT_FALSE(m.box(b));  // nothing to collide with
}

TEST_F(MotionTest, QueriesAtAPlaceAPointAndARectangle) {
  static const Sprite block = test::make_block(16, 16);
  auto& wall = world.create<objWall>(0, 100);
  wall.sprite = &block;
  auto& brick = world.create<objBrick>(40, 100);
  brick.sprite = &block;
  auto& ball = world.create<objBall>(0, 0);
  ball.sprite = &block;

  EXPECT_EQ(world.place<objWall>(ball, 0, 84), nullptr);  // edges touching do not overlap
  EXPECT_EQ(world.place<objWall>(ball, 0, 85), &wall);
  EXPECT_EQ(world.place<objWall>(ball, 30, 90), &brick);  // families: a brick is a wall
  EXPECT_EQ(world.place<objBrick>(ball, 10, 90), nullptr);
  EXPECT_EQ(world.at_point<objWall>(15.9, 100), &wall);
  EXPECT_EQ(world.at_point<objWall>(16, 100), nullptr);
  EXPECT_EQ(world.at_point<objWall>(8, 99.99), nullptr);
  EXPECT_EQ(world.in_rectangle<objWall>(16, 90, 39, 99), nullptr);
  EXPECT_EQ(world.in_rectangle<objWall>(40, 116, 20, 90), &brick);  // any corner order, inclusive
  EXPECT_EQ(world.in_rectangle<objWall>(0, 0, 200, 200, &wall), &brick);
  std::vector<objWall*> all;
  ball.mask = nullptr;
  ball.image_xscale = 4;  // 64 wide
  world.place_list<objWall>(ball, 0, 90, all);
  EXPECT_EQ(all, (std::vector<objWall*>{&wall, &brick}));
}

TEST_F(MotionTest, TouchHandlersRunWhileOverlappingAndAreInherited) {
  static const Sprite block = test::make_block(16, 16);
  auto& brick = world.create<objBrick>(0, 32);
  brick.sprite = &block;
  auto& ball = world.create<objHeavyBall>(0, 0);
  ball.sprite = &block;
  ball.vspeed = 8;
  frames(2);  // at y 16: edges meet, no touch yet
  EXPECT_EQ(ball.hits, 0);
  frames(1);  // y 24 overlaps
  EXPECT_EQ(ball.hits, 1);
  ball.vspeed = 0;
  frames(3);
  EXPECT_EQ(ball.hits, 4);  // once a frame while overlapping
  brick.destroy();
  frames(1);
  EXPECT_EQ(ball.hits, 4);
}

// Entities spread wider than an int counts pixels still touch what they overlap.
TEST_F(MotionTest, TouchesHoldWithEntitiesFarApart) {
  static const Sprite block = test::make_block(16, 16);
  world.create<objBrick>(0, 8).sprite = &block;
  auto& ball = world.create<objBall>(0, 0);
  ball.sprite = &block;
  auto& far_ball = world.create<objBall>(1e15, -1e15);
  far_ball.sprite = &block;
  world.create<objWall>(-1e15, 1e15).sprite = &block;
  frames(1);
  EXPECT_EQ(ball.hits, 1);
  EXPECT_EQ(far_ball.hits, 0);
}

// A ball thrown far off the grid in the middle of the frame's touches finds nothing there.
TEST_F(MotionTest, ABoxCarriedOffTheGridTouchesNothing) {
  static const Sprite block = test::make_block(16, 16);
  world.create<objFlinger>(0, 0).sprite = &block;
  auto& ball = world.create<objBall>(0, 4);
  ball.sprite = &block;
  world.create<objWall>(0, 8).sprite = &block;
  frames(1);
  EXPECT_EQ(ball.x, 1e15);
  EXPECT_EQ(ball.hits, 0);
}

}  // namespace
}  // namespace glacimo
