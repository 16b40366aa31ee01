// The palette, sprite and glyph-strip parsers on small texts: what they build, and the line and
// fault they report for malformed input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/random.hpp"

namespace glacimo {
namespace {

// Runs short texts through parse_palette, parse_sprites and parse_fonts and compares the built
// values, or the thrown AssetError, with what the text calls for. Each malformed text is a BadCase
// in a parameterised suite; error_of turns the exception into a value, whose file, line and part
// of the message are then checked. The sprite and font tests read their pixels through
// test_palette(). The last test damages valid texts at random and checks only that a failure is an
// AssetError with a usable line.
const char* kPaletteText =
    "# test colours\n"
    "K ink 69 40 60\n"
    "\n"
    "W white 255 255 255   # trailing comment\n"
    "r red 208 70 72\n";

// '.' needs no entry, being transparent, and 'Q' is left undefined: the bad cases use it as the
// unknown character.
Palette test_palette() { return parse_palette("palette.txt", kPaletteText); }

// Runs `parse` and returns the AssetError it throws; fails the test if it throws none.
template <class F>
AssetError error_of(F parse) {
  try {
    parse();
  } catch (const AssetError& e) {
    return e;
  }
  ADD_FAILURE() << "no AssetError thrown";
  // The failure above does not stop the test, so a value is still needed; line -1 matches no case.
  return AssetError("", -1, "");
}

struct BadCase {
  const char* what;
  std::string text;
  int line;
  const char* fault;  // a part of the message
};

// GoogleTest finds this by argument type, so it has to stay in BadCase's namespace; a failing case
// then shows its label instead of raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

TEST(Palette, ReadsCharactersNamesAndColours) {
  Palette p = test_palette();
  EXPECT_EQ(p.colour('K'), (Color{69, 40, 60}));
  EXPECT_EQ(p.colour('W'), kWhite);
  EXPECT_EQ(p.colour('r'), (Color{208, 70, 72}));
  EXPECT_FALSE(p.colour('.'));
  EXPECT_FALSE(p.colour('x'));
  // Where char is signed this is -56, so the lookup must not use it unconverted as a table index.
  EXPECT_FALSE(p.colour(char(200)));
  EXPECT_EQ(p.char_by_name.size(), 3u);
  EXPECT_EQ(p.char_by_name.at("white"), 'W');
}

class BadPalette : public testing::TestWithParam<BadCase> {};

TEST_P(BadPalette, NamesLineAndFault) {
  const BadCase& c = GetParam();
  AssetError e = error_of([&] { parse_palette("pal.txt", c.text); });
  EXPECT_EQ(e.file, "pal.txt");
  EXPECT_EQ(e.line, c.line);
  EXPECT_NE(e.fault.find(c.fault), std::string::npos) << e.what();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPalette,
    testing::Values(BadCase{"too few words", "K ink 1 2 3\nW white 255 255\n", 2,
                            "CHAR NAME R G B"},
                    BadCase{"long character", "KK ink 1 2 3\n", 1, "one character"},
                    BadCase{"dot", "# c\n. clear 0 0 0\n", 2, "transparent"},
                    BadCase{"value too big", "K ink 1 256 3\n", 1, "'256'"},
                    BadCase{"value not a number", "K ink 1 2 x3\n", 1, "'x3'"},
                    BadCase{"negative value", "K ink -1 2 3\n", 1, "'-1'"},
                    BadCase{"bad name", "K in-k 1 2 3\n", 1, "not a name"},
                    BadCase{"duplicate char", "K ink 1 2 3\n\nK other 4 5 6\n", 3, "line 1"},
                    BadCase{"duplicate name", "K ink 1 2 3\nJ ink 4 5 6\n", 2, "'ink'"},
                    BadCase{"no colours", "# nothing\n\n", 1, "no colours"}));

// --- Sprites -------------------------------------------------------------------------------

TEST(Sprites, ReadsFramesOriginAndGivenBox) {
  // The box gives left, top, right and bottom with both ends included, so 0 0 2 1 covers the whole
  // 3 by 2 picture. The origin may lie outside the picture, as -2 does.
  const char* text =
      "# two sprites\n"
      "sprite flag   # a comment\n"
      "size 3 2\n"
      "origin 1 -2\n"
      "box 0 0 2 1\n"
      "frames 2\n"
      "frame\n"
      "KW.\n"
      ".r.\n"
      "frame\n"
      "...\n"
      "..W\n";
  auto sprites = parse_sprites("s.txt", text, test_palette());
  ASSERT_EQ(sprites.size(), 1u);
  const Sprite& s = sprites[0];
  EXPECT_EQ(s.name, "flag");
  EXPECT_EQ(s.width, 3);
  EXPECT_EQ(s.height, 2);
  EXPECT_EQ(s.origin_x, 1);
  EXPECT_EQ(s.origin_y, -2);
  EXPECT_EQ(s.box.left, 0);
  EXPECT_EQ(s.box.bottom, 1);
  ASSERT_EQ(s.frame_count(), 2);
  EXPECT_EQ(s.frames[0].at(0, 0), opaque(Color{69, 40, 60}));
  EXPECT_EQ(s.frames[0].at(1, 0), opaque(kWhite));
  EXPECT_EQ(s.frames[0].at(2, 0).a, 0);
  EXPECT_EQ(s.frames[0].at(1, 1), opaque(Color{208, 70, 72}));
  EXPECT_EQ(s.frames[1].at(2, 1), opaque(kWhite));
  EXPECT_EQ(s.frames[1].at(0, 0).a, 0);
}

TEST(Sprites, DefaultBoxIsTheUnionOfOpaquePixelsOverAllFrames) {
  const char* text =
      "sprite a\n"
      "size 5 4\n"
      "frame\n"
      ".....\n"
      "..K..\n"
      ".....\n"
      ".....\n"
      "frame\n"
      ".....\n"
      ".....\n"
      "....W\n"
      ".....\n"
      "sprite ghost\n"
      "size 2 2\n"
      "frame\n"
      "..\n"
      "..\n";
  auto sprites = parse_sprites("s.txt", text, test_palette());
  ASSERT_EQ(sprites.size(), 2u);
  // The K at (2, 1) is in the first frame and the W at (4, 2) in the second, so neither frame
  // alone gives this box. Right and bottom are the last opaque column and row, not one past them.
  const PixelBox& b = sprites[0].box;
  EXPECT_EQ(b.left, 2);
  EXPECT_EQ(b.top, 1);
  EXPECT_EQ(b.right, 4);
  EXPECT_EQ(b.bottom, 2);
  // A sprite with no opaque pixel is legal and gets an empty box.
  EXPECT_TRUE(sprites[1].box.empty());
  EXPECT_EQ(sprites[1].origin_x, 0);
}

TEST(Sprites, AcceptsCrLfAndTrailingBlanks) {
  // The pixel row ends in a blank and a carriage return; counted as pixels they would break the
  // width of 2.
  auto sprites = parse_sprites("s.txt", "sprite a\r\nsize 2 1\r\nframe\r\nK. \r\n", test_palette());
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0].frames[0].at(0, 0).a, 255);
}

class BadSprite : public testing::TestWithParam<BadCase> {};

TEST_P(BadSprite, NamesLineAndFault) {
  const BadCase& c = GetParam();
  AssetError e = error_of([&] { parse_sprites("sprites/x.txt", c.text, test_palette()); });
  EXPECT_EQ(e.file, "sprites/x.txt");
  EXPECT_EQ(e.line, c.line);
  EXPECT_NE(e.fault.find(c.fault), std::string::npos) << e.what();
}

const std::string kHead = "sprite a\nsize 3 2\n";  // lines 1-2; a frame starts on line 3

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSprite,
    testing::Values(
        BadCase{"unknown keyword", kHead + "colour 3\n", 3, "unknown keyword 'colour'"},
        BadCase{"keyword before sprite", "# hi\nsize 3 2\n", 2, "before any 'sprite"},
        BadCase{"missing size at frame", "sprite a\norigin 1 1\nframe\n...\n", 3, "missing size"},
        BadCase{"missing size without frames", "sprite a\n\nsprite b\n", 1, "missing size"},
        BadCase{"no frames", kHead + "sprite b\n", 1, "no frames"},
        BadCase{"size not numbers", "sprite a\nsize 3 two\n", 2, "size W H"},
        BadCase{"size zero", "sprite a\nsize 0 2\n", 2, "size W H"},
        BadCase{"origin not numbers", kHead + "origin 1\n", 3, "origin X Y"},
        BadCase{"box not numbers", kHead + "box 0 0 a 1\n", 3, "box LEFT"},
        BadCase{"box outside", kHead + "box 0 0 3 1\nframe\n...\n...\n", 3, "inside"},
        BadCase{"box inverted", kHead + "box 2 0 1 1\nframe\n...\n...\n", 3, "inside"},
        BadCase{"size twice", kHead + "size 3 2\n", 3, "twice"},
        BadCase{"header after frame", kHead + "frame\n...\n...\norigin 0 0\n", 6,
                "before the first frame"},
        BadCase{"frame takes nothing", kHead + "frame 2\n", 3, "takes nothing"},
        BadCase{"row too short", kHead + "frame\n..\n", 4, "2 pixels wide, expected 3"},
        BadCase{"row too long", kHead + "frame\n...\n....\n", 5, "4 pixels wide"},
        BadCase{"unknown palette char", kHead + "frame\n..K\n.Q.\n", 5, "'Q' at column 2"},
        BadCase{"too few rows", kHead + "frame\n...\nframe\n", 5, "too few rows"},
        BadCase{"frame with no rows", kHead + "frame\nframe\n", 4, "no rows"},
        BadCase{"too many rows", kHead + "frame\n...\n...\n...\n", 6, "too many rows"},
        BadCase{"blank line in frame", kHead + "frame\n...\n\n...\n", 5, "blank line"},
        BadCase{"comment in frame", kHead + "frame\n# no\n", 4, "comment"},
        BadCase{"ends mid-frame", kHead + "frame\n...\n", 4, "ends in the middle"},
        BadCase{"duplicate name", kHead + "frame\n...\n...\nsprite a\n", 6, "line 1"},
        BadCase{"bad name", "sprite a-b\n", 1, "sprite NAME"},
        BadCase{"frames count mismatch", kHead + "frames 2\nframe\n...\n...\n", 3,
                "declares 2 frames but has 1"}));

// --- Glyph strips ----------------------------------------------------------------------------

// A strip whose glyph for character c is (c % 4) + 1 pixels wide, drawn on the bottom row, with
// `rows` rows per glyph. Lines: 1 font, 2 height, 3 cell, 4 spacing, 5 space, then each glyph
// takes 1 + rows lines.
std::string test_strip(const char* name, int rows = 2) {
  // For '!' (33) the bottom row is WW.., since 33 % 4 + 1 is 2; the trailing dots must not count
  // towards the width. The widest row is 4 + 2 = 6, just what the cell allows.
  std::string s = std::string("font ") + name + "\nheight " + std::to_string(rows) +
                  "\ncell 6\nspacing -1\nspace 2\n";
  for (int c = '!'; c <= '~'; ++c) {
    s += "glyph " + std::string(1, char(c)) + "\n";
    for (int y = 0; y + 1 < rows; ++y) s += ".\n";
    s += std::string(size_t(c % 4 + 1), 'W') + "..\n";
  }
  return s;
}

// With two rows each glyph takes 3 lines, so 'B' (66) is at 6 + 33 * 3 = 105. rows must equal the
// value given to test_strip.
int glyph_line(int c, int rows = 2) { return 6 + (c - '!') * (1 + rows); }

TEST(Fonts, ReadsEveryGlyphInOrderWithItsWidth) {
  auto fonts =
      parse_fonts("f.txt", test_strip("one") + "\n" + test_strip("two", 3), test_palette());
  ASSERT_EQ(fonts.size(), 2u);
  const Font& f = fonts[0];
  EXPECT_EQ(f.name, "one");
  EXPECT_EQ(f.line_height, 2);
  EXPECT_EQ(f.spacing, -1);
  const Glyph* space = f.glyph(' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->width, 2);
  EXPECT_EQ(space->image.height(), 2);
  for (int c = '!'; c <= '~'; ++c) {
    const Glyph* g = f.glyph(char(c));
    ASSERT_NE(g, nullptr) << char(c);
    EXPECT_EQ(g->width, c % 4 + 1) << char(c);
    EXPECT_EQ(g->image.height(), 2);
    EXPECT_EQ(g->image.at(g->width - 1, 1), opaque(kWhite)) << char(c);
    EXPECT_EQ(g->image.at(0, 0).a, 0) << char(c);
  }
  // A character the strip does not cover falls back to '?', so a newline still yields a glyph.
  EXPECT_EQ(f.glyph('\n'), f.glyph('?'));
  EXPECT_EQ(fonts[1].name, "two");
  EXPECT_EQ(fonts[1].line_height, 3);
}

TEST(Fonts, WidthRunsToTheLastOpaqueColumnOfAnyRow) {
  std::string s = test_strip("f", 3);
  // The '!' glyph: a gap column, then pixels in column 3 of its top row only.
  size_t at = s.find("glyph !\n") + 8;
  // Swaps out everything between the '!' label and the next one, keeping three rows. The top row
  // reaches column 3, so the width is 4 although the bottom row ends at column 0.
  s.replace(at, s.find("glyph \"") - at, "...W\n.\nW\n");
  auto fonts = parse_fonts("f.txt", s, test_palette());
  const Glyph* g = fonts.at(0).glyph('!');
  EXPECT_EQ(g->width, 4);
  EXPECT_EQ(g->image.width(), 4);
  EXPECT_EQ(g->image.at(3, 0).a, 255);
  EXPECT_EQ(g->image.at(0, 2).a, 255);
  EXPECT_EQ(g->image.at(1, 0).a, 0);
}

class BadFont : public testing::TestWithParam<BadCase> {};

TEST_P(BadFont, NamesLineAndFault) {
  const BadCase& c = GetParam();
  AssetError e = error_of([&] { parse_fonts("fonts/x.txt", c.text, test_palette()); });
  EXPECT_EQ(e.file, "fonts/x.txt");
  EXPECT_EQ(e.line, c.line);
  EXPECT_NE(e.fault.find(c.fault), std::string::npos) << e.what();
}

// Changes the first match only, which is why WW.. hits the '!' glyph. The text from must occur in
// s: otherwise find gives npos and replace throws std::out_of_range.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

std::string cut_at(const std::string& s, const std::string& from) {
  return s.substr(0, s.find(from));
}

const std::string kStrip = test_strip("f");

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFont,
    testing::Values(
        BadCase{"label out of order", replaced(kStrip, "glyph B", "glyph C"), glyph_line('B'),
                "expected glyph 'B' here, found 'C'"},
        BadCase{"label of two characters", replaced(kStrip, "glyph B", "glyph BB"), glyph_line('B'),
                "single character"},
        BadCase{"missing height", replaced(kStrip, "height 2", "# none"), glyph_line('!'),
                "missing 'height N'"},
        BadCase{"missing space", replaced(kStrip, "space 2", ""), glyph_line('!'),
                "missing 'space N'"},
        BadCase{"spacing not a number", replaced(kStrip, "spacing -1", "spacing x"), 4,
                "spacing N"},
        BadCase{"unknown keyword", replaced(kStrip, "spacing -1", "kerning 1"), 4,
                "unknown keyword 'kerning'"},
        BadCase{"row wider than the cell", replaced(kStrip, "WW..\n", "WW.....\n"),
                glyph_line('!') + 2, "wider than the cell"},
        BadCase{"unknown palette char", replaced(kStrip, "WW..\n", "WQ\n"), glyph_line('!') + 2,
                "'Q' at column 2"},
        BadCase{"too few rows", replaced(kStrip, "glyph B\n.\n", "glyph B\n"), glyph_line('C') - 1,
                "too few rows"},
        BadCase{"too many rows", replaced(kStrip, "glyph B\n.\n", "glyph B\nW\n.\n"),
                glyph_line('B') + 3, "too many rows"},
        BadCase{"glyph with no pixels", replaced(kStrip, "glyph B\n.\nWWW..", "glyph B\n.\n.."),
                glyph_line('B'), "no opaque pixels"},
        BadCase{"strip stops early", cut_at(kStrip, "glyph z"), glyph_line('z') - 1,
                "ends before glyph 'z'"},
        BadCase{"next font before the strip ends", cut_at(kStrip, "glyph z") + test_strip("g"),
                glyph_line('z'), "ends before glyph 'z'"},
        BadCase{"glyph after the tilde", kStrip + "glyph !\nW\nW\n", glyph_line('~') + 3,
                "complete"},
        BadCase{"ends mid-glyph", cut_at(kStrip, "glyph z") + "glyph z\nW\n", glyph_line('z') + 1,
                "ends in the middle"},
        BadCase{"duplicate font", kStrip + kStrip, glyph_line('~') + 3, "already defined"},
        BadCase{"header after the first glyph", replaced(kStrip, "glyph B", "cell 4\nglyph B"),
                glyph_line('B'), "before the first glyph"}));

// --- Damaged texts ---------------------------------------------------------------------------

// Damages a text as an editor slip would: a character changed, a line lost or doubled.
std::string damaged(std::string text, Random& rng) {
  int edits = int(rng.irandom_range(1, 3));
  // Erasing may empty the text, which then has no position to pick: size() - 1 would be -1.
  for (int e = 0; e < edits && !text.empty(); ++e) {
    size_t at = static_cast<size_t>(rng.irandom(static_cast<long long>(text.size()) - 1));
    size_t begin = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    // A last line without a newline runs to the end of the text, since the npos from find is cut
    // down to size() - 1. The newline belongs to the range, so a line is lost or doubled whole.
    size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    switch (rng.irandom(2)) {
      case 0:
        text[at] = rng.choose({' ', '\n', '#', '.', 'W', 'K', 'Q', '9', '-', '~'});
        break;
      case 1:
        text.erase(begin, end - begin);
        break;
      default:
        text.insert(begin, text.substr(begin, end - begin));
        break;
    }
  }
  return text;
}

TEST(DamagedTexts, GiveAResultOrAnAssetErrorOnOneOfTheirLines) {
  Random rng(20240601);
  std::string sprite_text =
      "sprite a\nsize 3 2\norigin 1 2\nbox 0 0 2 1\nframes 2\nframe\n"
      "KW.\n.r.\nframe\n...\nW.W\nsprite b\nsize 1 1\nframe\nK\n";
  std::string font_text = test_strip("f", 3);
  Palette palette = test_palette();
  int errors = 0;
  for (int i = 0; i < 400; ++i) {
    bool sprite = i % 2 == 0;
    std::string text = damaged(sprite ? sprite_text : font_text, rng);
    int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
    // Parsing without an error is fine, since damage can leave a legal text, such as origin 9 2
    // for origin 1 2. Any other exception type escapes and fails the test.
    try {
      if (sprite) {
        parse_sprites("s.txt", text, palette);
      } else {
        parse_fonts("f.txt", text, palette);
      }
    } catch (const AssetError& e) {
      ++errors;
      EXPECT_GE(e.line, 1) << text;
      EXPECT_LE(e.line, lines) << text;
      EXPECT_FALSE(e.fault.empty());
    }
  }
  EXPECT_GT(errors, 200);  // most damage is caught
}

}  // namespace
}  // namespace glacimo
