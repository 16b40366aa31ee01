// An RGBA picture in memory, byte order R, G, B, A: the rendered frame a platform shows, and
// the sprite frames, glyphs and offscreen images the game draws with.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

namespace glacimo {

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend constexpr bool operator==(Pixel, Pixel) = default;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Pixel fill = {})
      : w_(width), h_(height), px_(size_t(width) * height, fill) {
    assert(width >= 0 && height >= 0);
  }

  int width() const { return w_; }
  int height() const { return h_; }
  bool empty() const { return px_.empty(); }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

  Pixel& at(int x, int y) {
    assert(contains(x, y));
    return px_[size_t(y) * w_ + x];
  }
  const Pixel& at(int x, int y) const {
    assert(contains(x, y));
    return px_[size_t(y) * w_ + x];
  }
  Pixel* row(int y) { return px_.data() + size_t(y) * w_; }
  const Pixel* row(int y) const { return px_.data() + size_t(y) * w_; }
  Pixel* data() { return px_.data(); }
  const Pixel* data() const { return px_.data(); }

  void fill(Pixel p) { px_.assign(px_.size(), p); }

 private:
  int w_ = 0, h_ = 0;
  std::vector<Pixel> px_;
};

}  // namespace glacimo
