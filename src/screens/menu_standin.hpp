// A plain menu until the real one is built: the title, "PRESS ENTER" to start a run (in the
// first episode if none was chosen), and the keys 1 to 4 choosing the episode.
#pragma once

#include "engine/entity.hpp"

namespace glacimo {

class Game;

class objMenuStandIn : public Entity {
  GLACIMO_KIND(objMenuStandIn, Entity)
 public:
  void on_create() override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;

 private:
  void choose_episode(int lvl);
  int blink_ = 0;
};

// Opens a message box for every notice about the save files not yet shown, and forgets them.
void tell_about_saves(Game& game);

}  // namespace glacimo
