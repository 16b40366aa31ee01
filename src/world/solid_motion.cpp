#include "world/solid_motion.hpp"

#include <algorithm>
#include <cmath>

#include "engine/det_math.hpp"
#include "engine/world.hpp"
#include "world/solids.hpp"

namespace glacimo {

namespace {

// The unit step of a direction; exact along the axes, so a fall does not drift sideways.
void unit(double direction, double& dx, double& dy) {
  const double d = std::fmod(std::fmod(direction, 360) + 360, 360);
  if (d == 0)
    dx = 1, dy = 0;
  else if (d == 90)
    dx = 0, dy = -1;
  else if (d == 180)
    dx = -1, dy = 0;
  else if (d == 270)
    dx = 0, dy = 1;
  else {
    dx = det::cos_deg(d);
    dy = -det::sin_deg(d);
  }
}

}  // namespace

objSolid* solid_at(const Entity& e, double px, double py) {
  return e.world().place<objSolid>(e, px, py);
}

objSolid* solid_at_point(const Entity& e, double px, double py) {
  return e.world().at_point<objSolid>(px, py, &e);
}

bool ride_ground(Entity& e, double probe) {
  objSolid* a = solid_at_point(e, e.x - probe, e.y + 1);
  objSolid* b = solid_at_point(e, e.x + probe, e.y + 1);
  if (a == nullptr && b == nullptr) return false;
  if (a == b) {
    e.x += a->hspeed;
  } else {
    if (a != nullptr) e.x += a->hspeed;
    if (b != nullptr) e.x += b->hspeed;
  }
  return true;
}

objSolid* push_out_of_wall(Entity& e) {
  objSolid* s = solid_at(e, e.x + e.hspeed, e.y);
  if (s == nullptr) return nullptr;
  Box b;
  const double half = e.box(b) ? e.x - b.left : 0;
  const double middle = (s->left_edge() + s->right_edge()) / 2;
  e.x = e.x > middle ? s->right_edge() + half + 1 : s->left_edge() - half - 1;
  return s;
}

void move_contact_solid(Entity& e, double direction, double max_distance) {
  if (!place_free(e, e.x, e.y)) return;
  double dx, dy;
  unit(direction, dx, dy);
  for (double left = max_distance; left > 0;) {
    const double step = std::min(1.0, left);
    const double nx = e.x + dx * step, ny = e.y + dy * step;
    if (!place_free(e, nx, ny)) break;
    e.x = nx;
    e.y = ny;
    left -= step;
  }
}

void bounce_off_solids(Entity& e, double factor) {
  // Solid ground puts a body that runs into it back where it was before this frame's move;
  // the bounce then turns its motion, and it moves on if the new motion is free.
  e.x = e.xprevious;
  e.y = e.yprevious;
  if (!place_free(e, e.x + e.hspeed, e.y)) {
    move_contact_solid(e, e.hspeed <= 0 ? 180 : 0, std::fabs(e.hspeed));
    e.hspeed *= -factor;
  }
  if (!place_free(e, e.x, e.y + e.vspeed)) {
    if (e.vspeed <= 0) {
      move_contact_solid(e, 90, std::fabs(e.vspeed));
      e.vspeed = 0;
    } else {
      move_contact_solid(e, 270, e.vspeed);
      e.vspeed = std::round(-factor * e.vspeed);
    }
  }
  if (!place_free(e, e.x + e.hspeed, e.y + e.vspeed)) e.hspeed *= -factor;
  if (place_free(e, e.x + e.hspeed, e.y + e.vspeed)) {
    e.x += e.hspeed;
    e.y += e.vspeed;
  }
}

}  // namespace glacimo
