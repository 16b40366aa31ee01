// A whole first game with the keys: in October the Halloween episode unlocks on the episode
// selection, the keys choose it and lead through the controls into the run; drop through the
// first gap, stand until carried off the top, see the skull close the view, celebrate the new
// best and land back on the menu with the run booked and saved.
#include "frame/widgets.hpp"
#include "persistence/stats_record.hpp"
#include "run/run_fixture.hpp"
#include "screens/menu.hpp"

namespace glacimo {
namespace {

using test::GameFixture;

TEST(RunFlow, FromTheMenuDownTheShaftAndBackToTheMenuWithTheRunSaved) {
  GameFixture f;
  f.platform->set_month(10);
  f.start();
  ASSERT_GT(f.until_screen("menu"), 0);
  for (int i = 0; i < 300 && !f.world().first<objTitle>()->touch; ++i) f.frames(1);
  auto key = [&](Key k, int frames) {
    f.platform->tap(k);
    f.frames(frames);
  };
  key(Key::Enter, 40);  // the title opens the selection; the unlock is granted meanwhile
  EXPECT_TRUE(f.state().unlocked[3]);
  // Its burst fades into the welcome, which Enter closes.
  for (int i = 0; i < 200 && !f.world().exists<objMessageBox>(); ++i) f.frames(1);
  ASSERT_TRUE(f.world().exists<objMessageBox>());
  key(Key::Enter, 2);
  EXPECT_FALSE(f.world().exists<objMessageBox>());
  key(Key::Right, 2);
  key(Key::Right, 2);
  key(Key::Enter, 2);
  EXPECT_EQ(f.state().lvl, 3);
  key(Key::Enter, 2);
  EXPECT_EQ(f.world().screen(), "controlselect");
  f.frames(10);  // GO! slides in
  f.platform->tap(Key::Enter);
  ASSERT_GT(f.until_screen("level", 5), 0);

  // Steered over the first gap until it drops through.
  f.frames(1);
  const objLevel& level = *f.world().first<objLevel>();
  double gap_from = 0, gap_to = 180;  // between the first row's two platforms
  f.world().each<objPlatform>([&](objPlatform& p) {
    if (p.y != 320) return;
    if (p.right < 0) gap_from = p.right_edge() + 1;
    if (p.right > 0) gap_to = p.left_edge();
  });
  const double gap_middle = (gap_from + gap_to) / 2;
  for (int i = 0; i < 600 && level.points == 0; ++i) {
    const double dx = gap_middle - f.world().first<objPlayer>()->x;
    (dx < -2 ? f.platform->press(Key::Left) : f.platform->release(Key::Left));
    (dx > 2 ? f.platform->press(Key::Right) : f.platform->release(Key::Right));
    f.frames(1);
  }
  f.platform->release(Key::Left);
  f.platform->release(Key::Right);
  ASSERT_GT(level.points, 0);

  // Carried off the top of the view, then the transition, the new best, then the menu.
  ASSERT_GT(f.until_screen("newtopscore", 60 * 60), 0);
  f.frames(30);
  f.platform->tap(Key::Enter);
  ASSERT_GT(f.until_screen("menu", 5), 0);
  EXPECT_EQ(f.state().totalgames, 1);
  EXPECT_GT(f.state().lastdistance, 0);
  GlobalState stored;
  default_stats(stored);
  load_stats(stored, f.storage(), 6);
  EXPECT_EQ(stored.totalgames, 1);
  EXPECT_EQ(stored.lastdistance, f.state().lastdistance);
  EXPECT_EQ(stored.lastscore, f.state().lastscore);
}

}  // namespace
}  // namespace glacimo
