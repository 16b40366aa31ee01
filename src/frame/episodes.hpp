// The four episodes, one row each: everything the game chooses by episode that is not a kind of
// the shaft (those are in the shaft's own table, world/episode_shaft.hpp) — the names, the save
// files, the currency, the music and the backdrop. Episode 0 (none chosen yet) takes the first
// episode's row, apart from its name.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/gfx/color.hpp"
#include "persistence/saved_state.hpp"

namespace glacimo {

// One backdrop layer; a layer without an image is hidden. Layer 0 also takes the in-front flag
// and the overlay tint; layers 1 and 2 keep theirs.
struct BackdropLook {
  std::string_view image;
  double alpha = 1;
  double hscroll = 0, vscroll = 0;
  bool foreground = false;  // drawn over the entities
  bool blended = false;     // tinted toward the overlay colour
};

struct Episode {
  int lvl;
  std::string_view name;             // on the episode menu
  std::string_view upgrade_file;     // data_file_name
  std::string_view objectives_file;  // objectives_file_name
  double SavedState::*balance;       // the statistics field that stores its currency
  std::string_view currency_word;    // in texts: "10 gems"
  std::string_view currency_icon;    // picture of the score display's currency
  std::string_view currency_sound;   // a currency pickup collected
  std::string_view music;            // the run's music
  double music_pitch;
  std::optional<Color> clear;  // the backdrop's colour behind its layers; none keeps it
  std::array<BackdropLook, 3> backdrop;
  bool backdrop_still;      // layer 0 keeps its place instead of the offset carried across screens
  Color closing;            // the colour of the skull that closes a run
  bool follow_after_start;  // the camera follows the penguin once the run has its first point
};

inline constexpr int kEpisodeCount = 4;

// The episode's row; any value outside 1..4 takes the first episode's.
const Episode& episode(int lvl);

// The global state's tables by episode (the record files, the balance fields) from the rows.
void fill_episode_tables(SavedState& state);

}  // namespace glacimo
