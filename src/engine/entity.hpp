// The entity: a live object of a kind, with the fields every entity has (position, motion,
// picture and animation, depth, timers) and the handlers the frame loop calls.
//
// Handlers are virtual members that do nothing by default (on_draw draws the picture). A
// derived kind's handler calls its base's first, unless the kind means to replace it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/gfx/color.hpp"
#include "engine/handle.hpp"
#include "engine/kind.hpp"
#include "engine/pool.hpp"

namespace glacimo {

class Canvas;
class Engine;
class World;
struct Sprite;

// A collision box in world pixels; left and top inclusive, right and bottom exclusive.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool contains(double px, double py) const {
    return px >= left && px < right && py >= top && py < bottom;
  }
};

class Entity {
 public:
  static constexpr int kTimers = 12;

  Entity() { timers_.fill(kTimerOff); }
  virtual ~Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // Entities live in recycled memory: a kind made and removed every frame (dust, debris)
  // takes the block of one already swept away, and is constructed afresh in it.
  static void* operator new(std::size_t bytes) { return pool::take(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept { pool::give(block, bytes); }

  static const KindInfo& static_kind();
  virtual const KindInfo& kind() const { return static_kind(); }
  bool is_a(const KindInfo& k) const { return kind().is_a(k); }
  template <typename T>
  bool is() const {
    return kind().is_a(T::static_kind());
  }

  // --- Handlers --------------------------------------------------------------------
  virtual void on_create() {}
  virtual void on_destroy() {}  // also when swept away; not when a screen change discards it
  virtual void on_step() {}
  virtual void on_end_step() {}
  virtual void on_draw(Canvas& canvas);     // world coordinates; draws the picture
  virtual void on_draw_overlay(Canvas&) {}  // view pixels
  virtual void on_animation_end() {}
  virtual void on_screen_start() {}
  virtual void on_screen_end() {}
  virtual void on_game_end() {}
  virtual void on_timer(int) {}

  // --- Position and motion ---------------------------------------------------------
  double x = 0, y = 0;
  double xstart = 0, ystart = 0;        // where it was created
  double xprevious = 0, yprevious = 0;  // before this frame's automatic motion
  double hspeed = 0, vspeed = 0;        // px per frame
  double gravity = 0;                   // px per frame per frame, toward gravity_direction
  double gravity_direction = 270;       // degrees counter-clockwise from the right: down
  double friction = 0;                  // shortens the velocity by this much per frame

  double speed() const;
  double direction() const;            // degrees counter-clockwise from the right, 0..360
  void set_speed(double s);            // keeps the direction
  void set_direction(double degrees);  // keeps the speed
  void set_motion(double degrees, double s);
  void add_motion(double degrees, double s);  // adds a push to the current motion

  // --- Picture ---------------------------------------------------------------------
  const Sprite* sprite = nullptr;
  const Sprite* mask = nullptr;  // collision picture; the sprite when unset
  double image_index = 0;        // frame, advanced by image_speed every frame
  double image_speed = 1;
  double image_xscale = 1, image_yscale = 1;
  double image_angle = 0;  // degrees counter-clockwise
  Color image_blend = kWhite;
  double image_alpha = 1;
  double depth = 0;  // lower depth is drawn in front
  bool visible = true;
  bool persistent = false;  // survives screen changes
  void draw_self(Canvas& canvas) const;

  // Collision box of the mask (or sprite) placed at (px, py): scaled about the origin, not
  // rotated. False when the entity has no picture to collide with.
  bool box_at(double px, double py, Box& out) const;
  bool box(Box& out) const { return box_at(x, y, out); }

  // --- Timers 0..11 ----------------------------------------------------------------
  // Armed with N >= 1 it fires N frames later; armed with 0 or less it is disarmed.
  void set_timer(int n, int frames);
  int timer(int n) const;  // frames left, or -1 when disarmed

  // --- Life ------------------------------------------------------------------------
  World& world() const { return *world_; }
  Engine& engine() const;
  EntityHandle handle() const { return {slot_, generation_}; }
  template <typename T>
  Ref<T> ref() const {
    return Ref<T>(handle());
  }
  bool alive() const { return alive_; }
  bool suspended() const { return suspended_; }
  bool active() const { return alive_ && !suspended_; }
  std::uint64_t serial() const { return serial_; }  // creation order
  void destroy();

 private:
  friend class World;
  static constexpr int kTimerOff = -1;

  World* world_ = nullptr;
  std::uint32_t slot_ = EntityHandle::kNoSlot;
  std::uint32_t generation_ = 0;
  std::uint64_t serial_ = 0;
  bool alive_ = false;
  bool suspended_ = false;
  std::array<int, kTimers> timers_;
  double direction_hint_ = 0;  // the direction kept while the entity stands still
};

}  // namespace glacimo
