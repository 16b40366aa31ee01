// The desktop's input bookkeeping: keys held on several devices, touch points shared by the
// mouse and fingers, the stick's dead zone, and presses carried across frames.
#include "platform/desktop/input_tracker.hpp"

#include <gtest/gtest.h>

namespace glacimo {
namespace {

constexpr int kKeyboard = 0, kPad = 1, kStick = 2;

TEST(KeyTracker, HeldOnTwoDevicesUntilBothLetGo) {
  KeyTracker t;
  InputState in;
  t.set(Key::Left, kKeyboard, true);
  t.emit(in);
  EXPECT_TRUE(in.key_held(Key::Left));
  EXPECT_TRUE(in.key_pressed(Key::Left));

  t.set(Key::Left, kPad, true);  // a second device joins: no second press
  t.emit(in);
  EXPECT_TRUE(in.key_held(Key::Left));
  EXPECT_FALSE(in.key_pressed(Key::Left));

  t.set(Key::Left, kKeyboard, false);  // one lets go: still held, no release
  t.emit(in);
  EXPECT_TRUE(in.key_held(Key::Left));
  EXPECT_FALSE(in.key_released(Key::Left));

  t.set(Key::Left, kKeyboard, false);  // a repeated release changes nothing
  t.set(Key::Left, kPad, false);
  t.emit(in);
  EXPECT_FALSE(in.key_held(Key::Left));
  EXPECT_TRUE(in.key_released(Key::Left));

  t.emit(in);  // edges are reported once
  EXPECT_FALSE(in.key_released(Key::Left));
}

TEST(KeyTracker, ATapBetweenFramesIsNotLostAndUnpluggingLetsGo) {
  KeyTracker t;
  InputState in;
  t.set(Key::Space, kPad, true);
  t.set(Key::Space, kPad, false);
  t.set(Key::Right, kStick, true);
  t.set(Key::Down, kStick, true);
  t.set(Key::Down, kKeyboard, true);
  t.emit(in);
  EXPECT_TRUE(in.key_pressed(Key::Space));
  EXPECT_TRUE(in.key_released(Key::Space));
  EXPECT_FALSE(in.key_held(Key::Space));

  t.release_source(kStick);  // the controller is unplugged
  t.emit(in);
  EXPECT_FALSE(in.key_held(Key::Right));
  EXPECT_TRUE(in.key_released(Key::Right));
  EXPECT_TRUE(in.key_held(Key::Down));  // the keyboard still holds it
  EXPECT_FALSE(in.key_released(Key::Down));
}

TEST(TouchTracker, PointersTakeTheLowestFreePointAndAFifthIsIgnored) {
  TouchTracker t;
  InputState in;
  for (std::uint64_t id = 10; id < 15; ++id) t.down(id, double(id), 1);
  EXPECT_EQ(t.slot_of(10), 0);
  EXPECT_EQ(t.slot_of(13), 3);
  EXPECT_EQ(t.slot_of(14), -1);
  t.emit(in);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(in.touch[size_t(i)].held);
    EXPECT_TRUE(in.touch[size_t(i)].pressed);
    EXPECT_EQ(in.touch[size_t(i)].x, 10 + i);
  }

  t.move(14, 50, 50);  // the ignored pointer moves nothing
  t.move(11, 30, 40);
  t.up(12, 5, 6);
  t.emit(in);
  EXPECT_EQ(in.touch[1].x, 30);
  EXPECT_EQ(in.touch[1].y, 40);
  EXPECT_FALSE(in.touch[1].pressed);
  EXPECT_FALSE(in.touch[2].held);
  EXPECT_TRUE(in.touch[2].released);
  EXPECT_EQ(in.touch[2].x, 5);  // a point lifts where the finger left

  t.down(20, 7, 8);  // the freed point is taken again
  EXPECT_EQ(t.slot_of(20), 2);
}

TEST(TouchTracker, ANewPointerAvoidsAPointThatStillHasAReleaseToReport) {
  TouchTracker t;
  InputState in;
  t.down(1, 0, 0);  // point 0: a tap within one frame
  t.up(1, 3, 4);
  t.down(2, 9, 9);  // goes to point 1, so point 0's tap stays whole
  EXPECT_EQ(t.slot_of(2), 1);
  t.emit(in);
  EXPECT_TRUE(in.touch[0].pressed);
  EXPECT_TRUE(in.touch[0].released);
  EXPECT_FALSE(in.touch[0].held);
  EXPECT_EQ(in.touch[0].x, 3);
  EXPECT_TRUE(in.touch[1].held);

  t.release_all();  // focus lost with a finger down
  t.emit(in);
  EXPECT_TRUE(in.touch[1].released);
  EXPECT_FALSE(in.touch[1].held);
}

TEST(StickKeys, DeadZoneWithHysteresis) {
  const StickKeys none{};
  struct Case {
    double x, y;
    StickKeys before, want;
  } cases[] = {
      {0.3, -0.3, none, none},                                             // inside the dead zone
      {0.5, 0, none, {false, true, false, false}},                         // right
      {-0.9, 0.9, none, {true, false, false, true}},                       // down-left diagonal
      {0, -1, none, {false, false, true, false}},                          // up
      {0.3, 0, {false, true, false, false}, {false, true, false, false}},  // held past release
      {0.2, 0, {false, true, false, false}, none},                         // let go below release
      {-0.3, 0, {false, true, false, false}, none},  // flicked across: not engaged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(stick_keys(c.x, c.y, c.before), c.want);
  }
}

TEST(InputEdges, ClearedAndCarried) {
  InputState in, earlier;
  earlier.pressed.set(size_t(Key::Enter));
  earlier.touch[2].released = true;
  in.held.set(size_t(Key::Left));
  in.pressed.set(size_t(Key::Left));
  in.touch[0].pressed = in.touch[0].held = true;
  merge_edges(in, earlier);
  EXPECT_TRUE(in.key_pressed(Key::Enter));
  EXPECT_TRUE(in.key_pressed(Key::Left));
  EXPECT_TRUE(in.touch[2].released);
  EXPECT_TRUE(in.touch[0].pressed);

  clear_edges(in);
  EXPECT_TRUE(in.pressed.none());
  EXPECT_FALSE(in.touch[0].pressed);
  EXPECT_FALSE(in.touch[2].released);
  EXPECT_TRUE(in.key_held(Key::Left));  // what is held stays
  EXPECT_TRUE(in.touch[0].held);
}

}  // namespace
}  // namespace glacimo
