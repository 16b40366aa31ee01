// The death screenshot: the cut round the penguin kept inside the frame at every edge (a death
// near the top framed in the dark border with the skull), the title and score written on it,
// its name, its saving at the end of the run (once, and not when the display lost it) and the
// deletion of the old pictures, which spares the player's own; and the picture's file, encoded
// off the game thread, as every reader of it finds it.
#include "world/screenshot.hpp"

#include <png.h>

#include <filesystem>
#include <regex>
#include <set>

#include "engine/gfx/color.hpp"
#include "platform/headless/temp_folder.hpp"
#include "run/run_fixture.hpp"
#include "world/art.hpp"

namespace glacimo {
namespace {

using test::GameFixture;
using test::RunFixture;

constexpr int kSide = 768;  // the cut of 256 device pixels, magnified three times

// Every view pixel a colour of its own, so a picture pixel tells where it came from.
Pixel marked(int vx, int vy) {
  return Pixel{std::uint8_t(vx), std::uint8_t(vy & 0xff), std::uint8_t(0x40 + (vy >> 8)), 255};
}

void mark_frame(Image& frame) {
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) frame.at(x, y) = marked(x, y);
}

bool same(Pixel p, Color c) { return p.r == c.r && p.g == c.g && p.b == c.b; }

struct Decoded {
  int width = 0, height = 0;
  std::vector<Pixel> pixels;
};

// From the file at `path`, or from the bytes in `bytes` when given.
Decoded read_png(const std::string& path, const std::string* bytes = nullptr) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded d;
  if (bytes != nullptr ? !png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())
                       : !png_image_begin_read_from_file(&image, path.c_str()))
    return d;
  image.format = PNG_FORMAT_RGBA;
  std::vector<Pixel> pixels(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return d;
  d.width = int(image.width);
  d.height = int(image.height);
  d.pixels = std::move(pixels);
  return d;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.start();
    f.frames(1);  // the fonts are loaded
    mark_frame(f.game->canvas().frame());
  }
  const Image& picture(const objScreenshot& shot) {
    const Image* image = f.game->canvas().surface_image(shot.image);
    EXPECT_NE(image, nullptr);
    return *image;
  }
  GameFixture f;
};

TEST_F(ScreenshotTest, TheCutStaysInsideTheFrameAndADeathNearTheTopIsFramed) {
  struct Case {
    const char* where;
    double view_y;     // the view's top in the world
    double px, py;     // the penguin in view pixels
    int cut_x, cut_y;  // the cut's corner in device pixels (the view times three)
    bool top;
  };
  const Case cases[] = {
      {"in the middle", 0, 90, 160, 270 - 128, 480 - 128, false},
      {"the view far down the shaft", 5000, 90, 160, 270 - 128, 480 - 128, false},
      {"at the left edge", 0, 10, 160, 0, 480 - 128, false},
      {"at the right edge", 0, 175, 160, 540 - 256, 480 - 128, false},
      {"at the bottom", 0, 90, 315, 270 - 128, 960 - 256, false},
      {"just below the top", 0, 90, 20, 270 - 128, 0, true},
      {"carried above the view", 0, 40, -5, 0, 0, true},
      {"in the top left corner", 0, 2, 2, 0, 0, true},
  };
  const Sprite* skull = test::game_assets().find_sprite("spr_skull");
  ASSERT_NE(skull, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    View& v = f.world().view;
    v.x = 0;
    v.y = c.view_y;
    objScreenshot& shot = take_screenshot(*f.game, c.px, v.y + c.py);
    EXPECT_EQ(shot.cut_x, c.cut_x);
    EXPECT_EQ(shot.cut_y, c.cut_y);
    EXPECT_EQ(shot.top_death, c.top);
    const Image& image = picture(shot);
    ASSERT_EQ(image.width(), kSide);
    ASSERT_EQ(image.height(), kSide);
    // A picture pixel shows the view pixel nine times smaller, counted from the cut.
    auto from_frame = [&](int i, int j) {
      return marked((shot.cut_x * 3 + i) / 9, (shot.cut_y * 3 + j) / 9);
    };
    if (!c.top) {
      for (auto [i, j] : {std::pair{0, 300}, {767, 300}, {400, 767}, {767, 767}, {300, 400}})
        EXPECT_EQ(image.at(i, j), from_frame(i, j)) << i << "," << j;
    } else {
      // The dark border on every side; inside it the skull's window shows the frame and its
      // bone is dark.
      for (auto [i, j] : {std::pair{10, 10}, {400, 760}, {760, 400}, {5, 400}})
        EXPECT_TRUE(same(image.at(i, j), kInk)) << i << "," << j;
      int window = 0, bone = 0;
      // The middle of each of the skull's pixels, 21 times over from the border in.
      for (int sy = 0; sy < 32; ++sy)
        for (int sx = 0; sx < 32; ++sx) {
          const int i = 48 + sx * 21 + 10, j = 48 + sy * 21 + 10;
          if (j < 160 || j > 640) continue;  // clear of the title and the score
          if (skull->frames[0].at(sx, sy).a == 0) {
            EXPECT_EQ(image.at(i, j), from_frame(i, j)) << sx << "," << sy;
            ++window;
          } else {
            EXPECT_TRUE(same(image.at(i, j), kInk)) << sx << "," << sy;
            ++bone;
          }
        }
      EXPECT_GT(window, 100);
      EXPECT_GT(bone, 50);
    }
    shot.destroy();
  }
}

TEST_F(ScreenshotTest, TheTitleIsCentredNearTheTopAndTheScoreShadowedAtTheBottomLeft) {
  objScreenshot& shot = take_screenshot(*f.game, 90, 160);
  const Image& image = picture(shot);
  // The marked frame holds no white and no black: both come from the texts.
  int left = kSide, right = -1, top = kSide, bottom = -1;
  int score_white = 0, score_black = 0, score_left = kSide;
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) {
      const Pixel p = image.at(i, j);
      const bool white = same(p, kWhite), black = same(p, kBlack);
      if (white && j < 384) {
        left = std::min(left, i);
        right = std::max(right, i);
        top = std::min(top, j);
        bottom = std::max(bottom, j);
      }
      if (j >= 600) {
        score_white += white;
        score_black += black;
        if (white || black) score_left = std::min(score_left, i);
      }
    }
  EXPECT_NEAR((left + right) / 2.0, kSide / 2.0, 12);  // the font's own spacing aside
  EXPECT_NEAR((top + bottom) / 2.0, 96, 8);
  EXPECT_GT(score_white, 500);
  EXPECT_GT(score_black, 100);  // the shadow peeks out below the white
  EXPECT_NEAR(score_left, 60, 6);
}

TEST(Screenshot, ARunEndsWithItsScreenshotSavedOnceUnderItsName) {
  RunFixture run(1, [](GlobalState& s) { s.totalgames = 41; });
  run.frames(30);
  run.level().points = 12;
  run.penguin()->destroy();
  // Named from the games before this one and a number from 0 to 100.
  std::smatch m;
  const std::string name = run.state().current_screen;
  ASSERT_TRUE(std::regex_match(name, m, std::regex(R"(screenshot41(\d+)\.png)"))) << name;
  EXPECT_LE(std::stoi(m[1]), 100);
  ASSERT_EQ(run.world().count<objScreenshot>(), 1);
  EXPECT_EQ(run.world().first<objScreenshot>()->points, 12);
  EXPECT_FALSE(run.f.storage().exists(name));  // pending until the transition ends
  ASSERT_TRUE(run.f.storage().write(name, "an older picture"));

  ASSERT_GT(run.f.until_screen("newtopscore", 60 * 20), 0);  // 12 is a new best
  EXPECT_EQ(run.world().count<objScreenshot>(), 0);
  // Read in the frame right after the closing one: the new picture, whole.
  const std::optional<std::string> bytes = run.f.storage().read(name);
  ASSERT_TRUE(bytes.has_value());
  const Decoded png = read_png("", &*bytes);
  EXPECT_EQ(png.width, kSide);
  EXPECT_EQ(png.height, kSide);
  EXPECT_EQ(run.f.storage().find("*.png"), std::vector<std::string>{name});
}

// Pictures saved one after another, each read back at once, while the image they came from is
// already drawn over: each reader finds the whole of its own picture, never the one before.
TEST(PictureFile, AReaderRightAfterTheSaveGetsTheWholeNewPicture) {
  TempFolder folder;
  FolderStorage storage(folder.path());
  ASSERT_TRUE(storage.write("shot.png", "an older picture"));
  for (int round = 0; round < 6; ++round) {
    Image image(96 + round, 64);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        image.at(x, y) = Pixel{std::uint8_t(x + round), std::uint8_t(y), std::uint8_t(round * 40),
                               std::uint8_t(255 - y)};
    const Image drawn = image;
    ASSERT_TRUE(save_picture(storage, "shot.png", image));
    image.fill(Pixel{1, 2, 3, 4});  // the surface goes on being drawn in
    const std::optional<std::string> bytes = storage.read("shot.png");
    ASSERT_TRUE(bytes.has_value()) << round;
    const Decoded png = read_png("", &*bytes);
    ASSERT_EQ(png.width, drawn.width()) << round;
    ASSERT_EQ(png.height, drawn.height()) << round;
    EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), drawn.data())) << round;
  }
  EXPECT_TRUE(storage.settle());
  EXPECT_EQ(storage.find("*"), std::vector<std::string>{"shot.png"});  // no temporary left
}

// A picture that cannot be saved: refused at once when the name may not be written or there
// is nothing to save, and reported by settle() when the folder does not take the file; the
// picture already there stays.
TEST(PictureFile, AFailedSaveIsReportedAndLeavesNothingBehind) {
  TempFolder folder;
  const Image image(8, 8, Pixel{9, 9, 9, 255});
  {
    FolderStorage storage(folder.path());
    ASSERT_TRUE(storage.write("kept.png", "the player's"));
    EXPECT_FALSE(save_picture(storage, "bad/name.png", image));
    EXPECT_FALSE(save_picture(storage, "empty.png", Image()));
    storage.keep_untouched("kept.png");
    EXPECT_FALSE(save_picture(storage, "kept.png", image));
    EXPECT_TRUE(storage.settle());
    EXPECT_EQ(storage.read("kept.png"), "the player's");
    EXPECT_FALSE(storage.exists("empty.png"));
  }
  const std::string gone = folder.path() + "/gone";
  FolderStorage storage(gone);
  std::filesystem::remove_all(gone);  // the folder went after the game started
  EXPECT_TRUE(save_picture(storage, "shot.png", image));
  EXPECT_FALSE(storage.settle());
  EXPECT_FALSE(storage.exists("shot.png"));
  // The next picture is not held up by the failed one.
  std::filesystem::create_directories(gone);
  EXPECT_TRUE(save_picture(storage, "shot.png", image));
  EXPECT_TRUE(storage.settle());
  EXPECT_TRUE(storage.exists("shot.png"));
}

TEST(Screenshot, TheNumberDrawnVariesFromRunToRun) {
  std::set<std::string> names;
  for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
    RunFixture run(1, {}, seed);
    run.frames(5);
    run.penguin()->destroy();
    names.insert(run.state().current_screen);
  }
  EXPECT_GE(names.size(), 3u);
}

TEST(Screenshot, AnImageTheDisplayLostIsNotSaved) {
  RunFixture run(1);
  run.frames(30);
  run.penguin()->destroy();
  run.f.game->canvas().lose_surfaces();
  ASSERT_GT(run.f.until_screen("menu", 60 * 20), 0);
  EXPECT_EQ(run.world().count<objScreenshot>(), 0);
  EXPECT_TRUE(run.f.storage().find("*.png").empty());
}

TEST(Screenshot, TakingOneDeletesAtMostFiveOfTheGamesPicturesAndNoneOfThePlayers) {
  RunFixture run(1);
  Storage& storage = run.f.storage();
  const std::vector<std::string> games = {"screenshot012.png", "screenshot1100.png",
                                          "screenshot25.png",  "screenshot3.png",
                                          "screenshot48.png",  "stats.png"};
  const std::vector<std::string> players = {"holiday.png", "screenshot_mine.png", "screenshot.png",
                                            "screenshot7.png.txt"};
  for (const auto& n : games) ASSERT_TRUE(storage.write(n, "x"));
  for (const auto& n : players) ASSERT_TRUE(storage.write(n, "x"));
  // The pictures are there as a run begins (it lists them then, its death deletes them).
  run.world().start_screen("level");
  run.frames(5);
  run.penguin()->destroy();
  // Five of the six game pictures went, in name order; the player's files all stay.
  int games_left = 0;
  for (const auto& n : games) games_left += storage.exists(n);
  EXPECT_EQ(games_left, 1);
  EXPECT_TRUE(storage.exists("stats.png"));
  for (const auto& n : players) EXPECT_TRUE(storage.exists(n)) << n;
}

TEST(Screenshot, ASnapshotMarkerStaysOnlyWhileAScreenshotIsPending) {
  RunFixture run(1);
  run.frames(5);
  EXPECT_FALSE(run.world().create<objSnapshot>().alive());
  run.penguin()->destroy();
  EXPECT_TRUE(run.world().create<objSnapshot>().alive());
}

}  // namespace
}  // namespace glacimo
