// What the browser build's C++ library (Emscripten 3.1.6's libc++) leaves out of C++20 and
// the game uses: <charconv>'s conversions of double, and std::bit_cast. The web build
// includes this header into every source, so the game's save files and asset readers read
// and write numbers there exactly as on the desktop: shortest round-trip digits, no locale,
// no leading blanks or '+'.
#pragma once

#include <bit>
#include <charconv>

namespace std {

from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format fmt = chars_format::general);
to_chars_result to_chars(char* first, char* last, double value);
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt);
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision);

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast between types of different sizes");
  return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std
