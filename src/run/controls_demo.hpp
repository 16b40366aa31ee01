// The controls demonstration objControls: the animated picture of the chosen way to steer,
// gliding down into view a few seconds into a fresh run and fading away upward once the run
// has its first point. The control selection shows it at its own place, where it never fades.
#pragma once

#include "engine/entity.hpp"

namespace glacimo {

class World;

class objControls : public Entity {
  GLACIMO_KIND(objControls, Entity)
 public:
  static constexpr double kDepth = -900;  // in view pixels, over the shaft
  double y_target = 0;                    // where it glides to, in view pixels
  double alpha_target = 1;
  bool fade_in = false, fade_out = false;

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_draw(Canvas&) override {}
  void on_draw_overlay(Canvas& canvas) override;
};

// The picture of a control scheme: on a touch device tilt, touch or swipe by `controls` (0, 1,
// 2; anything else shows tilt, the default scheme), on the desktop the keys.
const char* controls_picture_name(bool mobile, int controls);

// Clears any demonstration and shows a new one at (x, y) in view pixels, there from the next
// frame on.
objControls& show_controls_demo(World& world, double x, double y);

}  // namespace glacimo
