/*
 * Fades a full-view colour and a line of text by lowering image_alpha each frame. The flash
 * destroys itself once below zero, while the text merely stops drawing.
 */
#include "world/flash.hpp"

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/game.hpp"

namespace glacimo {

void objFlash::on_end_step() {
  image_alpha -= fade;
  if (image_alpha < 0) destroy();
}

void objFlash::on_draw(Canvas& canvas) {
  const View& v = world().view;
  double alpha = std::min(image_alpha, 1.0);
  Color colour = image_blend;
  Game& g = game(*this);
  if (g.options.fewer_flashes) {
    // One soft veil for all the flashes of the frame, in the strongest one's colour.
    double strongest = 0;
    world().each<objFlash>([&](const objFlash& f) {
      if (f.image_alpha <= strongest) return;
      strongest = std::min(f.image_alpha, 1.0);
      colour = f.image_blend;
    });
    alpha = soft_flash_alpha(g, strongest);
    if (alpha <= 0) return;
  }
  // The corners are inclusive, so the right and bottom edges give up one pixel.
  canvas.draw_rect(v.left(), v.top(), v.right() - 1, v.bottom() - 1, colour, alpha);
  canvas.set_colour(kWhite);
  canvas.set_alpha(1);
}

void objText::on_create() {
  // Kept relative to the view's top and added to it when drawn, so the line stays 32 px above the
  // bottom edge while the view moves.
  yy = world().view.height - 32;
  x = world().view.width / 2;
  depth = -9000;
}

void objText::on_draw(Canvas& canvas) {
  if (image_alpha <= 0) return;
  const GlobalState& g = game(*this).state;
  DrawStateGuard keep(canvas);
  canvas.set_font(g.buttonFont);
  canvas.set_alpha(std::min(image_alpha, 1.0));
  canvas.draw_text(x, world().view.top() + yy, text);
}

}  // namespace glacimo
