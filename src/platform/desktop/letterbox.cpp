// The integer-scaled placement of the view in a window.
#include "platform/desktop/letterbox.hpp"

#include <algorithm>

namespace glacimo {

Letterbox fit_letterbox(int window_w, int window_h, int view_w, int view_h) {
  Letterbox b;
  if (view_w > 0 && view_h > 0)
    b.scale = std::max(1, std::min(window_w / view_w, window_h / view_h));
  b.width = view_w * b.scale;
  b.height = view_h * b.scale;
  // Floor division keeps the odd pixel on the right and bottom, also for negative margins.
  auto half = [](int margin) { return margin >= 0 ? margin / 2 : -((-margin + 1) / 2); };
  b.x = half(window_w - b.width);
  b.y = half(window_h - b.height);
  return b;
}

}  // namespace glacimo
