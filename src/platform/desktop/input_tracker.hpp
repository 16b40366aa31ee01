// The desktop's input bookkeeping between two frames, free of any backend's types: which
// devices hold each game key, which pointer (mouse or finger) owns each touch point, and the
// presses and releases that happened since the game last looked.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/input.hpp"

namespace glacimo {

// Game keys held by several sources at once. A source is one physical input (a keyboard key,
// a controller's button, a controller's stick), so Escape and Backspace, or a pad's D-pad and
// stick, each hold the key on their own. A key is held while any source holds it, goes down when
// the first source takes it and up when the last one lets go. A press and release between two
// frames both reach the game, so a quick tap is never lost.
class KeyTracker {
 public:
  static constexpr int kMaxSources = 128;

  void set(Key k, int source, bool down);
  // Every key the source holds lets go (a controller unplugged).
  void release_source(int source);
  bool held(Key k) const { return holders_[size_t(k)].any(); }
  // Writes held, pressed and released into the input and forgets the presses and releases.
  void emit(InputState& in);

 private:
  std::array<std::bitset<kMaxSources>, size_t(Key::Count)> holders_{};  // a bit per source
  std::bitset<size_t(Key::Count)> pressed_, released_;
};

// Pointers (the mouse, fingers on a touch screen) on the game's touch points. A pointer that
// goes down takes the lowest free point, preferring one with nothing left to report this frame;
// with every point taken it is ignored until it lifts.
class TouchTracker {
 public:
  // Positions are in view pixels.
  void down(std::uint64_t id, double x, double y);
  void move(std::uint64_t id, double x, double y);
  void up(std::uint64_t id, double x, double y);
  void release_all();                   // every held point lifts where it is
  int slot_of(std::uint64_t id) const;  // -1 when the pointer holds no point
  void emit(InputState& in);

 private:
  struct Slot {
    bool used = false;  // a pointer holds it
    std::uint64_t id = 0;
    TouchPoint point;
  };
  std::array<Slot, InputState::kTouchPoints> slots_{};
};

// A controller stick as arrow keys. A direction engages past `engage` and lets go only below
// `release`, so a stick resting near the dead zone's edge does not chatter.
struct StickKeys {
  bool left = false, right = false, up = false, down = false;
  friend bool operator==(StickKeys, StickKeys) = default;
};
inline constexpr double kStickEngage = 0.35;
inline constexpr double kStickRelease = 0.25;
// x and y in -1..1, y growing downwards as SDL reports it.
StickKeys stick_keys(double x, double y, StickKeys previous);

// Presses and releases must reach exactly one step: after the first of several catch-up steps
// they are cleared, and when a frame runs no step they are kept for the next frame's.
void clear_edges(InputState& in);
void merge_edges(InputState& into, const InputState& earlier);

}  // namespace glacimo
