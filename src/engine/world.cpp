// The frame loop, creation and removal, families, collision queries, suspension and screens.
#include "engine/world.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/det_math.hpp"
#include "engine/gfx/canvas.hpp"

namespace glacimo {

namespace {
// The name is printed with an explicit length because a string_view need not end in a zero byte.
// Callers use a looked-up pointer right after the null check, so this must never return.
[[noreturn]] void fail(const char* what, std::string_view name) {
  std::fprintf(stderr, "glacimo: %s: %.*s\n", what, int(name.size()), name.data());
  std::abort();
}

// The touch grid's cell (column or row) at `offset` from its corner, clamped to the `count`
// cells while still a double: a box far outside the grid would overflow an int.
int grid_cell(double offset, double cell, int count) {
  // With 32 px cells and a count of 4, an offset of 100 gives 3.125 and so cell 3, -50 gives 0,
  // and a billion gives 3. A NaN would pass through the clamp, so callers drop boxes that are not
  // finite first.
  return int(std::clamp(offset / cell, 0.0, double(count - 1)));
}
}  // namespace

World::World(Engine* engine) : engine_(engine), families_(kMaxKinds), family_peaks_(kMaxKinds) {
  entities_.reserve(1024);
  draw_order_.reserve(1024);
  slots_.reserve(1024);
}

World::~World() = default;

// --- Creation and removal -------------------------------------------------------------

namespace {
constexpr int kMaxTouchCells = 8192;    // the touch grid's cells at most
constexpr std::size_t kTextRoom = 512;  // the longest pooled text a run's end shows
}  // namespace

// Registers the entity in its slot, the creation list and its families before on_create runs, so
// that handler can already query the world, create others or remove the entity itself. The
// returned reference holds even then, since memory is freed only in collect_garbage.
Entity& World::adopt(std::unique_ptr<Entity> owned, const KindInfo& k, double x, double y) {
  Entity& e = *owned;
  assert(&e.kind() == &k && "an entity must be created as its own kind");
  e.world_ = this;
  e.x = e.xstart = e.xprevious = x;
  e.y = e.ystart = e.yprevious = y;
  std::uint32_t slot;
  // A reused slot already carries the generation that discard raised, so handles to its former
  // owner do not match the new one.
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[slot].entity = &e;
  e.slot_ = slot;
  e.generation_ = slots_[slot].generation;
  e.serial_ = next_serial_++;
  e.alive_ = true;
  entities_.push_back(std::move(owned));
  // Listed under every kind of its lineage, so a query on a base kind finds derived entities
  // without walking the hierarchy.
  for (int id : k.lineage) {
    PooledVector<Entity*>& family = families_[size_t(id)];
    family.push_back(&e);
    // The peak also counts removed entities that are still waiting for collect_garbage, because
    // they occupy room in the list too.
    std::uint32_t& peak = family_peaks_[size_t(id)];
    peak = std::max(peak, std::uint32_t(family.size()));
  }
  e.on_create();
  return e;
}

void World::make_room_for_run() {
  constexpr std::size_t kFewest = 256;  // entities in all, before any run has been played
  constexpr std::size_t kOfEachKind = 16;
  // slots_ grows only when no free slot is left, so its size is the most live entities there were
  // at once: 300 slots ask for room for 600, while 100 still ask for 256.
  const std::size_t most = std::max(kFewest, 2 * slots_.size());  // slots are never given back
  reserve_doubling(entities_, most);
  reserve_doubling(slots_, most);
  reserve_doubling(free_slots_, most);
  reserve_doubling(draw_order_, most);
  reserve_doubling(grid_.entities, most);
  reserve_doubling(grid_.boxes, most);
  reserve_doubling(grid_.items, 4 * most);  // a box over a cell's corner is binned four times
  reserve_doubling(grid_.stamp, most);
  reserve_doubling(grid_.candidates, most);
  reserve_doubling(grid_.cell_start, std::size_t(kMaxTouchCells) + 1);
  const KindRegistry& kinds = KindRegistry::instance();
  for (int id = 0; id < kinds.size(); ++id) {
    const KindInfo& k = kinds.by_id(id);
    reserve_doubling(families_[size_t(id)], 2 * std::size_t(family_peaks_[size_t(id)]));
    if (k.bytes > 0) pool::reserve(k.bytes, kOfEachKind);
  }
  // And a few blocks of every size a text takes (a message box opened after the run).
  for (std::size_t bytes = 16; bytes <= kTextRoom; bytes += 16) pool::reserve(bytes, 4);
  pool::reserve_peaks(2);
}

Entity* World::create_by_name(std::string_view kind, double x, double y) {
  const KindInfo* k = KindRegistry::instance().find(kind);
  return k != nullptr ? create_kind(*k, x, y) : nullptr;
}

Entity* World::create_kind(const KindInfo& kind, double x, double y) {
  if (kind.make == nullptr) return nullptr;
  return &adopt(kind.make(), kind, x, y);
}

// The entity vanishes from handles at once, but its object and the pointers to it in the lists
// stay until collect_garbage, so a loop running over those lists is not disturbed.
void World::discard(Entity& e) {
  if (!e.alive_) return;
  e.alive_ = false;
  Slot& s = slots_[e.slot_];
  s.entity = nullptr;
  // A handle made at generation 1 stops matching here, when the slot goes to 2, and so stays dead
  // after the slot is taken again.
  ++s.generation;
  free_slots_.push_back(e.slot_);
  garbage_ = true;
}

void World::destroy(Entity& e) {
  if (!e.alive_) return;
  discard(e);  // first, so the handler runs exactly once even if it removes the entity again
  e.on_destroy();
}

Entity* World::resolve(EntityHandle h) const {
  if (!h.is_set() || h.slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[h.slot];
  return s.generation == h.generation ? s.entity : nullptr;
}

// Must not run while a loop walks the lists, since it shortens them and frees the objects. Erasing
// keeps the order of the rest, which the queries and phases rely on as creation order.
void World::collect_garbage() {
  if (!garbage_) return;
  garbage_ = false;
  // Families go first: their test reads alive_ through plain pointers, which would dangle once
  // entities_ has released its owners.
  for (auto& family : families_)
    if (!family.empty()) std::erase_if(family, [](Entity* e) { return !e->alive_; });
  std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return !e->alive_; });
}

// --- Families ---------------------------------------------------------------------------

int World::count_kind(const KindInfo& k) const {
  int n = 0;
  for (Entity* e : families_[size_t(k.id)]) n += e->active();
  return n;
}

Entity* World::first_kind(const KindInfo& k) const {
  for (Entity* e : families_[size_t(k.id)])
    if (e->active()) return e;
  return nullptr;
}

Entity* World::first_alive_kind(const KindInfo& k) const {
  for (Entity* e : families_[size_t(k.id)])
    if (e->alive()) return e;
  return nullptr;
}

Entity* World::nearest_kind(const KindInfo& k, double px, double py) const {
  Entity* best = nullptr;
  double best_d = 0;
  for (Entity* e : families_[size_t(k.id)]) {
    if (!e->active()) continue;
    double d = (e->x - px) * (e->x - px) + (e->y - py) * (e->y - py);
    // Squared distances rank the same as real ones, so no root is needed. The strict comparison
    // keeps the earlier entity on a tie.
    if (best == nullptr || d < best_d) {
      best = e;
      best_d = d;
    }
  }
  return best;
}

int World::entity_count() const {
  int n = 0;
  for (const auto& e : entities_) n += e->active();
  return n;
}

// --- Collision queries --------------------------------------------------------------------

Entity* World::place_kind(const KindInfo& k, const Entity& self, double px, double py) const {
  Box b;
  if (!self.box_at(px, py, b)) return nullptr;
  for (Entity* e : families_[size_t(k.id)]) {
    Box o;
    // box(o) has to succeed before the overlap test, as it is what fills o.
    if (e != &self && e->active() && e->box(o) && b.overlaps(o)) return e;
  }
  return nullptr;
}

Entity* World::point_kind(const KindInfo& k, double px, double py, const Entity* exclude) const {
  for (Entity* e : families_[size_t(k.id)]) {
    Box o;
    if (e != exclude && e->active() && e->box(o) && o.contains(px, py)) return e;
  }
  return nullptr;
}

Entity* World::rectangle_kind(const KindInfo& k, double x1, double y1, double x2, double y2,
                              const Entity* exclude) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (Entity* e : families_[size_t(k.id)]) {
    Box o;
    if (e == exclude || !e->active() || !e->box(o)) continue;
    // The rectangle includes its far edges but the box does not include its right and bottom. A
    // box from 10 to 20 is hit by a rectangle from 0 to 10, yet missed by one from 20 to 30.
    if (o.left <= x2 && x1 < o.right && o.top <= y2 && y1 < o.bottom) return e;
  }
  return nullptr;
}

// --- Suspension --------------------------------------------------------------------------

void World::suspend(Entity& e) { e.suspended_ = true; }
void World::wake(Entity& e) { e.suspended_ = false; }

void World::suspend_all_except(const Entity* keep) {
  for (auto& e : entities_)
    if (e->alive_ && e.get() != keep) e->suspended_ = true;
}

// Suspension is one flag, not a count, so this also wakes entities that were suspended singly
// through suspend.
void World::wake_all() {
  for (auto& e : entities_)
    if (e->alive_) e->suspended_ = false;
}

// --- Screens ----------------------------------------------------------------------------

void World::add_screen(Screen s) {
  if (find_screen(s.name) != nullptr) fail("a screen is added twice", s.name);
  // Checked when the screen is added, because change_screen ignores the nullptr that create_kind
  // would return for such a kind.
  for (const auto& start : s.start) {
    if (start.kind == nullptr || start.kind->make == nullptr)
      fail("a screen starts with a kind that cannot be created",
           start.kind != nullptr ? start.kind->name : s.name);
  }
  screens_.push_back(std::move(s));
}

// The pointer leads into screens_ and may dangle after the next add_screen; what is kept for later
// is the index.
const Screen* World::find_screen(std::string_view name) const {
  for (const auto& s : screens_)
    if (s.name == name) return &s;
  return nullptr;
}

void World::start_screen(std::string_view name) {
  const Screen* s = find_screen(name);
  if (s == nullptr) fail("no such screen", name);
  // Drops an earlier request, and does so before the change, so that a request made by the new
  // screen's own handlers survives. Since the change frees entities at once, this must not be
  // called from inside a phase.
  pending_screen_ = -1;
  change_screen(static_cast<int>(s - screens_.data()));
}

void World::goto_screen(std::string_view name) {
  const Screen* s = find_screen(name);
  if (s == nullptr) fail("no such screen", name);
  pending_screen_ = static_cast<int>(s - screens_.data());
}

void World::goto_next_screen() {
  // Counted from the current screen, not the pending one, so asking twice in a frame still moves
  // one screen on. Before any screen has started the index is -1, which leads to screen 0.
  int next = current_screen_index_ + 1;
  if (next >= static_cast<int>(screens_.size())) fail("no screen after", current_screen_);
  pending_screen_ = next;
}

void World::change_screen(int target) {
  // Handlers may create entities and so move the list's storage, hence the fixed count and the
  // access by index. What they create here gets no on_screen_end and is discarded below unless
  // persistent.
  size_t n = entities_.size();
  for (size_t i = 0; i < n; ++i) {
    Entity* e = entities_[i].get();
    if (e->active()) e->on_screen_end();
  }
  for (auto& e : entities_)
    if (!e->persistent) discard(*e);
  collect_garbage();

  const Screen& s = screens_[size_t(target)];
  view.x = view.y = 0;  // every screen starts looking at its top-left corner
  current_screen_index_ = target;
  current_screen_ = s.name;
  for (const auto& start : s.start) create_kind(*start.kind, start.x, start.y);
  // Counted anew: persistent survivors come first, then the start entities and whatever their
  // on_create made. Those created by on_screen_start itself do not get the handler.
  n = entities_.size();
  for (size_t i = 0; i < n; ++i) {
    Entity* e = entities_[i].get();
    if (e->active()) e->on_screen_start();
  }
}

// --- The frame -------------------------------------------------------------------------------

void World::run_timers(Entity& e) {
  for (int t = 0; t < Entity::kTimers; ++t) {
    int& left = e.timers_[size_t(t)];
    if (left <= 0) continue;
    // A timer set to 3 fires on the third pass. It is switched off before its handler runs, so the
    // handler can set it again.
    if (--left == 0) {
      left = Entity::kTimerOff;
      e.on_timer(t);
      // Timers are walked upwards, so a handler of timer 0 that sets timer 2 to 1 sees it fire in
      // this same pass, while a lower one waits for the next frame.
      if (!e.active()) return;
    }
  }
}

void World::move(Entity& e) {
  e.xprevious = e.x;
  e.yprevious = e.y;
  if (e.gravity != 0) {
    const double keep = e.direction_hint_;
    e.add_motion(e.gravity_direction, e.gravity);
    // Gravity that exactly cancels the speed leaves no direction to read from it, so the earlier
    // hint is put back.
    if (e.hspeed == 0 && e.vspeed == 0) e.direction_hint_ = keep;
  }
  if (e.friction != 0) {
    const double s = det::hypot(e.hspeed, e.vspeed);
    // Friction at least as large as the speed stops the entity instead of turning it round. The
    // direction is saved before the speeds are zeroed.
    if (s <= e.friction) {
      if (s > 0) e.direction_hint_ = e.direction();
      e.hspeed = e.vspeed = 0;
    } else {
      // Scales both parts alike, so the direction holds: speed (3, 4) has length 5, and friction 1
      // gives the factor 0.8 and (2.4, 3.2), of length 4.
      const double f = (s - e.friction) / s;
      e.hspeed *= f;
      e.vspeed *= f;
    }
  }
  e.x += e.hspeed;
  e.y += e.vspeed;
}

// Bins boxes by a counting sort: count per cell, sum the counts into offsets, then place the
// indices. Entity i and box i belong together, so both lists are filled in step.
void World::build_touch_grid() {
  TouchGrid& g = grid_;
  g.built = true;
  g.entities.clear();
  g.boxes.clear();
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (auto& owned : entities_) {
    Entity* e = owned.get();
    Box b;
    if (!e->active() || !e->box(b)) continue;
    // One infinite or NaN edge makes the sum non-finite; such a box would ruin the grid's extent.
    if (!std::isfinite(b.left + b.right + b.top + b.bottom)) continue;
    // The first box sets the extent; starting from zeros would stretch the grid to the world's
    // origin.
    if (g.entities.empty()) {
      x0 = b.left, y0 = b.top, x1 = b.right, y1 = b.bottom;
    } else {
      x0 = std::min(x0, b.left), y0 = std::min(y0, b.top);
      x1 = std::max(x1, b.right), y1 = std::max(y1, b.bottom);
    }
    g.entities.push_back(e);
    g.boxes.push_back(b);
  }
  // Cells of 32 px, coarser when the entities are spread so far that the grid would be huge.
  g.cell = 32;
  g.x0 = x0;
  g.y0 = y0;
  // Counted in doubles until they fit: entities spread wide enough need more cells than an int
  // holds at 32 px.
  double cols = 1, rows = 1;
  auto fit = [&] {
    // The extra cell gives a box ending exactly on the far edge a cell of its own: a width of 64
    // makes 3 columns, and a width of 0 still makes 1.
    cols = std::ceil((x1 - x0) / g.cell) + 1;
    rows = std::ceil((y1 - y0) / g.cell) + 1;
  };
  fit();
  // A spread of 6400 by 6400 needs 201 x 201 cells at 32 px and 101 x 101 at 64, both too many; at
  // 128 it fits with 51 x 51.
  while (cols * rows > kMaxTouchCells) {
    g.cell *= 2;
    fit();
  }
  g.cols = int(cols);
  g.rows = int(rows);
  const size_t cells = size_t(g.cols) * size_t(g.rows);
  reserve_doubling(g.cell_start, cells + 1);
  g.cell_start.assign(cells + 1, 0);
  auto range = [&](const Box& b, int& c0, int& c1, int& r0, int& r1) {
    c0 = grid_cell(b.left - g.x0, g.cell, g.cols);
    c1 = grid_cell(b.right - g.x0, g.cell, g.cols);
    r0 = grid_cell(b.top - g.y0, g.cell, g.rows);
    r1 = grid_cell(b.bottom - g.y0, g.cell, g.rows);
  };
  for (const Box& b : g.boxes) {
    int c0, c1, r0, r1;
    range(b, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) ++g.cell_start[size_t(r) * g.cols + c + 1];
  }
  // Counts were stored one place up, so the sums become start offsets: counts 2, 0, 1 lie as 0, 2,
  // 0, 1 and turn into 0, 2, 2, 3, the last being the total.
  for (size_t i = 1; i <= cells; ++i) g.cell_start[i] += g.cell_start[i - 1];
  reserve_doubling(g.items, size_t(g.cell_start[cells]));
  g.items.resize(size_t(g.cell_start[cells]));
  // Fill with a moving cursor per cell (the cell_start of the next cell, restored below).
  for (size_t i = 0; i < g.boxes.size(); ++i) {
    int c0, c1, r0, r1;
    range(g.boxes[i], c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        g.items[size_t(g.cell_start[size_t(r) * g.cols + c]++)] = int(i);
  }
  // Filling moved each start to its cell's end, 2, 2, 3, 3 in that example. Shifting up by one
  // brings back 0, 2, 2, 3, and going from the top reads each value before it is overwritten.
  for (size_t i = cells; i > 0; --i) g.cell_start[i] = g.cell_start[i - 1];
  g.cell_start[0] = 0;
  reserve_doubling(g.stamp, g.entities.size());
  g.stamp.assign(g.entities.size(), 0);
  // The stamps are 0 and touches raises the query number before using it, so nothing looks already
  // seen to the first query.
  g.query = 0;
}

void World::touches(Entity& e) {
  const auto& handlers = e.kind().touches;
  if (handlers.empty()) return;
  Box b;
  if (!e.box(b) || !std::isfinite(b.left + b.right + b.top + b.bottom)) return;
  TouchGrid& g = grid_;
  if (!g.built) build_touch_grid();
  if (g.entities.empty()) return;

  // Candidates from the cells under the entity's box, each once, in creation order.
  ++g.query;
  g.candidates.clear();
  const int c0 = grid_cell(b.left - g.x0, g.cell, g.cols);
  const int c1 = grid_cell(b.right - g.x0, g.cell, g.cols);
  const int r0 = grid_cell(b.top - g.y0, g.cell, g.rows);
  const int r1 = grid_cell(b.bottom - g.y0, g.cell, g.rows);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const size_t cell = size_t(r) * g.cols + c;
      for (int k = g.cell_start[cell]; k < g.cell_start[cell + 1]; ++k) {
        const int i = g.items[size_t(k)];
        // An entity lying over several cells is listed in each of them; the stamp lets it through
        // once per query.
        if (g.stamp[size_t(i)] == g.query) continue;
        g.stamp[size_t(i)] = g.query;
        if (g.entities[size_t(i)] != &e) g.candidates.push_back(i);
      }
    }
  if (g.candidates.empty()) return;
  // The cells yield candidates by place, but their indices follow creation order, so sorting
  // restores it.
  std::sort(g.candidates.begin(), g.candidates.end());

  for (const TouchHandler& t : handlers) {
    for (int i : g.candidates) {
      Entity* o = g.entities[size_t(i)];
      Box ob;
      // An earlier handler may have removed or moved the other one, so its state and box are read
      // afresh. Its pointer still holds, as nothing is freed during the phase.
      if (!o->active() || !o->is_a(*t.other) || !o->box(ob) || !b.overlaps(ob)) continue;
      t.fn(e, *o);
      // Reading the box into b again makes the remaining candidates face the entity's new place,
      // though the candidate list itself is not gathered anew.
      if (!e.active() || !e.box(b)) return;  // the handler may remove or move it
    }
  }
}

void World::animate(Entity& e) {
  if (e.sprite == nullptr || e.image_speed == 0) return;
  const double n = e.sprite->frame_count();
  if (n <= 0) return;
  e.image_index += e.image_speed;
  if (e.image_index >= n || e.image_index < 0) {
    // With 4 frames, 4.5 wraps to 0.5, and -0.5, reached by playing backwards, wraps to 3.5.
    e.image_index -= n * std::floor(e.image_index / n);  // wrap first: the handler may set it
    e.on_animation_end();
  }
}

void World::step(Canvas* canvas) {
  ++frame_;
  // Each phase visits those that existed when it began.
  auto phase = [this](auto&& fn) {
    // The count is fixed and entities are fetched by index, because a handler that creates one may
    // move the list's storage.
    const size_t n = entities_.size();
    for (size_t i = 0; i < n; ++i) {
      Entity* e = entities_[i].get();
      if (e->active()) fn(*e);
    }
  };
  phase([this](Entity& e) { run_timers(e); });
  phase([](Entity& e) { e.on_step(); });
  phase([](Entity& e) { move(e); });
  // Reset after motion, so the boxes are binned where the entities have moved to this frame.
  grid_.built = false;  // binned lazily by the first entity with touch handlers
  phase([this](Entity& e) { touches(e); });
  phase([](Entity& e) { e.on_end_step(); });
  phase([](Entity& e) { animate(e); });
  backdrop.scroll();
  if (canvas != nullptr) draw(*canvas);
  collect_garbage();
  // Comes last, when no phase is running, because the change frees entities. The request is
  // cleared first so that one made by the new screen's handlers stays for the end of the next
  // frame.
  if (pending_screen_ >= 0) {
    int target = pending_screen_;
    pending_screen_ = -1;
    change_screen(target);
  }
}

void World::draw(Canvas& canvas) {
  draw_order_.clear();
  for (auto& e : entities_)
    if (e->active() && e->visible) draw_order_.push_back({e->depth, e->serial_, e.get()});
  // Serials are unique, so equal depths still have one fixed order although std::sort is not
  // stable.
  std::sort(draw_order_.begin(), draw_order_.end(), [](const Drawn& a, const Drawn& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.serial < b.serial;
  });
  canvas.set_offset(0, 0);
  if (!canvas.backdrop_covers(backdrop)) canvas.clear(backdrop.clear);
  canvas.draw_backdrop(backdrop, false);
  canvas.set_offset(view.x, view.y);
  // Tested again because a draw handler may have removed or suspended an entity that was listed
  // before it.
  for (const Drawn& d : draw_order_)
    if (d.entity->active()) d.entity->on_draw(canvas);
  canvas.set_offset(0, 0);
  canvas.draw_backdrop(backdrop, true);
  for (const Drawn& d : draw_order_)
    if (d.entity->active()) d.entity->on_draw_overlay(canvas);
}

void World::end_game() {
  if (game_ended_) return;
  // Set before the handlers run, so one that calls end_game again returns at once.
  game_ended_ = true;
  const size_t n = entities_.size();
  for (size_t i = 0; i < n; ++i) {
    Entity* e = entities_[i].get();
    // Tests alive_ rather than active(), so suspended entities get this handler too.
    if (e->alive_) e->on_game_end();
  }
}

}  // namespace glacimo
