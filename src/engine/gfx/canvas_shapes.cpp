// Shapes in one colour: rectangles, filled quadrilaterals, circles, lines and points.
// Shape coordinates name pixels: (x, y) is the pixel it rounds to, corners inclusive, so a
// rectangle from (0, 0) to (3, 3) covers 4 x 4 pixels. Every shape blends each of its
// pixels once, so half-transparent shapes have no darker seams or corners.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/gfx/canvas.hpp"
#include "engine/gfx/raster.hpp"

namespace glacimo {
namespace {

using raster::snap;

struct Ink {
  Image& img;
  unsigned r, g, b, a;
  Ink(Image& i, Color c, double alpha)
      : img(i), r(c.r), g(c.g), b(c.b), a(raster::opacity255(alpha)) {}

  void point(int x, int y) {
    if (img.contains(x, y)) raster::blend(img.at(x, y), r, g, b, a);
  }
  // Pixels x0..x1 inclusive of row y.
  void span(int x0, int x1, int y) {
    if (y < 0 || y >= img.height()) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, img.width() - 1);
    Pixel* row = img.row(y);
    if (a == 255) {  // an opaque colour covers the row whole, several pixels at a time
      if (x1 >= x0)
        raster::fill_pixels(row + x0, x1 - x0 + 1, Pixel{uint8_t(r), uint8_t(g), uint8_t(b), 255});
      return;
    }
    // Half-transparent: the frame's opaque pixels several at a time, the same result.
    if (x1 >= x0)
      raster::blend_pixels(row + x0, x1 - x0 + 1, Color{uint8_t(r), uint8_t(g), uint8_t(b)}, a);
  }
};

// Row span of a circle of squared reach r2 around (cx, cy) at row y; false when empty.
bool circle_span(double cx, double cy, double r2, int y, int& x0, int& x1) {
  double dy = y - cy, rest = r2 - dy * dy;
  if (rest < 0) return false;
  double half = std::sqrt(rest);
  x0 = int(std::ceil(cx - half));
  x1 = int(std::floor(cx + half));
  return x0 <= x1;
}

// Lines reaching far beyond the target are cut (Liang-Barsky) to a margin around it, so a
// stray huge coordinate costs no more than a line across the screen; lines that stay within
// the margin are untouched and keep their exact pixels. False if nothing is left.
bool clip_far_line(double& ax, double& ay, double& bx, double& by, double w, double h) {
  constexpr double kMargin = 1024;
  double lo_x = -kMargin, hi_x = w + kMargin, lo_y = -kMargin, hi_y = h + kMargin;
  for (double v : {ax, ay, bx, by})
    if (!std::isfinite(v)) return false;
  auto inside = [&](double x, double y) {
    return x >= lo_x && x <= hi_x && y >= lo_y && y <= hi_y;
  };
  if (inside(ax, ay) && inside(bx, by)) return true;
  double dx = bx - ax, dy = by - ay, t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - lo_x, hi_x - ax, ay - lo_y, hi_y - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  bx = ax + dx * t1, by = ay + dy * t1;
  ax = ax + dx * t0, ay = ay + dy * t0;
  return true;
}

}  // namespace

void Canvas::draw_rect(double x1, double y1, double x2, double y2, bool outline) {
  draw_rect(x1, y1, x2, y2, colour_, alpha_, outline);
}

void Canvas::draw_rect(double x1, double y1, double x2, double y2, Color c, double alpha,
                       bool outline) {
  Ink ink(target(), c, alpha);
  if (ink.a == 0) return;
  int l = snap(x1 - off_x_), t = snap(y1 - off_y_), r = snap(x2 - off_x_), b = snap(y2 - off_y_);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  int h = ink.img.height();
  if (!outline || b - t < 2) {
    for (int y = std::max(t, 0); y <= std::min(b, h - 1); ++y) ink.span(l, r, y);
    record_fill(l, t, r, b, c, ink.a);
    return;
  }
  ink.span(l, r, t);
  ink.span(l, r, b);
  for (int y = std::max(t + 1, 0); y <= std::min(b - 1, h - 1); ++y) {
    ink.point(l, y);
    if (r != l) ink.point(r, y);
  }
}

void Canvas::draw_quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4, Color c, double alpha) {
  // Scanline fill: a pixel is inside when its centre is (even-odd rule), so quads that share
  // an edge neither overlap nor leave a gap. Quad corners are points, not pixels.
  Ink ink(target(), c, alpha);
  if (ink.a == 0) return;
  const double xs[4] = {x1 - off_x_, x2 - off_x_, x3 - off_x_, x4 - off_x_};
  const double ys[4] = {y1 - off_y_, y2 - off_y_, y3 - off_y_, y4 - off_y_};
  for (double v : xs)
    if (!std::isfinite(v)) return;
  for (double v : ys)
    if (!std::isfinite(v)) return;
  double top = std::min({ys[0], ys[1], ys[2], ys[3]});
  double bottom = std::max({ys[0], ys[1], ys[2], ys[3]});
  // Rows whose centre y + 0.5 lies in [top, bottom).
  double fy0 = std::max(0.0, std::ceil(top - 0.5));
  double fy1 = std::min(double(ink.img.height()), std::ceil(bottom - 0.5));
  if (fy0 >= fy1) return;
  for (int y = int(fy0); y < int(fy1); ++y) {
    double cy = y + 0.5;
    double cross[4];
    int n = 0;
    for (int e = 0; e < 4; ++e) {
      double ax = xs[e], ay = ys[e], bx = xs[(e + 1) % 4], by = ys[(e + 1) % 4];
      // Half-open in y so that a corner on the scanline counts once.
      if ((ay <= cy && cy < by) || (by <= cy && cy < ay))
        cross[n++] = ax + (cy - ay) * (bx - ax) / (by - ay);
    }
    for (int i = 1; i < n; ++i)  // at most four crossings
      for (int j = i; j > 0 && cross[j - 1] > cross[j]; --j) std::swap(cross[j - 1], cross[j]);
    for (int k = 0; k + 1 < n; k += 2) {
      // Pixels whose centre x + 0.5 lies in [left, right).
      double l = std::ceil(cross[k] - 0.5), r = std::ceil(cross[k + 1] - 0.5) - 1;
      l = std::max(l, -1.0);
      r = std::min(r, double(ink.img.width()));
      if (l <= r) ink.span(int(l), int(r), y);
    }
  }
}

void Canvas::draw_circle(double x, double y, double radius, bool outline) {
  draw_circle(x, y, radius, colour_, alpha_, outline);
}

void Canvas::draw_circle(double x, double y, double radius, Color c, double alpha, bool outline) {
  Ink ink(target(), c, alpha);
  if (ink.a == 0 || !(radius >= 0) || radius > 1e6) return;
  double cx = x - off_x_, cy = y - off_y_;
  if (!std::isfinite(cx) || !std::isfinite(cy)) return;
  // r (r + 1) rather than r squared: rounder pixel circles without lone pixels at the tips.
  double r2 = radius * (radius + 1);
  double h = ink.img.height();
  int top = int(std::clamp(std::ceil(cy - radius - 1), 0.0, h));
  int bottom = int(std::clamp(std::floor(cy + radius + 1), -1.0, h - 1));
  for (int yy = top; yy <= bottom; ++yy) {
    int a0 = 0, a1 = -1;
    if (!circle_span(cx, cy, r2, yy, a0, a1)) continue;
    if (!outline) {
      ink.span(a0, a1, yy);
      continue;
    }
    // The outline: pixels of the disc with a neighbour above or below outside it, plus the
    // ends of every row. The rows above and below cover [u0, u1] and [d0, d1].
    int u0 = 0, u1 = -1, d0 = 0, d1 = -1;
    bool up = circle_span(cx, cy, r2, yy - 1, u0, u1);
    bool down = circle_span(cx, cy, r2, yy + 1, d0, d1);
    int in0 = up && down ? std::max(u0, d0) : a1 + 1;  // interior columns in0..in1
    int in1 = up && down ? std::min(u1, d1) : a0 - 1;
    in0 = std::max(in0, a0 + 1);
    in1 = std::min(in1, a1 - 1);
    if (in0 > in1) {
      ink.span(a0, a1, yy);
    } else {
      ink.span(a0, in0 - 1, yy);
      ink.span(in1 + 1, a1, yy);
    }
  }
}

void Canvas::draw_line(double x1, double y1, double x2, double y2) {
  draw_line(x1, y1, x2, y2, colour_, alpha_);
}

void Canvas::draw_line(double x1, double y1, double x2, double y2, Color c, double alpha) {
  // Bresenham between the end pixels, both included.
  Ink ink(target(), c, alpha);
  if (ink.a == 0) return;
  double ax = x1 - off_x_, ay = y1 - off_y_, bx = x2 - off_x_, by = y2 - off_y_;
  double w = ink.img.width(), h = ink.img.height();
  if (!clip_far_line(ax, ay, bx, by, w, h)) return;
  long x = snap(ax), y = snap(ay), ex = snap(bx), ey = snap(by);
  long dx = std::labs(ex - x), dy = -std::labs(ey - y);
  long sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
  long err = dx + dy;
  for (;;) {
    ink.point(int(x), int(y));
    if (x == ex && y == ey) break;
    long e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

void Canvas::draw_point(double x, double y, Color c, double alpha) {
  Ink ink(target(), c, alpha);
  ink.point(snap(x - off_x_), snap(y - off_y_));
}

}  // namespace glacimo
