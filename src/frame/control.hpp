// The start-up controller objControl: created once on the start screen, alive until the game
// ends. It seeds the random generator, sets the start-up values of the global state, reads the
// statistics and settings records, picks the fonts, and a frame later moves on to the start-up
// screens. Afterwards it loads episodes, applies the episode's backdrop, lays out the
// objective slots and handles the back key on every screen.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/entity.hpp"
#include "engine/gfx/color.hpp"

namespace glacimo {

class Game;

class objControl : public Entity {
  GLACIMO_KIND(objControl, Entity)
 public:
  double back_x = 0, back_y = 0;  // offset of backdrop layer 0, carried across screens
  std::array<Color, 14> confetti_colours{};

  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_game_end() override { destroy(); }

  void loadEpisode();  // user action 0
  // Reads the statistics (with the one-time reset of the older objectives) and the settings
  // over their defaults, as at start-up; an import of progress reads them again the same way.
  void load_saved_progress();
  // Makes this the one copy of the game saving in its folder; tells the player when it cannot
  // save (another copy holds the folder, or the folder cannot take files).
  void claim_save_folder();
  void applyBackdrop();         // user action 1
  void layoutObjectiveSlots();  // user action 2
  void back_key();
  // On the run screen with the penguin alive: the pause screen (the back key, a lost focus).
  void pause_run();

  Game& game() const;
};

// What the back key does on each screen; screens not listed ignore it.
enum class BackAction { EndGame, PauseRun, PressButtons };
struct BackRule {
  std::string_view screen;
  BackAction action;
  const KindInfo& (*kind)() = nullptr;  // the buttons it presses
};
std::span<const BackRule> back_key_rules();

// Releases what drawing cached, then goes to the screen at the end of the frame. A screen the
// game does not have (yet) changes nothing; false then.
bool change_room(Game& game, std::string_view screen);

}  // namespace glacimo
