// The bodies: a knocked-out body (the penguin's, an enemy's) that tumbles off the screen
// (objDeadEntity), and the penguin's body burning where it drops (objBurningPenguin).
#pragma once

#include "world/entity.hpp"

namespace glacimo {

class objSolid;

class objDeadEntity : public objEntity {
  GLACIMO_KIND(objDeadEntity, objEntity)
 public:
  static constexpr double kDepth = -30;
  bool rotate = true;  // spins while it flies
  void on_create() override;
  void on_end_step() override;
};

// A burning penguin thrown up in a burst of flames: it drops onto the ground, bounces like a
// piece of debris, and once it lies there the fire burns it down to its last frame, where it
// stays until it goes after twenty seconds.
class objBurningPenguin : public objEntity {
  GLACIMO_KIND(objBurningPenguin, objEntity)
 public:
  static constexpr double kDepth = objDeadEntity::kDepth;
  static void declare_kind(KindBuilder<objBurningPenguin>& k);
  void on_create() override;
  void on_timer(int n) override;
  void on_animation_end() override;
  void touch_solid(objSolid& solid);
};

}  // namespace glacimo
