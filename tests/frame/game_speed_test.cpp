// The game speed through the desktop's frame loop with the real game: a run plays 60, 51 or 42
// fixed steps in a second of wall time, the menus keep their full pace, and a change while the
// game runs takes over at once, without a burst of catch-up steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/desktop/desktop_loop.hpp"
#include "run/run_fixture.hpp"

namespace glacimo {
namespace {

constexpr std::uint64_t kHz = 600'000;  // 10000 ticks a 60th of a second

// The clock of a display that paces the loop at 60 Hz: each frame looks at it once, a 60th of
// a second after the last. It notes the most steps any frame ran and ends the game after
// `frames` frames.
class SixtyHertz : public LoopClock {
 public:
  SixtyHertz(Game& g, int frames) : game_(g), frames_(frames) {}
  std::function<void(int frame)> at_frame;
  std::vector<std::uint64_t> steps_at;  // the game's frame count at each look
  std::uint64_t most = 0;

  std::uint64_t now() override {
    const std::uint64_t steps = game_.frame();
    if (!steps_at.empty()) most = std::max(most, steps - steps_at.back());
    steps_at.push_back(steps);
    const int frame = int(steps_at.size()) - 1;
    if (at_frame) at_frame(frame);
    if (frame >= frames_) game_.end_game();
    time_ += kHz / 60;
    return time_;
  }
  std::uint64_t ticks_per_second() const override { return kHz; }
  void sleep(std::uint64_t ticks) override { time_ += ticks; }
  // Steps run in the second of frames [from, from + 60).
  std::uint64_t steps_in_second(int from) const { return steps_at[from + 60] - steps_at[from]; }

 private:
  Game& game_;
  int frames_;
  std::uint64_t time_ = 0;
};

constexpr LoopPacing kVsync{true, 60, 5};

TEST(GameSpeed, ARunPlaysAtTheChosenPaceAndTheMenusAtFullPace) {
  struct Case {
    const char* screen;
    int speed;
    std::uint64_t steps;  // in a second of wall time
  } cases[] = {
      {"level", 100, 60},
      {"level", 85, 51},
      {"level", 70, 42},
      {"options", 70, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen << " at " << c.speed << "%");
    test::RunFixture run(1);
    if (std::string_view(c.screen) != "level") {
      change_room(run.game(), c.screen);
      run.frames(1);
    }
    run.game().options.game_speed = c.speed;
    SixtyHertz clock(run.game(), 130);
    run_desktop_loop(run.game(), run.platform(), clock, kVsync);
    EXPECT_EQ(run.world().screen(), c.screen);
    EXPECT_NEAR(double(clock.steps_in_second(60)), double(c.steps), 1.0);
    EXPECT_LE(clock.most, 1u);
  }
}

TEST(GameSpeed, AChangeWhileTheGameRunsTakesOverWithoutABurst) {
  for (const std::pair<int, int>& change : {std::pair{100, 70}, {70, 100}, {85, 70}}) {
    const int from = change.first, to = change.second;
    SCOPED_TRACE(testing::Message() << from << "% to " << to << "%");
    test::RunFixture run(1);
    Game& g = run.game();
    g.options.game_speed = from;
    SixtyHertz clock(g, 190);
    clock.at_frame = [&](int frame) {
      if (frame == 90) g.options.game_speed = to;
    };
    run_desktop_loop(g, run.platform(), clock, kVsync);
    EXPECT_NEAR(double(clock.steps_in_second(20)), double(steps_per_second_at(from)), 1.0);
    EXPECT_NEAR(double(clock.steps_in_second(100)), double(steps_per_second_at(to)), 1.0);
    EXPECT_LE(clock.most, 1u);
  }
}

}  // namespace
}  // namespace glacimo
