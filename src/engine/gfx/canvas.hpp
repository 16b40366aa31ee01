// The software renderer: draws sprites, shapes and bitmap text into an RGBA frame of the
// view's size (or into an offscreen image), and the three-layer backdrop behind it.
//
// Coordinates: world drawing is shifted by the view's top-left corner; the overlay pass
// switches the shift to (0, 0) so that it draws in view pixels (see set_offset).
// Drawing state: colour, opacity, alignment and font. The defaults are white, opacity 1,
// centred on both axes. A drawing step that changes them restores them (DrawStateGuard).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/font.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/gfx/color.hpp"
#include "engine/gfx/image.hpp"

namespace glacimo {

namespace raster {
struct Blit;
struct DrawOp;
}  // namespace raster

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// How a sprite is drawn: frame, scale about the origin, rotation (degrees counter-clockwise
// about the origin), tint (multiplied) and opacity.
struct SpriteStyle {
  double frame = 0;
  double xscale = 1, yscale = 1;
  double angle = 0;
  Color tint = kWhite;
  double alpha = 1;
};

// Offscreen images are referred to by number. A backend may lose them at any time
// (lose_surfaces() does so on purpose), so callers test surface_exists() before use.
using SurfaceId = int;
inline constexpr SurfaceId kNoSurface = -1;

// One backdrop layer: an image tiled across the view, drifting by its scroll speeds.
struct BackdropLayer {
  bool visible = false;
  const Sprite* image = nullptr;
  double x = 0, y = 0;  // offset in pixels; grows by the scroll speeds every frame
  double hscroll = 0, vscroll = 0;
  bool htiled = true, vtiled = true;
  bool foreground = false;  // drawn over all entities instead of behind them
  Color blend = kWhite;
  double alpha = 1;
};

struct Backdrop {
  Color clear = kBlack;
  std::array<BackdropLayer, 3> layers;
  // Advance every layer's offset by its scroll speeds (once per frame).
  void scroll();
};

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(Canvas&&) = default;
  Canvas& operator=(Canvas&&) = default;

  int width() const { return frame_.width(); }
  int height() const { return frame_.height(); }
  const Image& frame() const {
    settle_clear();
    return frame_;
  }
  Image& frame() {
    settle_clear();
    return frame_;
  }

  // Translation applied to every drawing call: the view's top-left corner in world drawing,
  // (0, 0) in the overlay pass and when drawing into an offscreen image.
  void set_offset(double x, double y) {
    off_x_ = x;
    off_y_ = y;
  }
  double offset_x() const { return off_x_; }
  double offset_y() const { return off_y_; }

  // --- Drawing state -----------------------------------------------------------------
  void set_colour(Color c) { colour_ = c; }
  Color colour() const { return colour_; }
  void set_alpha(double a) { alpha_ = a; }
  double alpha() const { return alpha_; }
  void set_halign(HAlign h) { halign_ = h; }
  void set_valign(VAlign v) { valign_ = v; }
  HAlign halign() const { return halign_; }
  VAlign valign() const { return valign_; }
  void set_font(const Font* f) { font_ = f; }
  const Font* font() const { return font_; }
  // Back to the defaults: white, opacity 1, centred, font unchanged.
  void reset_draw_state();

  // --- Whole target ----------------------------------------------------------------
  // Fills the current target, ignoring the offset. The frame is filled when it is next drawn
  // into or read, so that a backdrop that replaces every pixel makes the fill unnecessary.
  void clear(Color c, double alpha = 1);
  void draw_backdrop(const Backdrop& b, bool foreground);  // the layers of one kind
  // Whether the backdrop's layers behind the entities hide every pixel of the target, so
  // that clearing it first would be wasted.
  bool backdrop_covers(const Backdrop& b) const;

  // --- Sprites ---------------------------------------------------------------------
  void draw_sprite(const Sprite& s, double x, double y, const SpriteStyle& style = {});
  // Flat silhouette: every opaque pixel of the frame in one colour (white flash, black
  // outline pass, dark pause picture), transformed like draw_sprite.
  void draw_sprite_flat(const Sprite& s, double x, double y, Color colour,
                        const SpriteStyle& style = {});
  // The frame's one-pixel outline in one colour, unscaled and unturned: the pixels its
  // silhouette covers when moved one pixel left, right, up and down. Filled in one pass from the
  // frame's baked outline; a frame with half-transparent pixels draws the four silhouettes.
  void draw_sprite_outline(const Sprite& s, double x, double y, Color colour, double frame = 0);

  // --- Shapes (drawing colour and opacity unless given) ----------------------------
  // Rectangle with corners (x1, y1) and (x2, y2), both inclusive as in the pixel grid.
  void draw_rect(double x1, double y1, double x2, double y2, bool outline = false);
  void draw_rect(double x1, double y1, double x2, double y2, Color c, double alpha,
                 bool outline = false);
  // Filled quadrilateral through four corners in order (convex or not self-intersecting).
  void draw_quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                 double y4, Color c, double alpha);
  void draw_circle(double x, double y, double radius, bool outline = false);
  void draw_circle(double x, double y, double radius, Color c, double alpha, bool outline = false);
  void draw_line(double x1, double y1, double x2, double y2);  // width 1
  void draw_line(double x1, double y1, double x2, double y2, Color c, double alpha);
  void draw_point(double x, double y, Color c, double alpha = 1);

  // --- Text in the current font, colour, opacity and alignment ---------------------
  // "#" breaks the line. With max_width > 0 words wrap at that width; line_sep > 0 sets
  // the distance between lines (else the font's line height).
  void draw_text(double x, double y, std::string_view text, double xscale = 1, double yscale = 1,
                 double line_sep = -1, double max_width = -1);
  // What draw_text at `scale` moved `scale` px left, right, up and down draws, in the current
  // colour: the outline behind outlined text. At scale 1, full opacity and in a font of flat
  // glyphs it fills each glyph's baked outline once instead.
  void draw_text_outline(double x, double y, std::string_view text, double scale = 1);
  int text_width(std::string_view text, double line_sep = -1, double max_width = -1) const;
  int text_height(std::string_view text, double line_sep = -1, double max_width = -1) const;

  // --- Offscreen images ------------------------------------------------------------
  SurfaceId create_surface(int width, int height);
  bool surface_exists(SurfaceId id) const;
  void free_surface(SurfaceId id);
  // Direct drawing into the image (offset 0, 0) until reset_target(); returns false if lost.
  bool set_target(SurfaceId id);
  void reset_target();
  void draw_surface(SurfaceId id, double x, double y, double xscale = 1, double yscale = 1,
                    Color tint = kWhite, double alpha = 1);
  const Image* surface_image(SurfaceId id) const;  // nullptr when lost or freed
  Image* surface_image(SurfaceId id);              // for changing its pixels in place
  // Loses every offscreen image, as a backend would on a lost graphics context.
  void lose_surfaces();

  // Every later drawing step into the frame is also appended to `log` (nullptr stops it), so
  // that a frame can be replayed through another renderer and compared.
  void record_into(std::vector<raster::DrawOp>* log) { log_ = log; }

 private:
  Image& target();
  // Draws into the current target, recording the step when it goes into the frame.
  void blit(const raster::Blit& b);
  // Fills a baked outline whose grid starts at (left, top), recording it as blit does.
  void fill_outline(const raster::RowSpans& outline, int left, int top, Color c);
  void record_fill(int x0, int y0, int x1, int y1, Color c, unsigned alpha);
  // Carries out a clear of the frame that is still owed.
  void settle_clear() const;

  // Where a backdrop layer's tiles go: the first tile's place and the end of the rows and
  // columns of tiles, with what is drawn there.
  struct LayerPlace {
    const Image* image = nullptr;
    const Pixel* pixels = nullptr;  // a picture changed in place is another picture
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Color blend;
    unsigned alpha = 0;
    bool operator==(const LayerPlace&) const = default;
  };
  // A layer's picture with its tint and opacity already applied, made again only when they
  // change: drawn as it is, it gives the same pixels with less work per pixel.
  struct TintedLayer {
    const Image* from = nullptr;
    const Pixel* pixels = nullptr;
    Color blend;
    unsigned alpha = 0;
    Image image;
    raster::RowSpans spans;
  };
  // The frame's clear and the layers behind the entities, composed while nothing of them
  // moves by a whole pixel, then copied as one picture each frame.
  struct BackdropPicture {
    bool valid = false;
    Pixel clear;
    std::array<LayerPlace, 3> places;
    Image image;
    raster::RowSpans spans;  // one opaque run per row, for recorders
  };
  bool place_layer(const BackdropLayer& l, const Image& dst, LayerPlace& out) const;
  void draw_layer(Image& dst, const BackdropLayer& l, size_t index, const LayerPlace& place);

  mutable Image frame_;
  mutable bool clear_owed_ = false;
  mutable Pixel owed_clear_;
  std::array<TintedLayer, 3> tinted_;
  BackdropPicture behind_;
  SurfaceId target_ = kNoSurface;  // kNoSurface: the frame
  // Where drawing goes while the targeted image has been freed or lost: nothing, 0 x 0.
  Image sink_;
  double off_x_ = 0, off_y_ = 0, saved_off_x_ = 0, saved_off_y_ = 0;
  Color colour_ = kWhite;
  double alpha_ = 1;
  HAlign halign_ = HAlign::Center;
  VAlign valign_ = VAlign::Middle;
  const Font* font_ = nullptr;
  // An id is its slot plus kSurfaceSlots times the slot's generation, which grows each time
  // the slot is taken again, so a stale id stays dead. A freed or lost image stays in its slot
  // for the next image of its size: the death screenshot of every run reuses the last one's
  // memory instead of allocating it in the death frame.
  struct SurfaceSlot {
    std::unique_ptr<Image> image;
    int generation = 0;
    bool live = false;
  };
  static constexpr int kSurfaceSlots = 1 << 12;
  std::vector<SurfaceSlot> surfaces_;
  std::vector<raster::DrawOp>* log_ = nullptr;
};

// Restores colour, opacity and alignment when it goes out of scope, so a drawing step that
// changes them leaves the defaults for the next one.
class DrawStateGuard {
 public:
  explicit DrawStateGuard(Canvas& c)
      : c_(c), colour_(c.colour()), alpha_(c.alpha()), h_(c.halign()), v_(c.valign()) {}
  ~DrawStateGuard() {
    c_.set_colour(colour_);
    c_.set_alpha(alpha_);
    c_.set_halign(h_);
    c_.set_valign(v_);
  }
  DrawStateGuard(const DrawStateGuard&) = delete;
  DrawStateGuard& operator=(const DrawStateGuard&) = delete;

 private:
  Canvas& c_;
  Color colour_;
  double alpha_;
  HAlign h_;
  VAlign v_;
};

// Writes an image as a PNG file; false on any failure.
bool save_png(const Image& image, const std::string& path);

}  // namespace glacimo
