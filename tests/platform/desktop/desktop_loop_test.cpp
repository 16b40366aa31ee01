// The desktop frame loop driven by a scripted clock: steps per presented frame, the catch-up
// cap, presses reaching exactly one step, sleeping when the display does not pace the loop,
// and the ways it ends.
#include "platform/desktop/desktop_loop.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.hpp"

namespace glacimo {
namespace {

constexpr std::uint64_t kHz = 6000;  // 100 ticks a step

class ScriptClock : public LoopClock {
 public:
  std::uint64_t time = 0, slept = 0;
  std::uint64_t now() override { return time; }
  std::uint64_t ticks_per_second() const override { return kHz; }
  void sleep(std::uint64_t ticks) override {
    time += ticks;
    slept += ticks;
  }
};

class NullStorage : public Storage {
 public:
  std::optional<std::string> read(std::string_view) const override { return std::nullopt; }
  bool write(std::string_view, std::string_view) override { return false; }
  bool exists(std::string_view) const override { return false; }
  bool remove(std::string_view) override { return false; }
  bool rename(std::string_view, std::string_view) override { return false; }
  std::vector<std::string> find(std::string_view) const override { return {}; }
  std::string path(std::string_view) const override { return {}; }
  ReadResult read_file(std::string_view, std::size_t) const override { return {}; }
  bool present(std::string_view) const override { return false; }
  std::string describe() const override { return "nowhere"; }
};

// A platform whose poll runs a script: it may advance the clock (the frame's own time, as a
// blocking vsync would), set input, or close the window.
class ScriptPlatform : public Platform {
 public:
  explicit ScriptPlatform(ScriptClock& c) : clock(c) {}
  ScriptClock& clock;
  std::function<bool(int frame, InputState&)> script;  // false closes the window
  int polls = 0, presents = 0;

  bool poll(InputState& in) override {
    in = InputState{};
    return script(polls++, in);
  }
  void present(const Image&) override { ++presents; }
  void attach_mixer(AudioSource&) override {}
  Storage& storage() override { return storage_; }
  DeviceInfo device() const override { return {}; }
  std::uint64_t clock_seed() const override { return 1; }
  void set_fullscreen(bool) override {}
  void keep_screen_on(bool) override {}
  bool open_url(const std::string&) override { return false; }
  ShareResult share(const std::string&, const std::string&, const std::string&) override {
    return {};
  }

 private:
  NullStorage storage_;
};

// Counts the steps that saw Space held and pressed, and ends the game at a given step.
int g_held, g_pressed, g_touch_pressed, g_game_ends, g_poll, g_pressed_at_poll;
std::uint64_t g_end_at;
class objLoopProbe : public Entity {
  GLACIMO_KIND(objLoopProbe, Entity)
 public:
  void on_step() override {
    const InputState& in = engine().input();
    g_held += in.key_held(Key::Space);
    g_pressed += in.key_pressed(Key::Space);
    if (in.key_pressed(Key::Space)) g_pressed_at_poll = g_poll;
    g_touch_pressed += in.touch[0].pressed;
    if (g_end_at != 0 && world().frame() >= g_end_at) world().end_game();  // counts this step
  }
  void on_game_end() override { ++g_game_ends; }
};

class DesktopLoop : public testing::Test {
 protected:
  void SetUp() override {
    g_held = g_pressed = g_touch_pressed = g_game_ends = g_poll = 0;
    g_pressed_at_poll = -1;
    g_end_at = 0;
    engine.world().create<objLoopProbe>();
  }
  ScriptClock clock;
  ScriptPlatform platform{clock};
  Engine engine{nullptr, nullptr};
};

TEST_F(DesktopLoop, PacedAtSixtyOneStepAFrameUntilTheWindowCloses) {
  platform.script = [&](int frame, InputState&) {
    clock.time += 100;  // vsync at 60 Hz
    return frame < 120;
  };
  run_desktop_loop(engine, platform, clock, {true, 60, 5});
  EXPECT_EQ(engine.frame(), 120u);
  EXPECT_EQ(platform.presents, 120);
  EXPECT_EQ(clock.slept, 0u);  // the display paces it
  EXPECT_EQ(g_game_ends, 1);   // closing the window ends the game
  EXPECT_TRUE(engine.world().game_ended());
}

TEST_F(DesktopLoop, AStallRunsTheCapAndAPressReachesOneStep) {
  platform.script = [&](int frame, InputState& in) {
    clock.time += frame == 3 ? 2000 : 100;  // 20 steps' worth of stall before frame 3
    if (frame == 3) {
      in.held.set(size_t(Key::Space));
      in.pressed.set(size_t(Key::Space));
      in.touch[0].held = in.touch[0].pressed = true;
    }
    return frame < 5;
  };
  run_desktop_loop(engine, platform, clock, {true, 60, 5});
  EXPECT_EQ(engine.frame(), 3u + 5u + 1u);  // the stall's excess is dropped
  EXPECT_EQ(g_held, 5);                     // every catch-up step sees Space held
  EXPECT_EQ(g_pressed, 1);                  // but only one sees it go down
  EXPECT_EQ(g_touch_pressed, 1);
}

TEST_F(DesktopLoop, AFrameWithoutAStepKeepsItsPressForTheNextStep) {
  // 75 Hz: every fifth frame runs no step. A press polled in such a frame must reach the
  // step of the frame after it, exactly once.
  platform.script = [&](int frame, InputState& in) {
    clock.time += 80;
    g_poll = frame;
    if (frame == 2) {
      in.held.set(size_t(Key::Space));
      in.pressed.set(size_t(Key::Space));
    }
    return frame < 40;
  };
  run_desktop_loop(engine, platform, clock, {true, 75, 5});
  EXPECT_EQ(g_pressed, 1);
  EXPECT_EQ(g_pressed_at_poll, 3);
  EXPECT_EQ(engine.frame(), 32u);  // (half a step + 40 * 0.8 steps), rounded down
  EXPECT_EQ(platform.presents, 40);
}

TEST_F(DesktopLoop, WithoutVsyncItSleepsToSixtyASecondAndStopsWhenTheGameEnds) {
  g_end_at = 60;
  platform.script = [&](int, InputState&) { return true; };  // frames take no time at all
  run_desktop_loop(engine, platform, clock, {false, 0, 5});
  EXPECT_EQ(engine.frame(), 60u);
  EXPECT_EQ(g_game_ends, 1);
  // One second of steps took about one second, nearly all of it asleep.
  EXPECT_NEAR(double(clock.time), double(kHz), 100);
  EXPECT_EQ(clock.slept, clock.time);
  EXPECT_LE(platform.presents, 61);
}

TEST_F(DesktopLoop, VsyncThatDoesNotBlockIsNoticedAndTheLoopSleeps) {
  g_end_at = 120;
  platform.script = [&](int, InputState&) {
    clock.time += 1;  // vsync was granted, yet frames come back at once
    return true;
  };
  run_desktop_loop(engine, platform, clock, {true, 60, 5});
  EXPECT_EQ(engine.frame(), 120u);
  EXPECT_GT(clock.slept, clock.time / 2);
  EXPECT_LT(platform.polls, 300);  // not thousands of spinning frames
}

}  // namespace
}  // namespace glacimo
