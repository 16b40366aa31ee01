// The show pieces of the screens around the runs through the frame loop: the confetti's
// flight and its edges, the fade-in, the unlock burst with its message and its one sound, and
// the episode banners.
#include "world/celebrations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frame/control.hpp"
#include "frame/widgets.hpp"
#include "support/show_stage.hpp"
#include "world/particles.hpp"

namespace glacimo {
namespace {

using test::ShowStage;

// A piece that stays where it is put: no motion, no spin, no swing of its width.
objConfetti& still_piece(ShowStage& s, double x, double y) {
  auto& c = s.world().create<objConfetti>();
  c.x = x;
  c.y = y;
  c.hspeed = c.vspeed = c.gravity = 0;
  c.rotate = c.fade_amount = 0;
  return c;
}

TEST(Confetti, ThrownFromTheBottomCornersItFliesByItsRulesUntilEveryPieceHasLeftTheView) {
  ShowStage s;
  World& w = s.world();
  throw_confetti(w);
  ASSERT_EQ(w.count<objConfetti>(), 80);
  const auto& colours = w.first<objControl>()->confetti_colours;
  int from_left = 0;
  w.each<objConfetti>([&](objConfetti& c) {
    const bool left = c.x < 90;
    from_left += left;
    EXPECT_NEAR(c.x, left ? 4 : 176, 10);
    EXPECT_NEAR(c.y, 316, 10);
    EXPECT_GE(c.speed(), 7);
    EXPECT_LT(c.speed(), 12);
    // Up, leaning toward the middle by no more than ten degrees.
    EXPECT_GE(c.direction(), left ? 80 : 90);
    EXPECT_LE(c.direction(), left ? 90 : 100);
    EXPECT_GE(c.size, 3);
    EXPECT_LE(c.size, 6);
    EXPECT_EQ(c.size2, c.size / 2.0);
    EXPECT_EQ(c.depth, -c.size);
    EXPECT_GE(std::fabs(c.rotate), 3);
    EXPECT_LE(std::fabs(c.rotate), 5);
    EXPECT_NE(std::find(colours.begin(), colours.end(), c.colour), colours.end());
  });
  EXPECT_EQ(from_left, 40);

  int frames = 0;
  double lowest_rise = 0;
  while (w.count<objConfetti>() > 0 && frames < 20000) {
    s.game->step_world(false);
    ++frames;
    const View& v = w.view;
    w.each<objConfetti>([&](objConfetti& c) {
      // Its fall is held to its own limit (plus the frame's gravity); it may rise fast.
      EXPECT_LE(c.vspeed, c.max_vspeed + c.gravity + 1e-9);
      lowest_rise = std::min(lowest_rise, c.vspeed);
      const double swing = 1 + c.fade_amount + 1e-9;
      EXPECT_LE(std::fabs(c.image_xscale), swing);
      EXPECT_LE(c.image_alpha, swing * swing);
      // A piece this frame's move took past an edge goes in the next.
      EXPECT_LE(c.y, v.bottom() + 15 + std::fabs(c.vspeed) + 1e-9);
      EXPECT_GE(c.x, v.left() - 15 - std::fabs(c.hspeed) - 1e-9);
      EXPECT_LE(c.x, v.right() + 15 + std::fabs(c.hspeed) + 1e-9);
    });
  }
  EXPECT_EQ(w.count<objConfetti>(), 0) << "after " << frames << " frames";
  EXPECT_LT(lowest_rise, -5);  // thrown up, not dropped
}

TEST(Confetti, GoesOnlyOncePastTheSidesOrTheBottomByMoreThanFifteenPixels) {
  struct Case {
    double x, y;
    bool gone;
  };
  const Case cases[] = {
      {90, 160, false},   {195.5, 160, true},  {194.5, 160, false},
      {-15.5, 160, true}, {-14.5, 160, false}, {90, 335.5, true},
      {90, 334.5, false}, {90, -400, false},  // above the view it is still coming down
  };
  for (const Case& c : cases) {
    ShowStage s;
    const EntityHandle piece = still_piece(s, c.x, c.y).handle();
    s.frames(1);
    EXPECT_EQ(s.world().resolve(piece) == nullptr, c.gone) << c.x << ", " << c.y;
  }
}

TEST(Confetti, IsDrawnAsAQuadAlongItsAngleAndAsWideAsItsSwing) {
  // Lying along its angle of 0 and seen flat on: 6 px long and 6 wide; edge-on it is gone.
  struct Case {
    double angle, xscale;
    bool along, across;  // coloured 2 px along x from the middle; 2 px along y
  };
  const Case cases[] = {
      {0, 1, true, true}, {0, 0.2, true, false}, {90, 0.2, false, true}, {0, 0, false, false}};
  for (const Case& c : cases) {
    ShowStage s;
    World& w = s.world();
    w.backdrop.clear = kBlack;
    for (auto& layer : w.backdrop.layers) layer.visible = false;
    auto& piece = still_piece(s, 90, 160);
    piece.size = 6;
    piece.size2 = 3;
    piece.image_angle = c.angle;
    piece.image_xscale = c.xscale;
    piece.colour = kWhite;
    s.frames(1);
    const Image& f = s.frame();
    const auto lit = [&](int x, int y) { return f.at(x, y) != opaque(kBlack); };
    EXPECT_EQ(lit(92, 160), c.along) << c.angle << " " << c.xscale;
    EXPECT_EQ(lit(90, 162), c.across) << c.angle << " " << c.xscale;
    EXPECT_FALSE(lit(95, 160));
    EXPECT_FALSE(lit(90, 165));
  }
}

TEST(Transition, CoversTheWholeViewInTheDarkColourAndHasLiftedAfterSixteenFrames) {
  ShowStage s;
  World& w = s.world();
  w.backdrop.clear = kWhite;
  for (auto& layer : w.backdrop.layers) layer.visible = false;
  start_transition(w);
  s.frames(1);
  for (auto [x, y] : {std::pair{0, 0}, {179, 319}, {90, 160}})
    EXPECT_EQ(s.frame().at(x, y), opaque(kInk)) << x << ", " << y;
  s.frames(7);
  const Pixel half = s.frame().at(90, 160);
  EXPECT_GT(half.r, kInk.r);
  EXPECT_LT(half.r, 255);
  s.frames(7);
  EXPECT_EQ(w.count<objTransition>(), 1);
  s.frames(1);
  EXPECT_EQ(w.count<objTransition>(), 0);
  EXPECT_EQ(s.frame().at(90, 160), opaque(kWhite));
  // A second one replaces the first rather than darkening twice.
  start_transition(w);
  start_transition(w);
  EXPECT_EQ(w.count<objTransition>(), 1);
}

TEST(LevelUnlockEffect, RisesAndFadesThenTellsWhatTheEpisodeHolds) {
  struct Case {
    int lvl;
    const char* starts;  // the message's beginning; null for none
  };
  const Case cases[] = {
      {1, nullptr},
      {2, "Congratulations! You found the key and unlocked the Castle."},
      {3, "Happy Halloween! The Graveyard is now unlocked!"},
      {4, "Merry Christmas! The entrance to the ice caves is now open."},
      {7, nullptr},
  };
  for (const Case& c : cases) {
    ShowStage s;
    World& w = s.world();
    auto& burst = w.create<objLevelUnlockEffect>(90, 160);
    burst.lvl = c.lvl;
    const EntityHandle h = burst.handle();
    s.frames(20);
    EXPECT_NEAR(burst.y, 160 - 20 * 0.4, 1e-9);
    EXPECT_EQ(burst.image_index, 9) << "the open burst stays";
    EXPECT_EQ(burst.image_speed, 0);
    s.frames(46);
    ASSERT_NE(w.resolve(h), nullptr) << "still fading";
    EXPECT_EQ(w.count<objMessageBox>(), 0);
    s.frames(1);
    EXPECT_EQ(w.resolve(h), nullptr);
    ASSERT_EQ(w.count<objMessageBox>(), c.starts != nullptr ? 1 : 0) << c.lvl;
    if (c.starts != nullptr) {
      EXPECT_EQ(w.first<objMessageBox>()->text.rfind(c.starts, 0), 0u)
          << w.first<objMessageBox>()->text;
    }
  }
}

TEST(LevelUnlockEffect, SeveralUnlockingAtOnceSoundOnce) {
  ShowStage s;
  World& w = s.world();
  w.create<objLevelUnlockEffect>(60, 160).lvl = 3;
  w.create<objLevelUnlockEffect>(120, 160).lvl = 4;
  EXPECT_EQ(s.playing("snd_unlock"), 1);
  s.frames(1);
  w.create<objLevelUnlockEffect>(90, 160).lvl = 2;  // while the others show
  EXPECT_EQ(s.playing("snd_unlock"), 1);
}

TEST(EpisodeBanner, TheCastleBannerBurstsSevenTimesSixteenPixelsApartThenSlidesIn) {
  ShowStage s;
  World& w = s.world();
  auto* banner = show_episode_banner(w, 2, 90, 100);
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(banner->is<objCastleDetail>());
  auto& castle = static_cast<objCastleDetail&>(*banner);
  EXPECT_EQ(castle.x, 74);
  EXPECT_EQ(castle.image_alpha, 0);
  std::set<std::uint64_t> seen;                // by creation order
  std::vector<std::pair<int, double>> bursts;  // frame, x
  for (int frame = 1; frame <= 30; ++frame) {
    s.frames(1);
    w.each<objHitEffect>([&](objHitEffect& e) {
      if (!seen.insert(e.serial()).second) return;
      bursts.emplace_back(frame, e.x);
      EXPECT_EQ(e.y, 100);
      EXPECT_EQ(e.depth, castle.depth - 10);
    });
    w.each<objDust>([&](objDust& d) {
      if (!seen.insert(d.serial()).second) return;
      EXPECT_EQ(d.sprite->name, "spr_sparkle");
      EXPECT_EQ(d.depth, castle.depth - 10);
      EXPECT_LE(std::fabs(d.y - 100), 5);
    });
    if (frame < 13) {
      EXPECT_EQ(castle.image_alpha, 0) << "dark until the bursts have run";
      EXPECT_EQ(castle.x, 74);
    }
  }
  ASSERT_EQ(bursts.size(), 7u);
  for (size_t i = 0; i < bursts.size(); ++i) {
    EXPECT_EQ(bursts[i].first, 1 + 2 * int(i));
    EXPECT_EQ(bursts[i].second, 42 + 16 * double(i));
  }
  s.frames(200);
  EXPECT_EQ(castle.x, 90);
  EXPECT_EQ(castle.image_alpha, 1);
}

TEST(EpisodeBanner, EachEpisodeShowsItsOwnAndOnlyOneAtATime) {
  ShowStage s;
  World& w = s.world();
  EXPECT_EQ(show_episode_banner(w, 2, 90, 100)->kind().name, "objCastleDetail");
  EXPECT_EQ(show_episode_banner(w, 3, 90, 100)->kind().name, "objHalloweenDetail");
  EXPECT_EQ(show_episode_banner(w, 4, 90, 100)->kind().name, "objSnowDetail");
  EXPECT_EQ(w.count<objEpisodeDetail>(), 1);
  s.frames(120);
  const objSnowDetail* snow = w.first<objSnowDetail>();
  ASSERT_NE(snow, nullptr);
  EXPECT_EQ(snow->image_index, 7) << "the snow has built up to the whole banner";
  EXPECT_EQ(show_episode_banner(w, 1, 90, 100), nullptr);
  EXPECT_EQ(w.count<objEpisodeDetail>(), 0);
}

TEST(EpisodeBanner, TheHalloweenBannerFlashesWhiteBriefly) {
  ShowStage s;
  auto& h = static_cast<objHalloweenDetail&>(*show_episode_banner(s.world(), 3, 90, 100));
  // Red for half a second, then white for 4 frames and red for 15, over and over.
  std::string seen;
  for (int i = 0; i < 30 + 19 + 19; ++i) {
    s.frames(1);
    seen += h.c == kWhite ? 'W' : 'R';
  }
  const std::string flash = std::string(4, 'W') + std::string(15, 'R');
  EXPECT_EQ(seen, std::string(29, 'R') + flash + flash + "W");
}

}  // namespace
}  // namespace glacimo
