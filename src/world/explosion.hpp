// The explosion objExplosion (bombs, big rubies, the demon's change of form): rings of fire
// and smoke that grow outward one after another, knocking out every enemy each ring reaches.
#pragma once

#include "world/entity.hpp"

namespace glacimo {

class objExplosion : public objEntity {
  GLACIMO_KIND(objExplosion, objEntity)
 public:
  static constexpr double kDepth = -200;
  double radius = 32;     // px, the next ring's
  double max_radius = 0;  // px; the view width unless the creator says otherwise
  double increase = 16;   // px per ring
  int spd = 0;            // frames between rings
  int particles = 6;      // puffs on the next ring

  void on_create() override;
  void on_timer(int n) override;
};

}  // namespace glacimo
