// The base of every objective kind, as far as the end of a run reaches it: the fields the
// booking reads and writes, and updateProgress, through which each objective folds the
// finished run into its progress. The objective kinds add their targets, texts and panels.
#pragma once

#include <string>

#include "engine/entity.hpp"
#include "persistence/objectives_record.hpp"

namespace glacimo {

class Game;

class objObjective : public Entity {
  GLACIMO_KIND(objObjective, Entity)
 public:
  std::string text = "???";
  int tier = 1;
  double progress_max = 0;
  double progress_target = 0;  // earned so far, never above progress_max
  double progress = 0;         // shown
  bool singlegame = true;
  bool complete = false;
  bool save = true;

  void on_create() override { persistent = true; }
  // A kind first takes its statistic from the run controller (assigning it for a single game,
  // adding it for a running total) and then calls this, which holds it within the target.
  virtual void updateProgress();
};

// The objectives in the three slots, as the objectives record stores them.
StoredSlots stored_objective_slots(Game& game);

// What the screens' buttons do with the objectives on leaving an episode's screens (they reach
// them through GameHooks): the objectives record written from the slots; every objective taken
// off, paused ones too.
void save_objectives_record(Game& game);
void remove_all_objectives(Game& game);

}  // namespace glacimo
