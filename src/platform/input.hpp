// What the player did this frame, as every backend reports it.
#pragma once

#include <array>
#include <bitset>

namespace glacimo {

// The game's keys. Controllers map onto them in the desktop backend.
// Digit1..Digit4 exist on keyboards only.
enum class Key { Left, Right, Up, Down, Space, Enter, Back, Digit1, Digit2, Digit3, Digit4, Count };

struct TouchPoint {
  bool held = false;      // down now
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
  double x = 0, y = 0;    // in view pixels
};

struct InputState {
  static constexpr int kTouchPoints = 4;

  std::bitset<size_t(Key::Count)> held, pressed, released;
  std::array<TouchPoint, kTouchPoints> touch{};
  double tilt = 0;  // the device's tilt along its x axis, -1..1 (0 on desktop)
  // The mouse wheel's turn this frame in notches: positive away from the player (scrolling a
  // list back toward its top), negative toward; 0 on devices without a wheel.
  double wheel = 0;

  bool key_held(Key k) const { return held[size_t(k)]; }
  bool key_pressed(Key k) const { return pressed[size_t(k)]; }
  bool key_released(Key k) const { return released[size_t(k)]; }
};

}  // namespace glacimo
