// The maths that decides play: where things move, aim and reach. The C libraries' sin, cos,
// atan2 and hypot are not correctly rounded and differ in their last bits between the desktop
// (glibc) and the browser (musl), and a last bit is enough for a seed to play two different
// runs. These are built only from + - * / and sqrt, which IEEE rounds the same everywhere, so a
// seed and an input play the same run in every build. Each is within about an ulp of the true
// value. Drawing and sound may keep the standard library's.
#pragma once

namespace glacimo::det {

// Of radians. Accurate for |x| up to about 800000 (a few hundred thousand turns); beyond that
// still the same in every build, though less accurate.
double sin(double x);
double cos(double x);

// Of degrees, the unit the shaft's rules use: exact at every multiple of 90 (sin 180 is 0,
// not 1.2e-16), so a motion along an axis stays on it. Accurate for any finite angle.
double sin_deg(double degrees);
double cos_deg(double degrees);

// The angle of (x, y) in radians, -pi..pi, with the C library's quadrants, signed zeros and
// infinities.
double atan2(double y, double x);

// sqrt(x*x + y*y) without overflow or underflow on the way.
double hypot(double x, double y);

}  // namespace glacimo::det
