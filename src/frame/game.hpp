// The game's context: the engine plus the global state. Every game kind reaches it through
// game(entity); tests build their own Game on a headless platform.
#pragma once

#include "engine/engine.hpp"
#include "frame/global_state.hpp"

namespace glacimo {

class Entity;
class Game;

// What the upper parts of the game lend the frame's routines, set when the game is put
// together; a game without them (a test of the frame alone) pauses without a pause screen and
// has no run to pause.
struct GameHooks {
  // Freezes the run behind the pause screen: every entity but `caller` and the pause screen's
  // own is suspended.
  void (*open_pause_screen)(Game& game, Entity& caller) = nullptr;
  // A penguin is in the shaft, so the run can be paused.
  bool (*penguin_in_play)(const Game& game) = nullptr;
  // What a press of RESET does: asks first, and on YES resets the episode's progress.
  void (*reset_episode)(Game& game) = nullptr;
  // A control tick box was ticked: the control selection shows the chosen scheme.
  void (*show_controls)(Game& game) = nullptr;
  // The next objective of the episode's queue, made at (x, y) for a slot of the menu; null when
  // there is none. The objectives' catalogue lends it; without it the slots stay empty.
  Entity* (*next_objective)(Game& game, double x, double y) = nullptr;
};

class Game : public Engine {
 public:
  Game(Platform* platform, const Assets* assets) : Engine(platform, assets) {}
  GlobalState state;
  GameHooks hooks;
};

// The game an entity of the game lives in.
inline Game& game(const Entity& e) { return static_cast<Game&>(e.engine()); }

}  // namespace glacimo
