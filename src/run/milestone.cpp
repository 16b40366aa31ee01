/*
 * Shows a line of text at its own depth in the shaft and destroys itself once the view has
 * scrolled past it.
 */
#include "run/milestone.hpp"

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/game.hpp"
#include "frame/text.hpp"

namespace glacimo {

namespace {
constexpr double kTextX = 4;
}

void objMilestone::on_end_step() {
  if (y < world().view.top()) destroy();
}

void objMilestone::on_draw(Canvas& canvas) {
  // Still below the view, so it waits undrawn.
  if (y > world().view.bottom()) return;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(game(*this).state.menuFont);
  canvas.set_halign(HAlign::Left);
  draw_text_outlined(canvas, kTextX, y, text, kBlack, colour);
  canvas.set_font(previous);
}

}  // namespace glacimo
