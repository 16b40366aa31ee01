// Sliders: objSlider, a track with a knob that pointer 0 drags, a label to its left; and the
// settings' two volumes, the music and the sound. A volume takes effect for the sounds started
// after it changes; each change is saved at once, so a player who quits right away keeps it.
#pragma once

#include <string>

#include "frame/focus.hpp"

namespace glacimo {

class Game;

// The track starts 4 px left of x and runs `width` to the right; the label ends 8 px left of
// it. A press of pointer 0 near the track (within 4 px of its ends, 10 px of its line) holds the
// slider; while held the value follows the pointer along the track, 0 at its start and 1 at its
// end; the release anywhere lets go and commits. Not pressed while the game is paused. Left and
// right on the highlighted slider move the value a tenth and commit.
class objSlider : public objWidget {
  GLACIMO_KIND(objSlider, objWidget)
 public:
  static constexpr double kTrackLead = 4, kLabelGap = 8, kReach = 4, kReachAcross = 10;
  static constexpr double kNudgeStep = 0.1;

  double width = 48;
  double value = 0;  // 0..1
  bool pressed = false;
  std::string text;

  void on_create() override;
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;
  void focus_point(double& fx, double& fy) const override;
  bool nudge(int direction) override;
  // The value is final (a release, or a key).
  virtual void commit() {}

  double track_start() const { return x - kTrackLead; }
  Game& game() const;

 private:
  const Sprite* track_ = nullptr;
  const Sprite* ends_ = nullptr;
  const Sprite* knob_ = nullptr;
};

// "MUSIC": the music volume; the music credit's note sits 56 px to its left.
class objMusicSlider : public objSlider {
  GLACIMO_KIND(objMusicSlider, objSlider)
 public:
  static constexpr double kHelpLeft = 56;
  void on_create() override;
  void commit() override;
};

// "SOUND": the sound effects' volume.
class objSoundSlider : public objSlider {
  GLACIMO_KIND(objSoundSlider, objSlider)
 public:
  void on_create() override;
  void commit() override;
};

}  // namespace glacimo
