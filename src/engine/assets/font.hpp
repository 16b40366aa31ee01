// A proportional bitmap font cut from a glyph strip whose first glyph is the space.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "engine/gfx/image.hpp"
#include "engine/gfx/spans.hpp"

namespace glacimo {

struct Glyph {
  Image image;    // the glyph's cell, full line height; only its first `width` columns are used
  int width = 0;  // advance in pixels before the font's extra spacing
  raster::RowSpans spans;  // the cell's runs of visible pixels, made by Font::build_tables()
  // Every drawn pixel of the cell clear or opaque white: tinted, the glyph is a flat silhouette;
  // `outline` (its first `width` columns outlined) covers what its four moved copies cover.
  bool flat = false;
  raster::RowSpans outline;
};

struct Font {
  static constexpr int kFirstChar = 32;  // the space
  static constexpr int kLastChar = 126;  // the tilde

  std::string name;
  int line_height = 0;  // height of a glyph cell
  int spacing = 0;      // extra pixels between glyphs (may be negative)
  std::array<Glyph, kLastChar - kFirstChar + 1> glyphs;

  // A character outside the strip is drawn as '?'; nullptr only if the strip lacks that too.
  const Glyph* glyph(char c) const {
    int code = static_cast<unsigned char>(c);
    if (code < kFirstChar || code > kLastChar) code = '?';
    const Glyph& g = glyphs[size_t(code - kFirstChar)];
    return g.image.empty() && code != ' ' ? nullptr : &g;
  }
  // Each glyph's run table and, for a flat glyph, its outline, once the glyphs are final.
  void build_tables() {
    for (Glyph& g : glyphs) {
      g.spans = raster::RowSpans(g.image);
      g.outline = {};
      // Columns past the advance are never drawn, so they take no part in the outline.
      const int used = std::clamp(g.width, 0, g.image.width());
      g.flat = true;
      for (int y = 0; g.flat && y < g.image.height(); ++y)
        for (int x = 0; x < used; ++x) {
          const Pixel p = g.image.at(x, y);
          if (p.a != 0 && !(p.a == 255 && p.r == 255 && p.g == 255 && p.b == 255)) g.flat = false;
        }
      if (!g.flat) continue;
      Image cell(used, g.image.height());
      for (int y = 0; y < cell.height(); ++y)
        std::copy(g.image.row(y), g.image.row(y) + used, cell.row(y));
      g.outline.make_outline(cell);
    }
  }
};

}  // namespace glacimo
