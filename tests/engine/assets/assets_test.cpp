// Loading a set of asset files (palette first, clashes between files, a failed load that keeps
// what was loaded) and the game's own bundled assets.
#include "engine/assets/assets.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glacimo {
namespace {

// Feeds in-memory file lists, then the real bundled set, to Assets and checks what can be looked
// up afterwards. The first tests draw on kSprites and strip(), both painted in the colour 'K', so
// neither loads without a palette that defines it. Lookups come in two kinds: the find_ calls give
// null for a name that is not there, while the plain accessors end the process. The later tests
// load the bundled files afresh and hold them to tables of colours, font measures and picture
// shapes, so a change to those assets has to be matched here.
const char* kSprites =
    "sprite dot\n"
    "size 1 1\n"
    "frame\n"
    "K\n";

std::string strip(const char* name) {
  // Four header lines are followed by one block for each of the 94 characters from '!' to '~', in
  // code order, because a strip that skips or reorders one is refused. Space has no block; its
  // width comes from the space line.
  std::string s = std::string("font ") + name + "\nheight 1\ncell 2\nspace 1\n";
  for (int c = '!'; c <= '~'; ++c) s += "glyph " + std::string(1, char(c)) + "\nK\n";
  return s;
}

TEST(Assets, LoadsThePaletteFirstWhateverTheOrder) {
  std::string font = strip("small");
  // The palette is last in the list, so parsing in list order would meet 'K' before it was defined
  // and throw.
  std::vector<BundledAsset> files = {
      {"sprites/a.txt", kSprites}, {"fonts/small.txt", font}, {"palette.txt", "K ink 1 2 3\n"}};
  Assets a;
  a.load(files);
  const Sprite* dot = a.find_sprite("dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->frames[0].at(0, 0), (Pixel{1, 2, 3, 255}));
  ASSERT_NE(a.find_font("small"), nullptr);
  EXPECT_EQ(&a.font("small"), a.find_font("small"));
  EXPECT_EQ(a.find_sprite("none"), nullptr);
  EXPECT_EQ(a.find_font("none"), nullptr);
  EXPECT_EQ(a.find_sound("none"), nullptr);
  EXPECT_EQ(a.find_music("none"), nullptr);
}

TEST(Assets, FaultsNameTheFileAndLine) {
  struct Case {
    const char* what;
    std::vector<BundledAsset> files;
    std::string file;
    // Counted from 1; 0 marks a fault of the whole file, such as a missing palette or a path of
    // unknown kind.
    int line;
    const char* fault;
  };
  const char* pal = "K ink 1 2 3\n";
  std::vector<Case> cases = {
      {"no palette", {{"sprites/a.txt", kSprites}}, "assets/palette.txt", 0, "missing"},
      {"bad palette", {{"palette.txt", "K ink 1 2\n"}}, "assets/palette.txt", 1, "words"},
      {"same sprite in two files",
       {{"palette.txt", pal}, {"sprites/a.txt", kSprites}, {"sprites/b.txt", kSprites}},
       "assets/sprites/b.txt",
       1,
       "already defined in assets/sprites/a.txt"},
      {"sprite with a colour the palette lacks",
       {{"palette.txt", "W white 255 255 255\n"}, {"sprites/a.txt", kSprites}},
       "assets/sprites/a.txt",
       4,
       "'K'"},
      {"file of no known kind",
       {{"palette.txt", pal}, {"levels.txt", ""}},
       "assets/levels.txt",
       0,
       "not a kind of asset"},
  };
  for (const Case& c : cases) {
    Assets a;
    try {
      a.load(c.files);
      ADD_FAILURE() << c.what << ": no AssetError";
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file, c.file) << c.what;
      EXPECT_EQ(e.line, c.line) << c.what;
      EXPECT_NE(e.fault.find(c.fault), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(Assets, AFailedLoadKeepsWhatWasLoaded) {
  Assets a;
  a.load(std::vector<BundledAsset>{{"palette.txt", "K ink 1 2 3\n"}, {"sprites/a.txt", kSprites}});
  const Sprite* dot = a.find_sprite("dot");
  ASSERT_NE(dot, nullptr);
  // The first two files are well formed and only the third fails, having a frame before any size.
  // If load changed the object as it went, the new ink and the sprite "other" could already be in
  // place.
  std::vector<BundledAsset> broken = {{"palette.txt", "K ink 9 9 9\n"},
                                      {"sprites/a.txt", "sprite other\nsize 1 1\nframe\nK\n"},
                                      {"sprites/b.txt", "sprite x\nframe\n"}};
  EXPECT_THROW(a.load(broken), AssetError);
  // Compares addresses, not contents: a Sprite pointer taken before the failed load must still be
  // the stored one.
  EXPECT_EQ(a.find_sprite("dot"), dot);
  EXPECT_EQ(a.find_sprite("other"), nullptr);
  EXPECT_EQ(a.palette().colour('K'), (Color{1, 2, 3}));
}

TEST(AssetsDeathTest, AMissingNameIsAProgrammerErrorThatNamesIt) {
  Assets a;
  // Each statement runs in a child process, so the same empty Assets serves all four checks.
  EXPECT_DEATH(a.sprite("penguin_idle"), "sprite named \"penguin_idle\"");
  EXPECT_DEATH(a.font("nofont"), "font named \"nofont\"");
  EXPECT_DEATH(a.sound("boom"), "sound named \"boom\"");
  EXPECT_DEATH(a.music("tune"), "music piece named \"tune\"");
}

// --- The game's own assets -----------------------------------------------------------------

TEST(BundledAssets, LoadAndHoldTheColoursTheGameNames) {
  Assets a;
  ASSERT_NO_THROW(a.load_bundled());
  const Palette& p = a.palette();
  std::vector<Color> named = {
      kBlack,          kWhite,         kInk,           kSky,           {153, 229, 80},
      {75, 105, 47},   {106, 190, 48}, {248, 232, 64}, {208, 70, 72},  {210, 125, 44},
      {210, 170, 153}, {118, 66, 138}, {99, 155, 255}, {89, 125, 206}, {222, 238, 214},
      {113, 149, 161}, {113, 76, 48},  {48, 52, 109},  {55, 148, 110}, {142, 202, 236}};
  // Searches by colour value over the whole character table, so the palette file may give a colour
  // another character without failing here.
  for (Color c : named) {
    bool found = false;
    for (const auto& entry : p.by_char) found = found || (entry && *entry == c);
    EXPECT_TRUE(found) << int(c.r) << " " << int(c.g) << " " << int(c.b);
  }
  EXPECT_EQ(p.colour(p.char_by_name.at("white")), kWhite);
  EXPECT_EQ(p.colour(p.char_by_name.at("ink")), kInk);
}

TEST(BundledAssets, EveryFontCoversEveryPrintableCharacter) {
  Assets a;
  a.load_bundled();
  struct Expect {
    const char* name;
    int spacing, min_height, max_height;
  };
  for (Expect e : {Expect{"title", -1, 14, 18}, Expect{"button", 1, 9, 10}, Expect{"menu", 1, 6, 8},
                   Expect{"button_castle", 1, 9, 10}, Expect{"button_halloween", 1, 9, 10}}) {
    const Font* f = a.find_font(e.name);
    ASSERT_NE(f, nullptr) << e.name;
    EXPECT_EQ(f->spacing, e.spacing) << e.name;
    EXPECT_GE(f->line_height, e.min_height) << e.name;
    EXPECT_LE(f->line_height, e.max_height) << e.name;
    EXPECT_GT(f->glyph(' ')->width, 0) << e.name;
    for (int c = Font::kFirstChar; c <= Font::kLastChar; ++c) {
      const Glyph* g = f->glyph(char(c));
      ASSERT_NE(g, nullptr) << e.name << " " << char(c);
      // glyph() answers with the '?' glyph for a character it has none for, so a non-null result
      // proves little; the address must be that of the character's own slot.
      EXPECT_EQ(g, &f->glyphs[size_t(c - Font::kFirstChar)]) << e.name << " " << char(c);
      EXPECT_EQ(g->image.height(), f->line_height) << e.name << " " << char(c);
      // Tintable: every pixel drawn is white.
      for (int y = 0; y < g->image.height(); ++y) {
        for (int x = 0; x < g->image.width(); ++x) {
          Pixel px = g->image.at(x, y);
          EXPECT_TRUE(px.a == 0 || px == opaque(kWhite)) << e.name << " " << char(c);
        }
      }
    }
  }
}

// The episodes swap the button font for their own, so a label must take the same room in each:
// the same line height and spacing, and every glyph as wide as the button font's.
TEST(BundledAssets, TheEpisodeButtonFontsKeepTheButtonFontsMeasures) {
  Assets a;
  a.load_bundled();
  const Font* button = a.find_font("button");
  ASSERT_NE(button, nullptr);
  // Measured against the loaded button font, not fixed numbers, so widening one of its glyphs
  // means widening the same glyph in both episode fonts.
  for (const char* name : {"button_castle", "button_halloween"}) {
    const Font* f = a.find_font(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->line_height, button->line_height) << name;
    EXPECT_EQ(f->spacing, button->spacing) << name;
    for (int c = Font::kFirstChar; c <= Font::kLastChar; ++c)
      EXPECT_EQ(f->glyph(char(c))->width, button->glyph(char(c))->width) << name << " " << char(c);
  }
}

// The screens draw these pictures by name at these origins and step through these frames.
TEST(BundledAssets, TheScreensPicturesHaveTheirAgreedShapes) {
  Assets a;
  a.load_bundled();
  struct Expect {
    const char* name;
    int width, height, origin_x, origin_y, frames;
  };
  // Origins are half the size, rounded down, as in 3 wide with origin 1 for the slider end. The
  // exceptions are the slider track, held at the middle of its left edge, and the background and
  // border, held at their top left corner.
  const Expect pictures[] = {
      {"spr_tickbox", 14, 14, 7, 7, 3},
      {"spr_slider_track", 4, 6, 0, 3, 2},
      {"spr_slider_end", 3, 6, 1, 3, 2},
      {"spr_slider_knob", 8, 12, 4, 6, 2},
      {"spr_pause_button", 20, 20, 10, 10, 4},
      {"spr_jump_button", 40, 24, 20, 12, 4},
      {"spr_music_button", 16, 16, 8, 8, 4},
      {"spr_level1", 32, 40, 16, 20, 4},
      {"spr_level2", 32, 40, 16, 20, 4},
      {"spr_level3", 32, 40, 16, 20, 4},
      {"spr_level4", 32, 40, 16, 20, 4},
      {"spr_lock", 14, 16, 7, 8, 1},
      {"spr_panel", 164, 64, 82, 32, 1},
      {"bg_newtop", 64, 64, 0, 0, 1},
      {"spr_border", 32, 8, 0, 0, 3},
      {"spr_unlock_effect", 64, 64, 32, 32, 10},
      {"spr_snow_banner", 120, 24, 60, 12, 8},
      {"spr_controls_keys", 80, 56, 40, 28, 12},
      {"spr_controls_tilt", 80, 56, 40, 28, 12},
      {"spr_controls_touch", 80, 56, 40, 28, 12},
      {"spr_controls_swipe", 80, 56, 40, 28, 12},
  };
  for (const Expect& e : pictures) {
    const Sprite* s = a.find_sprite(e.name);
    ASSERT_NE(s, nullptr) << e.name;
    EXPECT_EQ(s->width, e.width) << e.name;
    EXPECT_EQ(s->height, e.height) << e.name;
    EXPECT_EQ(s->origin_x, e.origin_x) << e.name;
    EXPECT_EQ(s->origin_y, e.origin_y) << e.name;
    EXPECT_EQ(s->frame_count(), e.frames) << e.name;
  }
}

}  // namespace
}  // namespace glacimo
