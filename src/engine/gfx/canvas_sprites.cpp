// Sprite drawing: frames with scale, rotation, tint and opacity, and flat silhouettes.
// A sprite's origin lands on the pixel nearest to the drawing position (rounded, halves up),
// so unscaled, unrotated sprites at whole positions are pixel-exact.
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/raster.hpp"

namespace glacimo {
namespace {

raster::Blit sprite_blit(const Sprite& s, double x, double y, const SpriteStyle& st) {
  const int i = s.frame_number(st.frame);
  const Image& f = s.frames[size_t(i)];
  raster::Blit b;
  b.src = &f;
  b.spans = s.frame_spans(i);
  b.src_w = f.width();
  b.src_h = f.height();
  b.x = raster::snap(x);
  b.y = raster::snap(y);
  b.origin_x = s.origin_x;
  b.origin_y = s.origin_y;
  b.xscale = st.xscale;
  b.yscale = st.yscale;
  b.angle = st.angle;
  b.alpha = raster::opacity255(st.alpha);
  return b;
}

}  // namespace

void Canvas::draw_sprite(const Sprite& s, double x, double y, const SpriteStyle& style) {
  if (s.frames.empty()) return;
  raster::Blit b = sprite_blit(s, x - off_x_, y - off_y_, style);
  b.paint = raster::Paint::Tinted;
  b.colour = style.tint;
  blit(b);
}

void Canvas::draw_sprite_flat(const Sprite& s, double x, double y, Color colour,
                              const SpriteStyle& style) {
  if (s.frames.empty()) return;
  raster::Blit b = sprite_blit(s, x - off_x_, y - off_y_, style);
  b.paint = raster::Paint::Flat;
  b.colour = colour;
  blit(b);
}

}  // namespace glacimo
