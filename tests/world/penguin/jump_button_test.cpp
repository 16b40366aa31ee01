// The touch scheme's jump button: made with the penguin only where it is needed, kept low in the
// middle of the view, and jumping at once for any of the first four touch points.
#include "world/penguin/jump_button.hpp"

#include <gtest/gtest.h>

#include "run/run_fixture.hpp"
#include "world/enemy.hpp"

namespace glacimo {
namespace {

using test::RunFixture;

TEST(JumpButton, OnlyATouchDeviceWithTheTouchSchemeGetsOne) {
  struct Case {
    bool mobile;
    int controls;
    bool made;
  } cases[] = {{true, 1, true}, {true, 0, false}, {true, 2, false}, {false, 1, false}};
  for (const Case& c : cases) {
    RunFixture run(1, [&](GlobalState& s) {
      s.mobile = c.mobile;
      s.controls = c.controls;
    });
    run.frames(1);
    EXPECT_EQ(run.world().count<objJumpButton>(), c.made ? 1 : 0) << c.mobile << " " << c.controls;
  }
}

TEST(JumpButton, AnyOfTheFirstFourTouchesJumpsAtOnce) {
  for (int touch : {0, 3}) {
    // The castle's penguin starts standing on the first row.
    RunFixture run(2, [](GlobalState& s) {
      s.mobile = true;
      s.controls = 1;
    });
    run.until([&] { return run.penguin()->enabled && run.penguin()->ground; });
    run.world().each<objEnemy>([](objEnemy& e) { e.destroy(); });
    auto* button = run.world().first<objJumpButton>();
    ASSERT_NE(button, nullptr);
    run.frames(1);
    EXPECT_EQ(button->x, run.view().x + run.view().width / 2);
    EXPECT_EQ(button->y, run.view().bottom() - objJumpButton::kAboveBottom);
    const double hspeed = run.penguin()->hspeed;
    run.platform().touch_down(touch, 90, 320 - objJumpButton::kAboveBottom);
    run.frames(1);
    EXPECT_DOUBLE_EQ(run.penguin()->vspeed, -objPlayer::kJumpSpeed) << touch;
    EXPECT_TRUE(button->pressed);
    EXPECT_NEAR(run.penguin()->hspeed, hspeed, 0.1) << touch;  // the jump touch does not steer
    run.platform().touch_up(touch);
    run.frames(1);
    EXPECT_FALSE(button->pressed) << touch;
  }
}

}  // namespace
}  // namespace glacimo
