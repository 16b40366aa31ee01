/*
 * Fills the about screen on top of the shared screen frame: creation puts the paragraph together
 * and places the buttons, and drawing lays the text over the frame. Positions are worked out from
 * the view, so the layout follows its size.
 */
#include "screens/about.hpp"

#include "engine/gfx/canvas.hpp"
#include "frame/buttons.hpp"
#include "frame/game.hpp"

namespace glacimo {

void objAbout::on_create() {
  open("ABOUT", "options");
  text = "Glacimo was created by#" + std::string(kAuthor) +
         ". It took far longer than it should've. But that's life, ey?#Check out social media "
         "sites below.##Thanks for playing!";
  World& w = world();
  const View& v = w.view;
  const double middle = v.x + v.width / 2;
  make_social_buttons(game(*this), middle, v.y + v.height / 2 + kSocialBelowMiddle, kSocialGap);
  w.create<objCreditsButton>(middle, v.y + v.height / 2 + kCreditsBelowMiddle);
}

void objAbout::on_draw(Canvas& canvas) {
  objScreenFrame::on_draw(canvas);
  const GlobalState& s = game(*this).state;
  const View& v = world().view;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(s.menuFont);
  // The paragraph hangs from its top edge so that extra wrapped lines grow downwards; the single
  // lines after it go back to middle alignment.
  canvas.set_valign(VAlign::Top);
  draw_shadowed(canvas, v.x + v.width / 2, v.y + kTextY, text, kLineSep, v.width - kTextMargin);
  canvas.set_valign(VAlign::Middle);
  draw_shadowed(canvas, v.x + v.width / 2, v.bottom() - kMakerAbove, kMakerCredit);
  canvas.set_halign(HAlign::Left);
  draw_shadowed(canvas, v.x + kVersionX, v.bottom() - kBackAbove, kVersionLabel);
  canvas.set_font(previous);
}

}  // namespace glacimo
