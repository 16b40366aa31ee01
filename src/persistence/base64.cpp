// Base64 of RFC 4648: three bytes to four characters of the standard alphabet.
#include "persistence/base64.hpp"

#include <array>
#include <cstdint>

namespace glacimo {

namespace {

// A character's position is its 6-bit value, so the order must not change.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of each character, or -1 for a character outside the alphabet.
constexpr std::array<std::int8_t, 256> make_values() {
  std::array<std::int8_t, 256> values{};
  for (auto& v : values) v = -1;
  for (int i = 0; i < 64; ++i) {
    // The unsigned cast keeps the index within 0..255 where char is signed. "=" keeps -1, so
    // decoding rejects one in the middle of a text.
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  }
  return values;
}
constexpr std::array<std::int8_t, 256> kValues = make_values();

}  // namespace

std::string base64_encode(std::string_view bytes) {
  std::string out;
  base64_append(out, bytes);
  return out;
}

// Keeps what out already holds. bytes must not point into out, because the resize may move its
// buffer.
void base64_append(std::string& out, std::string_view bytes) {
  const size_t at = out.size();
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.resize(at + (bytes.size() + 2) / 3 * 4, '=');
  char* o = out.data() + at;
  const auto byte = [&](size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
  };
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Bytes 1, 2, 3 make 0x010203, which splits into 0, 16, 8, 3 and gives "AQID".
    const std::uint32_t n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    *o++ = kAlphabet[n >> 18];
    *o++ = kAlphabet[(n >> 12) & 63];
    *o++ = kAlphabet[(n >> 6) & 63];
    *o++ = kAlphabet[n & 63];
  }
  // One byte 1 gives "AQ==", the bytes 1, 2 give "AQI=".
  if (const size_t rest = bytes.size() - i; rest > 0) {  // the "=" are in place already
    const std::uint32_t n = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
    *o++ = kAlphabet[n >> 18];
    *o++ = kAlphabet[(n >> 12) & 63];
    if (rest == 2) *o = kAlphabet[(n >> 6) & 63];
  }
}

// Padding may be left out: "AQ", "AQ=" and "AQ==" all decode to the byte 1, while "AQID=" fails.
// Empty text gives an empty string, not a failure.
std::optional<std::string> base64_decode(std::string_view text) {
  size_t padding = 0;
  while (padding < 2 && !text.empty() && text.back() == '=') {
    text.remove_suffix(1);
    ++padding;
  }
  const size_t tail = text.size() % 4;  // characters of the last, partial group
  // A single character carries only 6 bits, too few for a byte.
  if (tail == 1) return std::nullopt;
  if (padding > (4 - tail) % 4) return std::nullopt;  // more "=" than the group lacks

  const size_t whole = text.size() - tail;
  // A tail of 2 characters yields 1 byte and a tail of 3 yields 2, so 6 characters make 3 + 1 = 4
  // bytes.
  std::string out(whole / 4 * 3 + (tail == 0 ? 0 : tail - 1), '\0');
  char* o = out.data();
  for (size_t i = 0; i < whole; i += 4) {
    const int a = kValues[static_cast<unsigned char>(text[i])];
    const int b = kValues[static_cast<unsigned char>(text[i + 1])];
    const int c = kValues[static_cast<unsigned char>(text[i + 2])];
    const int d = kValues[static_cast<unsigned char>(text[i + 3])];
    // One -1 among the values makes the combined value negative, so a single test covers all four.
    if ((a | b | c | d) < 0) return std::nullopt;
    const std::uint32_t n = static_cast<std::uint32_t>(a << 18 | b << 12 | c << 6 | d);
    *o++ = static_cast<char>(n >> 16);
    *o++ = static_cast<char>(n >> 8);
    *o++ = static_cast<char>(n);
  }
  if (tail > 0) {
    const int a = kValues[static_cast<unsigned char>(text[whole])];
    const int b = kValues[static_cast<unsigned char>(text[whole + 1])];
    const int c = tail == 3 ? kValues[static_cast<unsigned char>(text[whole + 2])] : 0;
    if ((a | b | c) < 0) return std::nullopt;
    // "AR" has the values 0 and 17, giving 0x11000; its low 16 bits are not zero, so it is refused
    // where "AQ" passes.
    const std::uint32_t n = static_cast<std::uint32_t>(a << 18 | b << 12 | c << 6);
    // The unused low bits of the last character must be zero.
    if ((n & (tail == 3 ? 0xffu : 0xffffu)) != 0) return std::nullopt;
    *o++ = static_cast<char>(n >> 16);
    if (tail == 3) *o++ = static_cast<char>(n >> 8);
  }
  return out;
}

}  // namespace glacimo
