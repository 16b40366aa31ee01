// Moving against solid ground: every kind of the solid family blocks, and these are the tests
// and contact moves the penguin, the enemies, the debris and the bodies use against it.
#pragma once

namespace glacimo {

class Entity;
class objSolid;

// The first solid that the entity's box would overlap at (px, py); null when the place is free.
objSolid* solid_at(const Entity& e, double px, double py);
inline bool place_free(const Entity& e, double px, double py) {
  return solid_at(e, px, py) == nullptr;
}
// The first solid whose box holds the point.
objSolid* solid_at_point(const Entity& e, double px, double py);

// Standing: the solids under the entity's feet, felt `probe` px either side of it just below,
// carry it sideways by their speed (once, when one solid lies under both). False when there is
// nothing under its feet.
bool ride_ground(Entity& e, double probe);

// Up against a wall: when the entity's next step sideways (by its hspeed) would overlap a solid,
// it is put just outside that solid, on the side of the solid's middle that it is on. The
// solid, or null when the way is free; what becomes of the speed is the caller's.
objSolid* push_out_of_wall(Entity& e);

// Moves the entity toward `direction` (degrees counter-clockwise from the right) in steps of at
// most one pixel, no further than `max_distance`, stopping just before it would touch a solid.
// An entity that already overlaps a solid does not move.
void move_contact_solid(Entity& e, double direction, double max_distance);

// The bounce of a debris piece or a body that touches solid ground: back from a wall at
// `factor` of its horizontal speed, stopped by a ceiling, back up from the floor at `factor` of
// its falling speed (rounded to a whole number).
void bounce_off_solids(Entity& e, double factor);

}  // namespace glacimo
