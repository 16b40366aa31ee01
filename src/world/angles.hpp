// Angles and times as the shaft's rules give them: degrees counter-clockwise from the right with
// y growing downward, and durations in seconds turned into whole frames.
#pragma once

#include <cmath>
#include <numbers>

#include "engine/det_math.hpp"
#include "engine/engine.hpp"

namespace glacimo {

inline double rad(double degrees) { return degrees * std::numbers::pi / 180; }

// The direction from (x1, y1) to (x2, y2) in radians, and in degrees 0..360.
inline double direction_rad(double x1, double y1, double x2, double y2) {
  return det::atan2(-(y2 - y1), x2 - x1);
}
inline double direction_deg(double x1, double y1, double x2, double y2) {
  const double d = direction_rad(x1, y1, x2, y2) * 180 / std::numbers::pi;
  return d < 0 ? d + 360 : d;
}

inline int seconds_in_frames(double s) { return int(std::lround(s * kFramesPerSecond)); }

}  // namespace glacimo
