// The runs of visible pixels of a picture, row by row, worked out once when the picture is
// loaded: drawing copies the opaque runs whole and never looks at the transparent ones. A
// picture's outline (the pixels next to its opaque ones, as the outline pass paints them) is
// such a table too, so that it is filled in one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gfx/image.hpp"

namespace glacimo::raster {

struct Span {
  std::uint16_t x = 0, n = 0;  // first column and length
  bool opaque = false;         // every pixel of the run fully opaque
  std::uint32_t ready = 0;     // a half-transparent run's first pixel in the table's ready ones
};

// A half-transparent pixel is kept ready to go over the opaque frame as four numbers: each
// colour channel's share c * a + 127 and, last, the frame's weight 255 - a, so that blending
// it is one multiply and one add per channel before the division by 255, as blend() rounds.

// A lone half-transparent pixel of a sparse picture (snowflakes), with its place.
struct Dot {
  std::uint16_t x = 0, y = 0;
  std::uint16_t ready[4] = {};
};

class RowSpans {
 public:
  RowSpans() = default;
  explicit RowSpans(const Image& img);
  // The one-pixel outline of a picture whose pixels are all either opaque or transparent:
  // every pixel with an opaque neighbour left, right, above or below, over a grid one pixel
  // wider on each side than the picture (its column and row 0 lie at the picture's -1). It
  // covers what the picture's silhouette moved one pixel each way covers, so filling it gives
  // the same pixels as those four silhouettes.
  static RowSpans outline_of(const Image& img);
  // Room for the outline of a two-level picture whose own table is `own`, so that making it
  // later (the first time the picture is outlined, in the middle of a run) takes nothing from
  // the heap.
  void reserve_outline(const RowSpans& own);
  // Makes this table the outline of `img` (as outline_of), in the room it already has.
  void make_outline(const Image& img);

  // Whether the table was made from this very picture: a copied or replaced picture has
  // pixels of its own, so a stale table is never used for it (it is drawn pixel by pixel).
  bool fits(const Image& img) const {
    return img.data() == pixels_ && img.width() == w_ && img.height() == h_;
  }
  int rows() const { return int(first_.size()) - 1; }
  const Span* begin(int y) const { return spans_.data() + first_[std::size_t(y)]; }
  const Span* end(int y) const { return spans_.data() + first_[std::size_t(y) + 1]; }
  // The rows that have runs, in order: a sparse picture (snowflakes) visits only those.
  const std::vector<std::uint32_t>& busy_rows() const { return busy_rows_; }
  // Every pixel of the picture fully opaque: it hides whatever it is drawn over.
  bool all_opaque() const { return all_opaque_; }
  // No pixel of the picture half-transparent: each is fully opaque or fully transparent.
  bool two_level() const { return two_level_; }
  // The ready pixels of a half-transparent run of a picture that is not sparse.
  const std::uint16_t* ready(const Span& r) const { return ready_.data() + 4 * size_t(r.ready); }
  // Only half-transparent pixels, in runs of a few on average: such a picture is drawn dot by
  // dot, as one list, instead of run by run.
  bool sparse() const { return sparse_; }
  // The dots of rows y0 .. y1 - 1 (0 <= y0 <= y1 <= rows()) of a sparse picture, row by row.
  const Dot* dots(int y) const { return dots_.data() + dot_first_[std::size_t(y)]; }

 private:
  const Pixel* pixels_ = nullptr;
  int w_ = -1, h_ = -1;
  bool all_opaque_ = false;
  bool two_level_ = false;
  bool sparse_ = false;
  std::vector<Span> spans_;
  std::vector<std::uint16_t> ready_;  // four numbers a pixel
  std::vector<Dot> dots_;
  std::vector<std::uint32_t> dot_first_;  // row y's dots are dot_first_[y] .. dot_first_[y + 1]
  std::vector<std::uint32_t> first_;      // row y's runs are first_[y] .. first_[y + 1]
  std::vector<std::uint32_t> busy_rows_;
  void find_busy_rows();
  void make_ready(const Image& img);
};

}  // namespace glacimo::raster
