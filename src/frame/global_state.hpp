// The global state: the one game-wide record of named values. Start-up values are set by the
// start-up controller; the persistent values belong to the save records.
#pragma once

namespace glacimo {

struct GlobalState {
  // Start-up values.
  int lvl = 0;  // current episode 1..4; 0 before the player has chosen one
  bool paused = false;
  bool mobile = false;
  double coinsadd = 0;  // currency gained and not yet counted up on the shop buttons

  // Running balance of the current episode's currency.
  double currency = 0;

  // Settings record.
  double soundvolume = 1;
  double musicvolume = 0;
};

}  // namespace glacimo
