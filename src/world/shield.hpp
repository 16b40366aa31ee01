// The family of the penguin's shields (objShield): whatever sits on the penguin and takes a
// hit for it. The shield kinds themselves derive from this base; the hit test asks every one.
#pragma once

#include "engine/handle.hpp"
#include "world/entity.hpp"

namespace glacimo {

class objShield : public objEntity {
  GLACIMO_KIND(objShield, objEntity)
 public:
  EntityHandle target;  // the entity it protects
  bool active = true;   // protects now
  // A hit was taken: each kind breaks, recharges or fades in its own way.
  virtual void breakShield() { destroy(); }
};

}  // namespace glacimo
