// The world: every live entity of the current screen (and the persistent ones), the frame
// loop that runs their handlers phase by phase, the queries on kinds and families, the
// collision tests, suspension, and the screens with their change at the end of the frame.
//
// One frame (step):
//   1. timers          2. each-frame handlers    3. automatic motion
//   4. touch handlers  5. end-of-frame handlers  6. animation
//   7. drawing: backdrop behind, entities by depth (higher first; ties in creation order),
//      backdrop in front, then the overlays in view pixels
//   8. removed entities freed; a requested screen change happens
// Each phase visits the active entities in creation order; one created during a phase takes
// part from the next phase. A suspended entity gets no handler and is seen by no query.
#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entity.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/handle.hpp"
#include "engine/kind.hpp"
#include "engine/pool.hpp"

namespace glacimo {

class Canvas;
class Engine;

// The camera rectangle through which the world is seen, in world pixels.
struct View {
  double x = 0, y = 0;
  double width = 180, height = 320;
  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
};

// An entity a screen creates when it starts.
struct StartEntity {
  const KindInfo* kind = nullptr;  // a kind that can be created
  double x = 0, y = 0;
};

struct Screen {
  std::string name;
  std::vector<StartEntity> start;
};

class World {
 public:
  explicit World(Engine* engine = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& engine() const {
    assert(engine_ && "this world runs without an engine");
    return *engine_;
  }

  // --- Creation and removal --------------------------------------------------------
  // Creates an entity, runs its creation handler at once and returns it.
  template <typename T>
  T& create(double x = 0, double y = 0) {
    return static_cast<T&>(adopt(std::make_unique<T>(), T::static_kind(), x, y));
  }
  // Creation by stored kind name; nullptr for an unknown or abstract kind.
  Entity* create_by_name(std::string_view kind, double x = 0, double y = 0);
  Entity* create_kind(const KindInfo& kind, double x = 0, double y = 0);
  // Runs the removal handler at once (exactly once); no query sees the entity afterwards.
  void destroy(Entity& e);

  // --- Handles ---------------------------------------------------------------------
  Entity* resolve(EntityHandle h) const;  // also finds suspended entities
  template <typename T>
  T* get(Ref<T> r) const {
    Entity* e = resolve(r);
    return e != nullptr && e->is<T>() ? static_cast<T*>(e) : nullptr;
  }

  // --- Families (active entities of a kind and its derived kinds, creation order) --
  template <typename T, typename Fn>
  void each(Fn&& fn) const {
    const auto& list = families_[size_t(T::static_kind().id)];
    const size_t n = list.size();  // those created meanwhile are not visited
    for (size_t i = 0; i < n; ++i) {
      Entity* e = list[i];
      if (e->active()) fn(static_cast<T&>(*e));
    }
  }
  // Every live T, suspended or not (what a paused run holds).
  template <typename T, typename Fn>
  void each_alive(Fn&& fn) const {
    const auto& list = families_[size_t(T::static_kind().id)];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Entity* e = list[i];
      if (e->alive()) fn(static_cast<T&>(*e));
    }
  }
  // The same by a kind known only at run time (a stored or tabled kind name).
  template <typename Fn>
  void each_of(const KindInfo& k, Fn&& fn) const {
    const auto& list = families_[size_t(k.id)];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
      if (list[i]->active()) fn(*list[i]);
  }
  template <typename T>
  int count() const {
    return count_kind(T::static_kind());
  }
  template <typename T>
  bool exists() const {
    return first<T>() != nullptr;
  }
  template <typename T>
  T* first() const {
    return static_cast<T*>(first_kind(T::static_kind()));
  }
  // The first live T, suspended or not (a paused run's controller).
  template <typename T>
  T* first_alive() const {
    return static_cast<T*>(first_alive_kind(T::static_kind()));
  }
  // The active T whose position is nearest to (px, py); the earliest created of equals.
  template <typename T>
  T* nearest(double px, double py) const {
    return static_cast<T*>(nearest_kind(T::static_kind(), px, py));
  }
  int count_kind(const KindInfo& k) const;
  Entity* first_kind(const KindInfo& k) const;
  Entity* first_alive_kind(const KindInfo& k) const;
  Entity* nearest_kind(const KindInfo& k, double px, double py) const;
  // Every active entity, creation order.
  template <typename Fn>
  void each_entity(Fn&& fn) const {
    const size_t n = entities_.size();
    for (size_t i = 0; i < n; ++i)
      if (entities_[i]->active()) fn(*entities_[i]);
  }
  int entity_count() const;  // active entities

  // --- Collision queries on bounding boxes -----------------------------------------
  // The first active T (other than `self`) overlapping self's box moved to (px, py).
  template <typename T>
  T* place(const Entity& self, double px, double py) const {
    return static_cast<T*>(place_kind(T::static_kind(), self, px, py));
  }
  template <typename T>
  bool place_meeting(const Entity& self, double px, double py) const {
    return place<T>(self, px, py) != nullptr;
  }
  // The first active T whose box contains the point.
  template <typename T>
  T* at_point(double px, double py, const Entity* exclude = nullptr) const {
    return static_cast<T*>(point_kind(T::static_kind(), px, py, exclude));
  }
  // The first active T whose box overlaps the rectangle (corners inclusive).
  template <typename T>
  T* in_rectangle(double x1, double y1, double x2, double y2,
                  const Entity* exclude = nullptr) const {
    return static_cast<T*>(rectangle_kind(T::static_kind(), x1, y1, x2, y2, exclude));
  }
  // Every active T overlapping self's box at (px, py), into `out` (cleared first).
  template <typename T>
  void place_list(const Entity& self, double px, double py, std::vector<T*>& out) const {
    out.clear();
    Box b;
    if (!self.box_at(px, py, b)) return;
    each<T>([&](T& o) {
      Box ob;
      if (&o != &self && o.box(ob) && b.overlaps(ob)) out.push_back(&o);
    });
  }
  Entity* place_kind(const KindInfo& k, const Entity& self, double px, double py) const;
  Entity* point_kind(const KindInfo& k, double px, double py, const Entity* exclude) const;
  Entity* rectangle_kind(const KindInfo& k, double x1, double y1, double x2, double y2,
                         const Entity* exclude) const;

  // --- Suspension --------------------------------------------------------------------
  void suspend(Entity& e);
  void wake(Entity& e);
  void suspend_all_except(const Entity* keep);
  void wake_all();

  // --- Screens ---------------------------------------------------------------------
  // Screens in their order; the first added is the start screen.
  void add_screen(Screen s);
  const Screen* find_screen(std::string_view name) const;
  // Starts a screen now (before the first frame, or from tests): its start entities are
  // created and every entity's screen-start handler runs.
  void start_screen(std::string_view name);
  // Room for a run before it starts: the lists take twice the most entities (and of each kind
  // twice the most) there ever were at once, and the pools hold blocks for as many entities
  // again and for some of every kind, so that a run bigger than any before allocates nothing.
  void make_room_for_run();
  // Asks for a screen change at the end of this frame; the last request of a frame wins.
  void goto_screen(std::string_view name);
  void goto_next_screen();  // the one after the current screen in the screen order
  const std::string& screen() const { return current_screen_; }
  bool screen_change_pending() const { return pending_screen_ >= 0; }

  // --- The frame -------------------------------------------------------------------
  View view;
  Backdrop backdrop;          // the screen's clear colour and its three image layers
  void step(Canvas* canvas);  // one frame; drawing is skipped without a canvas
  void draw(Canvas& canvas);  // phase 7 alone
  void end_game();            // every entity's game-end handler, once
  bool game_ended() const { return game_ended_; }
  std::uint64_t frame() const { return frame_; }

 private:
  Entity& adopt(std::unique_ptr<Entity> e, const KindInfo& k, double x, double y);
  void run_timers(Entity& e);
  static void move(Entity& e);
  static void animate(Entity& e);
  void build_touch_grid();
  void touches(Entity& e);
  void collect_garbage();
  void change_screen(int target);
  void discard(Entity& e);  // without its removal handler

  struct Slot {
    Entity* entity = nullptr;
    std::uint32_t generation = 1;
  };

  Engine* engine_;
  // The lists grow in pooled memory, which a new world takes back from the last one.
  PooledVector<std::unique_ptr<Entity>> entities_;  // creation order, removed ones until freed
  std::vector<PooledVector<Entity*>> families_;     // by kind id: the kind and its derived
  std::vector<std::uint32_t> family_peaks_;         // by kind id: the most there were at once
  PooledVector<Slot> slots_;
  PooledVector<std::uint32_t> free_slots_;
  // What is drawn this frame with its sort keys beside it, so that sorting by depth reads no
  // entity (each would be a cache miss); reused every frame.
  struct Drawn {
    double depth;
    std::uint64_t serial;
    Entity* entity;
  };
  PooledVector<Drawn> draw_order_;

  // The broad phase of the touch handlers: every active entity with a box, binned once a
  // frame into a uniform grid. Candidates are then tested with their current boxes, so an
  // entity moved by an earlier touch handler is tested where it is now, though it is only
  // found through the cells it was binned in at the start of the phase.
  struct TouchGrid {
    double x0 = 0, y0 = 0, cell = 32;
    int cols = 0, rows = 0;
    PooledVector<Entity*> entities;     // binned entities, creation order
    PooledVector<Box> boxes;            // their boxes at binning time
    PooledVector<int> cell_start;       // cols * rows + 1 offsets into items
    PooledVector<int> items;            // indices into entities, by cell
    PooledVector<std::uint32_t> stamp;  // per binned entity: last query that saw it
    PooledVector<int> candidates;       // scratch for one query
    std::uint32_t query = 0;
    bool built = false;
  } grid_;
  std::uint64_t next_serial_ = 1;
  bool garbage_ = false;

  std::vector<Screen> screens_;
  std::vector<const KindInfo*> screen_kinds_scratch_;
  std::string current_screen_;
  int current_screen_index_ = -1;
  int pending_screen_ = -1;
  bool game_ended_ = false;
  std::uint64_t frame_ = 0;
};

}  // namespace glacimo
