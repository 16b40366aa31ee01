// The backdrop: three image layers tiled across the target behind or in front of everything.
// Layers are fixed to the view (their own offset moves them, not the camera).
#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "engine/gfx/raster.hpp"

namespace glacimo {
namespace {

// Where the first copy of a tile of size n goes along one axis and whether it repeats.
int first_tile(double offset, int n, bool tiled) {
  if (!tiled) return raster::snap(offset);
  int s = raster::snap(std::fmod(offset, double(n))) % n;  // fmod first: any offset works
  if (s > 0) s -= n;
  return s;
}

}  // namespace

void Backdrop::scroll() {
  for (auto& l : layers) {
    l.x += l.hscroll;
    l.y += l.vscroll;
  }
}

bool Canvas::backdrop_covers(const Backdrop& bd) const {
  const Image* target = target_ == kNoSurface ? &frame_ : surface_image(target_);
  if (target == nullptr) return false;
  const Image& dst = *target;
  for (const BackdropLayer& l : bd.layers) {
    if (!l.visible || l.foreground || !l.image || l.image->frames.empty()) continue;
    if (raster::opacity255(l.alpha) != 255 || !std::isfinite(l.x) || !std::isfinite(l.y)) continue;
    const raster::RowSpans* spans = l.image->frame_spans(0);
    if (spans == nullptr || !spans->all_opaque()) continue;
    const Image& img = l.image->frames[0];
    const int x0 = first_tile(l.x, img.width(), l.htiled);
    const int y0 = first_tile(l.y, img.height(), l.vtiled);
    const bool across = l.htiled || (x0 <= 0 && x0 + img.width() >= dst.width());
    const bool down = l.vtiled || (y0 <= 0 && y0 + img.height() >= dst.height());
    if (across && down) return true;
  }
  return false;
}

void Canvas::draw_backdrop(const Backdrop& bd, bool foreground) {
  Image& dst = target();
  for (const BackdropLayer& l : bd.layers) {
    if (!l.visible || l.foreground != foreground || !l.image || l.image->frames.empty()) continue;
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) continue;
    const Image& img = l.image->frames[0];
    int w = img.width(), h = img.height();
    if (w <= 0 || h <= 0) continue;
    raster::Blit b;
    b.src = &img;
    b.spans = l.image->frame_spans(0);
    b.src_w = w;
    b.src_h = h;
    b.paint = raster::Paint::Tinted;
    b.colour = l.blend;
    b.alpha = raster::opacity255(l.alpha);
    if (b.alpha == 0) continue;
    int x0 = first_tile(l.x, w, l.htiled), y0 = first_tile(l.y, h, l.vtiled);
    int x1 = l.htiled ? dst.width() : x0 + 1, y1 = l.vtiled ? dst.height() : y0 + 1;
    for (b.y = y0; b.y < y1; b.y += h) {
      for (b.x = x0; b.x < x1; b.x += w) blit(b);
    }
  }
}

}  // namespace glacimo
