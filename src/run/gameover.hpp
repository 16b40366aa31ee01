// objGameover: the end-of-run booking. Created when the penguin is removed (or when the game
// ends during a run), it adds the run to the lifetime totals, folds it into the objectives,
// writes the records and starts the closing transition.
#pragma once

#include "engine/entity.hpp"

namespace glacimo {

class objGameover : public Entity {
  GLACIMO_KIND(objGameover, Entity)
 public:
  void on_create() override;
};

}  // namespace glacimo
