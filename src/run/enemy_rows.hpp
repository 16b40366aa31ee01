// The row generator's enemies and hazards: on every row but the first, a walking enemy on one
// of the row's platforms or a bat above it, and the episodes' own hazards (fireballs and
// flying skulls between the rows, spikey balls and spikey blocks in the castle, and spikes on
// the deep platforms of the castle and the ice caves).
#pragma once

namespace glacimo {

class objLevel;
class objSolid;

struct LaidRow {
  objSolid* left = nullptr;
  objSolid* right = nullptr;
  objSolid* third = nullptr;  // the small platform, else the left or the right one again
  bool moving = false;
};

void place_row_enemies(objLevel& level, const LaidRow& row);

}  // namespace glacimo
