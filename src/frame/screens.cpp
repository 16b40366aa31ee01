#include "frame/screens.hpp"

#include "engine/world.hpp"

namespace glacimo {

void add_game_screens(World& world) {
  // The start-up screens pass on to the next one in this order, ending on the menu.
  world.add_screen({kStartScreen, {{"objControl", 0, 0}}});
  world.add_screen({"blank", {{"objIntroductionBlank", 0, 0}}});
  world.add_screen({"intro", {{"objIntroduction", 0, 0}}});
  world.add_screen({"menu", {{"objMenuStandIn", 0, 0}}});
  // The run: its controller, then the camera, so that a frame lays rows before the view moves;
  // the outline pass draws behind everything.
  world.add_screen({"level", {{"objLevel", 0, 0}, {"objCamera", 0, 0}, {"objDrawer", 0, 0}}});
}

}  // namespace glacimo
