// Sharing a run's score (with its death screenshot) and the statistics (with the fixed share
// picture) through the device's share dialog; what the desktop tells the player about it is
// shown in a message box.
#pragma once

#include <cstdint>
#include <string>

namespace glacimo {

class Game;

// The share icon on the menu and the new-top-score screen.
void share_score(Game& game);
// The share icon on the statistics.
void share_stats(Game& game);
// Writes "stats.png" from the share picture unless it is there already.
void save_stats_image(Game& game);

// The texts of the two shares, as the dialog gets them.
struct ShareTexts {
  std::string title, text;
};
ShareTexts score_texts(const Game& game);
// After a daily run: the day and the episode, so that friends compare on the same shaft.
ShareTexts daily_score_texts(const Game& game, std::int64_t day);
ShareTexts stats_texts(const Game& game);

}  // namespace glacimo
