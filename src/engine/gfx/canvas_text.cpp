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
  double top = y - off_y_;
  if (valign_ != VAlign::Top) {
    double h = block_height(f, measure(f, text, max_width).lines, line_sep) * yscale;
    top -= valign_ == VAlign::Middle ? h / 2 : h;
  }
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
    double left = x - off_x_;
    if (halign_ == HAlign::Center) left -= w * xscale / 2;
    if (halign_ == HAlign::Right) left -= w * xscale;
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

}  // namespace glacimo
