// Entities in recycled memory: puffs made and removed every frame allocate nothing once the
// pool has grown, even in the next world; an entity in a used block starts fresh, and the
// handles of the one before never find it; a run bigger than any before finds room made for it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/alloc_counter.hpp"
#include "support/busy_world.hpp"

namespace glacimo {
namespace {

// A puff that drifts, bumps into the balls and vanishes when its timer runs out.
class objPoolPuff : public Entity {
  GLACIMO_KIND(objPoolPuff, Entity)
 public:
  static void declare_kind(KindBuilder<objPoolPuff>& k) {
    k.touch<test::objBusyBall, &objPoolPuff::bump>();
  }
  void on_timer(int) override { destroy(); }
  void bump(test::objBusyBall&) { vspeed -= 0.1; }
};

// Blows a few puffs every frame, as the shaft does with dust and debris; their lives run through
// 1 to 40 frames over and over, so as many are alive at once every 40 frames.
class objPoolBlower : public Entity {
  GLACIMO_KIND(objPoolBlower, Entity)
 public:
  int made = 0;
  void on_step() override {
    Random& r = engine().random();
    for (int i = 0; i < 4; ++i) {
      auto& p =
          world().create<objPoolPuff>(r.random(world().view.width), r.random(world().view.height));
      p.sprite = &test::busy_ball_sprite();
      p.set_motion(r.random(360), 1);
      p.set_timer(0, 1 + made % 40);
      ++made;
    }
  }
};

// Frames of a busy world with a blower: how many heap allocations they made and how many
// puffs were blown meanwhile.
struct Counted {
  std::uint64_t allocations = 0;
  int puffs = 0;
};
Counted count_frames(Engine& engine, int frames) {
  const int made = engine.world().first<objPoolBlower>()->made;
  const auto before = test::allocation_count();
  for (int i = 0; i < frames; ++i) engine.step_world();
  return {test::allocation_count() - before, engine.world().first<objPoolBlower>()->made - made};
}

TEST(EntityPool, PuffsMadeAndRemovedEveryFrameAllocateNothingOnceThePoolHasGrown) {
  {
    Engine engine(nullptr, nullptr);
    test::fill_busy_world(engine, 300);
    engine.world().create<objPoolBlower>();
    count_frames(engine, 120);  // the pool grows to the most puffs alive at once
    const Counted warm = count_frames(engine, 240);
    EXPECT_EQ(warm.allocations, 0u);
    EXPECT_EQ(warm.puffs, 240 * 4);
  }
  // The next world (the next run) takes back the blocks of the one before, lists and all.
  Engine engine(nullptr, nullptr);
  test::fill_busy_world(engine, 300);
  engine.world().create<objPoolBlower>();
  const Counted next = count_frames(engine, 240);
  EXPECT_EQ(next.allocations, 0u);
  EXPECT_EQ(next.puffs, 240 * 4);
}

// Every field of its own and of the entity set away from the defaults.
class objPoolProbe : public Entity {
  GLACIMO_KIND(objPoolProbe, Entity)
 public:
  int hits = 0;
  Ref<objPoolProbe> friend_of;
  void scribble() {
    hits = 7;
    friend_of = ref<objPoolProbe>();
    hspeed = vspeed = 3;
    gravity = friction = 0.5;
    image_index = 2;
    image_speed = 0;
    image_xscale = -1;
    image_angle = 90;
    image_alpha = 0.5;
    image_blend = Color{1, 2, 3};
    depth = -40;
    visible = false;
    persistent = true;
    sprite = &test::busy_ball_sprite();
    set_timer(3, 10);
  }
};

// Makes an entity, scribbles on it, removes it and sweeps it away: the next one of its kind
// lands in its block and its slot.
struct Recycled {
  Engine engine{nullptr, nullptr};
  const void* block = nullptr;
  EntityHandle old;
  Ref<objPoolProbe> old_ref;
  objPoolProbe& remake() {
    auto& first = engine.world().create<objPoolProbe>(50, 60);
    first.scribble();
    engine.world().suspend(first);
    block = &first;
    old = first.handle();
    old_ref = first.ref<objPoolProbe>();
    first.destroy();
    engine.step_world(false);  // swept away
    return engine.world().create<objPoolProbe>(5, 6);
  }
};

// A kind no run has made yet, of a size of its own.
class objPoolNewcomer : public Entity {
  GLACIMO_KIND(objPoolNewcomer, Entity)
 public:
  char load[600] = {};
};

// A run bigger than any before: once the world has made room for it, twice the most puffs
// there ever were at once, and some of a kind never made before, come from the pools.
TEST(EntityPool, ARunBiggerThanAnyBeforeTakesItsEntitiesFromTheRoomMadeForIt) {
  Engine engine(nullptr, nullptr);
  World& w = engine.world();
  std::vector<Entity*> crowd;
  for (int i = 0; i < 150; ++i) crowd.push_back(&w.create<objPoolPuff>(0, 0));
  for (Entity* e : crowd) e->destroy();
  engine.step_world();  // the removed ones give their blocks back
  w.make_room_for_run();
  const auto before = test::allocation_count();
  for (int i = 0; i < 300; ++i) w.create<objPoolPuff>(0, 0);
  for (int i = 0; i < 10; ++i) w.create<objPoolNewcomer>(0, 0);
  EXPECT_EQ(test::allocation_count() - before, 0u);
  EXPECT_EQ(w.count<objPoolPuff>(), 300);
}

TEST(EntityPool, AnEntityInTheBlockOfOneGoneStartsFresh) {
  Recycled r;
  objPoolProbe& p = r.remake();
  ASSERT_EQ(static_cast<const void*>(&p), r.block) << "the block was not reused";
  EXPECT_EQ(p.hits, 0);
  EXPECT_FALSE(p.friend_of.is_set());
  EXPECT_EQ(p.hspeed, 0);
  EXPECT_EQ(p.vspeed, 0);
  EXPECT_EQ(p.gravity, 0);
  EXPECT_EQ(p.friction, 0);
  EXPECT_EQ(p.image_index, 0);
  EXPECT_EQ(p.image_speed, 1);
  EXPECT_EQ(p.image_xscale, 1);
  EXPECT_EQ(p.image_angle, 0);
  EXPECT_EQ(p.image_alpha, 1);
  EXPECT_EQ(p.image_blend, kWhite);
  EXPECT_EQ(p.depth, 0);
  EXPECT_TRUE(p.visible);
  EXPECT_FALSE(p.persistent);
  EXPECT_EQ(p.sprite, nullptr);
  for (int t = 0; t < Entity::kTimers; ++t) EXPECT_EQ(p.timer(t), -1) << "timer " << t;
  EXPECT_TRUE(p.active());
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.ystart, 6);
  EXPECT_EQ(p.xprevious, 5);
  EXPECT_EQ(r.engine.world().count<objPoolProbe>(), 1);
}

TEST(EntityPool, AStaleHandleNeverFindsTheEntityInItsPlace) {
  Recycled r;
  objPoolProbe& p = r.remake();
  ASSERT_EQ(static_cast<const void*>(&p), r.block);
  ASSERT_EQ(p.handle().slot, r.old.slot) << "the slot was not reused";
  World& w = r.engine.world();
  EXPECT_EQ(w.resolve(r.old), nullptr);
  EXPECT_EQ(w.get(r.old_ref), nullptr);
  EXPECT_EQ(w.get(p.ref<objPoolProbe>()), &p);

  // Many lives in the same block and slot: only the living one's handle resolves.
  std::vector<EntityHandle> gone{r.old};
  objPoolProbe* live = &p;
  for (int i = 0; i < 200; ++i) {
    gone.push_back(live->handle());
    live->destroy();
    r.engine.step_world(false);
    live = &w.create<objPoolProbe>();
  }
  EXPECT_EQ(static_cast<const void*>(live), r.block);
  for (EntityHandle h : gone) EXPECT_EQ(w.resolve(h), nullptr);
  EXPECT_EQ(w.resolve(live->handle()), live);
}

}  // namespace
}  // namespace glacimo
