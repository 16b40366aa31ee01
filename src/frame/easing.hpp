// The two easing steps behind nearly all motion of menus, camera and effects.
#pragma once

#include <algorithm>
#include <cmath>

namespace glacimo {

// Moves `factor` of the remaining way toward the target, snapping onto it when closer than
// 0.0005, so a value eased every frame slows down near the target and arrives exactly.
inline double smooth_move(double current, double target, double factor) {
  const double d = target - current;
  if (std::fabs(d) < 0.0005) return target;
  return current + d * factor;
}

// A constant-speed step toward the target that never overshoots.
inline double approach(double current, double target, double step) {
  if (current < target) return std::min(current + step, target);
  return std::max(current - step, target);
}

}  // namespace glacimo
