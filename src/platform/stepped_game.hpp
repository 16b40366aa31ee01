// The game as a platform's frame loop drives it: the input it reads, one fixed step with its
// drawing, the picture to show, and the end.
#pragma once

#include "platform/input.hpp"
#include "platform/picture.hpp"

namespace glacimo {

class SteppedGame {
 public:
  virtual ~SteppedGame() = default;
  virtual InputState& input() = 0;
  virtual void step_frame() = 0;  // one fixed step, drawn
  virtual const Image& frame_picture() const = 0;
  virtual bool game_ended() const = 0;
  virtual void end_game() = 0;  // the window closed: every game-end handler runs
  virtual int steps_per_second() const = 0;
};

}  // namespace glacimo
