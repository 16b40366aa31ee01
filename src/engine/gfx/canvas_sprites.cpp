// Sprite drawing: frames with scale, rotation, tint and opacity, and flat silhouettes.
// A sprite's origin lands on the pixel nearest to the drawing position (rounded, halves up),
// so unscaled, unrotated sprites at whole positions are pixel-exact.
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/raster.hpp"

namespace glacimo {
namespace {

raster::Blit sprite_blit(const Sprite& s, double x, double y, const SpriteStyle& st) {
  // Most sprites show a frame in range: only the others need the division that wraps them.
  int i = static_cast<int>(st.frame);
  if (!(st.frame >= 0 && i < s.frame_count())) i = s.frame_number(st.frame);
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

void Canvas::draw_sprite_outline(const Sprite& s, double x, double y, Color colour, double frame) {
  if (s.frames.empty()) return;
  // Where each moved silhouette lands, worked out as drawing it would; they agree unless a
  // position sits within a rounding error of a half pixel, so only such a position (rare:
  // most entities stand at whole pixels) has them worked out one by one.
  const int cx = raster::snap(x - off_x_), cy = raster::snap(y - off_y_);
  const auto near_half = [](double v, int snapped) {
    const double f = v + 0.5 - snapped;
    return !(f > 1e-6 && f < 1 - 1e-6 && std::abs(v) < 1e6);
  };
  bool apart = false;
  if (near_half(x - off_x_, cx) || near_half(y - off_y_, cy)) {
    const int l = raster::snap(x - 1 - off_x_), r = raster::snap(x + 1 - off_x_);
    const int u = raster::snap(y - 1 - off_y_), d = raster::snap(y + 1 - off_y_);
    apart = l + 1 != cx || r - 1 != cx || u + 1 != cy || d - 1 != cy;
  }
  const raster::RowSpans* outline = s.frame_outline(s.frame_number(frame));
  if (outline == nullptr || apart) {
    static constexpr double kNudges[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    SpriteStyle style;
    style.frame = frame;
    for (const auto& n : kNudges) draw_sprite_flat(s, x + n[0], y + n[1], colour, style);
    return;
  }
  // The outline's grid starts one pixel left of and above the frame's top-left corner.
  const int left = cx - s.origin_x - 1, top = cy - s.origin_y - 1;
  fill_outline(*outline, left, top, colour);
}

}  // namespace glacimo
