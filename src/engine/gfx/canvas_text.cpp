// Bitmap text: line breaking ("#" and word wrap), measuring and drawing in the current font.
// Layout happens in the font's own pixels (wrap width and line distance included) and is then
// scaled, so text_width and text_height with the same arguments describe what draw_text draws
// at scale 1. Scales must be positive; other scales draw nothing.
#include <algorithm>
#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "engine/gfx/raster.hpp"

namespace glacimo {
namespace {

// Yields the lines of a text one by one, without copying it.
class Lines {
 public:
  Lines(const Font& f, std::string_view text, double max_width)
      : font_(f), text_(text), max_(max_width) {}

  // The next line and its width in font pixels; false after the last line.
  bool next(std::string_view& line, int& width) {
    if (done_) return false;
    size_t end = text_.find('#', pos_);
    if (end == std::string_view::npos) end = text_.size();
    int w = 0, n = 0;   // width and glyph count of text_[pos_, i)
    size_t brk = npos;  // the last place the line may break (a space after a word)
    int brk_w = 0;
    for (size_t i = pos_; i < end; ++i) {
      char c = text_[i];
      if (c == ' ' && i > pos_ && text_[i - 1] != ' ') brk = i, brk_w = w;
      const Glyph* g = font_.glyph(c);
      if (!g) continue;
      int nw = w + (n > 0 ? font_.spacing : 0) + g->width;
      if (max_ > 0 && nw > max_ && n > 0 && brk != npos) {
        line = text_.substr(pos_, brk - pos_);
        width = brk_w;
        pos_ = brk;
        while (pos_ < end && text_[pos_] == ' ') ++pos_;
        return true;
      }
      w = nw, ++n;
    }
    line = text_.substr(pos_, end - pos_);
    width = w;
    if (end == text_.size()) done_ = true;
    pos_ = end + 1;
    return true;
  }

 private:
  static constexpr size_t npos = std::string_view::npos;
  const Font& font_;
  std::string_view text_;
  double max_;
  size_t pos_ = 0;
  bool done_ = false;
};

constexpr double kNoWrap = -1;

struct Block {
  int lines = 0, width = 0;
};

Block measure(const Font& f, std::string_view text, double max_width) {
  Block b;
  Lines lines(f, text, max_width);
  std::string_view line;
  int w;
  while (lines.next(line, w)) ++b.lines, b.width = std::max(b.width, w);
  return b;
}

double line_distance(const Font& f, double line_sep) {
  return line_sep > 0 ? line_sep : f.line_height;
}

double block_height(const Font& f, int lines, double line_sep) {
  return lines > 0 ? (lines - 1) * line_distance(f, line_sep) + f.line_height : 0;
}

// Where a block's top and a line's left end land for a drawing position, each worked out in
// one place so that the outline finds its moved copies exactly where drawing them would.
double block_top(double y, double off, VAlign v, double h) {
  double top = y - off;
  if (v != VAlign::Top) top -= v == VAlign::Middle ? h / 2 : h;
  return top;
}

double line_left(double x, double off, HAlign a, int w, double xscale) {
  double left = x - off;
  if (a == HAlign::Center) left -= w * xscale / 2;
  if (a == HAlign::Right) left -= w * xscale;
  return left;
}

}  // namespace

int Canvas::text_width(std::string_view text, double line_sep, double max_width) const {
  (void)line_sep;  // the distance between lines has no bearing on the width
  if (!font_) return 0;
  return measure(*font_, text, max_width).width;
}

int Canvas::text_height(std::string_view text, double line_sep, double max_width) const {
  if (!font_) return 0;
  return raster::snap(block_height(*font_, measure(*font_, text, max_width).lines, line_sep));
}

void Canvas::draw_text(double x, double y, std::string_view text, double xscale, double yscale,
                       double line_sep, double max_width) {
  if (!font_ || !(xscale > 0) || !(yscale > 0)) return;
  unsigned alpha = raster::opacity255(alpha_);
  if (alpha == 0) return;
  const Font& f = *font_;
  const double h = valign_ == VAlign::Top
                       ? 0
                       : block_height(f, measure(f, text, max_width).lines, line_sep) * yscale;
  const double top = block_top(y, off_y_, valign_, h);
  raster::Blit b;
  b.xscale = xscale;
  b.yscale = yscale;
  b.paint = raster::Paint::Tinted;
  b.colour = colour_;
  b.alpha = alpha;
  Image& dst = target();
  double step = line_distance(f, line_sep) * yscale;
  Lines lines(f, text, max_width);
  std::string_view line;
  int w;
  for (int k = 0; lines.next(line, w); ++k) {
    const double left = line_left(x, off_x_, halign_, w, xscale);
    b.y = raster::snap(top + k * step);
    if (b.y >= dst.height()) break;
    if (b.y + f.line_height * yscale <= 0) continue;
    int pen = 0, n = 0;  // in font pixels
    for (char c : line) {
      const Glyph* g = f.glyph(c);
      if (!g) continue;
      if (n++ > 0) pen += f.spacing;
      b.src = &g->image;
      b.spans = &g->spans;
      b.src_w = std::min(g->width, g->image.width());
      b.src_h = g->image.height();
      b.x = raster::snap(left + pen * xscale);
      blit(b);
      pen += g->width;
    }
  }
}

void Canvas::draw_text_outline(double x, double y, std::string_view text, double scale) {
  if (!font_ || !(scale > 0)) return;
  const Font& f = *font_;
  // Four moved copies of flat glyphs drawn fully opaque leave the outline colour wherever any
  // of them lands, whatever their order: each glyph's outline filled once does the same.
  bool baked = scale == 1 && raster::opacity255(alpha_) == 255;
  for (size_t i = 0; baked && i < text.size(); ++i) {
    const Glyph* g = text[i] == '#' ? nullptr : f.glyph(text[i]);
    if (g != nullptr && !(g->flat && g->spans.fits(g->image))) baked = false;
  }
  if (!baked) {
    draw_text(x - scale, y, text, scale, scale);
    draw_text(x + scale, y, text, scale, scale);
    draw_text(x, y - scale, text, scale, scale);
    draw_text(x, y + scale, text, scale, scale);
    return;
  }
  const double h =
      valign_ == VAlign::Top ? 0 : block_height(f, measure(f, text, kNoWrap).lines, -1);
  const double top = block_top(y, off_y_, valign_, h);
  const double top_up = block_top(y - 1, off_y_, valign_, h);
  const double top_down = block_top(y + 1, off_y_, valign_, h);
  raster::Blit b;
  b.paint = raster::Paint::Tinted;
  b.colour = colour_;
  Image& dst = target();
  const double step = line_distance(f, -1);
  Lines lines(f, text, kNoWrap);
  std::string_view line;
  int w;
  for (int k = 0; lines.next(line, w); ++k) {
    const int cy = raster::snap(top + k * step);
    const int up = raster::snap(top_up + k * step), down = raster::snap(top_down + k * step);
    if (std::min(cy - 1, up) >= dst.height()) break;
    if (std::max(cy + 1, down) + f.line_height <= 0) continue;
    const double left = line_left(x, off_x_, halign_, w, 1);
    const double left_l = line_left(x - 1, off_x_, halign_, w, 1);
    const double left_r = line_left(x + 1, off_x_, halign_, w, 1);
    int pen = 0, n = 0;
    for (char c : line) {
      const Glyph* g = f.glyph(c);
      if (!g) continue;
      if (n++ > 0) pen += f.spacing;
      const int cx = raster::snap(left + pen);
      const int l = raster::snap(left_l + pen), r = raster::snap(left_r + pen);
      pen += g->width;
      if (l + 1 == cx && r - 1 == cx && up + 1 == cy && down - 1 == cy) {
        // The outline's grid starts one pixel left of and above the glyph's cell.
        fill_outline(g->outline, cx - 1, cy - 1, colour_);
        continue;
      }
      // Within a hair of a half pixel the moved copies may round apart: draw them one by one.
      b.src = &g->image;
      b.spans = &g->spans;
      b.src_w = std::min(g->width, g->image.width());
      b.src_h = g->image.height();
      const int places[4][2] = {{l, cy}, {r, cy}, {cx, up}, {cx, down}};
      for (const auto& p : places) {
        b.x = p[0], b.y = p[1];
        blit(b);
      }
    }
  }
}

}  // namespace glacimo
