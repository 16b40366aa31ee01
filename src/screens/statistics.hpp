// The statistics screen `statistics` (objStats): six rows of the player's lifetime figures that
// slide in from both sides, a share icon that shares them, and WATCH (objWatchButton) when the
// episode has a replay of its best run, which ends back here.
#pragma once

#include <array>
#include <string>

#include "frame/widgets.hpp"
#include "screens/screen_frame.hpp"

namespace glacimo {

class objStats : public objScreenFrame {
  GLACIMO_KIND(objStats, objScreenFrame)
 public:
  static constexpr int kRows = 6;
  static constexpr double kFirstRowY = 64;
  static constexpr double kRowGap = 22;
  static constexpr double kStartMargin = -64, kMargin = 8, kSlide = 0.15;
  static constexpr double kShareX = 26;
  static constexpr double kWatchAbove = 22;  // WATCH's distance above the bottom band

  // Filled once when the screen opens, from the statistics as they are then.
  std::array<std::string, kRows> names, values;
  double pos = kStartMargin;  // the rows' margin from each edge
  // The marks of the runs played at a slower game speed ("" for none), shown under the best
  // score and the games played.
  std::string assisted_best, assisted_runs;

  void on_create() override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;

 private:
  void fill_assisted_marks();
  void draw_assisted_marks(Canvas& canvas);
};

// "WATCH": plays the episode's replay, or says why it cannot.
class objWatchButton : public objButton {
  GLACIMO_KIND(objWatchButton, objButton)
 public:
  void on_create() override;
  void onPress() override;
};

}  // namespace glacimo
