// Encoding and decoding of stored values.
#include "persistence/codec.hpp"

#include <cassert>

#include "persistence/base64.hpp"

namespace glacimo {

namespace {
constexpr std::string_view kSeparator = "M2";
}

std::string encode(std::string_view text, Random& random) {
  return encode(text, static_cast<int>(random.irandom_range(10000, 20000)));
}

std::string encode(std::string_view text, int prefix_number) {
  assert(prefix_number >= 10000 && prefix_number <= 20000 && "the prefix number has five digits");
  std::string prefix = base64_encode(std::to_string(prefix_number)).substr(0, 5) + "A";
  // Numbers 1x36x give "M2" in the prefix; it must not be taken for the separator.
  if (const size_t at = prefix.find(kSeparator); at != std::string::npos) {
    prefix.replace(at, kSeparator.size(), "NnM8");
  }
  std::string body = base64_encode(base64_encode(text));
  if (const size_t at = body.find('='); at != std::string::npos) body.erase(at, 1);
  return prefix + std::string(kSeparator) + body;
}

std::optional<std::string> decode(std::string_view value) {
  const size_t at = value.find(kSeparator);
  if (at == std::string_view::npos) return std::nullopt;
  const std::optional<std::string> inner = base64_decode(value.substr(at + kSeparator.size()));
  if (!inner) return std::nullopt;
  return base64_decode(*inner);
}

}  // namespace glacimo
