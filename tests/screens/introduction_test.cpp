// The start-up screens: the black pause and the logo, each leaving exactly once.
#include "screens/introduction.hpp"

#include <gtest/gtest.h>

#include "support/game_fixture.hpp"
#include "world/flash.hpp"

namespace glacimo {
namespace {

TEST(Introduction, TheLogoLeadsToTheMenuExactlyOnceAtTheStartOfItsFourthPhase) {
  test::GameFixture f;
  f.start();
  ASSERT_EQ(f.until_screen("intro"), 17);  // a frame on the start screen, a quarter second black
  int changes = 0, frames = 0, flashes = 0;
  std::string last = f.world().screen();
  auto* intro = f.world().first<objIntroduction>();
  ASSERT_NE(intro, nullptr);
  while (frames < 600 && f.world().screen() == "intro") {
    f.frames(1);
    ++frames;
    flashes += f.world().count<objFlash>() > 0 && f.world().first<objFlash>()->image_alpha > 1;
    if (f.world().screen() != last) ++changes, last = f.world().screen();
  }
  EXPECT_EQ(f.world().screen(), "menu");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(flashes, 1);  // one flash, at the clash
  // A quarter second, then 1 + 0.1 + 0.9 + 2 + 1.5 seconds of phases, then the change.
  EXPECT_EQ(frames, 15 + 1 + 60 + 1 + 6 + 1 + 54 + 1 + 120 + 1 + 90 + 1);
}

}  // namespace
}  // namespace glacimo
