// objDeadEntity: a knocked-out body (the penguin's, an enemy's) that tumbles off the screen.
#pragma once

#include "world/entity.hpp"

namespace glacimo {

class objDeadEntity : public objEntity {
  GLACIMO_KIND(objDeadEntity, objEntity)
 public:
  static constexpr double kDepth = -30;
  bool rotate = true;  // spins while it flies
  void on_create() override;
  void on_end_step() override;
};

}  // namespace glacimo
