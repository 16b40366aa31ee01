// Held keys across devices, touch points across pointers, and the stick's dead zone.
#include "platform/desktop/input_tracker.hpp"

#include <cassert>

namespace glacimo {

// The edge is judged on the key's whole set of sources before and after one bit changes. With
// sources 3 and 40 both down, lifting 3 leaves any() true and records no release; a repeated down
// from one source records no second press.
void KeyTracker::set(Key k, int source, bool down) {
  assert(source >= 0 && source < kMaxSources && "an input source out of range");
  auto& h = holders_[size_t(k)];
  const bool was = h.any();
  h[size_t(source)] = down;
  const bool now = h.any();
  if (!was && now) pressed_.set(size_t(k));
  if (was && !now) released_.set(size_t(k));
}

void KeyTracker::release_source(int source) {
  for (int k = 0; k < int(Key::Count); ++k) set(Key(k), source, false);
}

void KeyTracker::emit(InputState& in) {
  // Held is the state at this moment while the edges have piled up since the last emit, so a quick
  // tap arrives as pressed and released with held false.
  for (size_t k = 0; k < size_t(Key::Count); ++k) in.held[k] = holders_[k].any();
  in.pressed = pressed_;
  in.released = released_;
  pressed_.reset();
  released_.reset();
}

int TouchTracker::slot_of(std::uint64_t id) const {
  for (int i = 0; i < int(slots_.size()); ++i)
    if (slots_[size_t(i)].used && slots_[size_t(i)].id == id) return i;
  return -1;
}

void TouchTracker::down(std::uint64_t id, double x, double y) {
  // A second down from a pointer that already owns a slot only moves it, so one id never takes two
  // slots.
  if (slot_of(id) >= 0) return move(id, x, y);
  Slot* pick = nullptr;
  for (Slot& s : slots_) {
    if (s.used) continue;
    const bool quiet = !s.point.pressed && !s.point.released;
    // The first free slot is the fallback and the first quiet one ends the search. If slot 0 still
    // has a release to report and slot 1 is quiet, slot 1 is taken, which keeps the old release
    // and the new press on separate points.
    if (pick == nullptr || (quiet && (pick->point.pressed || pick->point.released))) pick = &s;
    if (quiet) break;
  }
  if (pick == nullptr) return;
  pick->used = true;
  pick->id = id;
  pick->point.held = true;
  pick->point.pressed = true;
  pick->point.x = x;
  pick->point.y = y;
}

void TouchTracker::move(std::uint64_t id, double x, double y) {
  const int i = slot_of(id);
  if (i < 0) return;
  slots_[size_t(i)].point.x = x;
  slots_[size_t(i)].point.y = y;
}

void TouchTracker::up(std::uint64_t id, double x, double y) {
  const int i = slot_of(id);
  if (i < 0) return;
  Slot& s = slots_[size_t(i)];
  // The slot is free at once, but its release stays in the point until emit.
  s.used = false;
  s.point.held = false;
  s.point.released = true;
  s.point.x = x;
  s.point.y = y;
}

void TouchTracker::release_all() {
  for (Slot& s : slots_)
    if (s.used) up(s.id, s.point.x, s.point.y);
}

void TouchTracker::emit(InputState& in) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    in.touch[i] = slots_[i].point;
    slots_[i].point.pressed = false;
    slots_[i].point.released = false;
  }
}

StickKeys stick_keys(double x, double y, StickKeys previous) {
  // At 0.30 a direction already engaged stays on, while one that was off stays off.
  auto engaged = [](double v, bool was) { return v > (was ? kStickRelease : kStickEngage); };
  StickKeys k;
  k.left = engaged(-x, previous.left);
  k.right = engaged(x, previous.right);
  k.up = engaged(-y, previous.up);
  k.down = engaged(y, previous.down);
  return k;
}

void clear_edges(InputState& in) {
  in.pressed.reset();
  in.released.reset();
  for (TouchPoint& t : in.touch) t.pressed = t.released = false;
}

// Held states and positions in `into` stay its own; only the edges are combined.
void merge_edges(InputState& into, const InputState& earlier) {
  into.pressed |= earlier.pressed;
  into.released |= earlier.released;
  for (size_t i = 0; i < into.touch.size(); ++i) {
    into.touch[i].pressed = into.touch[i].pressed || earlier.touch[i].pressed;
    into.touch[i].released = into.touch[i].released || earlier.touch[i].released;
  }
}

}  // namespace glacimo
