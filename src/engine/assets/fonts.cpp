// The glyph-strip parser: reads the fonts of assets/fonts/ (their form is described in
// assets/fonts/FORMAT.md) into proportional Fonts, and reports every fault with its line.
#include <map>
#include <optional>
#include <string>

#include "engine/assets/asset_text.hpp"
#include "engine/assets/assets.hpp"

namespace glacimo {
namespace {

using namespace asset_text;

// A line-by-line state machine turns one text into a list of fonts. While in_glyph_ is set a line
// is a row of pixels for glyph_line; otherwise header_line takes it as a setting, a new font or a
// new glyph. cur_ holds the font being built and next_ the character due, which stays '!' until a
// first glyph is complete. finish moves a font to done_ at the next 'font' line or at the end of
// the text. The first fault throws, so a caller gets every font or none.
constexpr int kMaxCell = 64;
constexpr int kMaxSpacing = 16;

bool is_keyword(std::string_view w) {
  return w == "font" || w == "height" || w == "cell" || w == "spacing" || w == "space" ||
         w == "glyph";
}

bool has_blank(std::string_view s) { return s.find_first_of(" \t") != std::string_view::npos; }

std::string num(int v) { return std::to_string(v); }

// What is known of the one being read. (Outside the reader: clang needs the member
// initialisers complete before std::optional<> of it is declared.)
struct FontInProgress {
  Font font;
  int line = 0;
  int height = 0, cell = 0, space = 0;
  // The line where each setting was given, 0 while it has not been; the value alone could not
  // tell, as 0 is a legal space.
  int height_line = 0, cell_line = 0, spacing_line = 0, space_line = 0;
};

class FontReader {
 public:
  FontReader(std::string_view file, const Palette& palette) : file_(file), palette_(palette) {}

  std::vector<FontAt> read(std::string_view text) {
    auto lines = split_lines(text);
    for (const Line& line : lines) {
      if (in_glyph_) {
        glyph_line(line);
      } else {
        header_line(line);
      }
    }
    int last = lines.empty() ? 1 : lines.back().number;
    if (in_glyph_) {
      fail(last, "the file ends in the middle of glyph " + quote_char(next_) + " of " +
                     font_name() + ": " + num(int(rows_.size())) + " of " + num(cur_->height) +
                     " rows");
    }
    finish(last);
    return std::move(done_);
  }

 private:
  using Current = FontInProgress;

  [[noreturn]] void fail(int line, const std::string& fault) const {
    throw AssetError(file_, line, fault);
  }
  std::string font_name() const { return "font '" + cur_->font.name + "'"; }

  void glyph_line(const Line& line) {
    std::string_view row = line.text;
    if (!row.empty() && row.front() == '#') {
      fail(line.number, "a comment cannot interrupt glyph " + quote_char(next_));
    }
    // A palette character may be a letter, so a keyword alone on a line passes as pixels; only
    // with a blank on the line, as in 'glyph B', does it show that the rows ran out. Testing this
    // first reports that fault rather than one of width or palette.
    if (has_blank(row)) {
      auto w = words(row);
      if (is_keyword(w.front())) {
        fail(line.number, "too few rows: glyph " + quote_char(next_) + " of " + font_name() +
                              " has " + num(int(rows_.size())) + " rows, expected " +
                              num(cur_->height));
      }
    }
    if (int(row.size()) > cur_->cell) {
      fail(line.number, "row is " + num(int(row.size())) + " pixels wide, wider than the cell (" +
                            num(cur_->cell) + ") of " + font_name());
    }
    if (int bad = unknown_column(row, palette_); bad >= 0) {
      fail(line.number, "unknown palette character " + quote_char(row[size_t(bad)]) +
                            " at column " + num(bad + 1));
    }
    // An empty or short line counts as a row too. The stored views stay valid because read keeps
    // `lines` until its loop is over.
    rows_.push_back(row);
    last_row_line_ = line.number;
    if (int(rows_.size()) == cur_->height) end_glyph();
  }

  void end_glyph() {
    int width = 0;
    // The advance is the rightmost column in use over all rows: "X..." and "X.X." give 3. Leading
    // dots stay part of the glyph.
    for (std::string_view row : rows_) {
      size_t last = row.find_last_not_of('.');
      if (last != std::string_view::npos) width = std::max(width, int(last) + 1);
    }
    if (width == 0) {
      fail(glyph_line_,
           "glyph " + quote_char(next_) + " of " + font_name() + " has no opaque pixels");
    }
    Glyph& g = cur_->font.glyphs[size_t(next_ - Font::kFirstChar)];
    g.width = width;
    g.image = Image(width, cur_->height);
    for (int y = 0; y < cur_->height; ++y) {
      std::string_view row = rows_[size_t(y)];
      // Cut to the image's width, since trailing dots may run past it: a row "X..." in a glyph 3
      // wide is painted as "X..".
      paint_row(g.image, y, row.substr(0, std::min(row.size(), size_t(width))), palette_);
    }
    rows_.clear();
    in_glyph_ = false;
    // After '~' this gives 127, which still fits a signed char and lies past kLastChar, the mark
    // of a full strip.
    ++next_;
  }

  void header_line(const Line& line) {
    if (blank_or_comment(line.text)) return;
    auto w = words(line.text, 2);  // "glyph #" labels the hash
    std::string_view key = w.front();
    if (!is_keyword(key)) {
      // A single unknown word right under a glyph's last row is taken for a surplus row; next_ has
      // already moved on, so the glyph meant is next_ - 1.
      if (last_row_line_ == line.number - 1 && w.size() == 1) {
        fail(line.number, "too many rows: glyph " + quote_char(char(next_ - 1)) + " of " +
                              font_name() + " already has its " + num(cur_->height) + " rows");
      }
      fail(line.number, "unknown keyword '" + std::string(key) + "'");
    }
    if (key == "font") {
      // Must run before start_font, which replaces the cur_ and next_ it judges.
      finish(line.number);
      start_font(line, w);
      return;
    }
    if (!cur_) fail(line.number, "'" + std::string(key) + "' before any 'font NAME' line");
    Current& c = *cur_;
    if (key == "glyph") {
      start_glyph(line, w);
      return;
    }
    // Finished glyphs were cut to the present settings, so these are frozen once next_ has left
    // '!'.
    if (next_ != '!') {
      fail(line.number,
           "'" + std::string(key) + "' must come before the first glyph of " + font_name());
    }
    auto number = [&](int lo, int hi, int& seen) {
      if (seen)
        fail(line.number, "'" + std::string(key) + "' given twice for " + font_name() +
                              " (first at line " + num(seen) + ")");
      seen = line.number;
      auto n = w.size() == 2 ? to_int(w[1]) : std::nullopt;
      if (!n || *n < lo || *n > hi) {
        fail(line.number, "expected '" + std::string(key) + " N' with a whole number from " +
                              num(lo) + " to " + num(hi));
      }
      return *n;
    };
    if (key == "height") {
      c.height = number(1, kMaxCell, c.height_line);
    } else if (key == "cell") {
      c.cell = number(1, kMaxCell, c.cell_line);
    } else if (key == "spacing") {
      c.font.spacing = number(-kMaxSpacing, kMaxSpacing, c.spacing_line);
    } else if (key == "space") {
      c.space = number(0, kMaxCell, c.space_line);
    }
  }

  void start_font(const Line& line, const std::vector<std::string_view>& w) {
    if (w.size() != 2 || !valid_name(w[1])) {
      fail(line.number, "expected 'font NAME', the name of letters, digits and '_'");
    }
    if (auto it = names_.find(w[1]); it != names_.end()) {
      fail(line.number,
           "font '" + std::string(w[1]) + "' is already defined at line " + num(it->second));
    }
    names_.emplace(std::string(w[1]), line.number);
    cur_.emplace();
    cur_->font.name = std::string(w[1]);
    cur_->line = line.number;
    next_ = '!';
  }

  void start_glyph(const Line& line, const std::vector<std::string_view>& w) {
    Current& c = *cur_;
    if (next_ == '!') {
      const char* missing = !c.height_line  ? "height N"
                            : !c.cell_line  ? "cell N"
                            : !c.space_line ? "space N"
                                            : nullptr;
      if (missing) {
        fail(line.number,
             "missing '" + std::string(missing) + "' before the first glyph of " + font_name());
      }
      if (c.space > c.cell) fail(c.space_line, "the space is wider than the cell");
      c.font.line_height = c.height;
      // The strip has no rows for the space, so slot 0 is made here from 'space N'. A width of 0
      // is allowed: Font::glyph returns the space even when its image is empty.
      c.font.glyphs[0] = {Image(c.space, c.height), c.space, {}, false, {}};
    }
    if (w.size() != 2 || w[1].size() != 1) {
      fail(line.number, "expected 'glyph C' with C a single character");
    }
    // Comes before the order test, since next_ is 127 here and there is no further glyph to name
    // as expected.
    if (next_ > Font::kLastChar) {
      fail(line.number, font_name() + " is complete at '~'; no glyph may follow it");
    }
    if (w[1][0] != next_) {
      fail(line.number, "expected glyph " + quote_char(next_) + " here, found " +
                            quote_char(w[1][0]) + " (glyphs run from '!' to '~' in order)");
    }
    glyph_line_ = line.number;
    in_glyph_ = true;
  }

  // Keeps the font that ends at `line` once it is complete.
  void finish(int line) {
    if (!cur_) return;
    if (next_ == '!') fail(cur_->line, font_name() + " has no glyphs");
    // Glyphs are taken strictly in order, so next_ alone shows how many are in: past '~' means all
    // 94 from '!' on.
    if (next_ <= Font::kLastChar) {
      fail(line, font_name() + " ends before glyph " + quote_char(next_) +
                     "; a strip runs from the space to '~'");
    }
    done_.push_back({std::move(cur_->font), cur_->line});
    cur_.reset();
  }

  std::string file_;
  const Palette& palette_;
  std::vector<FontAt> done_;
  std::map<std::string, int, std::less<>> names_;
  std::optional<Current> cur_;
  char next_ = '!';  // the glyph expected next
  bool in_glyph_ = false;
  int glyph_line_ = 0;
  std::vector<std::string_view> rows_;
  int last_row_line_ = -10;
};

}  // namespace

namespace asset_text {

std::vector<FontAt> parse_fonts_at(std::string_view file_name, std::string_view text,
                                   const Palette& palette) {
  return FontReader(file_name, palette).read(text);
}

}  // namespace asset_text

std::vector<Font> parse_fonts(std::string_view file_name, std::string_view text,
                              const Palette& palette) {
  std::vector<Font> out;
  // Drops the line numbers and builds no run tables; Assets::load uses parse_fonts_at and builds
  // them itself.
  for (auto& f : asset_text::parse_fonts_at(file_name, text, palette)) {
    out.push_back(std::move(f.font));
  }
  return out;
}

}  // namespace glacimo
