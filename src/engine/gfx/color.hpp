// Colours as the game names them: RGB triples, with opacity carried separately.
#pragma once

#include <cstdint>

namespace glacimo {

struct Color {
  std::uint8_t r = 255, g = 255, b = 255;
  friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kInk{69, 40, 60};     // shadows, bands, the closing transition
inline constexpr Color kSky{104, 184, 230};  // the first episode's sky

// a blended toward b by t (0 gives a, 1 gives b), each channel rounded.
constexpr Color merge_colour(Color a, Color b, double t) {
  auto mix = [t](std::uint8_t p, std::uint8_t q) {
    double v = p + (q - p) * t;
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v + 0.5);
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

}  // namespace glacimo
