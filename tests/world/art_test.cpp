// The picture tables that the run's and the enemies' pictures come from: a role's picture is the
// asset of its name, and a missing one is the table's stand-in, which animates and collides like
// the picture and draws nothing.
#include "world/art.hpp"

#include <gtest/gtest.h>

#include "engine/world.hpp"
#include "support/game_fixture.hpp"
#include "world/particles.hpp"

namespace glacimo {
namespace {

enum class TestPic { Bundled, Missing, Count };

constexpr PictureGeometry<TestPic> kTestPictures[] = {
    {TestPic::Bundled, "spr_dust", 5, 12, 12, 6, 6, {2, 2, 9, 9}},
    {TestPic::Missing, "spr_not_in_the_assets", 3, 10, 14, 5, 14, {1, 2, 8, 13}},
};

TEST(PictureTable, TheAssetByItsNameElseAStandInWithTheRowsGeometry) {
  const PictureTable table(kTestPictures);
  const Sprite& missing = table.stand_in(TestPic::Missing);
  EXPECT_EQ(missing.name, "spr_not_in_the_assets");
  EXPECT_EQ(missing.width, 10);
  EXPECT_EQ(missing.height, 14);
  EXPECT_EQ(missing.origin_x, 5);
  EXPECT_EQ(missing.origin_y, 14);
  EXPECT_EQ(missing.box.left, 1);
  EXPECT_EQ(missing.box.top, 2);
  EXPECT_EQ(missing.box.right, 8);
  EXPECT_EQ(missing.box.bottom, 13);
  ASSERT_EQ(missing.frame_count(), 3);
  EXPECT_EQ(missing.frame(2).width(), 0);  // nothing to draw

  for (const bool with_assets : {true, false}) {
    test::GameFixture f;
    f.game = std::make_unique<Game>(f.platform.get(), with_assets ? &test::game_assets() : nullptr);
    auto& e = f.world().create<objDust>(0, 0);
    const Sprite* bundled = table.picture(e, TestPic::Bundled);
    EXPECT_EQ(bundled == &table.stand_in(TestPic::Bundled), !with_assets);
    EXPECT_EQ(bundled->name, "spr_dust");
    EXPECT_EQ(table.picture(e, TestPic::Missing), &missing) << with_assets;
  }
}

}  // namespace
}  // namespace glacimo
