// Test helpers for the renderer: images, sprites and fonts drawn as rows of characters, and
// pictures of rendered images in the same characters so that expectations read as pictures.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/font.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/gfx/image.hpp"

namespace glacimo::test {

using Rows = std::vector<std::string>;

// '.' is transparent; the letters are opaque colours.
inline Pixel pixel_of(char c) {
  switch (c) {
    case 'R':
      return {255, 0, 0, 255};
    case 'G':
      return {0, 255, 0, 255};
    case 'B':
      return {0, 0, 255, 255};
    case 'Y':
      return {255, 255, 0, 255};
    case 'W':
      return {255, 255, 255, 255};
    case 'K':
      return {0, 0, 0, 255};
    default:
      return {};
  }
}

inline Image image_of(const Rows& rows) {
  Image img(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.at(x, y) = pixel_of(rows[size_t(y)][size_t(x)]);
  return img;
}

// Each pixel as its letter, '.' when transparent, '?' for anything else.
inline Rows picture(const Image& img) {
  static constexpr char kLetters[] = "RGBYWK";
  Rows rows(size_t(img.height()), std::string(size_t(img.width()), '?'));
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      Pixel p = img.at(x, y);
      char& out = rows[size_t(y)][size_t(x)];
      if (p.a == 0) out = '.';
      for (const char* l = kLetters; *l; ++l)
        if (pixel_of(*l) == p) out = *l;
    }
  }
  return rows;
}

inline Sprite sprite_of(const std::vector<Rows>& frames, int origin_x = 0, int origin_y = 0) {
  Sprite s;
  s.name = "test";
  for (const Rows& f : frames) s.frames.push_back(image_of(f));
  s.width = s.frames[0].width();
  s.height = s.frames[0].height();
  s.origin_x = origin_x;
  s.origin_y = origin_y;
  // The collision box: every opaque pixel of every frame, as the loader gives it.
  s.box = {s.width, s.height, -1, -1};
  for (const Image& img : s.frames)
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.at(x, y).a != 0) {
          s.box.left = std::min(s.box.left, x), s.box.right = std::max(s.box.right, x);
          s.box.top = std::min(s.box.top, y), s.box.bottom = std::max(s.box.bottom, y);
        }
  if (s.box.right < 0) s.box = {};
  return s;
}

// Inclusive bounds of the pixels that are not fully transparent, within rows [y0, y1].
struct Bounds {
  int left = 0, top = 0, right = -1, bottom = -1;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  bool operator==(const Bounds&) const = default;
};

inline Bounds bounds(const Image& img, int y0 = 0, int y1 = 1 << 30) {
  Bounds b{1 << 30, 1 << 30, -1, -1};
  for (int y = std::max(y0, 0); y <= std::min(y1, img.height() - 1); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (img.at(x, y).a == 0) continue;
      b.left = std::min(b.left, x), b.right = std::max(b.right, x);
      b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    }
  if (b.right < 0) b = {};
  return b;
}

// A font with a line height of 4 and 1 pixel between glyphs: the space is 2 wide, 'a' a solid
// 2-wide block, 'b' a solid 3-wide block whose cell carries a red column past its width (never
// drawn), and 'g' a 1-wide grey block. Every other character has no glyph.
inline Font test_font() {
  Font f;
  f.name = "test";
  f.line_height = 4;
  f.spacing = 1;
  auto set = [&](char c, int width, int cell_width, Pixel p) {
    Glyph& g = f.glyphs[size_t(c - Font::kFirstChar)];
    g.width = width;
    g.image = Image(cell_width, f.line_height);
    for (int y = 0; y < f.line_height; ++y)
      for (int x = 0; x < width; ++x) g.image.at(x, y) = p;
    for (int y = 0; y < f.line_height; ++y)
      for (int x = width; x < cell_width; ++x) g.image.at(x, y) = pixel_of('R');
  };
  set(' ', 2, 2, {});
  set('a', 2, 2, pixel_of('W'));
  set('b', 3, 4, pixel_of('W'));
  set('g', 1, 1, {128, 128, 128, 255});
  return f;
}

}  // namespace glacimo::test
