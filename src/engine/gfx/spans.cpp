#include "engine/gfx/spans.hpp"

#include <algorithm>

namespace glacimo::raster {

RowSpans::RowSpans(const Image& img) : pixels_(img.data()), w_(img.width()), h_(img.height()) {
  first_.reserve(size_t(h_) + 1);
  all_opaque_ = !img.empty();
  two_level_ = true;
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
      if (!opaque) all_opaque_ = two_level_ = false;
      spans_.push_back({std::uint16_t(x), std::uint16_t(end - x), opaque});
      x = end;
    }
  }
  first_.push_back(std::uint32_t(spans_.size()));
  find_busy_rows();
  make_ready(img);
}

void RowSpans::make_ready(const Image& img) {
  auto ready = [](Pixel p, std::uint16_t* out) {
    out[0] = std::uint16_t(p.r * p.a + 127);
    out[1] = std::uint16_t(p.g * p.a + 127);
    out[2] = std::uint16_t(p.b * p.a + 127);
    out[3] = std::uint16_t(255 - p.a);
  };
  size_t half = 0;
  bool any_opaque = false;
  for (const Span& r : spans_) {
    if (r.opaque) {
      any_opaque = true;
    } else {
      half += r.n;
    }
  }
  // Runs shorter than four pixels on average cost more to step through than their pixels.
  sparse_ = !any_opaque && half > 0 && half < 4 * spans_.size();
  if (sparse_) {
    dots_.reserve(half);
    dot_first_.reserve(size_t(h_) + 1);
    for (int y = 0; y < h_; ++y) {
      dot_first_.push_back(std::uint32_t(dots_.size()));
      for (const Span* r = begin(y); r != end(y); ++r)
        for (int x = r->x; x < r->x + r->n; ++x) {
          Dot d;
          d.x = std::uint16_t(x), d.y = std::uint16_t(y);
          ready(img.row(y)[x], d.ready);
          dots_.push_back(d);
        }
    }
    dot_first_.push_back(std::uint32_t(dots_.size()));
    return;
  }
  ready_.resize(4 * half);
  std::uint32_t next = 0;
  for (int y = 0; y < h_; ++y)
    for (Span* r = spans_.data() + first_[size_t(y)]; r != spans_.data() + first_[size_t(y) + 1];
         ++r) {
      if (r->opaque) continue;
      r->ready = next;
      for (int x = r->x; x < r->x + r->n; ++x) ready(img.row(y)[x], &ready_[4 * size_t(next++)]);
    }
}

void RowSpans::find_busy_rows() {
  busy_rows_.clear();
  for (int y = 0; y < rows(); ++y)
    if (begin(y) != end(y)) busy_rows_.push_back(std::uint32_t(y));
}

RowSpans RowSpans::outline_of(const Image& img) {
  RowSpans t;
  t.make_outline(img);
  return t;
}

void RowSpans::reserve_outline(const RowSpans& own) {
  // Row y of the outline lies at the picture's row y - 1: the runs of the rows above and below
  // it each give one run at most, and a run of its own row moved left and right gives two
  // (a single pixel leaves a hole between them).
  const int h = own.rows() + 2;
  auto runs_of = [&](int r) {
    return r >= 0 && r < own.rows() ? std::size_t(own.end(r) - own.begin(r)) : 0;
  };
  std::size_t runs = 0;
  for (int y = 0; y < h; ++y) runs += runs_of(y - 2) + 2 * runs_of(y - 1) + runs_of(y);
  spans_.reserve(runs);
  first_.reserve(std::size_t(h) + 1);
  busy_rows_.reserve(std::size_t(h));
}

void RowSpans::make_outline(const Image& img) {
  pixels_ = img.data();
  w_ = img.width();
  h_ = img.height();
  all_opaque_ = false;
  two_level_ = true;
  spans_.clear();
  first_.clear();
  const int w = img.width() + 2, h = img.height() + 2;
  auto solid = [&](int x, int y) {  // in the outline's grid
    return x >= 1 && y >= 1 && x <= img.width() && y <= img.height() && img.at(x - 1, y - 1).a;
  };
  auto edge = [&](int x, int y) {
    return solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1);
  };
  first_.reserve(size_t(h) + 1);
  for (int y = 0; y < h; ++y) {
    first_.push_back(std::uint32_t(spans_.size()));
    int x = 0;
    while (x < w) {
      if (!edge(x, y)) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < w && edge(end, y) && end - x < 65535) ++end;
      spans_.push_back({std::uint16_t(x), std::uint16_t(end - x), true});
      x = end;
    }
  }
  first_.push_back(std::uint32_t(spans_.size()));
  find_busy_rows();
}

}  // namespace glacimo::raster
