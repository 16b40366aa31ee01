// The start-up screens before the menu: a short black pause (objIntroductionBlank) and the
// studio's animated logo (objIntroduction): a band opens in the middle of the black view, two
// ice axes clash there with a flash, fly apart upward while the logo fades in, and the picture
// fades to black.
#pragma once

#include "engine/entity.hpp"

namespace glacimo {

class objIntroductionBlank : public Entity {
  GLACIMO_KIND(objIntroductionBlank, Entity)
 public:
  int countdown = 0;
  void on_create() override;
  void on_end_step() override;

 private:
  bool left_ = false;
};

class objIntroduction : public Entity {
  GLACIMO_KIND(objIntroduction, Entity)
 public:
  double w1_x = 0, w1_y = 0, w2_x = 0, w2_y = 0;  // the two weapons
  double logo_x = 0, logo_y = 0, sf_alpha = 0;    // the logo's name
  double line_x = 0, line_y = 0, g_alpha = 0;     // its second line
  double b1_y = 0, b2_y = 0;                      // bottom of the upper bar, top of the lower
  double darkness = 0;
  double phase = -1;
  int phase_timer = 0;

  void on_create() override;
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;

 private:
  void advance_phase();
  const Sprite* weapon_ = nullptr;
  const Sprite* logo_ = nullptr;
  bool left_ = false;
};

}  // namespace glacimo
