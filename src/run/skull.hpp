// The closing transition objSkull: a huge skull-shaped window closes in on the middle of the
// view (the run shows through the skull's bone, so it starts on the death itself), rests there
// at three times its size, then shrinks to nothing, leaving the view covered in its colour;
// then every record is written again and the game moves on from the run.
#pragma once

#include "engine/entity.hpp"
#include "engine/gfx/color.hpp"

namespace glacimo {

class objSkull : public Entity {
  GLACIMO_KIND(objSkull, Entity)
 public:
  static constexpr double kDepth = -15000;  // over everything but the message boxes

  double scale = 40;
  double target_scale = 40;
  double size = 0;  // half-side of the uncovered square at scale 1
  double alpha = -3;
  Color colour{69, 40, 60};
  double k = 0.15;

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;

 private:
  bool left_ = false;
};

}  // namespace glacimo
