// Solid blocks for tests of the frame loop and collisions (pictures from rows of characters
// are in pixel_art.hpp).
#pragma once

#include <string>
#include <vector>

#include "support/pixel_art.hpp"

namespace glacimo::test {

// A solid white w x h block with its origin at (ox, oy) and the given number of frames.
inline Sprite make_block(int w, int h, int ox = 0, int oy = 0, int frames = 1) {
  return sprite_of(std::vector<Rows>(size_t(frames), Rows(size_t(h), std::string(size_t(w), 'W'))),
                   ox, oy);
}

}  // namespace glacimo::test
