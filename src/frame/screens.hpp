// The screens of the game in their order, with the entities each creates when it starts.
#pragma once

namespace glacimo {

class World;

inline constexpr const char* kStartScreen = "start";

// Adds every screen to the world; the start screen first.
void add_game_screens(World& world);

}  // namespace glacimo
