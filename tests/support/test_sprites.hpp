// Small hand-made pictures for tests: a sprite from rows of characters ('.' transparent,
// any other character an opaque pixel of the colour given for it, white by default).
#pragma once

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/sprite.hpp"

namespace glacimo::test {

inline Sprite make_sprite(std::string name, std::vector<std::vector<std::string>> frames,
                          int origin_x = 0, int origin_y = 0,
                          std::map<char, Color> colours = {}) {
  Sprite s;
  s.name = std::move(name);
  s.height = static_cast<int>(frames.at(0).size());
  s.width = static_cast<int>(frames.at(0).at(0).size());
  s.origin_x = origin_x;
  s.origin_y = origin_y;
  s.box = {s.width, s.height, -1, -1};
  for (const auto& rows : frames) {
    Image img(s.width, s.height);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        char c = rows.at(size_t(y)).at(size_t(x));
        if (c == '.') continue;
        auto it = colours.find(c);
        img.at(x, y) = opaque(it != colours.end() ? it->second : kWhite);
        s.box.left = std::min(s.box.left, x);
        s.box.top = std::min(s.box.top, y);
        s.box.right = std::max(s.box.right, x);
        s.box.bottom = std::max(s.box.bottom, y);
      }
    s.frames.push_back(std::move(img));
  }
  if (s.box.right < 0) s.box = {};
  return s;
}

// A solid w x h block with its origin at (ox, oy) and the given number of frames.
inline Sprite make_block(int w, int h, int ox = 0, int oy = 0, int frames = 1) {
  std::vector<std::vector<std::string>> f(size_t(frames),
                                          std::vector<std::string>(size_t(h), std::string(size_t(w), '#')));
  return make_sprite("block", f, ox, oy);
}

}  // namespace glacimo::test
