// A run with the same seed and the same input ends in the same state every time.
#include <cstring>

#include "run/run_fixture.hpp"

namespace glacimo {
namespace {

using test::RunFixture;

// The run's end state as a digest; `started` receives the stream's state as the run began.
std::uint64_t play(int lvl, std::uint64_t seed, const RunPlan& plan = {},
                   Random::State* started = nullptr) {
  RunFixture run(
      lvl, [](GlobalState& s) { s.groundpound = s.penguinsmash = 1; }, seed, "", plan);
  if (started != nullptr) *started = run.game().run_start;
  EXPECT_EQ(run.game().run_kind, plan.kind);
  const std::string error = run.platform().schedule_script(
      "20 press right; 70 release right; 90 press left; 95 tap space; 160 release left;"
      "200 press right; 230 tap space; 400 release right; 420 press left; 600 release left;"
      "640 press right; 700 tap space; 900 release right");
  EXPECT_EQ(error, "");
  run.frames(1500);
  std::uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ULL;
  };
  // The run may have ended and been booked, or still go on.
  const GlobalState& s = run.state();
  for (double v : {s.totalgames, s.lastscore, s.lastdistance, s.totaltime, run.view().top()})
    mix(v);
  if (const objLevel* l = run.world().first<objLevel>())
    for (double v : {l->points, l->distance, l->next, l->gap_x, l->deaths, l->time}) mix(v);
  run.world().each_entity([&](Entity& e) {
    mix(e.kind().id);
    mix(e.x);
    mix(e.y);
    mix(e.hspeed);
    mix(e.vspeed);
    mix(e.image_index);
  });
  return h;
}

TEST(RunDeterminism, SameSeedAndInputSameStateOtherSeedOtherState) {
  for (int lvl : {1, 4}) {
    EXPECT_EQ(play(lvl, 3), play(lvl, 3)) << lvl;
    EXPECT_NE(play(lvl, 3), play(lvl, 4)) << lvl;
  }
}

// A replay or a daily run starts the stream from a kept state: whatever the game's own stream
// had reached, the same state and input play the same run. (A replay also books nothing and
// closes on the statistics, so its end differs by design: replay_test.cpp plays those.)
TEST(RunDeterminism, KeptStartStatePlaysTheSameRunWhateverTheClock) {
  for (int lvl : {2, 3}) {
    Random::State started{};
    const std::uint64_t original = play(lvl, 11, {}, &started);
    EXPECT_EQ(play(lvl, 12, {RunKind::Daily, started}), original) << lvl;
    EXPECT_NE(play(lvl, 12), original) << lvl;
    Random other(99);
    EXPECT_NE(play(lvl, 11, {RunKind::Daily, other.state()}), original) << lvl;
  }
}

}  // namespace
}  // namespace glacimo
