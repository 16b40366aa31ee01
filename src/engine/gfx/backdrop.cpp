// The backdrop: three image layers tiled across the target behind or in front of everything.
// Layers are fixed to the view (their own offset moves them, not the camera).
#include <cmath>
#include <cstring>

#include "engine/gfx/canvas.hpp"
#include "engine/gfx/raster.hpp"

namespace glacimo {
namespace {

// Where the first copy of a tile of size n goes along one axis and whether it repeats.
int first_tile(double offset, int n, bool tiled) {
  if (!tiled) return raster::snap(offset);
  // The result lies in -(n-1)..0, so the first copy reaches pixel 0. With n = 32, an offset of 70
  // leaves 6 and starts at -26, and -70 leaves -6 and starts there. n must not be zero.
  int s = raster::snap(std::fmod(offset, double(n))) % n;  // fmod first: any offset works
  if (s > 0) s -= n;
  return s;
}

}  // namespace

void Backdrop::scroll() {
  for (auto& l : layers) {
    // Offsets grow without wrapping; first_tile reduces them when the layer is placed.
    l.x += l.hscroll;
    l.y += l.vscroll;
  }
}

bool Canvas::backdrop_covers(const Backdrop& bd) const {
  // The frame is read directly and not through target(), which would carry out an owed clear that
  // draw_backdrop may be able to skip.
  const Image* target = target_ == kNoSurface ? &frame_ : surface_image(target_);
  if (target == nullptr) return false;
  const Image& dst = *target;
  for (const BackdropLayer& l : bd.layers) {
    if (!l.visible || l.foreground || !l.image || l.image->frames.empty()) continue;
    // The layer's blend colour needs no test: it changes r, g and b but not the alpha that decides
    // coverage.
    if (raster::opacity255(l.alpha) != 255 || !std::isfinite(l.x) || !std::isfinite(l.y)) continue;
    const raster::RowSpans* spans = l.image->frame_spans(0);
    if (spans == nullptr || !spans->all_opaque()) continue;
    const Image& img = l.image->frames[0];
    const int x0 = first_tile(l.x, img.width(), l.htiled);
    const int y0 = first_tile(l.y, img.height(), l.vtiled);
    // An untiled layer must span the whole width by itself: 200 pixels from -10 reach 190 and
    // cover a 180-wide target, but from -30 they stop at 170.
    const bool across = l.htiled || (x0 <= 0 && x0 + img.width() >= dst.width());
    const bool down = l.vtiled || (y0 <= 0 && y0 + img.height() >= dst.height());
    // One layer has to cover both axes alone; two layers that cover half each do not count.
    if (across && down) return true;
  }
  return false;
}

bool Canvas::place_layer(const BackdropLayer& l, const Image& dst, LayerPlace& out) const {
  // False means the layer would draw nothing, and out is then untouched. The foreground flag is
  // not looked at here, so callers test it themselves.
  if (!l.visible || !l.image || l.image->frames.empty()) return false;
  if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
  const Image& img = l.image->frames[0];
  const int w = img.width(), h = img.height();
  const unsigned alpha = raster::opacity255(l.alpha);
  if (w <= 0 || h <= 0 || alpha == 0) return false;
  out.image = &img;
  out.pixels = img.data();
  out.x0 = first_tile(l.x, w, l.htiled);
  out.y0 = first_tile(l.y, h, l.vtiled);
  // An untiled layer gets an end one past its start, so draw_layer's loop places it once: from 5
  // to 6, the next step of at least one pixel ends it.
  out.x1 = l.htiled ? dst.width() : out.x0 + 1;
  out.y1 = l.vtiled ? dst.height() : out.y0 + 1;
  out.blend = l.blend;
  out.alpha = alpha;
  return true;
}

void Canvas::draw_layer(Image& dst, const BackdropLayer& l, size_t index, const LayerPlace& at) {
  const Image& img = *at.image;
  raster::Blit b;
  b.src = &img;
  b.spans = l.image->frame_spans(0);
  b.src_w = img.width();
  b.src_h = img.height();
  b.paint = raster::Paint::Plain;
  // A tinted or faded layer is multiplied once into a copy kept per layer index, so each tile can
  // still be drawn with the plain paint.
  if (!(at.blend == kWhite) || at.alpha != 255) {
    TintedLayer& t = tinted_[index];
    // The copy is remade when the image, its pixel storage, the blend or the alpha differs. Pixels
    // edited in place at the same address would not be noticed.
    if (t.from != &img || t.pixels != img.data() || !(t.blend == at.blend) || t.alpha != at.alpha) {
      t.from = &img;
      t.pixels = img.data();
      t.blend = at.blend;
      t.alpha = at.alpha;
      t.image = Image(img.width(), img.height());
      for (int y = 0; y < img.height(); ++y) {
        const Pixel* s = img.row(y);
        Pixel* d = t.image.row(y);
        for (int x = 0; x < img.width(); ++x)
          d[x] = {std::uint8_t(raster::mul255(s[x].r, at.blend.r)),
                  std::uint8_t(raster::mul255(s[x].g, at.blend.g)),
                  std::uint8_t(raster::mul255(s[x].b, at.blend.b)),
                  std::uint8_t(raster::mul255(s[x].a, at.alpha))};
      }
      // The spans describe the copy's own alpha, so they must be rebuilt after its pixels are
      // written.
      t.spans = raster::RowSpans(t.image);
    }
    b.src = &t.image;
    b.spans = &t.spans;
  }
  const bool into_frame = &dst == &frame_;
  for (b.y = at.y0; b.y < at.y1; b.y += b.src_h) {
    for (b.x = at.x0; b.x < at.x1; b.x += b.src_w) {
      if (into_frame) {
        // Canvas::blit also records the draw in the log. Any other image, such as the cached
        // picture, is written directly, since blit would send it to the current target.
        blit(b);
      } else {
        raster::blit(dst, b);
      }
    }
  }
}

void Canvas::draw_backdrop(const Backdrop& bd, bool foreground) {
  // Behind the entities, over a frame that is cleared or that the layers hide, the result does
  // not depend on what the frame held: it is composed once and copied while it stays the same.
  if (!foreground && target_ == kNoSurface &&
      ((clear_owed_ && owed_clear_.a == 255) || backdrop_covers(bd))) {
    std::array<LayerPlace, 3> places{};
    bool any = false;
    for (size_t i = 0; i < bd.layers.size(); ++i) {
      const BackdropLayer& l = bd.layers[i];
      // Foreground layers leave an empty place, so their scrolling does not force the picture
      // behind to be composed again.
      if (l.foreground || !place_layer(l, frame_, places[i])) {
        places[i] = {};
      } else {
        any = true;
      }
    }
    if (any) {
      // With no clear owed, an opaque layer hides the whole frame, so the colour below cannot
      // show; a fixed value keeps the comparison steady.
      const Pixel clear = clear_owed_ ? owed_clear_ : Pixel{};
      BackdropPicture& p = behind_;
      if (!p.valid || p.places != places || !(p.clear == clear) ||
          p.image.width() != frame_.width() || p.image.height() != frame_.height()) {
        if (p.image.width() != frame_.width() || p.image.height() != frame_.height()) {
          p.image = Image(frame_.width(), frame_.height(), opaque(kBlack));
          // Taken while the picture is solid black and kept for later compositions of this size.
          // They stay true because this path requires an opaque clear or an opaque covering layer.
          p.spans = raster::RowSpans(p.image);
        }
        raster::fill_image(p.image, clear);
        for (size_t i = 0; i < bd.layers.size(); ++i)
          if (places[i].image != nullptr) draw_layer(p.image, bd.layers[i], i, places[i]);
        p.valid = true;
        p.places = places;
        p.clear = clear;
      }
      // The copy replaces every pixel, so the clear is no longer owed. Left set, it would wipe the
      // backdrop at the next target() call.
      clear_owed_ = false;
      std::memcpy(frame_.data(), p.image.data(),
                  sizeof(Pixel) * size_t(frame_.width()) * size_t(frame_.height()));
      // The log entry points at the cached picture and its spans; it does not hold the pixels.
      if (log_ != nullptr) {
        raster::Blit b;
        b.src = &p.image;
        b.spans = &p.spans;
        b.src_w = p.image.width();
        b.src_h = p.image.height();
        log_->push_back({.blit = b});
      }
      return;
    }
  }
  // Fetched before the layers are drawn, because target() first carries out any owed clear. Layers
  // then go down in index order, later ones on top.
  Image& dst = target();
  for (size_t i = 0; i < bd.layers.size(); ++i) {
    const BackdropLayer& l = bd.layers[i];
    LayerPlace at;
    if (l.foreground != foreground || !place_layer(l, dst, at)) continue;
    draw_layer(dst, l, i, at);
  }
}

}  // namespace glacimo
