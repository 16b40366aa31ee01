// sin, cos and atan2 as a short polynomial on a small interval after an exact or nearly exact
// reduction, the classic way; the polynomials' coefficients are the well-known minimax ones of
// Sun's fdlibm (the kernels most C libraries start from). Only + - * /, sqrt and the exact
// fmod and round are used, so every build rounds every step alike. The game's code is built
// without contracting a*b+c into one fused step (CMakeLists.txt), which would round otherwise.
#include "engine/det_math.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace glacimo::det {

namespace {

// sin on [-pi/4, pi/4] of x + tail, the tail a correction far below x's last bit.
double kernel_sin(double x, double tail) {
  constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                   S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                   S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
  const double z = x * x, v = z * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
  return x - ((z * (0.5 * tail - v * r) - tail) - v * S1);
}

// cos on [-pi/4, pi/4] of x + tail.
double kernel_cos(double x, double tail) {
  constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                   C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                   C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
  const double z = x * x, z2 = z * z;
  const double r = z * (C1 + z * (C2 + z * C3)) + z2 * z2 * (C4 + z * (C5 + z * C6));
  const double half_z = 0.5 * z, w = 1.0 - half_z;
  return w + (((1.0 - w) - half_z) + (z * r - x * tail));
}

// The quarter turns of an angle and what is left of it, hi + lo radians within about pi/4.
struct Reduced {
  int quarter;  // 0..3
  double hi, lo;
};

// sin and cos of quarter turns plus the rest. A zero turns out +0 where it is negated, so
// sin 180 degrees is 0 as it is at 0 and 360.
double sin_of(const Reduced& a) {
  switch (a.quarter) {
    case 0:
      return kernel_sin(a.hi, a.lo);
    case 1:
      return kernel_cos(a.hi, a.lo);
    case 2:
      return 0.0 - kernel_sin(a.hi, a.lo);
    default:
      return 0.0 - kernel_cos(a.hi, a.lo);
  }
}
double cos_of(const Reduced& a) {
  switch (a.quarter) {
    case 0:
      return kernel_cos(a.hi, a.lo);
    case 1:
      return 0.0 - kernel_sin(a.hi, a.lo);
    case 2:
      return 0.0 - kernel_cos(a.hi, a.lo);
    default:
      return kernel_sin(a.hi, a.lo);
  }
}

int biased_exponent(double x) { return int((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff); }

// The whole quarter turns of a whole-number double, 0..3 (exact: fmod is).
int quarter_of(double n) {
  const int q = int(std::fmod(n, 4.0));
  return q < 0 ? q + 4 : q;
}

// x less its nearest multiple of pi/2, with pi/2 taken 33 bits at a time (Cody and Waite):
// n times a 33-bit part is exact while n is under 2^20, and where the first difference cancels
// most of its bits near a multiple of pi/2, the next 33 bits restore them.
Reduced reduce_radians(double x) {
  constexpr double kTwoOverPi = 6.36619772367581382433e-01;
  constexpr double P1 = 1.57079632673412561417e+00, P1t = 6.07710050650619224932e-11;
  constexpr double P2 = 6.07710050630396597660e-11, P2t = 2.02226624879595063154e-21;
  constexpr double P3 = 2.02226624871116645580e-21, P3t = 8.47842766036889956997e-32;
  if (std::fabs(x) <= 0.785398163397448279) return {0, x, 0};  // within pi/4 already
  const double n = std::round(x * kTwoOverPi);
  double r = x - n * P1;
  double w = n * P1t;
  double hi = r - w;
  const int ex = biased_exponent(x);
  if (ex - biased_exponent(hi) > 16) {
    double t = r;
    w = n * P2;
    r = t - w;
    w = n * P2t - ((t - r) - w);
    hi = r - w;
    if (ex - biased_exponent(hi) > 49) {
      t = r;
      w = n * P3;
      r = t - w;
      w = n * P3t - ((t - r) - w);
      hi = r - w;
    }
  }
  return {quarter_of(n), hi, (r - hi) - w};
}

// a * b as hi + lo exactly (Dekker's product, for |a * b| far from overflow).
void exact_product(double a, double b, double& hi, double& lo) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const double ca = kSplit * a, cb = kSplit * b;
  const double a1 = ca - (ca - a), a2 = a - a1;
  const double b1 = cb - (cb - b), b2 = b - b1;
  hi = a * b;
  lo = ((a1 * b1 - hi) + a1 * b2 + a2 * b1) + a2 * b2;
}

// Degrees less their nearest multiple of 90, which is exact, then into radians with the
// product's rounding kept in lo.
Reduced reduce_degrees(double degrees) {
  constexpr double kRadHi = 0x1.1df46a2529d39p-6;   // pi/180 to the double
  constexpr double kRadLo = 0x1.5c1d8becdd291p-62;  // what pi/180 has beyond it
  const double turn = std::fmod(degrees, 360.0);    // exact
  const double n = std::round(turn / 90);           // -4..4
  const double rest = turn - n * 90;  // exact: turn and n*90 are within a factor 2, or n is 0
  Reduced a{quarter_of(n), 0, 0};
  double lo = 0;
  exact_product(rest, kRadHi, a.hi, lo);
  a.lo = lo + rest * kRadLo;
  return a;
}

// atan of x >= 0 (or NaN): the nearest of atan(1/2), atan(1), atan(3/2), pi/2 and the rest by
// the addition formula, which leaves an argument within 7/16.
double atan_positive(double x) {
  constexpr double kHi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                            9.82793723247329054082e-01, 1.57079632679489655800e+00};
  constexpr double kLo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                            1.39033110312309984516e-17, 6.12323399573676603587e-17};
  constexpr double T[] = {
      3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
      -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
      6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
      -3.65315727442169155270e-02, 1.62858201153657823623e-02};
  int id = -1;
  if (x >= 0.4375) {
    if (x < 0.6875) {
      id = 0, x = (2.0 * x - 1.0) / (2.0 + x);
    } else if (x < 1.1875) {
      id = 1, x = (x - 1.0) / (x + 1.0);
    } else if (x < 2.4375) {
      id = 2, x = (x - 1.5) / (1.0 + 1.5 * x);
    } else {
      id = 3, x = -1.0 / x;
    }
  }
  const double z = x * x, w = z * z;
  const double s1 = z * (T[0] + w * (T[2] + w * (T[4] + w * (T[6] + w * (T[8] + w * T[10])))));
  const double s2 = w * (T[1] + w * (T[3] + w * (T[5] + w * (T[7] + w * T[9]))));
  if (id < 0) return x - x * (s1 + s2);
  return kHi[id] - ((x * (s1 + s2) - kLo[id]) - x);
}

}  // namespace

double sin(double x) {
  if (!std::isfinite(x)) return x - x;  // NaN
  return sin_of(reduce_radians(x));
}

double cos(double x) {
  if (!std::isfinite(x)) return x - x;
  return cos_of(reduce_radians(x));
}

double sin_deg(double degrees) {
  if (!std::isfinite(degrees)) return degrees - degrees;
  if (degrees == 0) return degrees;  // -0 stays -0
  return sin_of(reduce_degrees(degrees));
}

double cos_deg(double degrees) {
  if (!std::isfinite(degrees)) return degrees - degrees;
  return cos_of(reduce_degrees(degrees));
}

double atan2(double y, double x) {
  constexpr double kPi = 3.1415926535897931160e+00, kPiLo = 1.2246467991473531772e-16;
  constexpr double kHalfPi = 1.5707963267948965580e+00, kThreeQuarterPi = 2.3561944901923448370e+00;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const bool below = std::signbit(y);  // a zero keeps its sign in the result, as in C
  auto sign = [below](double v) { return below ? -v : v; };
  if (y == 0) return std::signbit(x) ? sign(kPi) : y;  // (±0, -0 or left) is ±pi
  if (x == 0) return sign(kHalfPi);
  if (std::isinf(x)) {
    if (std::isinf(y)) return sign(std::signbit(x) ? kThreeQuarterPi : kPi / 4);
    return std::signbit(x) ? sign(kPi) : sign(0.0);
  }
  if (std::isinf(y)) return sign(kHalfPi);
  // Straight up or down beside x, whichever side x is on (y / x might overflow).
  if (biased_exponent(y) - biased_exponent(x) > 60) return sign(kHalfPi);
  const double a = atan_positive(std::fabs(y / x));  // 0 when the quotient underflows
  if (!std::signbit(x)) return sign(a);
  return sign(kPi - (a - kPiLo));
}

double hypot(double x, double y) {
  x = std::fabs(x);
  y = std::fabs(y);
  if (std::isinf(x) || std::isinf(y)) return INFINITY;  // even beside a NaN, as in C
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (x < y) {
    const double t = x;
    x = y;
    y = t;
  }
  if (y == 0) return x;
  // Powers of two scale exactly: squares that would overflow, or lose bits below the smallest
  // normal number, are taken of the scaled sides. (A y far below an ordinary x adds nothing.)
  double scale = 1;
  if (x > 0x1p500) {
    scale = 0x1p600, x *= 0x1p-600, y *= 0x1p-600;
  } else if (x < 0x1p-450) {
    scale = 0x1p-600, x *= 0x1p600, y *= 0x1p600;
  }
  return scale * std::sqrt(x * x + y * y);
}

}  // namespace glacimo::det
