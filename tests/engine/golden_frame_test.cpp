// Golden pictures: a busy moment of each episode's run and the closing skull a few frames
// after the run ends, played by the bot through the real frame loop with a fixed seed, must
// match the PNGs under tests/golden/ pixel for pixel. They guard every change to the renderer.
//
// After a change that is meant to alter the pictures, rewrite them with
//   GLACIMO_UPDATE_GOLDEN=1 build/glacimo_tests --gtest_filter='GoldenFrame*'
// and look at the new files before committing them.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bot.hpp"
#include "engine/gfx/canvas.hpp"
#include "frame/control.hpp"
#include "run/level.hpp"
#include "run/skull.hpp"
#include "support/game_fixture.hpp"

namespace glacimo {
namespace {

constexpr std::uint64_t kSeed = 20240917;
constexpr int kBusyFrames = 6 * kFramesPerSecond;  // into the run: the shaft is full by then
constexpr int kClosingFrames = 14;  // after the run ends: the skull still many times its size

std::filesystem::path golden_path(const std::string& name) {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "golden" / (name + ".png");
}

// The PNG as RGBA; an empty image when it is missing or unreadable.
Image read_png(const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
  png.format = PNG_FORMAT_RGBA;
  Image img(int(png.width), int(png.height));
  if (!png_image_finish_read(&png, nullptr, img.data(), 0, nullptr)) return {};
  return img;
}

// Compares the frame with its golden picture (or rewrites the picture when asked to).
void expect_golden(const Image& frame, const std::string& name) {
  ASSERT_FALSE(frame.empty()) << name << ": no frame was shown";
  const std::filesystem::path path = golden_path(name);
  if (std::getenv("GLACIMO_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(save_png(frame, path.string())) << path;
    return;
  }
  const Image golden = read_png(path);
  ASSERT_FALSE(golden.empty()) << path << " is missing or unreadable";
  ASSERT_EQ(golden.width(), frame.width());
  ASSERT_EQ(golden.height(), frame.height());
  int differ = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      if (!(frame.at(x, y) == golden.at(x, y)) && differ++ == 0) first_x = x, first_y = y;
  if (differ > 0) {
    const Pixel f = frame.at(first_x, first_y), g = golden.at(first_x, first_y);
    ADD_FAILURE() << name << ": " << differ << " pixels differ, the first at (" << first_x << ", "
                  << first_y << "): drawn " << int(f.r) << "," << int(f.g) << "," << int(f.b) << ","
                  << int(f.a) << ", golden " << int(g.r) << "," << int(g.g) << "," << int(g.b)
                  << "," << int(g.a);
    save_png(frame, (std::filesystem::temp_directory_path() / (name + "_drawn.png")).string());
  }
}

class GoldenFrame : public testing::TestWithParam<int> {};

TEST_P(GoldenFrame, BusyRunAndClosingSkull) {
  const int lvl = GetParam();
  test::GameFixture f;
  f.platform->set_clock_seed(kSeed);
  Game& g = f.start();
  ASSERT_TRUE(f.frames(1));  // the start-up controller moves on after a frame
  f.state().lvl = lvl;
  auto* control = f.world().first<objControl>();
  ASSERT_NE(control, nullptr);
  control->loadEpisode();
  own_every_upgrade(f.state());  // shields, magnets and stars make the frame busier
  f.world().start_screen("level");

  Bot bot(kSeed);
  for (int i = 0; i < kBusyFrames; ++i) {
    bot.act(f.world(), *f.platform);
    ASSERT_TRUE(g.step());
  }
  ASSERT_EQ(f.world().screen(), "level");
  ASSERT_GT(f.world().entity_count(), 40) << "not a busy frame";
  expect_golden(f.platform->last_frame(), "episode" + std::to_string(lvl) + "_run");

  objLevel* level = f.world().first<objLevel>();
  ASSERT_NE(level, nullptr);
  level->book_run();
  ASSERT_TRUE(f.frames(kClosingFrames));
  const objSkull* skull = f.world().first<objSkull>();
  ASSERT_NE(skull, nullptr);
  ASSERT_GT(skull->scale, 5);
  expect_golden(f.platform->last_frame(), "episode" + std::to_string(lvl) + "_closing");
}

INSTANTIATE_TEST_SUITE_P(Episodes, GoldenFrame, testing::Values(1, 2, 3, 4),
                         [](const testing::TestParamInfo<int>& i) {
                           return "episode" + std::to_string(i.param);
                         });

}  // namespace
}  // namespace glacimo
