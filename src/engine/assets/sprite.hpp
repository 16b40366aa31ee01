// A picture with frames, an origin and a collision box, as loaded from assets/sprites/.
#pragma once

#include <string>
#include <vector>

#include "engine/gfx/image.hpp"

namespace glacimo {

// Collision box in the sprite's own pixels, inclusive on all four sides.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left || bottom < top; }
};

struct Sprite {
  std::string name;
  int width = 0, height = 0;
  int origin_x = 0, origin_y = 0;
  PixelBox box;  // given in the file, or the union of the opaque pixels of every frame
  std::vector<Image> frames;

  int frame_count() const { return static_cast<int>(frames.size()); }
  // The frame for a (possibly fractional, possibly out-of-range) animation index, wrapped.
  const Image& frame(double index) const {
    int n = frame_count();
    int i = static_cast<int>(index);
    i %= n;
    if (i < 0) i += n;
    return frames[size_t(i)];
  }
};

}  // namespace glacimo
