// The assist options at work: the game speed's step rate, the runs played slower marked as
// assisted, and the softened full-view flashes for players sensitive to flashing light. The
// options themselves are PlayerOptions (game.hpp); their file is options_file.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace glacimo {

class Game;

// The game speeds a player can pick, in percent of the normal pace.
inline constexpr std::array<int, 3> kGameSpeeds = {100, 85, 70};
bool is_game_speed(int percent);
// Fixed steps a second of wall time at that speed: 60, 51, 42. The step itself never changes,
// so a run plays the same frame by frame at any speed.
int steps_per_second_at(int percent);

// What the options file keeps beside the options: per episode (1..4), the runs played at a
// slower speed and whether the episode's best score was set in one of them.
struct AssistRecord {
  std::array<int, 5> assisted_runs{};
  std::array<bool, 5> best_assisted{};
  // Lines of the file this game does not know (a newer game's options), written back as read.
  std::vector<std::string> other_lines;
};

// A run booked at its end: one played slower counts as assisted, and a new best score takes
// the run's mark. A watched replay is no run of the player's. The options file is saved when
// a mark changes.
void book_assisted_run(Game& game);

// With fewer flashes, what the full-view flashes of a frame show: a fraction of the strongest
// flash's opacity, rising over a few frames, and rising again at most a few times a second.
struct SoftFlashes {
  double shown = 0;
  std::uint64_t drawn_frame = 0;  // the frame it was last worked out for (+1: 0 is none)
  std::uint64_t rise_frame = 0;   // the frame the last rise began (+1)
};
inline constexpr double kSoftFlashStrength = 0.3;  // of each flash's own opacity
inline constexpr int kSoftFlashRiseFrames = 4;     // from nothing to the full soft strength
inline constexpr int kSoftFlashGapFrames = 20;     // between rises: three a second at most
// The opacity to draw this frame for flashes whose strongest is `strongest` (0..1); the first
// call of a frame works it out, later calls of the same frame get 0 (one veil a frame).
double soft_flash_alpha(Game& game, double strongest);

}  // namespace glacimo
