// The show pieces of the screens around the runs, which only show something: the fade-in from
// the dark colour at the start of a screen (objTransition), the confetti of a new top score
// (objConfetti), the burst round an episode button as it unlocks (objLevelUnlockEffect), and
// the episode banners of the episode choice (the objEpisodeDetail family: objCastleDetail,
// objHalloweenDetail, objSnowDetail). None of them needs the shaft.
#pragma once

#include <string_view>

#include "engine/gfx/color.hpp"
#include "world/entity.hpp"

namespace glacimo {

class World;

// A fade-in: the whole view in the dark colour, lifting a little every frame until the screen
// shows through; then it removes itself. Drawn over everything, buttons and boxes included.
class objTransition : public Entity {
  GLACIMO_KIND(objTransition, Entity)
 public:
  static constexpr double kDepth = -100000;
  Color colour = kInk;
  double alpha = 1.2;  // above 1 the view stays fully dark for a few frames

  void on_create() override { depth = kDepth; }
  void on_step() override;
  void on_draw(Canvas&) override {}
  void on_draw_overlay(Canvas& canvas) override;
};

// The fade-in at the start of a screen; call it from the screen's start.
objTransition& start_transition(World& world);

// One piece of confetti: a small quad that tumbles (its width swinging through zero as it
// turns), flutters down no faster than its own limit, and goes once it leaves the view's sides
// or bottom.
class objConfetti : public objEntity {
  GLACIMO_KIND(objConfetti, objEntity)
 public:
  double rotate = 0;  // degrees per frame
  double max_vspeed = 0.3, min_vspeed = -20;
  int size = 4;  // px along its length
  double size2 = 2;
  int fade = 1;  // which way its width swings
  double fade_amount = 0;
  Color colour = kWhite;

  void on_create() override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;
};

// The new top score's celebration: 40 pieces thrown up from each bottom corner of the view,
// leaning inward.
void throw_confetti(World& world);

// The burst round an episode button as it unlocks: it rises and fades, and once it has faded
// the player is told what the new episode holds.
class objLevelUnlockEffect : public objEntity {
  GLACIMO_KIND(objLevelUnlockEffect, objEntity)
 public:
  static constexpr double kDepth = -200;  // over the episode buttons
  double fade = 0.015;
  int lvl = 0;  // the episode unlocked; set by the creator

  void on_create() override;
  void on_step() override;
  void on_animation_end() override;
  void on_destroy() override;
};

// What the player is told once an episode's unlock burst has faded; empty for none.
std::string_view unlock_message(int lvl);

// The banners of the episodes, shown over the episode choice. The family has no behaviour of
// its own: it is what show_episode_banner clears.
class objEpisodeDetail : public objEntity {
  GLACIMO_KIND(objEpisodeDetail, objEntity)
 public:
  static constexpr double kDepth = -150;  // over the episode buttons
  void on_create() override;
};

// "Castle Edition!": a row of seven bursts runs along the banner, then the text slides in from
// the left and glows from white to gold, while a streak of light sweeps across the view.
class objCastleDetail : public objEpisodeDetail {
  GLACIMO_KIND(objCastleDetail, objEpisodeDetail)
 public:
  std::string_view str = "Castle Edition!";
  double target_alpha = 1;
  double k = 0.2;  // easing of the slide
  double xx = 0;   // where the next burst goes
  int spd = 2;     // frames between bursts
  double add = 16;
  int effects = 7;  // bursts still to come
  double x1 = -1, x2 = -1;

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;
};

// "Halloween Edition!": the text blinks white against red.
class objHalloweenDetail : public objEpisodeDetail {
  GLACIMO_KIND(objHalloweenDetail, objEpisodeDetail)
 public:
  std::string_view str = "Halloween Edition!";
  Color c{208, 70, 72};

  void on_create() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;
};

// The snowy banner of the ice caves: the snow builds up frame by frame, ever slower, until the
// banner is complete; drawn with a black shadow one pixel below.
class objSnowDetail : public objEpisodeDetail {
  GLACIMO_KIND(objSnowDetail, objEpisodeDetail)
 public:
  void on_create() override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;
};

// Clears any banner and shows the one of the episode (2, 3 or 4) at (x, y); the first episode
// has none. The banner made, or null.
objEpisodeDetail* show_episode_banner(World& world, int lvl, double x, double y);

}  // namespace glacimo
