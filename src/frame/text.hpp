// Text helpers: outlined and shadowed text in the current font and alignment, and the
// splitting of a text at a separator that the record loaders use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/canvas.hpp"

namespace glacimo {

// The text four times in the outline colour one pixel left, right, above and below, then in
// the text colour; the drawing colour is white afterwards.
void draw_text_outlined(Canvas& c, double x, double y, std::string_view text, Color outline,
                        Color colour);
// The text in the shadow colour one pixel lower, then in the text colour; then white.
void draw_text_shadow(Canvas& c, double x, double y, std::string_view text, Color shadow,
                      Color colour);
// As draw_text_outlined with every copy scaled by `scale` and the outline `scale` px away.
void draw_text_outlined_scale(Canvas& c, double x, double y, std::string_view text, Color outline,
                              Color colour, double scale);

// A setting's label in `font`, ending at x and centred on y, white over a dark ink shadow, at
// `alpha`: what tick boxes and sliders write beside themselves. The canvas keeps its state.
void draw_setting_label(Canvas& c, const Font* font, double x, double y, std::string_view text,
                        double alpha);

// n separators give n + 1 parts, empty parts included; no separator (or an empty one) gives
// the whole text as the only part.
std::vector<std::string> string_split(std::string_view text, std::string_view separator);

}  // namespace glacimo
