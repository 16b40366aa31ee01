// The new-top-score screen, `newtopscore` (objNewTop): a panel that slides down with the new
// best score of the episode, a burst of confetti, and a back and a share icon under it.
#pragma once

#include <string>

#include "engine/entity.hpp"
#include "engine/handle.hpp"

namespace glacimo {

class objNewTop : public Entity {
  GLACIMO_KIND(objNewTop, Entity)
 public:
  double target_y = 0;

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;
  // Where the back and share icons lead: the episode selection while an unlock waits to be
  // shown, else the menu.
  void leave();

 private:
  EntityHandle back_, share_;
  std::string score_;
};

}  // namespace glacimo
