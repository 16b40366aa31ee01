// A run with the same seed and the same input ends in the same state every time.
#include <cstring>

#include "run/run_fixture.hpp"

namespace glacimo {
namespace {

using test::RunFixture;

std::uint64_t play(int lvl, std::uint64_t seed) {
  RunFixture run(
      lvl, [](GlobalState& s) { s.groundpound = s.penguinsmash = 1; }, seed);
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

}  // namespace
}  // namespace glacimo
