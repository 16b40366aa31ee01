// The accumulator of the desktop's fixed step.
#include "platform/desktop/fixed_step.hpp"

#include <cassert>

namespace glacimo {

FixedStep::FixedStep(std::uint64_t ticks_per_second, int steps_per_second, int max_steps,
                     std::uint64_t snap_ticks)
    : tps_(ticks_per_second),
      sps_(std::uint64_t(steps_per_second)),
      max_steps_(max_steps),
      snap_ticks_(snap_ticks),
      snap_units_(snap_ticks * std::uint64_t(steps_per_second)),
      // Starting half a step in keeps the phase away from the boundary, where jitter would
      // decide between zero and two steps.
      acc_(ticks_per_second / 2) {
  assert(ticks_per_second > 0 && steps_per_second > 0 && max_steps > 0 &&
         "a fixed step needs a clock, a rate and room for at least one step");
}

int FixedStep::advance(std::uint64_t elapsed_ticks) {
  std::uint64_t units = elapsed_ticks * sps_;
  const std::uint64_t step = tps_;
  if (snap_units_ > 0) {
    const std::uint64_t k = (units + step / 2) / step;  // nearest whole number of steps
    if (k >= 1 && k <= std::uint64_t(max_steps_)) {
      const std::uint64_t exact = k * step;
      const std::uint64_t off = units > exact ? units - exact : exact - units;
      if (off <= snap_units_) units = exact;
    }
  }
  acc_ += units;
  std::uint64_t due = acc_ / step;
  if (due > std::uint64_t(max_steps_)) {
    acc_ %= step;
    return max_steps_;
  }
  acc_ -= due * step;
  return int(due);
}

void FixedStep::set_rate(int steps_per_second) {
  assert(steps_per_second > 0 && "a fixed step needs a rate");
  // A step is always tps_ units, whatever the rate, so the accumulator keeps its meaning.
  sps_ = std::uint64_t(steps_per_second);
  snap_units_ = snap_ticks_ * sps_;
}

std::uint64_t FixedStep::ticks_until_next() const {
  const std::uint64_t units = tps_ - acc_;  // acc_ < one step after advance
  return (units + sps_ - 1) / sps_;
}

}  // namespace glacimo
