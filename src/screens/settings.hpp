// The settings screen `options` (objSettings): the music and sound volumes, the control scheme,
// the ways to the statistics and about screens, and the reset of the episode's progress.
#pragma once

#include "screens/screen_frame.hpp"

namespace glacimo {

class Game;

class objSettings : public objScreenFrame {
  GLACIMO_KIND(objSettings, objScreenFrame)
 public:
  static constexpr double kFirstRowAbove = 25;  // the first row: this far above a third down
  static constexpr double kRowGap = 21;
  static constexpr double kTickBoxRight = 48;  // the tick boxes stand this far right of centre

  void on_create() override;
};

inline constexpr const char* kResetQuestion = "Reset this episode's progress?";
inline constexpr const char* kResetDone =
    "Your items, abilities, upgrades, coins and objectives have been reset.";

// Resets the current episode's progress: its upgrades and objectives start afresh and the coins
// go; the other episodes' balances stay. The records are saved and the player is told.
void reset_episode(Game& game);

// What RESET does: asks first, and resets only on YES.
void ask_to_reset_episode(Game& game);

}  // namespace glacimo
