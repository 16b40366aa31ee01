// Solid blocks for tests of the frame loop and collisions (pictures from rows of characters
// are in pixel_art.hpp).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/pixel_art.hpp"

namespace glacimo::test {

// A solid white w x h block with its origin at (ox, oy) and the given number of frames.
inline Sprite make_block(int w, int h, int ox = 0, int oy = 0, int frames = 1) {
  return sprite_of(std::vector<Rows>(size_t(frames), Rows(size_t(h), std::string(size_t(w), 'W'))),
                   ox, oy);
}

// A picture from rows where each character stands for the colour given for it ('.' is
// transparent; characters without a colour are white).
inline Sprite make_sprite(std::string name, const std::vector<Rows>& frames, int ox, int oy,
                          const std::map<char, Color>& colours) {
  std::vector<Rows> white = frames;
  for (Rows& rows : white)
    for (std::string& row : rows)
      for (char& c : row)
        if (c != '.') c = 'W';
  Sprite s = sprite_of(white, ox, oy);
  s.name = std::move(name);
  for (size_t f = 0; f < frames.size(); ++f)
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        auto it = colours.find(frames[f][size_t(y)][size_t(x)]);
        if (it != colours.end()) s.frames[f].at(x, y) = opaque(it->second);
      }
  return s;
}

}  // namespace glacimo::test
