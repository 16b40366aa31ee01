/*
 * Draws long runs of numbers from generators with fixed seeds and checks both that a sequence can
 * be repeated and that its values are spread as promised. Each generator starts from a constant,
 * so a count fits its tolerance on every run or on none. The helpers chance and random_sign are
 * compared draw by draw with a twin of the same seed, which falls out of step as soon as a helper
 * takes more or fewer numbers than expected.
 */
#include "engine/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace glacimo {
namespace {

TEST(Random, SameSeedSameSequenceOtherSeedOther) {
  Random a(42), b(42), c(43);
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    auto va = a.next_u64();
    EXPECT_EQ(va, b.next_u64());
    differ += va != c.next_u64();
  }
  EXPECT_GT(differ, 90);
}

TEST(Random, KeptStateGoesOnFromWhereItWasTaken) {
  Random a(5);
  for (int i = 0; i < 10; ++i) a.next_u64();
  const Random::State kept = a.state();
  const std::uint64_t next = a.next_u64();
  Random b(6);
  b.set_state(kept);
  EXPECT_EQ(b.next_u64(), next);
  // A state of all zeros (a damaged record) would stall the generator on zero for ever.
  b.set_state({0, 0, 0, 0});
  // Either draw may be zero by chance, so two are combined: the result is zero only when both are.
  EXPECT_NE(b.next_u64() | b.next_u64(), 0u);
}

TEST(Random, WholeRangeIncludesBothEndsAndNothingOutside) {
  Random r(7);
  std::map<long long, int> seen;
  // 6000 draws over the six values -2 to 3 give about 1000 of each.
  for (int i = 0; i < 6000; ++i) ++seen[r.irandom_range(-2, 3)];
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.begin()->first, -2);
  EXPECT_EQ(seen.rbegin()->first, 3);
  for (auto [v, n] : seen) EXPECT_NEAR(n, 1000, 150) << v;
  // Reversed bounds and a single value.
  for (int i = 0; i < 100; ++i) {
    auto v = r.irandom_range(5, 1);
    EXPECT_TRUE(v >= 1 && v <= 5);
    EXPECT_EQ(r.irandom_range(4, 4), 4);
  }
}

TEST(Random, RealRangeIsHalfOpenAndUniform) {
  Random r(9);
  double lo = 1e9, hi = -1e9, sum = 0;
  for (int i = 0; i < 20000; ++i) {
    double v = r.random_range(-10, 10);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
  }
  EXPECT_GE(lo, -10);
  EXPECT_LT(hi, 10);
  // The extremes must also come within 0.1 of the bounds, which a generator confined to a narrower
  // range would miss.
  EXPECT_LT(lo, -9.9);
  EXPECT_GT(hi, 9.9);
  EXPECT_NEAR(sum / 20000, 0, 0.2);
}

TEST(Random, AChanceAndASignAreOneDrawEach) {
  for (double percent : {0.0, 0.5, 10.0, 35.0, 99.5, 100.0}) {
    Random r(13), same(13);
    int yes = 0;
    for (int i = 0; i < 10000; ++i) {
      const bool c = chance(r, percent);
      EXPECT_EQ(c, same.random(100) < percent);  // the same draw, so runs keep their numbers
      yes += c;
    }
    // Of 10000 draws about percent * 100 succeed: 35 percent gives 3500.
    EXPECT_NEAR(yes, percent * 100, 150) << percent;
  }
  Random r(17), same(17);
  int up = 0;
  for (int i = 0; i < 2000; ++i) {
    const int s = random_sign(r);
    EXPECT_EQ(s, same.irandom(1) == 0 ? -1 : 1);
    up += s == 1;
  }
  EXPECT_NEAR(up, 1000, 100);
}

TEST(Random, ChooseAndShuffleAreUniform) {
  Random r(11);
  std::map<int, int> chosen;
  for (int i = 0; i < 3000; ++i) ++chosen[r.choose({1, 5, 9})];
  for (int v : {1, 5, 9}) EXPECT_NEAR(chosen[v], 1000, 120);

  // Every one of the 6 orders of three items comes up about equally often.
  std::map<std::array<int, 3>, int> orders;
  for (int i = 0; i < 6000; ++i) {
    std::array<int, 3> a{0, 1, 2};
    r.shuffle(std::span<int>(a));
    ++orders[a];
  }
  ASSERT_EQ(orders.size(), 6u);
  for (auto& [order, n] : orders) EXPECT_NEAR(n, 1000, 150);
}

}  // namespace
}  // namespace glacimo
