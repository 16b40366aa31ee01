// The episode selection, screen `levelselect` and also on the menu at the first showing after
// start-up: its controller (objLevelSelect) with the prompt, the four episode buttons
// (objLevelButton) that choose `lvl` and grant pending unlocks, and the select button
// (objSelectButton, "GO!" or "LOCKED!") that loads the episode and moves on, and beside it
// the chosen episode's daily shaft (objDailyButton, "DAILY") with the day's bests. The control
// selection, screen `controlselect` (objControlSelect): the three control schemes, their
// demonstration and the GO! that starts the very first run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "frame/widgets.hpp"
#include "persistence/daily_record.hpp"

namespace glacimo {

class Game;

class objLevelButton : public objButton {
  GLACIMO_KIND(objLevelButton, objButton)
 public:
  int lvl = 1;
  bool locked = true;
  bool selected = false;

  void on_create() override;
  void on_step() override;
  void on_end_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;
  void onPress() override;  // chooses its episode

  void select();
  void refreshLock();

 private:
  double place_y_ = 0;
  const Sprite* lock_ = nullptr;
  std::uint64_t made_in_ = 0;  // the frame it was made in
};

class objSelectButton : public objButton {
  GLACIMO_KIND(objSelectButton, objButton)
 public:
  bool locked = true;
  bool start = false;  // slides in

  void on_create() override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;
  void onPress() override;

 private:
  double place_y_ = 0;
};

// Plays today's daily shaft of the chosen episode (none for a locked one); under it the day's
// best depth and score of that episode, once it has been played today.
class objDailyButton : public objButton {
  GLACIMO_KIND(objDailyButton, objButton)
 public:
  bool start = false;  // slides in, with the select button

  void on_create() override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;
  void onPress() override;

  // The chosen episode changed.
  void refresh();
  const std::string& bests_text() const { return bests_; }

 private:
  double place_y_ = 0;
  DailyBests today_;
  std::string bests_;  // "120m 3400", or empty
};

class objLevelSelect : public Entity {
  GLACIMO_KIND(objLevelSelect, Entity)
 public:
  std::string text;  // the prompt
  double target_y = 0;

  void on_create() override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;

  // An episode was pressed: the highlight moves on to the select button, which leads on.
  void episode_chosen();

 private:
  std::array<Ref<objLevelButton>, 4> buttons_{};
  Ref<objSelectButton> go_;
  Ref<objDailyButton> daily_;
  bool on_own_screen_ = false;
};

class objControlSelect : public Entity {
  GLACIMO_KIND(objControlSelect, Entity)
 public:
  double title_y = 0;
  double demo_x = 0, demo_y = 0;  // the demonstration's place

  void on_create() override;
  void on_draw(Canvas& canvas) override;
  void showControls();

 private:
  Ref<objSelectButton> go_;
};

// The start sound of a run, higher in the castle and lower at Halloween.
void play_start_sound(Game& game);

// The control selection shows the scheme just ticked (the tick boxes' hook).
void show_chosen_controls(Game& game);

}  // namespace glacimo
