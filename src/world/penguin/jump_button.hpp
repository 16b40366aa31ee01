// The jump button of the touch scheme: a faint button low in the middle of the view that makes
// the penguin jump. The penguin makes it on a touch device when the touch scheme is chosen.
// Besides pointer 0 it answers the first four touch points, so that a thumb steering on one side
// and a thumb jumping can be down together.
#pragma once

#include "frame/widgets.hpp"

namespace glacimo {

class objJumpButton : public objButton {
  GLACIMO_KIND(objJumpButton, objButton)
 public:
  static constexpr double kAboveBottom = 18;
  static constexpr double kAlpha = 1.0 / 3;

  void on_create() override;
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;
  void onPress() override;                           // the penguin's jump
  bool can_focus() const override { return false; }  // space jumps on a keyboard
  // True if the point (view pixels) lies strictly inside the button where it stands in the view
  // now, however the camera has moved since it was last placed.
  bool covers(double view_x, double view_y) const;

 private:
  void place();
  int touch_ = -1;  // the touch point that holds it
};

}  // namespace glacimo
