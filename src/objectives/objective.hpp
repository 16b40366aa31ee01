// An objective: one of the three missions on the menu's panels. Every kind of the catalogue
// (catalogue.hpp) is this one class reading its own row there: which run statistic it watches,
// within one run or as a running total, and its targets and texts by tier. The class holds the
// panel's life on the menu: sliding in, the bar filling toward what the last runs earned, the
// tick dropping onto a reached objective, the tap that claims 50 x tier of the episode's
// currency, and the payment once the message about it is closed.
//
// Objectives persist across screens (hidden off the menu) until they are paid or removed, so the
// end of a run can fold its statistics into them.
#pragma once

#include <string>

#include "engine/entity.hpp"
#include "engine/gfx/color.hpp"
#include "persistence/objectives_record.hpp"

namespace glacimo {

class Canvas;
class Game;
struct ObjectiveRow;
struct Sprite;
struct SoundBuffer;

class objObjective : public Entity {
 public:
  using KindBase = Entity;
  static const KindInfo& static_kind();
  // A catalogue objective answers with its own kind, the plain objective with objObjective.
  const KindInfo& kind() const override;

  objObjective() = default;
  objObjective(const ObjectiveRow& row, const KindInfo& kind) : row_(&row), kind_(&kind) {}

  static constexpr double kDepth = 5;  // in front of the menu's band, behind the title
  static constexpr double kReward = 50;

  std::string text = "???";
  int tier = 1;                // 1..4: the target, the text and the reward 50 x tier
  double progress_max = 0;     // the target
  double progress_target = 0;  // earned so far, never above progress_max
  double progress = 0;         // shown; moves toward progress_target on the menu
  bool singlegame = true;      // the target must be reached within one run
  bool complete = false;
  bool fallingtick = false;  // the completion tick is dropping onto the panel
  bool drawtick = false;     // the tick has landed and can be tapped
  bool pressed = false;      // the tick is held down
  bool claim = false;        // the reward was claimed and waits for its message to close
  bool save = true;          // written to the objectives record
  int index = 0;             // the slot holding it (findSlot)
  double bar_width = 110;
  Color c_bar{106, 190, 48}, c_ltbar{153, 229, 80}, c_dkbar{75, 105, 47};
  double target_x = 0;          // where it comes to rest: the middle of the view
  double k = 0.2;               // the slide's share of the way a frame
  double alpha = 0, scale = 0;  // the dropping tick's

  void on_create() override;
  void on_end_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;
  void on_screen_start() override;

  // Sets the target and the text for `tier` (run once, right after the tier is set).
  virtual void setupTier();
  void markComplete();
  void claimReward();
  // Folds the finished run into progress_target: a single game takes the run's value, a running
  // total adds it; then it is held within the target. A kind of its own first sets its part and
  // then calls this; a catalogue kind reads its row's statistic.
  virtual void updateProgress();
  void findSlot();

  // The row of the catalogue it reads; null for a plain objective.
  const ObjectiveRow* row() const { return row_; }
  // Drawn with a progress bar: a running total whose target is more than 1.
  bool shows_bar() const { return progress_max > 1 && !singlegame; }
  Game& game() const;

 private:
  void follow_pointer();
  void draw_reward(Canvas& canvas, double ox, double oy) const;
  double text_wrap(const Canvas& canvas);

  const ObjectiveRow* row_ = nullptr;
  const KindInfo* kind_ = nullptr;
  // The pictures, found once: the panel, the tick, the tier medals, the small currency.
  const Sprite *panel_ = nullptr, *tick_ = nullptr, *medal_ = nullptr, *coin_ = nullptr;
  const SoundBuffer *click_ = nullptr, *appear_ = nullptr, *complete_sound_ = nullptr,
                    *reward_ = nullptr;
  std::string reward_text_;          // "+50", set with the tier
  double wrap_ = 0;                  // the text's wrap width, found at its first drawing
  double previous_image_alpha_ = 1;  // the opacity a frame ago, to catch it reaching 0
};

// The objectives in the three slots, as the objectives record stores them.
StoredSlots stored_objective_slots(Game& game);

// What the screens' buttons do with the objectives on leaving an episode's screens (they reach
// them through GameHooks): the objectives record written from the slots; every objective taken
// off, paused ones too.
void save_objectives_record(Game& game);
void remove_all_objectives(Game& game);

}  // namespace glacimo
