// The maths that decides play: close to the C library's everywhere the game aims and moves,
// exact where a motion runs along an axis, and the same bits from every compiler.
#include "engine/det_math.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace glacimo {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();

// How many doubles lie between a and b (0: the same value; +0 and -0 count as one).
std::int64_t ulps(double a, double b) {
  auto ordered = [](double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

// The library's value is itself up to an ulp off, so ours may be two from it. Near a zero of
// the function an ulp of the result is tiny and the measure is the error against the
// argument's scale instead.
void expect_close(double ours, double library, double scale, const char* what, double x) {
  if (std::fabs(library) < 1e-3 * scale) {
    EXPECT_LE(std::fabs(ours - library), 4e-16 * scale) << what << "(" << x << ")";
  } else {
    EXPECT_LE(ulps(ours, library), 2) << what << "(" << x << "): " << ours << " vs " << library;
  }
}

// Angles the shaft uses (whole and half degrees, a spin's running angle, a swing's) and then
// a sweep of odd ones, negative and many turns around.
std::vector<double> angles_in_degrees() {
  std::vector<double> a;
  for (double d = -720; d <= 720; d += 0.5) a.push_back(d);
  for (int i = 0; i < 20000; ++i) a.push_back(-10000 + i * 1.0000123457);
  for (double d : {1e-300, 1e-12, 44.999999999, 45.0, 45.000000001, 89.99999999, 1e6 + 0.3,
                   123456789.123, 1e15 + 1})
    a.push_back(d), a.push_back(-d);
  return a;
}

TEST(DetMath, SinAndCosOfDegreesFollowTheLibrary) {
  // The library's of the angle in radians, in long double: turning degrees into radians in
  // double would round the angle, worth many ulps of a small sine. (Where long double is
  // double, the reference is only as good as that.)
  // Quarter turns come off exactly first, so that the library works on a small angle.
  const long double pi = 3.141592653589793238462643383279502884L;
  for (double d : angles_in_degrees()) {
    const long double turn = std::fmod(static_cast<long double>(d), 360.0L);
    const long double quarters = std::round(turn / 90);
    const long double r = (turn - quarters * 90) * pi / 180;
    const long double s = std::sin(r), c = std::cos(r);
    const int q = (int(quarters) + 4) % 4;
    const long double sin_d = q == 0 ? s : q == 1 ? c : q == 2 ? -s : -c;
    const long double cos_d = q == 0 ? c : q == 1 ? -s : q == 2 ? -c : s;
    expect_close(det::sin_deg(d), double(sin_d), 1, "sin_deg", d);
    expect_close(det::cos_deg(d), double(cos_d), 1, "cos_deg", d);
  }
}

TEST(DetMath, DegreesOnTheAxesAreExact) {
  struct Case {
    double degrees, sin, cos;
  };
  const Case cases[] = {{0, 0, 1},   {90, 1, 0},   {180, 0, -1},        {270, -1, 0},
                        {360, 0, 1}, {-90, -1, 0}, {-180, 0, -1},       {-270, 1, 0},
                        {450, 1, 0}, {-720, 0, 1}, {3600 + 180, 0, -1}, {1e9 * 90, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(det::sin_deg(c.degrees), c.sin) << c.degrees;
    EXPECT_EQ(det::cos_deg(c.degrees), c.cos) << c.degrees;
    // A zero is +0, so that a speed set along an axis has no -0 to turn an atan2 around.
    EXPECT_FALSE(c.sin == 0 && std::signbit(det::sin_deg(c.degrees))) << c.degrees;
    EXPECT_FALSE(c.cos == 0 && std::signbit(det::cos_deg(c.degrees))) << c.degrees;
  }
  // The angles whose sines are simple come out exact too, or within the last bit.
  EXPECT_EQ(det::sin_deg(30), 0.5);
  EXPECT_EQ(det::cos_deg(60), 0.5);
  EXPECT_LE(ulps(det::sin_deg(45), std::numbers::sqrt2 / 2), 1);
  EXPECT_EQ(det::sin_deg(-0.0), 0.0);
  EXPECT_TRUE(std::signbit(det::sin_deg(-0.0)));
}

TEST(DetMath, SinAndCosOfRadiansFollowTheLibrary) {
  std::vector<double> xs = {0,           1e-300,      1e-9,        0.5,      kPi / 4,
                            kPi / 2,     kPi,         3 * kPi / 2, 2 * kPi,  10,
                            100 * kPi,   1000.25,     12345.678,   700000.1, 0.7853981633974483,
                            0.785398164, 2.356194490, 3.926990817};
  for (int i = 0; i < 20000; ++i) xs.push_back(-40 + i * 0.0040000123);
  for (double x : xs)
    for (double v : {x, -x}) {
      expect_close(det::sin(v), std::sin(v), 1, "sin", v);
      expect_close(det::cos(v), std::cos(v), 1, "cos", v);
    }
  // Next to a multiple of pi/2 the reduction keeps the bits a plain one loses.
  EXPECT_LE(ulps(det::sin(kPi), std::sin(kPi)), 1);
  EXPECT_LE(ulps(det::cos(kPi / 2), std::cos(kPi / 2)), 1);
  EXPECT_LE(ulps(det::sin(1000 * kPi), std::sin(1000 * kPi)), 2);
}

TEST(DetMath, Atan2FollowsTheLibraryInEveryQuadrant) {
  std::vector<double> vs = {1,         2,         0.5,       3,      1e-3,  1e3, 7.0 / 16,
                            11.0 / 16, 19.0 / 16, 39.0 / 16, 1e-200, 1e200, 0.1, 123.456};
  for (int i = 1; i < 400; ++i) vs.push_back(i * 0.0731);
  for (double a : vs)
    for (double b : vs)
      for (double sy : {1.0, -1.0})
        for (double sx : {1.0, -1.0}) {
          const double y = sy * a, x = sx * b;
          EXPECT_LE(ulps(det::atan2(y, x), std::atan2(y, x)), 2) << y << ", " << x;
        }
  // Around the circle by whole degrees, as the game's directions go.
  for (int d = -360; d <= 360; ++d) {
    const double y = std::sin(d * kPi / 180), x = std::cos(d * kPi / 180);
    EXPECT_LE(ulps(det::atan2(y, x), std::atan2(y, x)), 2) << d;
  }
}

TEST(DetMath, Atan2SpecialCasesMatchTheLibrary) {
  const double zeros_infs[] = {0.0, -0.0, 1.0, -1.0, kInf, -kInf, 1e-310, -1e-310};
  for (double y : zeros_infs)
    for (double x : zeros_infs) {
      const double ours = det::atan2(y, x), library = std::atan2(y, x);
      EXPECT_EQ(ours, library) << y << ", " << x;
      EXPECT_EQ(std::signbit(ours), std::signbit(library)) << y << ", " << x;
    }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(det::atan2(nan, 1)));
  EXPECT_TRUE(std::isnan(det::atan2(1, nan)));
  EXPECT_TRUE(std::isnan(det::sin(nan)) && std::isnan(det::cos(kInf)));
  EXPECT_TRUE(std::isnan(det::sin_deg(kInf)) && std::isnan(det::cos_deg(nan)));
}

TEST(DetMath, HypotFollowsTheLibraryWithoutOverflow) {
  const double sides[] = {0, 1, 3, 4, 0.1, 1e-3, 2.5, 160, 320, 1e-200, 1e200, 1e308, 5e-324};
  for (double a : sides)
    for (double b : sides) {
      EXPECT_LE(ulps(det::hypot(a, b), std::hypot(a, b)), 1) << a << ", " << b;
      EXPECT_EQ(det::hypot(-a, b), det::hypot(a, b));
      EXPECT_EQ(det::hypot(b, a), det::hypot(a, b));
    }
  EXPECT_EQ(det::hypot(3, 4), 5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(det::hypot(kInf, nan), kInf);
  EXPECT_TRUE(std::isnan(det::hypot(nan, 1)));
}

// The results' bits over a table, folded into one number. The value was taken from the desktop
// build; the clang build and any other must give the same, which a fused multiply-add, a
// "fast" maths flag or a library call slipped into the functions would change. (Changing the
// functions on purpose changes it: take the new value from the test's message then.)
TEST(DetMath, TheSameBitsInEveryBuild) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](double v) { h = (h ^ std::bit_cast<std::uint64_t>(v)) * 0x100000001b3ull; };
  for (int i = 0; i < 5000; ++i) {
    const double a = -1000 + i * 0.4137, b = 0.73 * i - 1800.5;
    mix(det::sin_deg(a));
    mix(det::cos_deg(b));
    mix(det::sin(a / 57));
    mix(det::cos(b / 57));
    mix(det::atan2(a, b));
    mix(det::hypot(a, b));
  }
  EXPECT_EQ(h, 0xb687ca047b56e600u) << std::hex << "digest 0x" << h;
}

}  // namespace
}  // namespace glacimo
