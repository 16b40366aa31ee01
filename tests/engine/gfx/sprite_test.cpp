// Sprite drawing: placement, scale about the origin, mirroring, rotation, frames, tint,
// opacity and silhouettes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/gfx/canvas.hpp"
#include "engine/gfx/raster.hpp"
#include "support/pixel_art.hpp"

namespace glacimo {
namespace {

using test::picture;
using test::Rows;

struct Placement {
  const char* name;
  double x, y;
  SpriteStyle style;
  Rows expected;
};

// A 3 x 2 sprite with its origin at the middle of the lower row (a transparent pixel), and a
// second frame. Drawn at (3, 3), pixel (i, j) of frame 0 lands on (2 + i, 2 + j).
class SpritePlacement : public testing::TestWithParam<Placement> {};

TEST_P(SpritePlacement, LandsOnTheExpectedPixels) {
  const Placement& p = GetParam();
  Sprite s = test::sprite_of({{"RGB", "Y.."}, {"WWW", "W.."}}, 1, 1);
  Canvas c(7, 7);
  c.clear(kBlack, 0);
  c.draw_sprite(s, p.x, p.y, p.style);
  EXPECT_EQ(picture(c.frame()), p.expected);
}

SpriteStyle style(double xs, double ys, double angle, double frame = 0) {
  SpriteStyle st;
  st.xscale = xs, st.yscale = ys, st.angle = angle, st.frame = frame;
  return st;
}

const Rows kEmptyTop = {".......", "......."};
Rows with_top(Rows rest) {
  Rows r = kEmptyTop;
  r.insert(r.end(), rest.begin(), rest.end());
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, SpritePlacement,
    testing::Values(
        Placement{
            "Plain", 3, 3, {}, with_top({"..RGB..", "..Y....", ".......", ".......", "......."})},
        // Fractional positions round to the nearest pixel, halves up.
        Placement{"RoundsHalfUp",
                  3.5,
                  2.4,
                  {},
                  {".......", "...RGB.", "...Y...", ".......", ".......", ".......", "......."}},
        Placement{"RoundsDown",
                  2.49,
                  3.5,
                  {},
                  with_top({".......", ".RGB...", ".Y.....", ".......", "......."})},
        Placement{"MirroredAboutTheOrigin", 3, 3, style(-1, 1, 0),
                  with_top({".BGR...", "...Y...", ".......", ".......", "......."})},
        Placement{"FlippedUpsideDown", 3, 3, style(1, -1, 0),
                  with_top({"..Y....", "..RGB..", ".......", ".......", "......."})},
        // Mirrored and half turned is upside down, through the general path this time.
        Placement{"MirroredHalfTurn", 3, 3, style(-1, 1, 180),
                  with_top({"..Y....", "..RGB..", ".......", ".......", "......."})},
        Placement{"DoubleWidthFromTheOrigin", 3, 3, style(2, 1, 0),
                  with_top({".RRGGBB", ".YY....", ".......", ".......", "......."})},
        // Counter-clockwise on screen: the row pointing right now points up.
        Placement{"QuarterTurn",
                  3,
                  3,
                  style(1, 1, 90),
                  {".......", "..B....", "..G....", "..RY...", ".......", ".......", "......."}},
        Placement{"HalfTurn", 3, 3, style(1, 1, 180),
                  with_top({"...Y...", ".BGR...", ".......", ".......", "......."})},
        Placement{"QuarterTurnBack", 3, 3, style(1, 1, -90),
                  with_top({"..YR...", "...G...", "...B...", ".......", "......."})},
        Placement{"FullTurnIsNoTurn", 3, 3, style(1, 1, 720),
                  with_top({"..RGB..", "..Y....", ".......", ".......", "......."})},
        // Scaled first, then turned: the doubled width becomes a doubled height.
        Placement{"DoubleWidthQuarterTurn",
                  3,
                  3,
                  style(2, 1, 90),
                  {"..B....", "..G....", "..G....", "..RY...", "..RY...", ".......", "......."}},
        Placement{"FrameWrapsForward", 3, 3, style(1, 1, 0, 3.5),
                  with_top({"..WWW..", "..W....", ".......", ".......", "......."})},
        Placement{"FrameWrapsBackward", 3, 3, style(1, 1, 0, -1),
                  with_top({"..WWW..", "..W....", ".......", ".......", "......."})},
        Placement{"ClippedAtTheEdges",
                  0,
                  1,
                  {},
                  {"GB.....", ".......", ".......", ".......", ".......", ".......", "......."}},
        Placement{"ZeroScaleDrawsNothing", 3, 3, style(0, 1, 0),
                  with_top({".......", ".......", ".......", ".......", "......."})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasSprite, RotatedSpriteHasNoHoles) {
  // A solid 8 x 8 block turned by an odd angle stays solid: every pixel whose centre is well
  // inside the turned square is drawn.
  Sprite s = test::sprite_of({Rows(8, "WWWWWWWW")}, 4, 4);
  Canvas c(20, 20);
  c.clear(kBlack, 0);
  SpriteStyle st;
  st.angle = 33;
  c.draw_sprite(s, 10, 10, st);
  int drawn = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      drawn += c.frame().at(x, y).a != 0;
      double dx = x + 0.5 - 10, dy = y + 0.5 - 10;
      double a = 33 * std::numbers::pi / 180;
      double u = dx * std::cos(a) - dy * std::sin(a), v = dx * std::sin(a) + dy * std::cos(a);
      if (std::abs(u) < 3.5 && std::abs(v) < 3.5) {
        EXPECT_EQ(c.frame().at(x, y).a, 255) << x << "," << y;
      }
    }
  EXPECT_NEAR(drawn, 64, 6);  // about the area of the square
}

TEST(CanvasSprite, OffsetShiftsDrawing) {
  Sprite s = test::sprite_of({{"R"}});
  Canvas c(4, 4);
  c.clear(kBlack, 0);
  c.set_offset(100, 200);
  c.draw_sprite(s, 102, 201);
  EXPECT_EQ(picture(c.frame()), (Rows{"....", "..R.", "....", "...."}));
}

struct Shade {
  const char* name;
  Pixel source;
  SpriteStyle style;
  bool flat;
  Color flat_colour;
  Pixel under;
  Pixel expected;
};

class SpriteShade : public testing::TestWithParam<Shade> {};

TEST_P(SpriteShade, BlendsAsExpected) {
  const Shade& p = GetParam();
  Sprite s;
  s.frames.emplace_back(1, 1, p.source);
  Canvas c(1, 1);
  c.frame().fill(p.under);
  if (p.flat) {
    c.draw_sprite_flat(s, 0, 0, p.flat_colour, p.style);
  } else {
    c.draw_sprite(s, 0, 0, p.style);
  }
  Pixel got = c.frame().at(0, 0);
  EXPECT_EQ((std::vector<int>{got.r, got.g, got.b, got.a}),
            (std::vector<int>{p.expected.r, p.expected.g, p.expected.b, p.expected.a}));
}

SpriteStyle shade(Color tint, double alpha) {
  SpriteStyle st;
  st.tint = tint, st.alpha = alpha;
  return st;
}

constexpr Pixel kOrange{200, 100, 50, 255};
constexpr Pixel kBlackPx{0, 0, 0, 255};
constexpr Pixel kClear{0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Canvas, SpriteShade,
    testing::Values(
        Shade{"Opaque", kOrange, {}, false, {}, kBlackPx, kOrange},
        Shade{"TintMultiplies",
              kOrange,
              shade({255, 128, 0}, 1),
              false,
              {},
              kBlackPx,
              {200, 50, 0, 255}},
        Shade{
            "HalfOverOpaque", kOrange, shade(kWhite, 0.5), false, {}, kBlackPx, {100, 50, 25, 255}},
        Shade{"HalfOverClear", kOrange, shade(kWhite, 0.5), false, {}, kClear, {200, 100, 50, 128}},
        Shade{"PixelAlphaTimesOpacity",
              {200, 100, 50, 128},
              shade(kWhite, 0.5),
              false,
              {},
              kClear,
              {200, 100, 50, 64}},
        Shade{"HalfOverHalf", {255, 0, 0, 128}, {}, false, {}, {0, 0, 255, 128}, {170, 0, 85, 192}},
        Shade{"TransparentPixelLeavesTarget", kClear, {}, false, {}, kOrange, kOrange},
        Shade{"ZeroOpacityLeavesTarget", kOrange, shade(kWhite, 0), false, {}, kBlackPx, kBlackPx},
        Shade{"FlatReplacesColour", kOrange, {}, true, {10, 20, 30}, kBlackPx, {10, 20, 30, 255}},
        Shade{"FlatIgnoresTint",
              kOrange,
              shade({0, 0, 0}, 1),
              true,
              kWhite,
              kBlackPx,
              {255, 255, 255, 255}},
        Shade{"FlatKeepsPixelAlpha",
              {200, 100, 50, 128},
              {},
              true,
              kWhite,
              kClear,
              {255, 255, 255, 128}},
        Shade{"FlatWithOpacity",
              kOrange,
              shade(kWhite, 0.5),
              true,
              kWhite,
              kBlackPx,
              {128, 128, 128, 255}},
        Shade{"FlatLeavesTransparentPixels", kClear, {}, true, kWhite, kBlackPx, kBlackPx}),
    [](const auto& info) { return std::string(info.param.name); });

// Wide runs are blended several pixels at a time over opaque targets, and at full opacity from
// pixels kept ready for it (a sparse picture dot by dot): they must give exactly what blending
// pixel by pixel gives, for every run length (the masked last pixels) and every opacity of the
// picture's pixels, over a target that mixes opaque, half-transparent and clear pixels, with
// and without a run table, mirrored and cut by the target's edge.
struct WideRun {
  const char* name;
  Color tint;
  double alpha;
  bool with_spans;
  bool sparse = false;  // lone half-transparent pixels (snowflakes)
  double xscale = 1;
  int at = 2;  // where the picture's origin (its top-left corner) lands
};

class SpriteWideRun : public testing::TestWithParam<WideRun> {};

TEST_P(SpriteWideRun, MatchesPixelByPixelBlending) {
  const WideRun& p = GetParam();
  constexpr int kW = 41, kH = 24;
  std::uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u, std::uint8_t(seed >> 24); };
  for (int len = 1; len <= kW; len += (len < 20 ? 1 : 7)) {
    Sprite s;
    Image pic(len, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < len; ++x) {
        // Rows alternate opaque runs, half-transparent pixels and holes, and runs of opaque
        // or half-transparent pixels as long as the picture; a sparse picture has only lone
        // half-transparent pixels, of every opacity from 1 to 254 in turn.
        std::uint8_t a = (x + y) % 5 == 0 ? 0 : (y % 3 == 0 ? 255 : next());
        if (y % 6 == 1) a = std::uint8_t(1 + next() % 254);
        if (y % 6 == 5) a = 255;
        if (p.sparse) a = (x + 3 * y) % 3 == 0 ? std::uint8_t(1 + (x + kW * y) % 254) : 0;
        pic.at(x, y) = {next(), next(), next(), a};
      }
    s.frames.push_back(pic);
    if (p.with_spans) s.spans.emplace_back(s.frames[0]);
    if (p.sparse && len > 3) {
      ASSERT_TRUE(s.spans[0].sparse());
    }
    Canvas c(kW + 4, kH);
    Image expected(kW + 4, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW + 4; ++x) {
        // Most rows fully opaque (the frame), every fourth one a see-through offscreen image.
        const std::uint8_t a = y % 4 == 3 ? next() : (x == 17 && y % 4 == 1 ? 200 : 255);
        c.frame().at(x, y) = expected.at(x, y) = {next(), next(), next(), a};
      }
    const unsigned opacity = raster::opacity255(p.alpha);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < len; ++x) {
        const Pixel src = s.frames[0].at(x, y);
        const int column = p.xscale > 0 ? p.at + x : p.at - 1 - x;
        if (src.a == 0 || !expected.contains(column, y)) continue;
        const unsigned a = opacity == 255 ? src.a : raster::mul255(src.a, opacity);
        raster::blend(expected.at(column, y), raster::mul255(src.r, p.tint.r),
                      raster::mul255(src.g, p.tint.g), raster::mul255(src.b, p.tint.b), a);
      }
    SpriteStyle st;
    st.tint = p.tint, st.alpha = p.alpha, st.xscale = p.xscale;
    c.draw_sprite(s, p.at, 0, st);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW + 4; ++x) {
        const Pixel got = c.frame().at(x, y), want = expected.at(x, y);
        ASSERT_EQ((std::vector<int>{got.r, got.g, got.b, got.a}),
                  (std::vector<int>{want.r, want.g, want.b, want.a}))
            << "run of " << len << ", pixel " << x << "," << y;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, SpriteWideRun,
    testing::Values(WideRun{"Plain", kWhite, 1, true}, WideRun{"PlainNoTable", kWhite, 1, false},
                    WideRun{"SeeThrough", kWhite, 0.4, true},
                    WideRun{"Tinted", {69, 40, 60}, 1, true},
                    WideRun{"TintedSeeThrough", {222, 238, 214}, 0.17, false},
                    // Channels sharing no factor with 255, so that a rounding slip shows.
                    WideRun{"TintedCutByTheRightEdge", {71, 143, 38}, 1, true, false, 1, 11},
                    WideRun{"CutByTheLeftEdge", kWhite, 1, true, false, 1, -9},
                    WideRun{"Sparse", kWhite, 1, true, true},
                    WideRun{"SparseSeeThrough", kWhite, 0.6, true, true},
                    WideRun{"SparseCut", kWhite, 1, true, true, 1, -9},
                    WideRun{"SparseMirrored", kWhite, 1, true, true, -1, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture scaled up by whole factors (the closing skull, big text) against the pixel-by-pixel
// mapping: every target pixel shows the source pixel under its centre, blended over the frame.
struct ScaledCase {
  const char* name;
  Color tint;
  double alpha;
  double xscale, yscale;
};

class SpriteScaled : public testing::TestWithParam<ScaledCase> {};

TEST_P(SpriteScaled, MatchesPixelByPixelBlending) {
  const ScaledCase& p = GetParam();
  constexpr int kPicW = 7, kPicH = 5, kW = 160, kH = 110, kAt = 3;
  std::uint32_t seed = 11;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u, std::uint8_t(seed >> 24); };
  Sprite s;
  Image pic(kPicW, kPicH);
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x) {
      const int kind = (x * 3 + y) % 4;  // opaque, clear, half-transparent, opaque
      const std::uint8_t a = kind == 1 ? 0 : kind == 2 ? std::uint8_t(1 + next() % 254) : 255;
      pic.at(x, y) = {next(), next(), next(), a};
    }
  s.frames.push_back(pic);
  s.build_tables();
  Canvas c(kW, kH);
  Image expected(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // An opaque frame with a see-through band, as an offscreen picture can be.
      const std::uint8_t a = y / 7 % 5 == 3 ? next() : 255;
      c.frame().at(x, y) = expected.at(x, y) = {next(), next(), next(), a};
    }
  const int left = p.xscale > 0 ? kAt : kAt + 1;
  const unsigned opacity = raster::opacity255(p.alpha);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int u = int(std::floor((x + 0.5 - left) / p.xscale));
      const int v = int(std::floor((y + 0.5) / p.yscale));
      if (u < 0 || u >= kPicW || v < 0 || v >= kPicH) continue;
      const Pixel src = pic.at(u, v);
      if (src.a == 0) continue;
      const unsigned a = opacity == 255 ? src.a : raster::mul255(src.a, opacity);
      raster::blend(expected.at(x, y), raster::mul255(src.r, p.tint.r),
                    raster::mul255(src.g, p.tint.g), raster::mul255(src.b, p.tint.b), a);
    }
  SpriteStyle st;
  st.tint = p.tint, st.alpha = p.alpha, st.xscale = p.xscale, st.yscale = p.yscale;
  c.draw_sprite(s, left, 0, st);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Pixel got = c.frame().at(x, y), want = expected.at(x, y);
      ASSERT_EQ((std::vector<int>{got.r, got.g, got.b, got.a}),
                (std::vector<int>{want.r, want.g, want.b, want.a}))
          << "pixel " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Canvas, SpriteScaled,
                         testing::Values(ScaledCase{"Plain", kWhite, 1, 3, 3},
                                         ScaledCase{"Tinted", {20, 30, 40}, 1, 21, 21},
                                         ScaledCase{"SeeThrough", kWhite, 0.5, 4, 2},
                                         ScaledCase{"MirroredTinted", {200, 90, 10}, 1, -3, 5},
                                         ScaledCase{"TintedSeeThrough", {90, 90, 255}, 0.3, 6, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasSprite, FlatSilhouetteFollowsTheTransform) {
  Sprite s = test::sprite_of({{"RGB", "Y.."}}, 1, 1);
  Canvas c(7, 7);
  c.clear(kBlack, 0);
  SpriteStyle st;
  st.angle = 90;
  c.draw_sprite_flat(s, 3, 3, kWhite, st);
  EXPECT_EQ(picture(c.frame()),
            (Rows{".......", "..W....", "..W....", "..WW...", ".......", ".......", "......."}));
}

// The outline pass's black edge: the picture's silhouette moved one pixel each way.
TEST(CanvasSprite, OutlineIsTheSilhouetteMovedOnePixelEachWay) {
  Sprite s = test::sprite_of({{"RG", "B."}}, 0, 0);
  s.build_tables();
  Canvas c(5, 5);
  c.clear(kBlack, 0);
  c.draw_sprite_outline(s, 2, 2, kWhite);
  EXPECT_EQ(picture(c.frame()), (Rows{".....", "..WW.", ".WWWW", ".WWW.", "..W.."}));
}

struct OutlineCase {
  const char* name;
  test::Rows frame;
  double x, y;  // where it is drawn, with the canvas offset below
  double offset_x, offset_y;
  bool half = false;  // the pixel at the origin half-transparent
};

// The baked outline must give exactly the pixels of the four silhouettes it replaces, wherever
// the picture is cut by the frame's edges and however its position rounds.
class SpriteOutline : public testing::TestWithParam<OutlineCase> {};

TEST_P(SpriteOutline, MatchesFourSilhouettes) {
  const OutlineCase& p = GetParam();
  Sprite s = test::sprite_of({p.frame, p.frame}, 2, 1);
  if (p.half)
    for (Image& f : s.frames) f.at(2, 1).a = 128;
  s.build_tables();
  Canvas baked(9, 7), four(9, 7);
  for (Canvas* c : {&baked, &four}) {
    c->frame().fill({90, 160, 40, 255});
    c->set_offset(p.offset_x, p.offset_y);
  }
  baked.draw_sprite_outline(s, p.x, p.y, kBlack, 1);
  SpriteStyle st;
  st.frame = 1;
  for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
    four.draw_sprite_flat(s, p.x + dx, p.y + dy, kBlack, st);
  EXPECT_EQ(picture(baked.frame()), picture(four.frame()));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x)
      ASSERT_EQ(baked.frame().at(x, y), four.frame().at(x, y)) << x << "," << y;
}

const test::Rows kRing = {".RRR.", "R...R", "R.R.R", "R...R", ".RRR."};

INSTANTIATE_TEST_SUITE_P(
    Canvas, SpriteOutline,
    testing::Values(OutlineCase{"Inside", kRing, 4, 2, 0, 0},
                    OutlineCase{"CutLeftAndTop", kRing, 0, -1, 0, 0},
                    OutlineCase{"CutRightAndBottom", kRing, 8, 5, 0, 0},
                    OutlineCase{"JustOutsideLeft", kRing, -4, 2, 0, 0},
                    OutlineCase{"RoundedAndOffset", kRing, 14.5, 12.49, 10, 10},
                    OutlineCase{"LonePixel", {".....", "..R..", "....."}, 4, 3, 0, 0},
                    // Half-transparent pixels darken where silhouettes overlap: drawn four times.
                    OutlineCase{"HalfTransparent", {".....", "R.R..", "....."}, 4, 3, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasSprite, DrawingViaAnOffscreenImageMatchesDrawingDirectly) {
  // Alpha accumulates in a transparent image, so composing there first changes nothing.
  Sprite a = test::sprite_of({{"RRRR", "RRRR"}});
  Sprite b = test::sprite_of({{"BB", "BB", "BB"}});
  Canvas direct(6, 4), via(6, 4);
  direct.frame().fill({90, 160, 40, 255});
  via.frame().fill({90, 160, 40, 255});
  auto draw = [&](Canvas& c) {
    c.draw_sprite(a, 0, 0, shade(kWhite, 0.6));
    c.draw_sprite(b, 1, 1, shade(kWhite, 0.3));
  };
  draw(direct);
  SurfaceId s = via.create_surface(6, 4);
  ASSERT_TRUE(via.set_target(s));
  draw(via);
  via.reset_target();
  via.draw_surface(s, 0, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      Pixel p = direct.frame().at(x, y), q = via.frame().at(x, y);
      EXPECT_NEAR(p.r, q.r, 2) << x << "," << y;
      EXPECT_NEAR(p.g, q.g, 2) << x << "," << y;
      EXPECT_NEAR(p.b, q.b, 2) << x << "," << y;
      EXPECT_EQ(q.a, 255);
    }
}

}  // namespace
}  // namespace glacimo
