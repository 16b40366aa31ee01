// The penguin objPlayer: it falls under its own gravity, lands on and rides the solids, runs
// left and right under the desktop keys or the tilt, touch and swipe schemes, wraps round the
// side edges, jumps, breaks ground with the smash upgrades, shows the star and the bubble, and
// ends the run when it is removed (death.cpp).
#pragma once

#include "engine/audio/mixer.hpp"
#include "engine/handle.hpp"
#include "world/entity.hpp"

namespace glacimo {

class objRun;
class objSolid;
struct SoundBuffer;

class objPlayer : public objEntity {
  GLACIMO_KIND(objPlayer, objEntity)
 public:
  static constexpr double kDepth = -10;
  static constexpr double kBubbleDepth = -9500;  // drawn over everything inside a bubble
  static constexpr double kJumpSpeed = 3.5;
  static constexpr int kJumpGrace = 10;  // frames after walking off in which a jump still works
  static constexpr int kNoTouch = 10;

  EntityHandle killer;  // the entity that ended the run
  // What ended the run when no killer touched it: an icicle falling on it.
  const KindInfo* fatal_kind = nullptr;
  bool enabled = false;
  double g = 0.2;
  int right = 1;
  bool ground = false;
  double spd = 3;
  double spd_up = 0;
  double fall = 5;
  double fall_up = 0;
  double acc = 10;
  int jump_delay = 100;
  int invincible = 0;   // star time; the protection lasts a second past 0
  int fallthrough = 0;  // bubble time
  int killcombo = 0, platformcombo = 0, powerupcombo = 0;
  VoiceHandle wind;
  int device = 0;  // the steering touch
  bool mobile = false;
  int controls = 0;
  double press_x = 0;
  double xscale = 1, yscale = 1;
  double bounce = 0.4;
  double sense = 5;
  const Sprite* sprIdle = nullptr;
  const Sprite* sprRun = nullptr;
  const Sprite* sprJump = nullptr;

  void on_create() override;
  void on_destroy() override;  // the end of the penguin
  void on_end_step() override;
  void on_animation_end() override { enabled = true; }
  void on_screen_end() override;
  void on_draw(Canvas& canvas) override;

  void jump();  // user action 0

  objRun* run() const;

 private:
  void steer();
  void steer_keys();
  void steer_tilt();
  void steer_touch();
  void steer_swipe();
  bool button_under(double view_x, double view_y) const;
  bool inside_jump_button(double view_x, double view_y) const;
  void choose_picture();
  void move_against_solids();
  void land(objSolid& solid, bool& smashed);
  void push_debris();
  void dust(double px, double py);
  void leave_body();

  const Sprite* hat_ = nullptr;  // the knitted hat of the ice caves in November
  int hat_frame_ = 0;
  const Sprite* bubble_ = nullptr;
  const SoundBuffer* snd_jump_ = nullptr;
  const SoundBuffer* snd_land_ = nullptr;
  const SoundBuffer* snd_smash_ = nullptr;
  const SoundBuffer* snd_death_ = nullptr;
};

}  // namespace glacimo
