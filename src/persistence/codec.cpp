// Encoding and decoding of stored values.
#include "persistence/codec.hpp"

#include <cassert>
#include <charconv>

#include "persistence/base64.hpp"

namespace glacimo {

namespace {
// decode cuts at the first occurrence of this, so encode must keep the pair out of the prefix; the
// body after it may contain the pair freely.
constexpr std::string_view kSeparator = "M2";
}

std::string encode(std::string_view text, Random& random) {
  return encode(text, static_cast<int>(random.irandom_range(10000, 20000)));
}

std::string encode(std::string_view text, int prefix_number) {
  std::string out, scratch;
  encode(out, scratch, text, prefix_number);
  return out;
}

// `text` must not view `out` or `scratch`: both are cleared before it is read.
void encode(std::string& out, std::string& scratch, std::string_view text, int prefix_number) {
  assert(prefix_number >= 10000 && prefix_number <= 20000 && "the prefix number has five digits");
  char digits[8];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, prefix_number);
  (void)error;
  out.clear();
  base64_append(out, std::string_view(digits, size_t(end - digits)));
  out.resize(5);
  out += 'A';
  // Numbers 1x36x give "M2" in the prefix; it must not be taken for the separator.
  if (const size_t at = out.find(kSeparator); at != std::string::npos) {
    // For example, 13600 gives "MTM2MA" so far, which becomes "MTNnM8MA".
    out.replace(at, kSeparator.size(), "NnM8");
  }
  out += kSeparator;
  const size_t body = out.size();
  scratch.clear();
  base64_append(scratch, text);
  base64_append(out, scratch);
  // The search starts at the body and removes one "=" at most: the text "A" is "QQ==" inside and
  // "UVE9PQ==" outside, stored as "UVE9PQ=".
  if (const size_t at = out.find('=', body); at != std::string::npos) out.erase(at, 1);
}

// The prefix is skipped without a check, so its number cannot be told from the result.
std::optional<std::string> decode(std::string_view value) {
  const size_t at = value.find(kSeparator);
  if (at == std::string_view::npos) return std::nullopt;
  const std::optional<std::string> inner = base64_decode(value.substr(at + kSeparator.size()));
  if (!inner) return std::nullopt;
  return base64_decode(*inner);
}

}  // namespace glacimo
