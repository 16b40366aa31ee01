// The shared routines: easing, splitting, time formats.
#include <gtest/gtest.h>

#include "frame/easing.hpp"
#include "frame/text.hpp"
#include "frame/time_format.hpp"

namespace glacimo {
namespace {

TEST(Easing, SmoothMoveSnapsOntoTheTarget) {
  EXPECT_DOUBLE_EQ(smooth_move(0, 1, 0.1), 0.1);
  // A plain step of 0.1 would only reach 0.99964, so the exact 1.0 shows that a gap of 0.0004 is
  // closed at once. The next line tries the same while moving down.
  EXPECT_EQ(smooth_move(0.9996, 1, 0.1), 1.0);
  EXPECT_EQ(smooth_move(-3, -3.0004, 0.5), -3.0004);
  EXPECT_DOUBLE_EQ(smooth_move(10, 0, 0.25), 7.5);
  // Eased every frame a value arrives exactly in finitely many frames.
  double v = 0;
  // Only exact equality ends the loop early. Without the snap the value could creep towards 80
  // without meeting it, and the cap of 1000 keeps such a failure from hanging the test.
  int frames = 0;
  while (v != 80 && frames < 1000) v = smooth_move(v, 80, 0.075), ++frames;
  EXPECT_EQ(v, 80);
  EXPECT_LT(frames, 200);
}

TEST(Easing, ApproachNeverOvershoots) {
  double v = 5;
  v = approach(v, 1, 3);
  EXPECT_EQ(v, 2);
  v = approach(v, 1, 3);
  // A full step of 3 from 2 would land on -1; the move stops at 1 instead and then stays there.
  EXPECT_EQ(v, 1);
  EXPECT_EQ(approach(v, 1, 3), 1);
  EXPECT_EQ(approach(-2, 10, 9), 7);
  EXPECT_EQ(approach(7, 10, 9), 10);
}

TEST(StringSplit, PartsIncludeEmptyOnes) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    const char* sep;
    V parts;
  } cases[] = {
      {"abc", "|", {"abc"}},
      {"", "|", {""}},
      {"|", "|", {"", ""}},
      {"a||b|", "|", {"a", "", "b", ""}},
      {"1|2|3", "|", {"1", "2", "3"}},
      {"aXYbXY", "XY", {"a", "b", ""}},
      {"abc", "", {"abc"}},
  };
  for (const auto& c : cases) EXPECT_EQ(string_split(c.text, c.sep), c.parts) << c.text;
}

TEST(TimeFormat, ClockForm) {
  struct Case {
    long long t;
    const char* text;
  } cases[] = {{0, "00:00:00"},     {59, "00:00:59"},      {3725, "01:02:05"},
               {86399, "23:59:59"}, {360000, "100:00:00"}, {36000, "10:00:00"}};
  for (auto c : cases) EXPECT_EQ(format_time(c.t), c.text) << c.t;
}

TEST(TimeFormat, RoundedForm) {
  // Seconds are rounded before the unit is chosen: 59.6 becomes 60 and reads as minutes, 7199.6
  // becomes 2 hours. Minutes are cut, so 119 seconds still reads as 1.
  struct Case {
    double t;
    const char* text;
  } cases[] = {
      {0, "0 seconds"},    {1, "1 seconds"},     {59.4, "59 seconds"}, {59.6, "1 minutes"},
      {119, "1 minutes"},  {3599, "59 minutes"}, {3600, "1 hours"},    {5400, "1.5 hours"},
      {5940, "1.6 hours"}, {7200, "2 hours"},    {7199.6, "2 hours"},  {360000, "100 hours"},
  };
  for (auto c : cases) EXPECT_EQ(format_time_rounded(c.t), c.text) << c.t;
}

}  // namespace
}  // namespace glacimo
