// The camera objCamera: it moves the view down the shaft, following the penguin (follow mode)
// or sinking at its own speed and catching up with a penguin that falls toward the bottom edge
// (scroll mode). Background entities move with a fraction of the view's motion.
#pragma once

#include "engine/entity.hpp"

namespace glacimo {

class objCamera : public Entity {
  GLACIMO_KIND(objCamera, Entity)
 public:
  int lock = 1;       // follow mode while at least 1
  double lock_y = 0;  // follow mode: the penguin's distance below the view's top edge
  double spd = 1;     // scroll mode: sinking speed, px per frame
  bool start = true;  // the penguin has not yet passed the first row

  void on_create() override;
  void on_end_step() override;
  void on_timer(int n) override;

  // Moves the view down by dy, and every background entity by dy over its divisor.
  void move_view(double dy);
};

}  // namespace glacimo
