// The desktop's fixed step: wall-clock time goes into an accumulator, whole steps come out,
// so the game advances 60 times a second (or the rate the game asks for) whatever the
// display's refresh rate.
#pragma once

#include <cstdint>

namespace glacimo {

class FixedStep {
 public:
  // ticks_per_second: the clock's resolution. At most max_steps steps are run for one
  // presented frame; time beyond that (a stall, a dragged window) is dropped rather than
  // replayed in a burst. Elapsed times within snap_ticks of a whole number of steps count as
  // exactly that many, so the small jitter of a vsync'd 60 Hz display never turns into a
  // frame with no step followed by one with two (0 turns snapping off).
  FixedStep(std::uint64_t ticks_per_second, int steps_per_second, int max_steps,
            std::uint64_t snap_ticks = 0);

  // Adds the time since the last call and returns how many steps are due now (0..max_steps).
  int advance(std::uint64_t elapsed_ticks);
  // Clock ticks from the last advance until the next step is due (rounded up).
  std::uint64_t ticks_until_next() const;
  // Ticks in one step, rounded down.
  std::uint64_t step_ticks() const { return tps_ / sps_; }
  // A new step rate from now on (the game speed changed). The part of a step already waited
  // stays that part of a step, so the change brings neither a jump nor a burst of steps.
  void set_rate(int steps_per_second);
  int rate() const { return int(sps_); }

 private:
  // Time is counted in units of 1 / (ticks_per_second * steps_per_second) seconds: a tick is
  // steps_per_second units and a step is ticks_per_second units, both whole, so no drift.
  std::uint64_t tps_, sps_;
  int max_steps_;
  std::uint64_t snap_ticks_, snap_units_;
  std::uint64_t acc_;
};

}  // namespace glacimo
