// The main menu, screen `menu`: its controller (objMenu) with the view easing into place, the
// icon bar, the score lines, the reminders and the three objective slots kept filled; and the
// title (objTitle), which at the first showing after start-up drops in, blinks "TOUCH TO
// START" and opens the episode selection on the menu itself.
#pragma once

#include <array>
#include <string>

#include "engine/entity.hpp"

namespace glacimo {

class Game;

class objMenu : public Entity {
  GLACIMO_KIND(objMenu, Entity)
 public:
  double target_y = 0;   // the top edge the view eases toward
  int time_in_menu = 0;  // frames since the menu appeared or since the title's showMenu

  void on_create() override;
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;

 private:
  void fill_slots();
  void remind();
  // The score lines are rebuilt only when the numbers they show change.
  double shown_last_ = -1, shown_best_ = -1;
  std::array<char, 96> score_chars_{};  // the score lines, written when a score changes
  int score_length_ = 0;
  bool after_daily_ = false;  // the menu after a daily run
  double daily_best_ = 0;     // that day's best score of the episode
};

class objTitle : public Entity {
  GLACIMO_KIND(objTitle, Entity)
 public:
  std::string text = "GLACIMO!";
  double scale = 1.5, target_scale = 1.5;
  double target_y = 0;
  double alpha = 1, target_alpha = 1;
  bool fall = false;       // the first-start drop is running
  bool touch = false;      // waiting for the touch that opens the episode selection
  bool start = false;      // the menu proper is shown: objectives appear and slots are filled
  double touch_alpha = 0;  // the blinking band is on (1) or off (0)
  double h = 0;            // half-height of the band, eased

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;

  void openEpisodeSelect();
  void showMenu();

 private:
  double rest_y_ = 0;  // where it was made, and where it returns for the menu proper
};

// Opens a message box for every notice about the save files not yet shown, and forgets them.
void tell_about_saves(Game& game);

}  // namespace glacimo
