#include "screens/screen_frame.hpp"

#include <algorithm>
#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "frame/buttons.hpp"
#include "frame/control.hpp"
#include "frame/game.hpp"
#include "frame/text.hpp"
#include "world/celebrations.hpp"

namespace glacimo {

namespace {
constexpr double kTileWidth = 32;
constexpr int kLeftEnd = 0, kMiddle = 1, kRightEnd = 2;  // frames of the border tile

// A row of border tiles across the view with its top edge at y; flipped, the row hangs
// upward from y instead, so that the bottom band's edge mirrors the top band's.
void draw_border_row(Canvas& canvas, const Sprite& tile, const View& v, double y, bool flipped) {
  const int tiles = std::max(2, int(std::ceil(v.width / kTileWidth)));
  SpriteStyle style;
  style.yscale = flipped ? -1 : 1;
  for (int i = 0; i < tiles; ++i) {
    const bool last = i == tiles - 1;
    style.frame = i == 0 ? kLeftEnd : last ? kRightEnd : kMiddle;
    // The right end piece ends flush with the view's right edge.
    const double x = last ? v.width - kTileWidth : kTileWidth * i;
    canvas.draw_sprite(tile, v.x + x, y, style);
  }
}
}  // namespace

void draw_shadowed(Canvas& canvas, double x, double y, std::string_view text, double line_sep,
                   double max_width) {
  DrawStateGuard keep(canvas);
  canvas.set_colour(kInk);
  canvas.draw_text(x, y + 1, text, 1, 1, line_sep, max_width);
  canvas.set_colour(kWhite);
  canvas.draw_text(x, y, text, 1, 1, line_sep, max_width);
}

void objScreenFrame::open(std::string_view screen_title, std::string_view destination) {
  title = screen_title;
  back_to = destination;
  World& w = world();
  if (auto* control = w.first<objControl>()) control->applyBackdrop();
  start_transition(w);
  const View& v = w.view;
  auto& back = w.create<objBackButton>(v.x + v.width / 2, v.bottom() - kBackAbove);
  back.destination = std::string(back_to);
  back.leads_on = true;
}

void objScreenFrame::on_draw(Canvas& canvas) {
  const Game& g = game(*this);
  const View& v = world().view;
  canvas.draw_rect(v.left(), v.top(), v.right() - 1, v.top() + kTopBand - 1, kInk, 1);
  canvas.draw_rect(v.left(), v.bottom() - kBottomBand, v.right() - 1, v.bottom() - 1, kInk, 1);
  if (const Sprite* tile = g.has_assets() ? g.assets().find_sprite("spr_border") : nullptr) {
    draw_border_row(canvas, *tile, v, v.top() + kTopBand, false);
    draw_border_row(canvas, *tile, v, v.bottom() - kBottomBand, true);
  }
  const Font* previous = canvas.font();
  canvas.set_font(g.state.titleFont);
  draw_text_outlined(canvas, v.x + v.width / 2, v.top() + kTitleY, title, kBlack, kWhite);
  canvas.set_font(previous);
}

}  // namespace glacimo
