// Offscreen images (targeting, drawing, loss), the backdrop layers, and PNG files.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/gfx/canvas.hpp"
#include "support/pixel_art.hpp"

namespace glacimo {
namespace {

using test::picture;
using test::Rows;

constexpr Color kRed{255, 0, 0};

TEST(CanvasSurface, TargetingDrawsIntoTheImageWithoutTheOffset) {
  Canvas c(4, 4);
  c.clear(kBlack, 0);
  c.set_offset(100, 50);
  SurfaceId s = c.create_surface(3, 2);
  ASSERT_TRUE(c.surface_exists(s));
  EXPECT_EQ(picture(*c.surface_image(s)), (Rows{"...", "..."}));  // starts transparent
  ASSERT_TRUE(c.set_target(s));
  EXPECT_EQ(c.offset_x(), 0);
  EXPECT_EQ(c.offset_y(), 0);
  c.draw_point(2, 1, kRed);
  // Switching from one image to another keeps the view's offset for later.
  SurfaceId t = c.create_surface(1, 1);
  ASSERT_TRUE(c.set_target(t));
  c.clear(kRed);
  c.reset_target();
  EXPECT_EQ(c.offset_x(), 100);
  EXPECT_EQ(c.offset_y(), 50);
  EXPECT_EQ(picture(*c.surface_image(s)), (Rows{"...", "..R"}));
  EXPECT_EQ(picture(c.frame()), (Rows(4, "....")));

  c.set_offset(0, 0);
  c.draw_surface(s, 1, 1, 1, 2);  // scaled about its top-left corner
  EXPECT_EQ(picture(c.frame()), (Rows{"....", "....", "....", "...R"}));
}

TEST(CanvasSurface, TintAndOpacity) {
  Canvas c(2, 1);
  SurfaceId s = c.create_surface(1, 1);
  ASSERT_TRUE(c.set_target(s));
  c.clear(kWhite);
  c.reset_target();
  c.frame().fill(opaque(kBlack));
  c.draw_surface(s, 1, 0, 1, 1, {255, 0, 0}, 0.5);
  EXPECT_EQ(c.frame().at(1, 0), (Pixel{128, 0, 0, 255}));
  EXPECT_EQ(c.frame().at(0, 0), opaque(kBlack));
}

TEST(CanvasSurface, LostImagesAreGoneForGood) {
  Canvas c(3, 3);
  c.clear(kBlack, 0);
  SurfaceId s = c.create_surface(3, 3);
  ASSERT_TRUE(c.set_target(s));
  c.clear(kRed);
  c.reset_target();
  c.lose_surfaces();
  EXPECT_FALSE(c.surface_exists(s));
  EXPECT_EQ(c.surface_image(s), nullptr);
  EXPECT_FALSE(c.set_target(s));
  c.draw_surface(s, 0, 0);
  c.draw_point(1, 1, kRed);  // still drawing into the frame
  EXPECT_EQ(picture(c.frame()), (Rows{"...", ".R.", "..."}));
  // A new image never takes the lost one's id.
  SurfaceId t = c.create_surface(3, 3);
  EXPECT_NE(t, s);
  EXPECT_TRUE(c.surface_exists(t));
  EXPECT_FALSE(c.surface_exists(s));
}

TEST(CanvasSurface, ImageLostWhileTargetedSwallowsDrawing) {
  Canvas c(3, 3);
  c.clear(kBlack, 0);
  c.set_offset(7, 7);
  SurfaceId s = c.create_surface(3, 3);
  ASSERT_TRUE(c.set_target(s));
  c.free_surface(s);
  c.draw_rect(0, 0, 2, 2, kRed, 1);
  c.clear(kRed);
  c.reset_target();
  EXPECT_EQ(picture(c.frame()), (Rows(3, "...")));
  EXPECT_EQ(c.offset_x(), 7);
  EXPECT_FALSE(c.surface_exists(s));
  c.free_surface(s);  // twice is harmless
  EXPECT_FALSE(c.surface_exists(kNoSurface));
  EXPECT_EQ(c.create_surface(0, 5), kNoSurface);
  EXPECT_EQ(c.create_surface(-1, 5), kNoSurface);
}

struct Tiling {
  const char* name;
  double x, y;
  bool htiled, vtiled;
  int scrolls;  // scroll() calls with speeds (1, 1) before drawing
  Rows expected;
};

class BackdropTiling : public testing::TestWithParam<Tiling> {};

TEST_P(BackdropTiling, CoversTheTargetFromItsOffset) {
  const Tiling& p = GetParam();
  Sprite tile = test::sprite_of({{"RG", "BW"}}, 1, 1);  // the origin plays no part
  Backdrop b;
  BackdropLayer& l = b.layers[1];
  l.visible = true;
  l.image = &tile;
  l.x = p.x, l.y = p.y;
  l.htiled = p.htiled, l.vtiled = p.vtiled;
  l.hscroll = l.vscroll = 1;
  for (int i = 0; i < p.scrolls; ++i) b.scroll();
  Canvas c(5, 3);
  c.clear(kBlack, 0);
  c.set_offset(33, 17);  // the camera does not move the backdrop
  c.draw_backdrop(b, false);
  EXPECT_EQ(picture(c.frame()), p.expected);
}

const Rows kShiftedRight = {"GRGRG", "WBWBW", "GRGRG"};

INSTANTIATE_TEST_SUITE_P(
    Canvas, BackdropTiling,
    testing::Values(Tiling{"AtZero", 0, 0, true, true, 0, {"RGRGR", "BWBWB", "RGRGR"}},
                    Tiling{"ShiftedOne", 1, 0, true, true, 0, kShiftedRight},
                    Tiling{"ShiftedBackOne", -1, 0, true, true, 0, kShiftedRight},
                    Tiling{"HugeOffset", 2000001, -4000000, true, true, 0, kShiftedRight},
                    Tiling{"RoundedOffset", 0.6, 0.2, true, true, 0, kShiftedRight},
                    Tiling{"Scrolled", 0, 0, true, true, 1, {"WBWBW", "GRGRG", "WBWBW"}},
                    Tiling{"Single", 1, 1, false, false, 0, {".....", ".RG..", ".BW.."}},
                    Tiling{"RowOnly", 0, 1, true, false, 1, {".....", ".....", "GRGRG"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasBackdrop, DrawsOnlyVisibleLayersOfTheAskedKindWithBlendAndOpacity) {
  Sprite white = test::sprite_of({{"W"}});
  Sprite red = test::sprite_of({{"R"}});
  Backdrop b;
  b.layers[0] = {.visible = true, .image = &white, .blend = {0, 255, 0}, .alpha = 0.5};
  b.layers[1] = {.visible = true, .image = &red, .foreground = true};
  b.layers[2] = {.visible = false, .image = &red};
  Canvas c(2, 2);
  c.frame().fill(opaque(kBlack));
  c.draw_backdrop(b, false);
  EXPECT_EQ(c.frame().at(1, 1), (Pixel{0, 128, 0, 255}));
  c.draw_backdrop(b, true);
  EXPECT_EQ(picture(c.frame()), (Rows{"RR", "RR"}));
  EXPECT_EQ(b.clear, kBlack);  // the clear colour is the caller's to apply
}

// A world's frame: the clear unless the layers hide it, the layers behind, something drawn
// over them, the layers in front.
void draw_world_frame(Canvas& c, const Backdrop& b, const Sprite& thing) {
  if (!c.backdrop_covers(b)) c.clear(b.clear);
  c.draw_backdrop(b, false);
  c.draw_sprite(thing, 2, 1);
  c.draw_backdrop(b, true);
}

// The layers behind are composed once and copied while nothing of them changes: every frame
// must still show exactly what drawing them afresh shows (here into an offscreen image, which
// is always drawn afresh), as they move, change tint or opacity, or start hiding the clear.
TEST(CanvasBackdrop, ComposedLayersMatchDrawingThemAfresh) {
  Sprite mist = test::sprite_of({{"R.G", ".BW"}});
  Sprite wall = test::sprite_of({{"YRB", "GWK"}});
  Sprite thing = test::sprite_of({{"WW", "WW"}});
  for (Sprite* s : {&mist, &wall, &thing}) s->build_tables();
  Backdrop b;
  b.clear = {104, 184, 230};
  b.layers[0] = {.visible = true, .image = &mist, .foreground = true, .alpha = 0.5};
  b.layers[1] = {.visible = true, .image = &mist, .blend = {200, 100, 50}, .alpha = 0.5};
  b.layers[2] = {.visible = false, .image = &wall};
  const std::vector<std::function<void()>> changes = {
      [] {},                          // the same again
      [&] { b.layers[1].x += 0.4; },  // less than a pixel: the same picture
      [&] { b.layers[1].x += 0.3; },  // now a whole pixel further
      [&] {
        b.clear = {10, 20, 30};
      },                                  // another clear colour
      [&] { b.layers[1].alpha = 0.25; },  // another opacity
      [&] {
        b.layers[1].blend = {9, 250, 9};
      },                                    // another tint
      [&] { b.layers[2].visible = true; },  // an opaque layer hides the clear
      [&] { b.layers[2].y += 1; },          // and moves
      [&] { b.layers[2].alpha = 0.5; },     // and lets the clear show again
      [&] { b.layers[1].visible = b.layers[2].visible = false; },  // nothing behind
  };
  Canvas c(7, 5);
  const SurfaceId afresh = c.create_surface(7, 5);
  for (size_t step = 0; step < changes.size(); ++step) {
    changes[step]();
    c.frame().fill({1, 2, 3, 255});  // last frame's pixels must not show through
    draw_world_frame(c, b, thing);
    ASSERT_TRUE(c.set_target(afresh));
    draw_world_frame(c, b, thing);
    c.reset_target();
    const Image& shown = c.frame();
    const Image& expected = *c.surface_image(afresh);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        ASSERT_EQ(shown.at(x, y), expected.at(x, y)) << "step " << step << " at " << x << "," << y;
  }
}

// A tinted, half-transparent layer is drawn from a copy with the tint and opacity applied: the
// same pixels as drawing the picture with them, over opaque and over transparent pixels.
TEST(CanvasBackdrop, TintedLayerMatchesATintedSprite) {
  Sprite mist = test::sprite_of({{"RGBYWK", "W.RG.B"}});
  mist.build_tables();
  mist.frames[0].at(3, 0) = {77, 133, 201, 91};  // a half-transparent pixel of its own
  mist.build_tables();
  for (Pixel under : {Pixel{40, 90, 140, 255}, Pixel{40, 90, 140, 0}, Pixel{40, 90, 140, 120}}) {
    Backdrop b;
    b.layers[0] = {.visible = true,
                   .image = &mist,
                   .x = 1,
                   .y = 1,
                   .htiled = false,
                   .vtiled = false,
                   .blend = {200, 100, 50},
                   .alpha = 0.7};
    Canvas layer(8, 4), sprite(8, 4);
    layer.frame().fill(under);
    sprite.frame().fill(under);
    layer.draw_backdrop(b, false);
    SpriteStyle st;
    st.tint = {200, 100, 50};
    st.alpha = 0.7;
    sprite.draw_sprite(mist, 1, 1, st);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(layer.frame().at(x, y), sprite.frame().at(x, y)) << x << "," << y;
  }
}

class PngFile : public testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("glacimo_png_" + std::to_string(::getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(PngFile, ReadsBackIdentically) {
  Image img(3, 2);
  img.at(0, 0) = {255, 0, 0, 255};
  img.at(1, 0) = {10, 20, 30, 40};
  img.at(2, 0) = {0, 0, 0, 0};
  img.at(0, 1) = {1, 2, 3, 255};
  img.at(1, 1) = {200, 201, 202, 128};
  img.at(2, 1) = {255, 255, 255, 1};
  std::string path = (dir / "shot.png").string();
  std::ofstream(path) << "an older file";
  ASSERT_TRUE(save_png(img, path));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&read, path.c_str()));
  read.format = PNG_FORMAT_RGBA;
  ASSERT_EQ(read.width, 3u);
  ASSERT_EQ(read.height, 2u);
  Image back(3, 2);
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, back.data(), 0, nullptr));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back.at(x, y), img.at(x, y)) << x << "," << y;
}

TEST_F(PngFile, FailureLeavesNothingBehind) {
  Image img(2, 2, opaque(kRed));
  EXPECT_FALSE(save_png(img, (dir / "missing" / "shot.png").string()));
  // The path is a folder: the temporary file is written but cannot replace it.
  std::filesystem::create_directory(dir / "taken");
  EXPECT_FALSE(save_png(img, (dir / "taken").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "taken.tmp"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
  EXPECT_FALSE(save_png(Image(), (dir / "empty.png").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
}

}  // namespace
}  // namespace glacimo
