// The labelled buttons of the screens, each built on objButton: its creation runs the base
// creation and then sets the label, and onPress says where it leads. Also the buttons with a
// picture and no label: the music credit, the makers' pages, and the run's pause button.
// The shop buttons are in shop_buttons.hpp, the icon bar's buttons in icon_buttons.hpp.
#pragma once

#include <string>

#include "frame/widgets.hpp"

namespace glacimo {

class Game;
struct SoundBuffer;

// "PLAY!": the start sound and the run. It takes the Enter key: the highlight starts on it
// unless its screen marks another widget.
class objPlayButton : public objButton {
  GLACIMO_KIND(objPlayButton, objButton)
 public:
  void on_create() override;
  void onPress() override;
  bool takes_enter() const override { return true; }

 private:
  const SoundBuffer* start_ = nullptr;
};

// "...": forgets the currency still to be counted up on the shop buttons.
class objOptionsButton : public objButton {
  GLACIMO_KIND(objOptionsButton, objButton)
 public:
  void on_create() override;
  void onPress() override;
};

// "BACK" ("..." on the menu): saves the records and goes to `destination`. Leaving the menu
// also saves the objectives and takes them off. The back key presses it on the screens the back
// key table names.
class objBackButton : public objButton {
  GLACIMO_KIND(objBackButton, objButton)
 public:
  std::string destination = "menu";  // about and statistics lead back to the options
  void on_create() override;
  void onPress() override;
};

// "ABOUT", "CREDITS", "STATS": to their screens.
class objAboutButton : public objButton {
  GLACIMO_KIND(objAboutButton, objButton)
 public:
  void on_create() override;
  void onPress() override;
};

class objCreditsButton : public objButton {
  GLACIMO_KIND(objCreditsButton, objButton)
 public:
  void on_create() override;
  void onPress() override;
};

class objStatsButton : public objButton {
  GLACIMO_KIND(objStatsButton, objButton)
 public:
  void on_create() override;
  void onPress() override;
};

// "RESET": the settings screen's reset of the episode, through GameHooks::reset_episode.
class objResetButton : public objButton {
  GLACIMO_KIND(objResetButton, objButton)
 public:
  void on_create() override;
  void onPress() override;
};

// A note beside the music slider: a message box with the music's credit. It takes the Enter key
// as the play button does.
class objMusicHelpButton : public objButton {
  GLACIMO_KIND(objMusicHelpButton, objButton)
 public:
  void on_create() override;
  void onPress() override;
  bool takes_enter() const override { return true; }
};

// One of the makers' pages (credits.hpp): its site's picture; a press opens the address.
class objSocialButton : public objButton {
  GLACIMO_KIND(objSocialButton, objButton)
 public:
  std::string url;
  void on_create() override;
  void onPress() override;
};

// A button for every page of the table that has an address, in the table's order, in a row
// centred on (x, y) `spacing` apart; the number made.
int make_social_buttons(Game& game, double x, double y, double spacing);

// The run's pause button, near the top right corner of the view wherever the camera goes: the
// pause screen. A touch convenience; keyboard and controller players pause with the back key,
// so the focus passes it by.
class objPauseButton : public objButton {
  GLACIMO_KIND(objPauseButton, objButton)
 public:
  static constexpr double kInset = 24;  // from the view's right and top edges
  void on_create() override;
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;
  void onPress() override;
  bool can_focus() const override { return false; }

 private:
  void place();
};

// What leaving the episode's screens saves: the upgrade, statistics and settings records.
void save_records(Game& game);
// The objectives record saved from the objectives on display, and every objective taken off.
void save_objectives(Game& game);
void remove_objectives(Game& game);

}  // namespace glacimo
