// A proportional bitmap font cut from a glyph strip whose first glyph is the space.
#pragma once

#include <array>
#include <string>

#include "engine/gfx/image.hpp"
#include "engine/gfx/spans.hpp"

namespace glacimo {

struct Glyph {
  Image image;    // the glyph's cell, full line height; only its first `width` columns are used
  int width = 0;  // advance in pixels before the font's extra spacing
  raster::RowSpans spans;  // the cell's runs of visible pixels, made by Font::build_tables()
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
  // Each glyph's run table, once the glyphs are final.
  void build_tables() {
    for (Glyph& g : glyphs) g.spans = raster::RowSpans(g.image);
  }
};

}  // namespace glacimo
