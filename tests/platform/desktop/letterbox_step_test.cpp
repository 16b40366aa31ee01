// The desktop's picture placement and its fixed step: whole-multiple scaling centred in the
// window, window pixels back to view pixels, and 60 steps a second from any frame rhythm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "platform/desktop/fixed_step.hpp"
#include "platform/desktop/letterbox.hpp"

namespace glacimo {
namespace {

TEST(Letterbox, LargestWholeMultipleCentred) {
  struct Case {
    int w, h;
    Letterbox want;
  } cases[] = {
      {540, 960, {3, 0, 0, 540, 960}},       // the starting window
      {1280, 1024, {3, 370, 32, 540, 960}},  // height limits: 1024 / 320 = 3
      {1920, 1080, {3, 690, 60, 540, 960}},  // a wide full screen
      {2160, 3840, {12, 0, 0, 2160, 3840}},  // a tall 4K screen, exactly 12x
      {721, 1600, {4, 0, 160, 720, 1280}},   // width limits; the odd pixel goes right
      {359, 639, {1, 89, 159, 180, 320}},    // just under 2x
      {100, 200, {1, -40, -60, 180, 320}},   // smaller than the view: cut off evenly
      {181, 319, {1, 0, -1, 180, 320}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const Letterbox b = fit_letterbox(c.w, c.h, 180, 320);
    EXPECT_EQ(b.scale, c.want.scale);
    EXPECT_EQ(b.x, c.want.x);
    EXPECT_EQ(b.y, c.want.y);
    EXPECT_EQ(b.width, c.want.width);
    EXPECT_EQ(b.height, c.want.height);
  }
}

TEST(Letterbox, WindowPixelsToViewPixels) {
  const Letterbox b = fit_letterbox(1280, 1024, 180, 320);  // 3x at (370, 32)
  EXPECT_DOUBLE_EQ(b.view_x(370), 0);
  EXPECT_DOUBLE_EQ(b.view_y(32), 0);
  EXPECT_DOUBLE_EQ(b.view_x(370 + 540 - 1), 179 + 2.0 / 3);  // last window pixel of the view
  EXPECT_DOUBLE_EQ(b.view_y(32 + 3 * 100 + 1), 100 + 1.0 / 3);
  EXPECT_DOUBLE_EQ(b.view_x(640), 90);  // the window's middle is the view's
  // The border lies outside the view and is reported as it is.
  EXPECT_LT(b.view_x(10), 0);
  EXPECT_GT(b.view_y(1000), 320);
}

// Steps run for a sequence of frame times.
std::vector<int> run_steps(FixedStep& f, std::initializer_list<std::uint64_t> elapsed) {
  std::vector<int> out;
  for (std::uint64_t e : elapsed) out.push_back(f.advance(e));
  return out;
}

TEST(FixedStep, StepsForFrameRhythms) {
  constexpr std::uint64_t kHz = 6000;  // 100 ticks a step
  const std::uint64_t s60 = 100, s120 = 50;
  {
    FixedStep f(kHz, 60, 5);
    EXPECT_EQ(run_steps(f, {s60, s60, s60, s60}), (std::vector<int>{1, 1, 1, 1}));
  }
  {
    FixedStep f(kHz, 60, 5);  // a 120 Hz display: a step every other frame
    EXPECT_EQ(run_steps(f, {s120, s120, s120, s120}), (std::vector<int>{1, 0, 1, 0}));
  }
  {
    FixedStep f(kHz, 60, 5);  // a 30 Hz display: two steps a frame
    EXPECT_EQ(run_steps(f, {2 * s60, 2 * s60, 2 * s60}), (std::vector<int>{2, 2, 2}));
  }
  {
    // A one-second stall runs the cap and drops the rest, then the rhythm resumes.
    FixedStep f(kHz, 60, 5);
    EXPECT_EQ(run_steps(f, {s60, kHz, s60, s60}), (std::vector<int>{1, 5, 1, 1}));
  }
}

TEST(FixedStep, KeepsSixtyASecondOverIrregularFramesWithoutDrift) {
  // A clock whose ticks do not divide into 60ths, and frames of 1..40 ms.
  constexpr std::uint64_t kHz = 1'000'000'007;
  FixedStep f(kHz, 60, 5);
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::uint64_t> frame(kHz / 1000, kHz / 25);
  std::uint64_t time = 0;
  long steps = 0;
  while (time < 600 * kHz) {
    const std::uint64_t e = frame(rng);
    time += e;
    steps += f.advance(e);
  }
  // The half step it starts with and the part of a step still pending: within one step.
  const double expected = double(time) * 60 / double(kHz) + 0.5;
  EXPECT_NEAR(double(steps), expected, 1.0);
}

TEST(FixedStep, SnappingKeepsOneStepPerVsyncOnANearlySixtyHertzDisplay) {
  // 59.94 Hz frames with a little jitter: unsnapped, the slow drift eventually gives a frame
  // with no step (a visible hitch); snapped, every frame runs exactly one.
  constexpr std::uint64_t kHz = 1'000'000'000;
  const std::uint64_t frame = std::uint64_t(kHz / 59.94);
  auto count_hitches = [&](std::uint64_t snap) {
    FixedStep f(kHz, 60, 5, snap);
    int hitches = 0;
    for (int i = 0; i < 20000; ++i) {
      const std::uint64_t jitter = (i % 3) * 50'000;  // 0..0.1 ms
      if (f.advance(frame + jitter - 50'000) != 1) ++hitches;
    }
    return hitches;
  };
  EXPECT_GT(count_hitches(0), 0);
  EXPECT_EQ(count_hitches(kHz / (60 * 64)), 0);
  // A rhythm clearly off 60 Hz is not snapped: 50 Hz frames still give 60 steps a second.
  FixedStep f(kHz, 60, 5, kHz / (60 * 64));
  int steps = 0;
  for (int i = 0; i < 500; ++i) steps += f.advance(kHz / 50);
  EXPECT_NEAR(steps, 600, 1);
}

TEST(FixedStep, ANewRateTakesOverWithoutAJumpOrABurst) {
  // 60 Hz frames; the rate changes between the game speeds' 60, 51 and 42 steps a second.
  constexpr std::uint64_t kHz = 6000, kFrame = kHz / 60;
  struct Case {
    int from, to;
  } cases[] = {{60, 42}, {42, 60}, {60, 51}, {51, 42}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    FixedStep f(kHz, c.from, 5, kHz / (60 * 64));
    int before = 0;
    for (int i = 0; i < 60; ++i) before += f.advance(kFrame);
    EXPECT_NEAR(before, c.from, 1);
    const std::uint64_t waited = f.step_ticks() - f.ticks_until_next();
    f.set_rate(c.to);
    EXPECT_EQ(f.rate(), c.to);
    // The part of a step already waited is kept: the next step comes that part early.
    EXPECT_NEAR(double(f.ticks_until_next()),
                double(kHz / c.to) * (1 - double(waited) / (kHz / c.from)), 1.0);
    int after = 0, most = 0;
    for (int i = 0; i < 60; ++i) {
      const int steps = f.advance(kFrame);
      most = std::max(most, steps);
      after += steps;
    }
    EXPECT_NEAR(after, c.to, 1);
    EXPECT_LE(most, 1);  // never two steps in one 60 Hz frame: no catching up
  }
}

TEST(FixedStep, TimeUntilTheNextStep) {
  constexpr std::uint64_t kHz = 6000;  // 100 ticks a step
  FixedStep f(kHz, 60, 5);
  EXPECT_EQ(f.step_ticks(), 100u);
  EXPECT_EQ(f.ticks_until_next(), 50u);  // it starts half a step in
  EXPECT_EQ(f.advance(70), 1);
  EXPECT_EQ(f.ticks_until_next(), 80u);
  EXPECT_EQ(f.advance(79), 0);
  EXPECT_EQ(f.ticks_until_next(), 1u);
}

}  // namespace
}  // namespace glacimo
