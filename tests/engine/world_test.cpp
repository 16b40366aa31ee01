// The frame-loop contract: phase order, timers, removal, suspension, depth order, screens,
// families, handles, creation during a frame.
#include "engine/world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "support/test_sprites.hpp"

namespace glacimo {
namespace {

// Shared by every logger, since the handlers have no link to the running test. It outlives a test,
// so the fixture's constructor, logger() and frame() each empty it.
std::vector<std::string> g_log;
const Sprite& block16() {
  static const Sprite s = test::make_block(16, 16);
  return s;
}

// Logs every handler call as "<tag>:<handler>".
class objLogger : public Entity {
  GLACIMO_KIND(objLogger, Entity)
 public:
  // World::create runs on_create before the caller can assign a tag, so a creation is logged as
  // "?:create".
  std::string tag = "?";
  void log(const char* what) { g_log.push_back(tag + ":" + what); }
  void on_create() override { log("create"); }
  void on_destroy() override { log("destroy"); }
  void on_step() override { log("step"); }
  void on_end_step() override { log("end"); }
  void on_draw(Canvas&) override { log("draw"); }
  void on_draw_overlay(Canvas&) override { log("overlay"); }
  void on_animation_end() override { log("animend"); }
  void on_screen_start() override { log("screenstart"); }
  void on_screen_end() override { log("screenend"); }
  void on_game_end() override { log("gameend"); }
  void on_timer(int n) override { log(("timer" + std::to_string(n)).c_str()); }
};

// Logs each touch with the other's tag, as in "t:touch a". Being derived from objLogger, it also
// belongs to the family it touches and is counted by queries for loggers.
class objToucher : public objLogger {
  GLACIMO_KIND(objToucher, objLogger)
 public:
  static void declare_kind(KindBuilder<objToucher>& k) { k.touch<objLogger, &objToucher::hit>(); }
  void hit(objLogger& other) { log(("touch " + other.tag).c_str()); }
};

// Pushes every logger it touches `shove` px sideways.
class objShover : public objLogger {
  GLACIMO_KIND(objShover, objLogger)
 public:
  static void declare_kind(KindBuilder<objShover>& k) { k.touch<objLogger, &objShover::push>(); }
  double shove = 0;
  // Takes effect in the middle of the touch phase, so a touch handler that runs later in the same
  // frame must see the new x.
  void push(objLogger& other) { other.x += shove; }
};

class objBaseThing : public Entity {
  GLACIMO_KIND(objBaseThing, Entity)
};
class objDerivedThing : public objBaseThing {
  GLACIMO_KIND(objDerivedThing, objBaseThing)
};
class objOtherThing : public Entity {
  GLACIMO_KIND(objOtherThing, Entity)
};

// Calls destroy() from its own removal handler; unless the entity already counts as removed by
// then, the two would call each other without end.
class objTwice : public Entity {
  GLACIMO_KIND(objTwice, Entity)
 public:
  int runs = 0;
  void on_destroy() override {
    ++runs;
    destroy();
  }
};
class objSpawner : public Entity {
  GLACIMO_KIND(objSpawner, Entity)
 public:
  void on_step() override {
    if (!spawned) {
      spawned = true;
      world().create<objLogger>().tag = "child";
    }
  }
  bool spawned = false;
};

struct WorldTest : ::testing::Test {
  WorldTest() { g_log.clear(); }
  // Must stay declared before world, whose initializer calls engine.world(): members are
  // initialised in declaration order.
  Engine engine{nullptr, nullptr};
  World& world = engine.world();
  // Empties the log after the creation, which drops the new entity's create line and also
  // everything logged before it. Call it before the action whose lines a test wants to read.
  objLogger& logger(const char* tag, double x = 0, double y = 0) {
    auto& e = world.create<objLogger>(x, y);
    e.tag = tag;
    g_log.clear();
    return e;
  }
  // Returns a copy of what one frame logged, drawing included, so the result stays intact when the
  // next call empties g_log.
  std::vector<std::string> frame() {
    g_log.clear();
    engine.step_world();
    return g_log;
  }
};

// The blocks cover 0 to 16 and 4 to 20 on both axes, so they overlap. Only the toucher declares a
// touch handler, hence the single touch line, and its still animation gives no animend line.
TEST_F(WorldTest, PhasesRunInOrderOnceAFrame) {
  auto& a = logger("a");
  a.sprite = &block16();
  a.image_speed = 1;  // one frame: every frame ends the animation
  a.set_timer(3, 1);
  auto& t = world.create<objToucher>(4, 4);
  t.tag = "t";
  t.sprite = &block16();
  t.image_speed = 0;
  std::vector<std::string> expected = {"a:timer3", "a:step",    "t:step",    "t:touch a",
                                       "a:end",    "t:end",     "a:animend", "a:draw",
                                       "t:draw",   "a:overlay", "t:overlay"};
  EXPECT_EQ(frame(), expected);
}

TEST_F(WorldTest, ALaterTouchHandlerSeesWhereAnEarlierOneMovedTheOther) {
  struct Case {
    double x, shove;  // the pushed one's start, and how far the shover moves it
    bool touched;     // by the toucher at x 20, after the shove
  };
  // The toucher covers x 20 to 36. In the first case the pushed block moves from 0..16 to 10..26
  // and comes to overlap it; in the second it moves from 14..30 back to 0..16 and leaves it.
  for (const Case c : {Case{0, 10, true}, Case{14, -14, false}}) {
    auto& shover = world.create<objShover>(0, 8);  // overlaps the pushed one only
    shover.tag = "s";
    shover.sprite = &block16();
    shover.shove = c.shove;
    auto& toucher = world.create<objToucher>(20, 0);
    toucher.tag = "t";
    toucher.sprite = &block16();
    auto& pushed = logger("p", c.x, 0);
    pushed.sprite = &block16();
    const auto lines = frame();
    EXPECT_EQ(pushed.x, c.x + c.shove);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "t:touch p"), c.touched ? 1 : 0) << c.x;
    shover.destroy();
    toucher.destroy();
    pushed.destroy();
    frame();
  }
}

TEST_F(WorldTest, TimerArmedWithNFiresExactlyNFramesLaterAndZeroNever) {
  struct Case {
    int frames;
    int fires_in_frame;  // 0: never
  } cases[] = {{1, 1}, {2, 2}, {7, 7}, {0, 0}, {-3, 0}};
  for (auto c : cases) {
    auto& e = logger("e");
    e.set_timer(5, c.frames);
    // Counts the firings as well as noting the frame, since a timer must fire once and not repeat.
    // Ten frames outlast the longest setting, 7.
    int fired_at = 0, fired = 0;
    for (int f = 1; f <= 10; ++f)
      for (auto& line : frame())
        if (line == "e:timer5") fired_at = f, ++fired;
    EXPECT_EQ(fired_at, c.fires_in_frame) << c.frames;
    EXPECT_EQ(fired, c.fires_in_frame ? 1 : 0) << c.frames;
    e.destroy();
  }
  // Re-arming a running timer restarts it; disarming stops it.
  auto& e = logger("r");
  e.set_timer(0, 3);
  frame();
  e.set_timer(0, 3);
  frame();
  frame();
  // Without the restart the first setting of 3 would have run out in this third frame; counted
  // from the second setting two frames have passed, which leaves 1.
  EXPECT_EQ(e.timer(0), 1);
  e.set_timer(0, 0);
  EXPECT_EQ(e.timer(0), -1);
  for (int i = 0; i < 5; ++i)
    for (auto& line : frame()) EXPECT_NE(line, "r:timer0");
}

TEST_F(WorldTest, RemovalRunsItsHandlerOnceAndHidesTheEntityFromEveryQuery) {
  auto& a = logger("a", 10, 10);
  a.sprite = &block16();
  // Covers 12 to 28 on both axes and overlaps a, which covers 10 to 26, so a query that still saw
  // the removed entity would return it. The point (11, 11) below lies in a's block only.
  auto& b = logger("b", 12, 12);
  b.sprite = &block16();
  auto h = a.ref<objLogger>();
  a.destroy();
  a.destroy();
  world.destroy(a);
  EXPECT_EQ(g_log, std::vector<std::string>{"a:destroy"});
  EXPECT_EQ(world.get(h), nullptr);
  EXPECT_EQ(world.count<objLogger>(), 1);
  EXPECT_EQ(world.first<objLogger>(), &b);
  EXPECT_EQ(world.nearest<objLogger>(10, 10), &b);
  EXPECT_EQ(world.at_point<objLogger>(11, 11), nullptr);
  // place() leaves out the entity it asks for, so b standing on its own spot finds nothing.
  EXPECT_EQ(world.place<objLogger>(b, 12, 12), nullptr);
  int seen = 0;
  world.each<objLogger>([&](objLogger& e) { seen += &e == &a; });
  EXPECT_EQ(seen, 0);
  // Nothing of it runs in the next frame, and its slot's reuse does not revive the handle.
  auto lines = frame();
  for (auto& l : lines) EXPECT_NE(l.substr(0, 2), "a:");
  auto& c = logger("c");
  EXPECT_EQ(world.get(h), nullptr);
  EXPECT_EQ(world.get(c.ref<objLogger>()), &c);
}

TEST_F(WorldTest, RemovalHandlerThatRemovesAgainRunsOnce) {
  auto& e = world.create<objTwice>();
  e.destroy();
  EXPECT_EQ(e.runs, 1);
}

TEST_F(WorldTest, SuspendedEntityGetsNoHandlerAndIsSeenByNoQueryUntilWoken) {
  auto& a = logger("a", 0, 0);
  a.sprite = &block16();
  // Would fire in the next frame; the suspension must hold the count at 1 so that it fires in the
  // first frame after waking.
  a.set_timer(0, 1);
  auto& t = world.create<objToucher>(0, 0);
  t.tag = "t";
  t.sprite = &block16();
  t.image_speed = 0;
  world.suspend(a);
  auto lines = frame();
  for (auto& l : lines) EXPECT_FALSE(l.starts_with("a:")) << l;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "t:touch a"), 0);
  EXPECT_EQ(world.count<objLogger>(), 1);  // the toucher only
  EXPECT_EQ(world.at_point<objLogger>(1, 1), &t);
  EXPECT_EQ(a.timer(0), 1);  // kept its values
  // Handles still resolve: suspension is not removal.
  EXPECT_EQ(world.get(a.ref<objLogger>()), &a);
  world.wake(a);
  lines = frame();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "a:timer0"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "t:touch a"), lines.end());
  // Everything but one.
  world.suspend_all_except(&t);
  // entity_count() leaves suspended entities out, so it gives 1 while a sleeps and 2 after
  // wake_all().
  EXPECT_EQ(world.entity_count(), 1);
  world.wake_all();
  EXPECT_EQ(world.entity_count(), 2);
}

TEST_F(WorldTest, LowerDepthIsDrawnInFrontAndTiesKeepCreationOrder) {
  auto& back = logger("back");
  back.depth = 10;
  auto& front = logger("front");
  front.depth = -5;
  auto& mid1 = logger("mid1");
  mid1.depth = 0;
  auto& mid2 = logger("mid2");
  mid2.depth = 0;
  auto& hidden = logger("hidden");
  hidden.visible = false;
  std::vector<std::string> draws;
  for (auto& l : frame())
    if (l.ends_with(":draw")) draws.push_back(l);
  EXPECT_EQ(draws, (std::vector<std::string>{"back:draw", "mid1:draw", "mid2:draw", "front:draw"}));
}

// Crowds as the shaft has them: a few shared depths, or many different ones; entities removed
// and depths changed between frames. Every frame draws deepest first, ties in creation order.
TEST_F(WorldTest, CrowdsAreDrawnDeepestFirstInCreationOrder) {
  // The factor 7 shares no divisor with these numbers, so the 60 entities take on exactly that
  // many different depths: 12 gives twelve depths from -5 to 6, with five entities on each.
  for (int depth_kinds : {3, 12, 13, 40}) {
    std::vector<objLogger*> made;
    for (int i = 0; i < 60; ++i) {
      auto& e = logger(("e" + std::to_string(i)).c_str());
      e.depth = double((i * 7) % depth_kinds) - 5;
      made.push_back(&e);
    }
    for (int round = 0; round < 2; ++round) {
      std::vector<const objLogger*> want;
      for (const objLogger* e : made)
        if (e != nullptr) want.push_back(e);
      // Stable and with a strict comparison, so equal depths keep the creation order in which want
      // was filled.
      std::stable_sort(want.begin(), want.end(),
                       [](const objLogger* a, const objLogger* b) { return a->depth > b->depth; });
      std::vector<std::string> expected, draws;
      for (const objLogger* e : want) expected.push_back(e->tag + ":draw");
      for (auto& l : frame())
        if (l.ends_with(":draw")) draws.push_back(l);
      EXPECT_EQ(draws, expected) << depth_kinds << " depths, frame " << round;
      // Between the frames: every fifth one goes, every third one moves.
      for (size_t i = 0; i < made.size(); ++i) {
        if (made[i] == nullptr) continue;
        if (i % 5 == 0) {
          made[i]->destroy();
          made[i] = nullptr;
        } else if (i % 3 == 0) {
          // Turns the order round and, after the first round, lands between the whole-number
          // depths of the others: 4 becomes -3.5.
          made[i]->depth = -made[i]->depth + 0.5;
        }
      }
    }
    for (objLogger* e : made)
      if (e != nullptr) e->destroy();
    frame();
  }
}

TEST_F(WorldTest, CreatedDuringAPhaseTakesPartFromTheNextPhase) {
  world.create<objSpawner>();
  auto lines = frame();
  // Created in the step phase: its creation runs at once, its first handler is the end step.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "?:create");  // the tag is set right after creation
  // The step phase had already begun when the child appeared, so there is no child:step line.
  EXPECT_EQ(lines[1], "child:end");
}

TEST_F(WorldTest, FamiliesIncludeDerivedKindsAndCreationByName) {
  world.create<objBaseThing>();
  auto* d = world.create_by_name("objDerivedThing", 5, 6);
  world.create<objOtherThing>();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->is<objBaseThing>());
  EXPECT_FALSE(d->is<objOtherThing>());
  EXPECT_EQ(d->x, 5);
  EXPECT_EQ(d->ystart, 6);
  EXPECT_EQ(world.count<objBaseThing>(), 2);
  EXPECT_EQ(world.count<objDerivedThing>(), 1);
  EXPECT_EQ(world.count<Entity>(), 3);
  EXPECT_EQ(world.create_by_name("objNoSuchKind"), nullptr);
  // A Ref can be built from a raw handle whatever kind it asks for; the kind is checked when the
  // world resolves it.
  Ref<objDerivedThing> as_derived(d->handle());
  Ref<objOtherThing> as_other(d->handle());
  EXPECT_EQ(world.get(as_derived), d);
  EXPECT_EQ(world.get(as_other), nullptr);  // a handle of the wrong kind resolves to nothing
}

TEST_F(WorldTest, ScreenChangeAtFrameEndDiscardsWhatIsNotPersistent) {
  // A screen is a name with a list of start entities, each a kind and a place. goto_next_screen()
  // goes by the order in which the screens were added.
  world.add_screen({"first", {{&objLogger::static_kind(), 1, 2}}});
  world.add_screen({"second", {{&objLogger::static_kind(), 3, 4}}});
  world.start_screen("first");
  auto* starter = world.first<objLogger>();
  ASSERT_NE(starter, nullptr);
  EXPECT_EQ(starter->x, 1);
  starter->tag = "s";
  auto& keeper = logger("k");
  keeper.persistent = true;
  // A handle is taken because the change discards the entity, after which the pointer starter must
  // not be used.
  auto gone = starter->ref<objLogger>();

  world.goto_next_screen();
  EXPECT_EQ(world.screen(), "first");
  auto lines = frame();
  EXPECT_EQ(world.screen(), "second");
  // The whole frame ran first, then the change: end handlers, no removal handler for the
  // discarded one, the new start entity's creation, then every screen-start handler.
  std::vector<std::string> tail(lines.end() - 5, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"s:screenend", "k:screenend", "?:create",
                                            "k:screenstart", "?:screenstart"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "s:destroy"), 0);
  EXPECT_EQ(world.get(gone), nullptr);
  EXPECT_EQ(world.count<objLogger>(), 2);
  // The persistent entity is older than the new screen's start entity and so comes first.
  EXPECT_EQ(world.first<objLogger>(), &keeper);
}

TEST_F(WorldTest, GameEndRunsOnceForEveryEntityAlsoSuspended) {
  auto& a = logger("a");
  // A suspended entity misses the frame's handlers but must still hear of the end of the game, and
  // only from the first of the two calls.
  world.suspend(a);
  world.end_game();
  world.end_game();
  EXPECT_EQ(g_log, std::vector<std::string>{"a:gameend"});
  EXPECT_TRUE(world.game_ended());
}

}  // namespace
}  // namespace glacimo
