// Where the view's picture sits in a window: the largest whole multiple of the view that fits,
// centred, with the rest a border; and the way back from window pixels to view pixels.
#pragma once

namespace glacimo {

struct Letterbox {
  int scale = 1;              // window pixels per view pixel
  int x = 0, y = 0;           // the picture's top-left corner in window pixels
  int width = 0, height = 0;  // the picture's size in window pixels

  // A window pixel as a position in view pixels. Points on the border land outside
  // 0..view size; they are reported as they are, not clamped.
  double view_x(double window_x) const { return (window_x - x) / scale; }
  double view_y(double window_y) const { return (window_y - y) / scale; }
};

// The picture placed in a window of window_w x window_h pixels. A window smaller than the
// view still shows it at scale 1, centred, so its edges are cut off evenly.
Letterbox fit_letterbox(int window_w, int window_h, int view_w, int view_h);

}  // namespace glacimo
