/*
 * Draws text in two passes, outline or shadow first so that the text colour lands on top, and
 * splits strings. The outline and shadow routines use the canvas's current font and alignment and
 * leave the colour white. The setting label sets its own font and alignment around the shadow
 * routine.
 */
#include "frame/text.hpp"

namespace glacimo {

void draw_text_outlined_scale(Canvas& c, double x, double y, std::string_view text, Color outline,
                              Color colour, double scale) {
  c.set_colour(outline);
  c.draw_text_outline(x, y, text, scale);
  c.set_colour(colour);
  c.draw_text(x, y, text, scale, scale);
  c.set_colour(kWhite);
}

void draw_text_outlined(Canvas& c, double x, double y, std::string_view text, Color outline,
                        Color colour) {
  draw_text_outlined_scale(c, x, y, text, outline, colour, 1);
}

void draw_text_shadow(Canvas& c, double x, double y, std::string_view text, Color shadow,
                      Color colour) {
  c.set_colour(shadow);
  c.draw_text(x, y + 1, text);
  c.set_colour(colour);
  c.draw_text(x, y, text);
  c.set_colour(kWhite);
}

std::vector<std::string> string_split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  // An empty separator is found at position 0 each time and removes nothing, so the loop below
  // would never end.
  if (separator.empty()) {
    parts.emplace_back(text);
    return parts;
  }
  size_t at;
  // Each round cuts one part off the front: "a,,b" split at "," gives "a", "" and then, after the
  // loop, "b".
  while ((at = text.find(separator)) != std::string_view::npos) {
    parts.emplace_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  parts.emplace_back(text);
  return parts;
}

void draw_setting_label(Canvas& c, const Font* font, double x, double y, std::string_view text,
                        double alpha) {
  if (text.empty()) return;
  DrawStateGuard keep(c);
  const Font* previous = c.font();
  c.set_font(font);
  c.set_halign(HAlign::Right);
  c.set_valign(VAlign::Middle);
  c.set_alpha(alpha);
  draw_text_shadow(c, x, y, text, kInk, kWhite);
  c.set_font(previous);
}

}  // namespace glacimo
