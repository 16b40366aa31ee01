// Shapes: inclusive rectangles, scanline quadrilaterals, circles, lines and points, each pixel
// blended once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/gfx/canvas.hpp"
#include "engine/gfx/raster.hpp"
#include "support/pixel_art.hpp"

namespace glacimo {
namespace {

using test::picture;
using test::Rows;

constexpr Color kRed{255, 0, 0};

Canvas blank(int w, int h) {
  Canvas c(w, h);
  c.clear(kBlack, 0);
  return c;
}

// Every drawn pixel has exactly the opacity of one half-transparent layer.
void expect_single_layer(const Image& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      int a = img.at(x, y).a;
      EXPECT_TRUE(a == 0 || a == 128) << x << "," << y << " has opacity " << a;
    }
}

TEST(CanvasShapes, RectanglesIncludeBothCorners) {
  Canvas c = blank(6, 5);
  c.draw_rect(4, 3, 1, 1, kRed, 1);  // corners in either order
  EXPECT_EQ(picture(c.frame()), (Rows{"......", ".RRRR.", ".RRRR.", ".RRRR.", "......"}));

  c = blank(6, 5);
  c.set_colour(kRed);
  c.draw_rect(0, 0, 5, 4, true);
  EXPECT_EQ(picture(c.frame()), (Rows{"RRRRRR", "R....R", "R....R", "R....R", "RRRRRR"}));

  c = blank(6, 5);
  c.set_offset(10, 10);
  c.draw_rect(11, 12, 11.4, 12, kRed, 1);  // a one-pixel-wide rectangle
  EXPECT_EQ(picture(c.frame()), (Rows{"......", "......", ".R....", "......", "......"}));
}

TEST(CanvasShapes, HalfTransparentOutlinesBlendEachPixelOnce) {
  for (auto [x2, y2] : {std::pair{5, 4}, {5, 1}, {0, 4}, {1, 1}}) {
    Canvas c = blank(6, 5);
    c.draw_rect(0, 0, x2, y2, kRed, 0.5, true);
    expect_single_layer(c.frame());
    EXPECT_EQ(c.frame().at(x2, y2).a, 128);
  }
  Canvas c = blank(6, 5);
  c.draw_line(0, 0, 5, 2, kRed, 0.5);
  expect_single_layer(c.frame());
}

// Half-transparent rows of one colour are blended several pixels at a time over opaque
// pixels: for every row length and start, every opacity, and a target mixing opaque,
// half-transparent and clear pixels, the result is blend() pixel by pixel.
TEST(CanvasShapes, HalfTransparentRowsMatchPixelByPixelBlending) {
  constexpr int kW = 40, kH = 12;
  constexpr Color kTone{200, 37, 251};
  std::uint32_t seed = 3;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u, std::uint8_t(seed >> 24); };
  for (double alpha : {0.01, 0.25, 0.5, 0.99}) {
    const unsigned a = raster::opacity255(alpha);
    for (int len = 1; len <= 35; ++len) {
      Canvas c(kW, kH);
      Image expected(kW, kH);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          // Rows 3, 7 and 11 hold see-through pixels, row 5 one half-transparent pixel.
          const std::uint8_t pa = y % 4 == 3 ? next() : (x == 13 && y == 5 ? 90 : 255);
          c.frame().at(x, y) = expected.at(x, y) = {next(), next(), next(), pa};
        }
      const int x0 = len % 5 - 2;  // some rows start left of the target
      for (int y = 1; y < kH; ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + len, kW); ++x)
          raster::blend(expected.at(x, y), kTone.r, kTone.g, kTone.b, a);
      c.draw_rect(x0, 1, x0 + len - 1, kH - 1, kTone, alpha);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const Pixel got = c.frame().at(x, y), want = expected.at(x, y);
          ASSERT_EQ((std::vector<int>{got.r, got.g, got.b, got.a}),
                    (std::vector<int>{want.r, want.g, want.b, want.a}))
              << "opacity " << alpha << ", row of " << len << ", pixel " << x << "," << y;
        }
    }
  }
}

TEST(CanvasShapes, LineRunsFromEndToEnd) {
  Canvas c = blank(6, 4);
  c.draw_line(0, 0, 5, 2, kRed, 1);
  EXPECT_EQ(picture(c.frame()), (Rows{"RR....", "..RR..", "....RR", "......"}));
  c = blank(6, 4);
  c.draw_line(1, 3, 1, 0, kRed, 1);
  EXPECT_EQ(picture(c.frame()), (Rows{".R....", ".R....", ".R....", ".R...."}));
  // A line from far outside crosses the target like any other.
  c = blank(6, 4);
  c.draw_line(-1e7, 1, 1e7, 1, kRed, 1);
  EXPECT_EQ(picture(c.frame()), (Rows{"......", "RRRRRR", "......", "......"}));
}

TEST(CanvasShapes, CirclesFilledAndOutlined) {
  Canvas c = blank(7, 7);
  c.draw_circle(3, 3, 2, kRed, 1);
  EXPECT_EQ(picture(c.frame()),
            (Rows{".......", "..RRR..", ".RRRRR.", ".RRRRR.", ".RRRRR.", "..RRR..", "......."}));
  c = blank(7, 7);
  c.set_colour(kRed);
  c.set_alpha(0.5);
  c.draw_circle(3, 3, 2, true);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      bool ring =
          (y == 1 || y == 5) ? (x >= 2 && x <= 4) : (y >= 2 && y <= 4 && (x == 1 || x == 5));
      EXPECT_EQ(c.frame().at(x, y).a, ring ? 128 : 0) << x << "," << y;
    }
  c = blank(3, 3);
  c.draw_circle(1, 1, 0, kRed, 1, true);
  EXPECT_EQ(picture(c.frame()), (Rows{"...", ".R.", "..."}));
}

TEST(CanvasShapes, QuadsFillPixelCentresWithoutOverlapOrGaps) {
  Canvas c = blank(6, 6);
  c.draw_quad(1, 1, 4, 1, 4, 4, 1, 4, kRed, 1);
  EXPECT_EQ(picture(c.frame()), (Rows{"......", ".RRR..", ".RRR..", ".RRR..", "......", "......"}));

  // Two triangles (quads with a repeated corner) sharing the diagonal tile the square, and no
  // pixel on the diagonal is drawn twice.
  c = blank(6, 6);
  c.draw_quad(0, 0, 6, 0, 0, 6, 0, 6, kRed, 0.5);
  c.draw_quad(6, 0, 6, 6, 0, 6, 6, 0, kRed, 0.5);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(c.frame().at(x, y).a, 128) << x << "," << y;

  // A dart (not convex): the notch at the left stays empty.
  c = blank(7, 6);
  c.draw_quad(0, 0, 6, 3, 0, 6, 2, 3, kRed, 1);
  Rows p = picture(c.frame());
  EXPECT_EQ(p[0], "R......");
  EXPECT_EQ(p[3], "..RRR..");
}

TEST(CanvasShapes, PointsAndClearing) {
  Canvas c = blank(3, 2);
  c.set_offset(-1, 0);
  c.draw_point(0.6, 1, kRed);
  c.draw_point(5, 5, kRed);  // outside: nothing
  EXPECT_EQ(picture(c.frame()), (Rows{"...", "..R"}));
  c.clear({0, 0, 255});
  EXPECT_EQ(picture(c.frame()), (Rows{"BBB", "BBB"}));
}

}  // namespace
}  // namespace glacimo
