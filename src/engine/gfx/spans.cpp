#include "engine/gfx/spans.hpp"

namespace glacimo::raster {

RowSpans::RowSpans(const Image& img) : pixels_(img.data()), w_(img.width()), h_(img.height()) {
  first_.reserve(size_t(h_) + 1);
  all_opaque_ = !img.empty();
  for (int y = 0; y < h_; ++y) {
    first_.push_back(std::uint32_t(spans_.size()));
    const Pixel* row = img.row(y);
    int x = 0;
    while (x < w_) {
      if (row[x].a == 0) {
        all_opaque_ = false;
        ++x;
        continue;
      }
      // A run of one kind, opaque or part-transparent, split where the kind changes so that
      // opaque runs can be copied whole; runs stay within 16-bit lengths.
      const bool opaque = row[x].a == 255;
      int end = x + 1;
      while (end < w_ && row[end].a != 0 && (row[end].a == 255) == opaque && end - x < 65535) ++end;
      if (!opaque) all_opaque_ = false;
      spans_.push_back({std::uint16_t(x), std::uint16_t(end - x), opaque});
      x = end;
    }
  }
  first_.push_back(std::uint32_t(spans_.size()));
}

}  // namespace glacimo::raster
