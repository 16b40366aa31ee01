// The statistics screen through the frame loop: the six rows' names and values as the screen
// opens, and the rows sliding in from both sides to settle 8 pixels from the edges.
#include "screens/statistics.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "frame/control.hpp"
#include "support/game_fixture.hpp"

namespace glacimo {
namespace {

struct StatisticsScreen : ::testing::Test {
  StatisticsScreen() {
    f.start();
    f.frames(1);  // past the start screen
    GlobalState& s = f.state();
    s.bestscore = 1234;
    s.bestdistance = 567;
    s.totalgames = 89;
    s.totaltime = 3600 + 2 * 60 + 5;
    s.totalkills = 42;
    s.totaldistance = 9876;
    change_room(*f.game, "statistics");
    f.frames(1);
    stats = f.world().first<objStats>();
  }
  test::GameFixture f;
  objStats* stats = nullptr;
};

TEST_F(StatisticsScreen, TheRowsShowTheStatisticsAsTheScreenOpens) {
  ASSERT_NE(stats, nullptr);
  const std::array<std::string, 6> names = {"BEST SCORE",  "BEST DISTANCE", "GAMES PLAYED",
                                            "TIME PLAYED", "TOTAL KILLS",   "TOTAL DISTANCE"};
  const std::array<std::string, 6> values = {"1234", "567m", "89", "01:02:05", "42", "9876m"};
  EXPECT_EQ(stats->names, names);
  EXPECT_EQ(stats->values, values);
  f.state().bestscore = 5000;  // later changes wait for the next visit
  f.frames(1);
  EXPECT_EQ(stats->values[0], "1234");
}

TEST_F(StatisticsScreen, AFigureNoRunCouldReachShowsAsZero) {
  f.state().totalkills = 1e300;
  f.state().totaltime = -1.0 / 0.0;
  change_room(*f.game, "statistics");
  f.frames(1);
  stats = f.world().first<objStats>();
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->values[4], "0");
  EXPECT_EQ(stats->values[3], "00:00:00");
}

// The leftmost white and rightmost yellow pixel of each row, and each row's top.
struct RowPixels {
  int left = INT_MAX, right = -1, top = INT_MAX;
};
std::array<RowPixels, 6> rows_drawn(const Image& shown) {
  std::array<RowPixels, 6> rows;
  for (int i = 0; i < 6; ++i) {
    const int y0 = 64 + 22 * i;
    for (int y = y0 - 10; y <= y0 + 10; ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const Pixel p = shown.at(x, y);
        if (p == opaque(kWhite)) {
          rows[size_t(i)].left = std::min(rows[size_t(i)].left, x);
          rows[size_t(i)].top = std::min(rows[size_t(i)].top, y);
        }
        if (p == Pixel{255, 255, 0, 255})
          rows[size_t(i)].right = std::max(rows[size_t(i)].right, x);
      }
  }
  return rows;
}

TEST_F(StatisticsScreen, TheRowsSlideInFromBothSidesAndSettle8PixelsFromTheEdges) {
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->pos, -64);  // off the view at first
  double last = stats->pos;
  int frames = 0;
  while (stats->pos != 8 && frames < 300) {
    f.frames(1);
    ++frames;
    EXPECT_GT(stats->pos, last);
    EXPECT_LE(stats->pos, 8);
    last = stats->pos;
  }
  EXPECT_EQ(stats->pos, 8);
  EXPECT_LT(frames, 90);  // a quick slide, not a crawl

  // Drawn on a plain backdrop: names from x 8, values ending at the width less 8, 22 apart.
  Backdrop& b = f.world().backdrop;
  b.clear = kBlack;
  for (BackdropLayer& l : b.layers) l.visible = false;
  f.frames(1);
  const std::array<RowPixels, 6> rows = rows_drawn(f.platform->last_frame());
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[size_t(i)].left, 8);
    EXPECT_EQ(rows[size_t(i)].right, 180 - 8 - 1);
    EXPECT_EQ(rows[size_t(i)].top - rows[0].top, 22 * i);
  }
  EXPECT_NEAR(rows[0].top, 64, 6);
}

}  // namespace
}  // namespace glacimo
