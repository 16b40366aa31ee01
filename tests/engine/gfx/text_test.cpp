// Bitmap text: alignment of the block and of each line, "#" breaks, word wrap, scale, colour,
// and measuring that agrees with drawing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gfx/canvas.hpp"
#include "engine/gfx/raster.hpp"
#include "support/pixel_art.hpp"

namespace glacimo {
namespace {

using test::Bounds;
using test::bounds;

class TextTest : public testing::Test {
 protected:
  TextTest() : canvas(40, 40) {
    canvas.clear(kBlack, 0);
    canvas.set_font(&font);
  }
  Font font = test::test_font();
  Canvas canvas;
};

struct Aligned {
  HAlign h;
  VAlign v;
  int left, top;
  friend void PrintTo(const Aligned& a, std::ostream* os) {
    *os << "halign " << int(a.h) << ", valign " << int(a.v);
  }
};

class TextAlignment : public TextTest, public testing::WithParamInterface<Aligned> {};

TEST_P(TextAlignment, BlockSitsOnThePoint) {
  // "ab" is 2 + 1 + 3 = 6 wide and 4 high.
  canvas.set_halign(GetParam().h);
  canvas.set_valign(GetParam().v);
  canvas.draw_text(10, 10, "ab");
  EXPECT_EQ(bounds(canvas.frame()),
            (Bounds{GetParam().left, GetParam().top, GetParam().left + 5, GetParam().top + 3}));
}

INSTANTIATE_TEST_SUITE_P(Canvas, TextAlignment,
                         testing::Values(Aligned{HAlign::Left, VAlign::Top, 10, 10},
                                         Aligned{HAlign::Center, VAlign::Middle, 7, 8},
                                         Aligned{HAlign::Right, VAlign::Bottom, 4, 6},
                                         Aligned{HAlign::Left, VAlign::Bottom, 10, 6},
                                         Aligned{HAlign::Right, VAlign::Top, 4, 10},
                                         Aligned{HAlign::Center, VAlign::Top, 7, 10}));

TEST_F(TextTest, EachLineIsAlignedOnItsOwnWidth) {
  // Two lines, 6 and 3 wide, 8 high together; centred on (10, 10) the block starts at row 6.
  canvas.draw_text(10, 10, "ab#b");
  EXPECT_EQ(bounds(canvas.frame(), 0, 9), (Bounds{7, 6, 12, 9}));
  EXPECT_EQ(bounds(canvas.frame(), 10, 39), (Bounds{9, 10, 11, 13}));  // 10 - 1.5 rounds to 9

  canvas.clear(kBlack, 0);
  canvas.set_halign(HAlign::Right);
  canvas.draw_text(10, 10, "ab#b");
  EXPECT_EQ(bounds(canvas.frame(), 10, 39), (Bounds{7, 10, 9, 13}));
}

TEST_F(TextTest, GlyphsOnlyUseTheirWidthAndTakeTheDrawingColour) {
  canvas.set_halign(HAlign::Left);
  canvas.set_valign(VAlign::Top);
  canvas.set_colour({255, 0, 0});
  canvas.set_alpha(0.5);
  canvas.draw_text(0, 0, "bg");
  // 'b' (white) becomes red; grey 'g' becomes dark red; the red column of the 'b' cell and the
  // gap between the glyphs stay empty.
  EXPECT_EQ(canvas.frame().at(0, 0), (Pixel{255, 0, 0, 128}));
  EXPECT_EQ(canvas.frame().at(3, 0), (Pixel{}));
  EXPECT_EQ(canvas.frame().at(4, 3), (Pixel{128, 0, 0, 128}));
  EXPECT_EQ(bounds(canvas.frame()), (Bounds{0, 0, 4, 3}));
}

TEST_F(TextTest, ScaledGlyphs) {
  canvas.set_halign(HAlign::Center);
  canvas.set_valign(VAlign::Top);
  canvas.draw_text(20, 1, "ab", 2, 3);
  EXPECT_EQ(bounds(canvas.frame()), (Bounds{14, 1, 25, 12}));
  // The 1-pixel gap between the glyphs is 2 wide.
  EXPECT_EQ(canvas.frame().at(17, 5).a, 255);
  EXPECT_EQ(canvas.frame().at(18, 5).a, 0);
  EXPECT_EQ(canvas.frame().at(19, 5).a, 0);
  EXPECT_EQ(canvas.frame().at(20, 5).a, 255);
}

struct Layout {
  const char* text;
  double line_sep, max_width;
  std::vector<int> line_widths;  // 0 for an empty line
  friend void PrintTo(const Layout& l, std::ostream* os) {
    *os << '"' << l.text << "\" sep " << l.line_sep << " width " << l.max_width;
  }
};

class TextLayout : public TextTest, public testing::WithParamInterface<Layout> {};

TEST_P(TextLayout, LinesAndMeasuresAgreeWithWhatIsDrawn) {
  const Layout& p = GetParam();
  canvas.set_halign(HAlign::Left);
  canvas.set_valign(VAlign::Top);
  canvas.draw_text(0, 0, p.text, 1, 1, p.line_sep, p.max_width);
  int step = p.line_sep > 0 ? int(p.line_sep) : font.line_height;
  std::vector<int> drawn;
  for (size_t k = 0; k < p.line_widths.size(); ++k) {
    int top = int(k) * step;
    Bounds b = bounds(canvas.frame(), top, top + font.line_height - 1);
    drawn.push_back(b.right < 0 ? 0 : b.width());
    if (b.right >= 0) {
      EXPECT_EQ(b.left, 0) << "line " << k;
    }
  }
  EXPECT_EQ(drawn, p.line_widths);
  int rows = int(p.line_widths.size() - 1) * step + font.line_height;
  EXPECT_EQ(bounds(canvas.frame(), rows, 39), Bounds{}) << "nothing below the last line";
  EXPECT_EQ(canvas.text_width(p.text, p.line_sep, p.max_width),
            *std::max_element(drawn.begin(), drawn.end()));
  EXPECT_EQ(canvas.text_height(p.text, p.line_sep, p.max_width), rows);
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, TextLayout,
    testing::Values(Layout{"ab", -1, -1, {6}}, Layout{"ab#b#a", -1, -1, {6, 3, 2}},
                    Layout{"ab#b", 7, -1, {6, 3}},
                    // "ab ab" is 6 + 1 + 2 + 1 + 6 = 16 wide.
                    Layout{"ab ab ab", -1, 16, {16, 6}}, Layout{"ab ab ab", -1, 15, {6, 6, 6}},
                    Layout{"ab ab ab", -1, -1, {26}}, Layout{"ab#ab ab", -1, 16, {6, 16}},
                    // A word wider than the wrap width keeps a line of its own.
                    Layout{"bbbbbb a", -1, 5, {23, 2}}, Layout{"a bbbbbb a", -1, 5, {2, 23, 2}},
                    Layout{"a  a", -1, 3, {2, 2}}, Layout{"ab#", -1, -1, {6, 0}},
                    Layout{"a##a", 5, -1, {2, 0, 2}},
                    // Characters without a glyph take no room.
                    Layout{"a~a", -1, -1, {5}}));

TEST_F(TextTest, MiddleAlignmentUsesTheWholeBlock) {
  canvas.set_halign(HAlign::Left);
  canvas.draw_text(0, 20, "a#a#a", 1, 1, 6);  // 2 * 6 + 4 = 16 high
  EXPECT_EQ(bounds(canvas.frame()), (Bounds{0, 12, 1, 27}));
  EXPECT_EQ(canvas.text_height("a#a#a", 6), 16);
}

TEST_F(TextTest, NoFontDrawsAndMeasuresNothing) {
  canvas.set_font(nullptr);
  canvas.draw_text(10, 10, "ab");
  EXPECT_EQ(bounds(canvas.frame()), Bounds{});
  EXPECT_EQ(canvas.text_width("ab"), 0);
  EXPECT_EQ(canvas.text_height("ab"), 0);
}

// A font of shaped white glyphs that sit close: 'o' a ring, 'i' a bar with a dot, 'L' an
// angle; neighbouring outlines overlap in the one-pixel gap between them.
Font outline_font() {
  Font f;
  f.name = "outline";
  f.line_height = 5;
  f.spacing = 1;
  auto set = [&](char c, const test::Rows& rows, int width) {
    Glyph& g = f.glyphs[size_t(c - Font::kFirstChar)];
    g.image = test::image_of(rows);
    g.width = width;
  };
  set(' ', {"..", "..", "..", "..", ".."}, 2);
  set('o', {".....", ".WWW.", "W...W", "W...W", ".WWW."}, 5);
  set('i', {"W.", "..", "W.", "W.", "WR"}, 1);  // the red column lies past the advance
  set('L', {"W..", "W..", "W..", "W..", "WWW"}, 3);
  return f;
}

// The same text outlined by draw_text_outline and as four moved copies, on two canvases set
// up alike; the first records its drawing steps.
struct OutlinePair {
  OutlinePair(const Font& font, HAlign h, VAlign v, double offset_x = 0, double offset_y = 0,
              double alpha = 1) {
    baked.record_into(&log);
    for (Canvas* c : {&baked, &four}) {
      c->frame().fill({90, 160, 40, 255});
      c->set_font(&font);
      c->set_halign(h);
      c->set_valign(v);
      c->set_offset(offset_x, offset_y);
      c->set_colour({0, 0, 255});
      c->set_alpha(alpha);
    }
  }
  void draw(double x, double y, const char* text, double scale = 1) {
    baked.draw_text_outline(x, y, text, scale);
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      four.draw_text(x + dx * scale, y + dy * scale, text, scale, scale);
  }
  void expect_same_pixels() const {
    EXPECT_EQ(test::picture(baked.frame()), test::picture(four.frame()));
    for (int y = 0; y < baked.frame().height(); ++y)
      for (int x = 0; x < baked.frame().width(); ++x)
        ASSERT_EQ(baked.frame().at(x, y), four.frame().at(x, y)) << x << "," << y;
  }
  // Glyphs drawn copy by copy, rather than filled as one outline.
  long copies() const {
    return std::count_if(log.begin(), log.end(), [](auto& op) { return !op.spans; });
  }
  Canvas baked{24, 14}, four{24, 14};
  std::vector<raster::DrawOp> log;
};

struct OutlineCase {
  const char* name;
  const char* text;
  HAlign h;
  VAlign v;
  double x, y, offset_x, offset_y;
  bool apart = false;  // some glyph's moved copies round apart
};

// Filling each glyph's outline once must leave exactly the pixels of the four moved copies it
// replaces, wherever the text is cut by the frame's edges and however its places round.
class TextOutline : public testing::TestWithParam<OutlineCase> {};

TEST_P(TextOutline, MatchesFourMovedCopies) {
  const OutlineCase& p = GetParam();
  Font font = outline_font();
  font.build_tables();
  OutlinePair pair(font, p.h, p.v, p.offset_x, p.offset_y);
  pair.draw(p.x, p.y, p.text);
  pair.expect_same_pixels();
  // Each glyph is one fill unless its copies round apart; then they are drawn one by one.
  EXPECT_EQ(pair.copies() > 0, p.apart);
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, TextOutline,
    testing::Values(
        OutlineCase{"LeftTop", "oiL", HAlign::Left, VAlign::Top, 3, 2, 0, 0},
        OutlineCase{"CentreMiddle", "Lo i#oo", HAlign::Center, VAlign::Middle, 12, 7, 0, 0},
        OutlineCase{"RightBottom", "iLo", HAlign::Right, VAlign::Bottom, 20, 12, 0, 0},
        OutlineCase{"Fractional", "oLi", HAlign::Center, VAlign::Middle, 12.3, 6.7, 0, 0},
        OutlineCase{"HalfPixels", "oo#L", HAlign::Center, VAlign::Middle, 12.5, 6.5, 0, 0},
        // 3.3 - 0.8 comes to 2.5 (rounded up) but 3.3 - 1 - 0.8 to a hair below 1.5: the copy
        // moved left lands two pixels away, so those glyphs are drawn copy by copy.
        OutlineCase{"RoundedApart", "oi", HAlign::Left, VAlign::Top, 3.3, 3.6, 0.8, 0.8, true},
        OutlineCase{"CutLeftAndTop", "Lio", HAlign::Left, VAlign::Top, -3, -2, 0, 0},
        OutlineCase{"CutRightAndBottom", "oLi#iL", HAlign::Right, VAlign::Top, 26, 10, 0, 0},
        OutlineCase{"JustOutsideBelow", "oi", HAlign::Left, VAlign::Top, 4, 14, 0, 0},
        OutlineCase{"JustOutsideAbove", "oi", HAlign::Left, VAlign::Bottom, 4, 0, 0, 0},
        OutlineCase{"ScaledView", "Lo", HAlign::Center, VAlign::Middle, 22, 17, 10, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextOutlineFallback, HalfTransparentScaledOrFadedTextTakesTheFourCopies) {
  // Four copies of a half-transparent pixel darken it more than one fill would, and a faded or
  // scaled text has no baked outline: each is drawn as four moved copies.
  struct Case {
    const char* name;
    bool half;
    double scale, alpha;
  };
  for (const Case& k : {Case{"half-transparent", true, 1, 1}, Case{"scaled", false, 2, 1},
                        Case{"faded", false, 1, 0.5}}) {
    SCOPED_TRACE(k.name);
    Font font = outline_font();
    if (k.half) font.glyphs[size_t('o' - Font::kFirstChar)].image.at(2, 1).a = 128;
    font.build_tables();
    OutlinePair pair(font, HAlign::Center, VAlign::Middle, 0, 0, k.alpha);
    pair.draw(12, 7, "oio", k.scale);
    pair.expect_same_pixels();
    EXPECT_EQ(pair.log.size(), 12u);  // three glyphs, four copies each
    EXPECT_EQ(pair.copies(), 12);
  }
}

TEST(TextOutlineFallback, OnlyFlatGlyphsGetAnOutline) {
  Font font = test::test_font();
  font.build_tables();
  EXPECT_TRUE(font.glyph('a')->flat);
  EXPECT_FALSE(font.glyph('g')->flat);  // grey: tinted, its copies are not the outline colour
}

TEST(CanvasState, GuardRestoresAndResetGivesTheDefaults) {
  Canvas c(4, 4);
  Font f = test::test_font();
  c.set_font(&f);
  c.set_colour({1, 2, 3});
  c.set_alpha(0.25);
  c.set_halign(HAlign::Right);
  c.set_valign(VAlign::Top);
  {
    DrawStateGuard guard(c);
    c.set_colour(kInk);
    c.set_alpha(0.75);
    c.set_halign(HAlign::Left);
    c.set_valign(VAlign::Bottom);
  }
  EXPECT_EQ(c.colour(), (Color{1, 2, 3}));
  EXPECT_EQ(c.alpha(), 0.25);
  EXPECT_EQ(c.halign(), HAlign::Right);
  EXPECT_EQ(c.valign(), VAlign::Top);
  c.reset_draw_state();
  EXPECT_EQ(c.colour(), kWhite);
  EXPECT_EQ(c.alpha(), 1);
  EXPECT_EQ(c.halign(), HAlign::Center);
  EXPECT_EQ(c.valign(), VAlign::Middle);
  EXPECT_EQ(c.font(), &f);
}

}  // namespace
}  // namespace glacimo
