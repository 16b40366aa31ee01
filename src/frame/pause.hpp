// Pausing and resuming the game. On the run screen a pause freezes the world: every entity
// but the pause screen's own is suspended and every playing sound pauses. Elsewhere it only
// sets `paused`, which pauseable buttons respect.
#pragma once

namespace glacimo {

class Entity;
class Game;

inline constexpr const char* kRunScreen = "level";

void game_pause(Entity& caller);
void game_resume(Game& game);

}  // namespace glacimo
