// The game's context: the engine plus the global state. Every game kind reaches it through
// game(entity); tests build their own Game on a headless platform.
#pragma once

#include "engine/engine.hpp"
#include "frame/global_state.hpp"

namespace glacimo {

class Game : public Engine {
 public:
  Game(Platform* platform, const Assets* assets) : Engine(platform, assets) {}
  GlobalState state;
};

// The game an entity of the game lives in.
inline Game& game(const Entity& e) { return static_cast<Game&>(e.engine()); }

}  // namespace glacimo
