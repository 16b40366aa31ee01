// The renderer's inner workings shared by its source files: pixel snapping, "over" blending
// in 8-bit integers, and the image blitter that sprites, glyphs, offscreen images and backdrop
// tiles all go through.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/gfx/color.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/spans.hpp"

namespace glacimo::raster {

// A position in pixels to the pixel it lands on: round to nearest, halves up, so that sprites
// moving at fractional speeds step one whole pixel at a time and never shimmer.
inline int snap(double v) {
  double r = std::floor(v + 0.5);
  // Far off-screen positions only need to stay far off-screen.
  if (r < -1e9) return -1000000000;
  if (r > 1e9) return 1000000000;
  return static_cast<int>(r);
}

// Opacity 0..1 as 0..255.
inline unsigned opacity255(double a) {
  if (!(a > 0)) return 0;  // also NaN
  if (a >= 1) return 255;
  return static_cast<unsigned>(a * 255 + 0.5);
}

// a * b / 255, rounded.
inline unsigned mul255(unsigned a, unsigned b) { return (a * b + 127) / 255; }

// Composites a colour of opacity sa (0..255) over d; the result's opacity accumulates, so
// drawing into a transparent offscreen image and then drawing that image gives the same as
// drawing directly.
inline void blend(Pixel& d, unsigned r, unsigned g, unsigned b, unsigned sa) {
  if (sa == 0) return;
  unsigned da = d.a;
  if (sa == 255 || da == 0) {
    d = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(sa)};
    return;
  }
  unsigned inv = 255 - sa;
  if (da == 255) {
    d.r = std::uint8_t((r * sa + d.r * inv + 127) / 255);
    d.g = std::uint8_t((g * sa + d.g * inv + 127) / 255);
    d.b = std::uint8_t((b * sa + d.b * inv + 127) / 255);
    return;
  }
  // Weights scaled by 255 * 255.
  unsigned ws = sa * 255, wd = da * inv, wo = ws + wd;
  d.r = std::uint8_t((r * ws + d.r * wd + wo / 2) / wo);
  d.g = std::uint8_t((g * ws + d.g * wd + wo / 2) / wo);
  d.b = std::uint8_t((b * ws + d.b * wd + wo / 2) / wo);
  d.a = std::uint8_t((wo + 127) / 255);
}

// How the source pixels are coloured: as they are, multiplied by a colour, or replaced by it
// (the silhouette). Their opacity is always kept and multiplied by the drawing opacity.
enum class Paint { Plain, Tinted, Flat };

struct Blit {
  const Image* src = nullptr;
  const RowSpans* spans = nullptr;  // src's run table, if it has one
  int src_w = 0, src_h = 0;         // the part of src used, from its top-left corner
  int x = 0, y = 0;                 // where the origin lands, in target pixels
  int origin_x = 0, origin_y = 0;   // in source pixels
  double xscale = 1, yscale = 1;    // about the origin; negative mirrors
  double angle = 0;                 // degrees counter-clockwise on screen
  Paint paint = Paint::Plain;
  Color colour = kWhite;  // the tint or the silhouette colour
  unsigned alpha = 255;   // 0..255
};

// Draws b.src into dst. Unscaled, unrotated drawing copies rows directly; anything else maps
// each target pixel centre back into the source (nearest neighbour), so nothing has holes.
void blit(Image& dst, const Blit& b);

// Fills every run of the table in one colour, fully opaque, with the table's column and row 0
// at target pixel (left, top): a baked outline drawn in one pass.
void fill_spans(Image& dst, const RowSpans& t, int left, int top, Color c);

// n pixels set to p, several at a time.
void fill_pixels(Pixel* d, int n, Pixel p);
// One colour of opacity a (1..254) blended over n pixels, exactly as blend() does each; the
// fully opaque ones (the frame) several at a time.
void blend_pixels(Pixel* d, int n, Color c, unsigned a);
// Every pixel of the image set to p.
void fill_image(Image& img, Pixel p);

// One drawing step into the frame as a recorder sees it (see Canvas::record_into): an image
// drawn, a rectangle of target pixels x0..x1, y0..y1 (inclusive) filled in one colour, or the
// runs of `spans` filled in one colour from (x0, y0).
struct DrawOp {
  bool fill = false;
  const RowSpans* spans = nullptr;
  Blit blit;
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  Color colour = kWhite;
  unsigned alpha = 255;
};

}  // namespace glacimo::raster
