// The desktop's frame loop: poll input, run the steps that are due (the game's
// steps_per_second(): 60 at full speed, followed as it changes), show the frame, and rest the
// CPU until the next step when the display does not pace the loop.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"
#include "platform/stepped_game.hpp"

namespace glacimo {

// The loop's view of time, so that tests can drive it with a scripted clock.
class LoopClock {
 public:
  virtual ~LoopClock() = default;
  virtual std::uint64_t now() = 0;
  virtual std::uint64_t ticks_per_second() const = 0;
  virtual void sleep(std::uint64_t ticks) = 0;
};

struct LoopPacing {
  bool vsync = false;    // presenting waits for the display
  int refresh_hz = 0;    // the display's refresh rate, 0 when unknown
  int max_catch_up = 5;  // steps at most per presented frame
};

// Runs until the platform's poll says the window closed (then every entity's game-end
// handler runs) or the game ends. Each presented frame runs the due steps with
// game.step_frame(); presses and releases reach exactly one of them.
void run_desktop_loop(SteppedGame& game, Platform& platform, LoopClock& clock, LoopPacing pacing);

}  // namespace glacimo
