// The screens of the game in their order, with the entities each creates when it starts, and
// the game put together: the screens, and what the upper parts of the game lend the frame.
#pragma once

namespace glacimo {

class Game;

inline constexpr const char* kStartScreen = "start";

// Adds every screen to the game's world, the start screen first, and sets the game's hooks.
void add_game_screens(Game& game);

}  // namespace glacimo
