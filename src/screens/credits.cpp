/*
 * Draws the credits screen from one table of libraries, which library_credits() also hands out, so
 * a new row reaches both.
 */
#include "screens/credits.hpp"

#include "engine/gfx/canvas.hpp"
#include "frame/game.hpp"

namespace glacimo {

namespace {
constexpr Color kLibraryColour{255, 255, 0};

constexpr LibraryCredit kLibraries[] = {
    {"SDL2", "zlib licence"},
    {"libpng", "libpng licence"},
    {"zlib", "zlib licence"},
    {"libX11 (on Linux)", "MIT/X11 licence"},
};
}  // namespace

// The span points into a static array and stays valid for the whole program.
std::span<const LibraryCredit> library_credits() { return kLibraries; }

void objCredits::on_create() { open("CREDITS", "about"); }

void objCredits::on_draw(Canvas& canvas) {
  objScreenFrame::on_draw(canvas);
  const View& v = world().view;
  const double middle = v.x + v.width / 2;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(game(*this).state.menuFont);
  draw_shadowed(canvas, middle, v.y + kMadeByY, kMadeBy);
  draw_shadowed(canvas, middle, v.y + kLibrariesY, "Glacimo ships with:");
  double y = v.y + kFirstLibraryY;
  for (const LibraryCredit& c : kLibraries) {
    // The dark copy goes first, one pixel lower, so the yellow name covers it.
    canvas.set_colour(kInk);
    canvas.draw_text(middle, y + 1, c.library);
    canvas.set_colour(kLibraryColour);
    canvas.draw_text(middle, y, c.library);
    draw_shadowed(canvas, middle, y + kLicenceBelow, c.licence);
    // Names fall at 100, 122, 144 and 166 below the view's top.
    y += kLibraryGap;
  }
  canvas.set_font(previous);
}

}  // namespace glacimo
