// The run controller objLevel: it starts the run (the penguin, the clouds, the depth markers,
// the power-up pacing), lays the rows of the shaft below the view (the row generator, in
// generator.cpp), keeps the run statistics every part of the run adds to, sweeps away what has
// scrolled off above the view, draws the score along the top and hands the finished run to the
// booking (objGameover, in gameover.hpp). The run statistics are its objRun part.
#pragma once

#include "engine/entity.hpp"
#include "engine/kind.hpp"
#include "world/run.hpp"

namespace glacimo {

class Game;
class objPlayer;
class objSolid;

class objLevel : public objRun {
  GLACIMO_KIND(objLevel, objRun)
 public:
  static constexpr double kDepth = -1000;  // the score display, over the world

  // `sprite` (the entity's picture) is the currency icon of the score display.
  double start_x = 0, start_y = 0;  // where the penguin began

  // The row generator (generator.cpp).
  double next = 0;   // y of the next row
  double first = 0;  // y of the first row
  double sep = 32;   // from the last row laid to the next
  double next_sep = 0;
  double gap = 32, gap_x = 32, previous_gap = 32, previous_gap_x = 32;
  double max_gap = 48;
  double enemy_base_chance = 30, enemy_chance = 30;
  double block_chance = 20;
  bool block_next = false;
  double small_chance = 10;
  double moving_chance = 0;
  int icicle_timer = 0;
  bool key = false;
  double keydepth = 1000;

  void on_create() override;
  void on_screen_start() override;
  void on_screen_end() override;
  void on_game_end() override;
  void on_timer(int n) override;
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;

  Game& game() const;

  void hold_camera(double lock_y, int frames) override;
  void follow_penguin() override;
  void release_camera() override;
  void set_follow_distance(double lock_y) override;
  void book_run() override;

  // The row generator.
  void init_generator();
  void apply_run_variations();
  void lay_row();
  void place_row_pickups();
  void follow_depth();  // the chances that grow with depth

 private:
  void sweep();
  void set_pacing_counters();
  void create_clouds_above_first_row();

  bool removed_ = false;  // a second controller that removed itself
  const Sprite* arrow_ = nullptr;
};

// The one run controller, paused or not, or null.
objLevel* find_level(const Entity& any);

}  // namespace glacimo
