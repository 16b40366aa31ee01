// The game's context: the engine plus the global state. Every game kind reaches it through
// game(entity); tests build their own Game on a headless platform.
#pragma once

#include <memory>

#include "engine/engine.hpp"
#include "frame/assist.hpp"
#include "frame/focus.hpp"
#include "frame/global_state.hpp"
#include "persistence/objectives_record.hpp"

namespace glacimo {

class Entity;
class Game;

// What the upper parts of the game lend the frame's routines, set when the game is put
// together; a game without them (a test of the frame alone) pauses without a pause screen and
// has no run to pause.
// How the next run's shaft is laid: a plain run goes on with the game's random stream; a daily
// run and a replay start the stream from a state of their own.
enum class RunKind { Plain, Daily, Replay };
struct RunPlan {
  RunKind kind = RunKind::Plain;
  Random::State start{};  // the stream's state for a daily run or a replay
};

// The player's own choices beyond the settings record, kept in a file of their own.
struct PlayerOptions {
  bool fewer_flashes = false;   // the screen's flashes and the star's blinking softened
  int game_speed = 100;         // percent of the normal pace: 100, 85 or 70
  bool strong_outline = false;  // a stronger outline on everything that hurts
  bool ghost = true;            // the daily run's ghost of the day's best attempt
};

struct GameHooks {
  // Freezes the run behind the pause screen: every entity but `caller` and the pause screen's
  // own is suspended.
  void (*open_pause_screen)(Game& game, Entity& caller) = nullptr;
  // A penguin is in the shaft, so the run can be paused.
  bool (*penguin_in_play)(const Game& game) = nullptr;
  // The episode's objectives: the record saved from the objectives on display, and every
  // objective entity removed (the episode is left).
  void (*save_objectives)(Game& game) = nullptr;
  void (*remove_objectives)(Game& game) = nullptr;
  // Filled by the screens that own them; a button whose hook is unset does nothing.
  void (*reset_episode)(Game& game) = nullptr;  // the settings' RESET
  void (*share_score)(Game& game) = nullptr;    // the share button after a run
  void (*share_stats)(Game& game) = nullptr;    // the share button on the statistics
  void (*show_controls)(Game& game) = nullptr;  // a control scheme was ticked
  // The next objective of the episode's queue, made at (x, y) for a slot of the menu; null when
  // there is none. The objectives' catalogue lends it; without it the slots stay empty.
  Entity* (*next_objective)(Game& game, double x, double y) = nullptr;
  // The episode's objectives as its record is loaded: a freshly composed queue where none was
  // stored, and the stored objectives back in their slots.
  void (*compose_objectives)(Game& game) = nullptr;
  void (*restore_objectives)(Game& game, const StoredSlots& slots) = nullptr;
  // A run's controller has just been made and its stream set (`Game::run_start` holds where the
  // stream began): what records or replays a run starts here.
  void (*run_begins)(Game& game) = nullptr;
  // Every frame, with the platform's input in and before anything reads it: a replay puts its
  // recorded input in place, a recording takes a copy.
  void (*frame_input)(Game& game, InputState& input) = nullptr;
  // After every update's world frame: a replay puts the player's own input back, so that the
  // next update (or the platform's next poll) starts from it.
  void (*frame_done)(Game& game, InputState& input) = nullptr;
  // Updates per shown frame: a replay fast-forwards with several.
  int (*updates_per_frame)(Game& game) = nullptr;
};

struct ReplayDeck;  // the run recorder and the replay player (run/replay.hpp)

class Game : public Engine {
 public:
  Game(Platform* platform, const Assets* assets) : Engine(platform, assets) {}
  GlobalState state;
  GameHooks hooks;
  Focus focus;  // the keyboard's highlight on the screen's widgets
  // The objectives' own stream (the queue's order, the fallback draws, the panels' sparkles),
  // so that time spent on the menu never changes the shaft a seed lays out.
  Random objective_random;
  PlayerOptions options;
  AssistRecord assist;       // the options file's own keeping: the assisted runs, other lines
  SoftFlashes soft_flashes;  // what the softened flashes showed last
  RunPlan next_run;          // taken and cleared as the next run starts
  RunKind run_kind = RunKind::Plain;  // the current (or last) run's kind
  Random::State run_start{};          // the stream's state as that run began
  // The window lost the focus this frame (the run pauses): taken from the platform as the
  // frame begins, so that a replay can play it back.
  bool focus_lost = false;
  std::shared_ptr<ReplayDeck> replay_deck;

  // The runs play their fixed steps at the chosen game speed; every other screen at full pace.
  int steps_per_second() const override;

 protected:
  void begin_frame() override {
    focus_lost = has_platform() && platform().take_focus_lost();
    if (hooks.frame_input != nullptr) hooks.frame_input(*this, input());
    focus.step(*this);
  }
  void end_frame() override {
    if (hooks.frame_done != nullptr) hooks.frame_done(*this, input());
  }
  int updates_per_frame() override {
    return hooks.updates_per_frame != nullptr ? hooks.updates_per_frame(*this) : 1;
  }
};

// The game an entity of the game lives in.
inline Game& game(const Entity& e) { return static_cast<Game&>(e.engine()); }

}  // namespace glacimo
