// The global state: the one game-wide record of named values. Start-up values are set by the
// start-up controller; the persistent values (SavedState) belong to the save records.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/handle.hpp"
#include "frame/episodes.hpp"
#include "persistence/saved_state.hpp"

namespace glacimo {

struct Font;

struct GlobalState : SavedState {
  GlobalState() { fill_episode_tables(*this); }

  // Start-up values.
  bool paused = false;
  bool mobile = false;
  double coinsadd = 0;  // currency gained and not yet counted up on the shop buttons

  // --- Start-up values set by the start-up controller ----------------------------------
  bool intro = true;              // the title has not yet made its first entrance
  int gamesthissession = 0;       // runs finished since the start; reset by a new episode
  bool newbestscore = false;      // the last run beat the episode's best score
  int gameswithoutobjective = 0;  // reminder counter for unclaimed objective rewards
  int gameswithoutshop = 0;       // reminder counter for runs without any currency spent
  std::string screenshot_name = "screenshot";  // prefix of the screenshot files
  std::string current_screen;                  // file of the last run's screenshot
  const Font* titleFont = nullptr;
  const Font* buttonFont = nullptr;
  const Font* menuFont = nullptr;
  // The three objective slots: the objective shown in each and where it slides in from.
  std::array<EntityHandle, 3> objective{};
  std::array<double, 3> objective_x{}, objective_y{};
  VoiceHandle music;  // the run's music, stopped when the penguin is removed
};

}  // namespace glacimo
