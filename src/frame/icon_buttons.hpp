// The icon buttons of the menu's bar and the after-run screens: objIconButton draws the round
// button picture with an icon of spr_icons on it instead of a label, and each kind picks its icon
// and where it leads. The shop's icon button, with its balance, is in shop_buttons.hpp.
#pragma once

#include "frame/widgets.hpp"

namespace glacimo {

struct Sprite;
struct SoundBuffer;

class objIconButton : public objButton {
  GLACIMO_KIND(objIconButton, objButton)
 public:
  // Frames of spr_icons.
  static constexpr int kPlay = 0, kPlayAgain = 1, kShop = 2, kOptions = 3, kEpisodes = 4,
                       kShare = 5, kBack = 6;

  int icon = kEpisodes;
  void on_create() override;
  // The button picture in its look and the icon over a soft shadow; both sink a pixel while
  // pressed or disabled.
  void on_draw(Canvas& canvas) override;

 private:
  const Sprite* icons_ = nullptr;
};

// Play, or play again once a run of this session is over: the start sound and the run.
class objPlayButtonIcon : public objIconButton {
  GLACIMO_KIND(objPlayButtonIcon, objIconButton)
 public:
  void on_create() override;
  void onPress() override;

 private:
  const SoundBuffer* start_ = nullptr;
};

class objOptionsButtonIcon : public objIconButton {
  GLACIMO_KIND(objOptionsButtonIcon, objIconButton)
 public:
  void on_create() override;
  void onPress() override;
};

// The episodes: saves every record (the objectives first, which then leave) and goes to the
// episode selection.
class objLevelsButtonIcon : public objIconButton {
  GLACIMO_KIND(objLevelsButtonIcon, objIconButton)
 public:
  void on_create() override;
  void onPress() override;
};

// Shares the statistics on their screen, the run's score elsewhere (GameHooks::share_stats,
// share_score); elsewhere it then also leaves as the back icon does.
class objShareButtonIcon : public objIconButton {
  GLACIMO_KIND(objShareButtonIcon, objIconButton)
 public:
  void on_create() override;
  void onPress() override;
};

// Back from an after-run screen: to the episode selection when an episode was newly unlocked
// (the objectives leave), to the menu otherwise.
class objBackButtonIcon : public objIconButton {
  GLACIMO_KIND(objBackButtonIcon, objIconButton)
 public:
  void on_create() override;
  void onPress() override;
};

}  // namespace glacimo
