#include "frame/time_format.hpp"

#include <cmath>
#include <cstdio>

namespace glacimo {

namespace {
// Floor division, so a negative count of seconds still splits consistently.
long long floor_div(long long a, long long b) {
  long long q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
std::string two_digits(long long v) {
  return v < 10 && v >= 0 ? "0" + std::to_string(v) : std::to_string(v);
}
}  // namespace

std::string format_time(long long t) {
  const long long h = floor_div(t, 3600);
  const long long m = floor_div(t - 3600 * h, 60);
  const long long s = t - 3600 * h - 60 * m;
  return two_digits(h) + ":" + two_digits(m) + ":" + two_digits(s);
}

std::string format_time_rounded(double seconds) {
  if (!std::isfinite(seconds)) seconds = 0;
  seconds = std::fmax(-9e15, std::fmin(seconds, 9e15));  // within what llround can return
  const long long t = std::llround(seconds);
  if (t < 60) return std::to_string(t) + " seconds";
  const long long m = t / 60;
  if (m < 60) return std::to_string(m) + " minutes";
  const long long tenths = m * 10 / 60;  // the hours cut to one decimal, in whole tenths
  if (tenths % 10 == 0) return std::to_string(tenths / 10) + " hours";
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " hours";
}

}  // namespace glacimo
