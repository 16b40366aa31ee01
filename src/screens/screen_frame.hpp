// The frame the settings, about, statistics and credits screens share (objScreenFrame, the base
// of their controllers): a dark purple band across the top and the bottom of the view with a
// row of border tiles along each band's inner edge, the screen's title, the episode's backdrop,
// a fade-in and a BACK button at the bottom.
#pragma once

#include <string_view>

#include "engine/entity.hpp"

namespace glacimo {

class Game;

class objScreenFrame : public Entity {
  GLACIMO_KIND(objScreenFrame, Entity)
 public:
  static constexpr double kTopBand = 40;     // the top band reaches down to this y
  static constexpr double kBottomBand = 48;  // the bottom band's height
  static constexpr double kTitleY = 20;
  static constexpr double kBackAbove = 28;  // BACK's distance above the view's bottom

  std::string_view title;
  std::string_view back_to = "menu";  // where BACK leads

  void on_draw(Canvas& canvas) override;

 protected:
  // Applies the backdrop, fades the screen in and puts BACK at the bottom, leading to
  // `destination`; the highlight starts on BACK.
  void open(std::string_view screen_title, std::string_view destination);
};

// Draws text in the current font and alignment, white over a one-pixel dark purple shadow,
// wrapped as Canvas::draw_text wraps it.
void draw_shadowed(Canvas& canvas, double x, double y, std::string_view text, double line_sep = -1,
                   double max_width = -1);

}  // namespace glacimo
