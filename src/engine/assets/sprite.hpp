// A picture with frames, an origin and a collision box, as loaded from assets/sprites/.
#pragma once

#include <string>
#include <vector>

#include "engine/gfx/image.hpp"
#include "engine/gfx/spans.hpp"

namespace glacimo {

// Collision box in the sprite's own pixels, inclusive on all four sides.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left || bottom < top; }
};

struct Sprite {
  std::string name;
  int width = 0, height = 0;
  int origin_x = 0, origin_y = 0;
  PixelBox box;  // given in the file, or the union of the opaque pixels of every frame
  std::vector<Image> frames;
  // Each frame's runs of visible pixels, made by build_tables() once the frames are final; a
  // sprite without them draws the same, pixel by pixel.
  std::vector<raster::RowSpans> spans;
  // Each frame's baked outline, made the first time the outline pass draws that frame in the
  // room build_tables() set aside for it, so that a frame first outlined mid-run allocates
  // nothing.
  mutable std::vector<raster::RowSpans> outlines;

  int frame_count() const { return static_cast<int>(frames.size()); }
  // The frame number for a (possibly fractional, possibly out-of-range) animation index, wrapped.
  int frame_number(double index) const {
    int n = frame_count();
    int i = static_cast<int>(index);
    i %= n;
    if (i < 0) i += n;
    return i;
  }
  const Image& frame(double index) const { return frames[size_t(frame_number(index))]; }
  // The frame's run table, or nullptr when there is none for it.
  const raster::RowSpans* frame_spans(int i) const {
    if (size_t(i) >= spans.size() || !spans[size_t(i)].fits(frames[size_t(i)])) return nullptr;
    return &spans[size_t(i)];
  }
  // The frame's outline as one table, or nullptr when the frame has half-transparent pixels
  // (four silhouettes over each other darken those more than one outline would).
  const raster::RowSpans* frame_outline(int i) const {
    const raster::RowSpans* own = frame_spans(i);
    if (own == nullptr || !own->two_level()) return nullptr;
    if (outlines.size() != frames.size()) outlines.assign(frames.size(), {});
    raster::RowSpans& o = outlines[size_t(i)];
    if (!o.fits(frames[size_t(i)])) o.make_outline(frames[size_t(i)]);
    return &o;
  }
  void build_tables() {
    spans.clear();
    outlines.clear();
    for (const Image& f : frames) spans.emplace_back(f);
    outlines.resize(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
      if (spans[i].two_level()) outlines[i].reserve_outline(spans[i]);
  }
};

}  // namespace glacimo
