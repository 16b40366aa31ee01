// What the run draws, in pixels: the penguin flashing white under the star and showing on both
// sides while it crosses a side edge, the outline pass behind the world, and the currency icon
// of the score display beside its count.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/gfx/canvas.hpp"
#include "run/run_fixture.hpp"
#include "support/test_sprites.hpp"
#include "world/scenery.hpp"

namespace glacimo {
namespace {

using test::RunFixture;

constexpr Color kRed{200, 30, 30};

struct Drawing : ::testing::Test {
  Drawing() : run(1) {
    run.until([&] { return run.penguin()->ground; });
    // A still view of the sky with nothing in it but what a test puts there.
    run.camera().destroy();
    run.world().each<objEntity>([&](objEntity& e) { e.visible = e.is<objPlayer>(); });
    red = test::make_sprite("red", {std::vector<std::string>(16, std::string(16, 'r'))}, 8, 16,
                            {{'r', kRed}});
  }
  // Puts the penguin, in its red test picture, in the air at a view position; after a frame,
  // the pixel at (vx, vy) of the picture drawn then.
  Pixel penguin_pixel_after_frame(double x, double view_y, int vx, int vy) {
    objPlayer& p = *run.penguin();
    p.enabled = false;  // keeps the test picture
    p.sprite = &red;
    p.x = x;
    p.y = run.view().top() + view_y;
    p.hspeed = p.vspeed = 0;
    p.g = 0;
    p.ground = false;
    p.xscale = p.yscale = 1;
    run.frames(1);
    return run.platform().last_frame().at(vx, vy);
  }
  RunFixture run;
  Sprite red;
};

TEST_F(Drawing, UnderTheStarThePenguinFlashesWhiteFiveFramesInTen) {
  struct Case {
    int invincible;  // before the frame, which counts it down by one
    Color seen;
  };
  // (Counts that reach a multiple of five also spark a hit effect over it; these do not.)
  for (const Case& c :
       {Case{12, kWhite}, Case{7, kRed}, Case{17, kRed}, Case{22, kWhite}, Case{0, kRed}}) {
    run.penguin()->invincible = c.invincible;
    EXPECT_EQ(penguin_pixel_after_frame(90, 100, 90, 92), opaque(c.seen)) << c.invincible;
  }
}

TEST_F(Drawing, CrossingTheRightEdgeItShowsAtTheLeftEdgeToo) {
  // At x 176 the picture spans 168 to 183; its copy a view's width to the left, -12 to 3.
  EXPECT_EQ(penguin_pixel_after_frame(176, 100, 2, 92), opaque(kRed));
  EXPECT_EQ(run.platform().last_frame().at(170, 92), opaque(kRed));
  EXPECT_EQ(run.platform().last_frame().at(5, 92), opaque(kSky));
}

TEST_F(Drawing, TheOutlinePassRingsOutlinedEntitiesButNotThePenguin) {
  const Sprite square = test::make_block(6, 6, 0, 0);
  auto& door = run.world().create<objDoor>(40, run.view().top() + 50);
  door.sprite = &square;
  penguin_pixel_after_frame(120, 100, 0, 0);
  const Image& f = run.platform().last_frame();
  EXPECT_EQ(f.at(39, 52), opaque(kBlack));  // left of the square
  EXPECT_EQ(f.at(46, 52), opaque(kBlack));  // right of it
  EXPECT_EQ(f.at(42, 49), opaque(kBlack));  // above
  EXPECT_EQ(f.at(42, 52), opaque(kWhite));  // the square itself
  EXPECT_EQ(f.at(39, 49), opaque(kSky));    // not at the corners
  // The penguin at x 120 spans 112 to 127 and has no ring.
  EXPECT_EQ(f.at(112, 92), opaque(kRed));
  EXPECT_EQ(f.at(111, 92), opaque(kSky));
}

TEST_F(Drawing, ASolidDrawsItsOwnOutlinePictureBehindItself) {
  const Sprite ring = test::make_sprite("ring", {{"yyyyyy", "y....y", "y....y", "yyyyyy"}}, 1, 1,
                                        {{'y', Color{250, 220, 40}}});
  const Sprite body = test::make_block(4, 2, 0, 0);
  auto& block = run.world().create<objBlock>(60, run.view().top() + 40);
  block.sprite = &body;
  block.outline_index = &ring;
  penguin_pixel_after_frame(150, 100, 0, 0);
  const Image& f = run.platform().last_frame();
  EXPECT_EQ(f.at(59, 40), opaque(Color{250, 220, 40}));  // the outline picture, in its colours
  EXPECT_EQ(f.at(64, 42), opaque(Color{250, 220, 40}));
  EXPECT_EQ(f.at(60, 40), opaque(kWhite));  // the block over it
}

}  // namespace
}  // namespace glacimo

namespace glacimo {
namespace {

// Pixels other than the sky in a 24 x 24 square round the penguin, drawn in a see-through test
// picture so that only what it wears shows.
int worn_pixels(bool demon) {
  test::RunFixture run(4);
  run.platform().set_month(11);  // the knitted hat of the ice caves
  run.world().start_screen("level");
  run.until([&] { return run.penguin() != nullptr && run.penguin()->ground; });
  run.camera().destroy();
  run.world().each<objEntity>([&](objEntity& e) { e.visible = e.is<objPlayer>(); });
  run.world().backdrop.layers = {};
  const Sprite clear =
      test::make_sprite("clear", {std::vector<std::string>(16, "................")}, 8, 16, {});
  objPlayer& p = *run.penguin();
  p.enabled = false;
  p.sprite = &clear;
  p.invincible = -10 * kFramesPerSecond;
  p.x = 90;
  p.y = run.view().top() + 100;
  p.hspeed = p.vspeed = p.g = 0;
  p.ground = false;
  run.level().demon = demon;
  run.frames(1);
  const Image& f = run.platform().last_frame();
  const Pixel sky = f.at(0, 0);
  int worn = 0;
  for (int y = 100 - 20; y < 100 + 4; ++y)
    for (int x = 90 - 12; x < 90 + 12; ++x) worn += f.at(x, y) != sky ? 1 : 0;
  return worn;
}

TEST(PenguinHat, TheIceCavesHatInNovemberIsWornByThePenguinOnly) {
  EXPECT_GT(worn_pixels(false), 10);
  EXPECT_EQ(worn_pixels(true), 0);
}

}  // namespace
}  // namespace glacimo

namespace glacimo {
namespace {

constexpr Color kGround{255, 0, 255};  // in neither the count nor any icon

// The bounding box of the pixels of the score band (the top 24 rows, from column from_x on)
// where a picture differs from another, or from the plain ground; empty when none do.
struct Extent {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};
Extent differing(const Image& a, const Image* b, int from_x) {
  Extent e;
  for (int y = 0; y < 24; ++y)
    for (int x = from_x; x < a.width(); ++x)
      if (a.at(x, y) != (b != nullptr ? b->at(x, y) : opaque(kGround))) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
      }
  return e;
}

// The columns from the first to the last one with an opaque pixel in an icon's first frame.
int shown_columns(const Sprite& icon) {
  int first = icon.width, last = -1;
  const Image& f = icon.frame(0);
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x)
      if (f.at(x, y).a > 0) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return last - first + 1;
}

// The score display as the run draws it, on the plain ground, with a given icon and count.
Image score_display(objLevel& level, const Sprite* icon, double count) {
  const View& v = level.world().view;
  Canvas canvas(int(v.width), int(v.height));
  canvas.set_offset(v.left(), v.top());
  canvas.clear(kGround);
  level.sprite = icon;
  level.coins = count;
  level.on_draw(canvas);
  return canvas.frame();
}

TEST(ScoreDisplay, TheCurrencyIconSitsBesideTheCountClearOfItWhateverTheirSizes) {
  // Stand-ins of other sizes and origins beside each episode's own icon.
  const Sprite stand_ins[] = {test::make_block(16, 16, 0, 0), test::make_block(24, 6, 24, 6),
                              test::make_block(3, 3, 1, 1), test::make_block(9, 12, 2, 11)};
  int own_icons = 0;
  for (int lvl = 1; lvl <= 4; ++lvl) {
    test::RunFixture run(lvl);
    run.frames(1);
    objLevel& level = run.level();
    const int width = int(run.view().width);
    std::vector<const Sprite*> icons;
    if (level.sprite != nullptr) icons.push_back(level.sprite);
    own_icons += level.sprite != nullptr;
    for (const Sprite& s : stand_ins) icons.push_back(&s);
    for (const Sprite* icon : icons) {
      // The same icon made see-through: the count alone, laid out as beside the icon.
      Sprite hidden = *icon;
      for (Image& f : hidden.frames) f = Image(f.width(), f.height());
      for (double count : {0.0, 7.0, 41.0, 888.0, 1234.0, 99999.0}) {
        const std::string what = "episode " + std::to_string(lvl) + ", a " +
                                 std::to_string(icon->width) + " px icon, count " +
                                 std::to_string(int(count));
        const Image alone = score_display(level, &hidden, count);
        const Image both = score_display(level, icon, count);
        // Right of the points in the middle, the count with its outline ...
        const Extent text = differing(alone, nullptr, width / 2 + 16);
        // ... and the icon, which is all that the see-through one leaves out.
        const Extent drawn = differing(both, &alone, 0);
        ASSERT_FALSE(text.empty()) << what;
        ASSERT_FALSE(drawn.empty()) << what;
        EXPECT_LT(text.right + 1, drawn.left) << what << ": a clear column between them";
        EXPECT_EQ(drawn.right - drawn.left, shown_columns(*icon) - 1) << what << ": all of it";
        // Level with the count, not pushed above or below it.
        const int middle = (drawn.top + drawn.bottom) / 2;
        EXPECT_GE(middle, text.top) << what;
        EXPECT_LE(middle, text.bottom) << what;
      }
    }
  }
  EXPECT_GT(own_icons, 0) << "at least the graveyard's soul";
}

}  // namespace
}  // namespace glacimo
