// The sprite parser: reads the sprite texts of assets/sprites/ (their form is described in
// assets/sprites/FORMAT.md) into Sprites, and reports every fault with its line.
#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "engine/assets/asset_text.hpp"
#include "engine/assets/assets.hpp"

namespace glacimo {
namespace {

using namespace asset_text;

// Turns sprite text into finished sprites, one line at a time. While a frame is open each line is
// a row of pixels; otherwise it is a keyword line, a comment or a blank. The two modes share the
// sprite in progress and the row count: a 'frame' line opens a frame, and its last row closes it.
// A sprite is checked and stored when the next 'sprite' line or the end of the text arrives, since
// only then are all its frames known. The first fault throws, so a caller gets either every sprite
// or none.
constexpr int kMaxSide = 4096;
constexpr int kMaxCoordinate = 65536;

bool is_keyword(std::string_view w) {
  return w == "sprite" || w == "size" || w == "origin" || w == "box" || w == "frames" ||
         w == "frame";
}

std::string num(int v) { return std::to_string(v); }

// The smallest box, edges inclusive, around the pixels of all frames whose alpha is not 0. Pixels
// at (3,5) and (1,7), even in different frames, give left 1, top 5, right 3, bottom 7.
PixelBox opaque_box(const Sprite& s) {
  PixelBox box;  // empty until a pixel is found
  bool any = false;
  for (const Image& frame : s.frames) {
    for (int y = 0; y < frame.height(); ++y) {
      const Pixel* row = frame.row(y);
      for (int x = 0; x < frame.width(); ++x) {
        if (row[x].a == 0) continue;
        // The first pixel found seeds all four edges, so the default box's values never enter the
        // min and max below.
        if (!any) {
          box = {x, y, x, y};
          any = true;
        }
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
  }
  return box;
}

// What is known of the one being read. (Outside the reader: clang needs the member
// initialisers complete before std::optional<> of it is declared.)
struct SpriteInProgress {
  Sprite sprite;
  int line = 0;
  // Each holds the line where its keyword was read, 0 while it has not been seen, so it serves
  // both as a flag and as the place to point a later fault at.
  int size_line = 0, origin_line = 0, box_line = 0, frames_line = 0;
  int declared_frames = 0;
};

class SpriteReader {
 public:
  SpriteReader(std::string_view file, const Palette& palette) : file_(file), palette_(palette) {}

  // Good for one call per reader, as the result is moved out of it.
  std::vector<SpriteAt> read(std::string_view text) {
    auto lines = split_lines(text);
    for (const Line& line : lines) {
      if (in_frame_) {
        frame_line(line);
      } else {
        header_line(line);
      }
    }
    // This has to come before finish(), which counts frames but not their rows and would accept a
    // half-painted last frame. An open frame means some line was read, so lines.back() exists.
    if (in_frame_) {
      fail(lines.back().number, "the file ends in the middle of frame " + num(frame_number()) +
                                    " of " + sprite_name() + ": " + num(rows_) + " of " +
                                    num(cur_->sprite.height) + " rows");
    }
    finish();
    return std::move(done_);
  }

 private:
  using Current = SpriteInProgress;

  // Throws, so the code after a call can rely on the condition that was tested.
  [[noreturn]] void fail(int line, const std::string& fault) const {
    throw AssetError(file_, line, fault);
  }
  // Needs a sprite in progress: cur_ is dereferenced unchecked.
  std::string sprite_name() const { return "sprite '" + cur_->sprite.name + "'"; }
  // A frame joins the sprite when its 'frame' line is read, so the count so far is also the
  // 1-based number of the frame being filled.
  int frame_number() const { return cur_->sprite.frame_count(); }

  void frame_line(const Line& line) {
    Sprite& s = cur_->sprite;
    std::string_view row = line.text;
    int bad = unknown_column(row, palette_);
    // A fitting row is painted before anything else is considered, so pixels that happen to spell
    // a keyword or begin with '#' are still pixels. Everything below only picks the most helpful
    // message for a row that did not fit.
    if (static_cast<int>(row.size()) == s.width && bad < 0) {
      paint_row(s.frames.back(), rows_, row, palette_);
      last_row_line_ = line.number;
      // rows_ is the 0-based index of the row just painted and becomes the number of rows done.
      // With height 8, the eighth row makes it 8 and the next line is read as a header line again.
      if (++rows_ == s.height) in_frame_ = false;
      return;
    }
    std::string expected = "row " + num(rows_ + 1) + " of " + num(s.height);
    if (row.empty())
      fail(line.number,
           "blank line inside a frame of " + sprite_name() + " where " + expected + " belongs");
    if (row.front() == '#') {
      fail(line.number, "a comment cannot interrupt a frame of " + sprite_name());
    }
    auto w = words(row);
    // A keyword here most likely means the frame ended early, so the missing rows are reported
    // rather than a wrong width.
    if (is_keyword(w.front())) {
      if (rows_ == 0)
        fail(line.number, "frame " + num(frame_number()) + " of " + sprite_name() + " has no rows");
      fail(line.number, "too few rows: frame " + num(frame_number()) + " of " + sprite_name() +
                            " has " + num(rows_) + " rows, expected " + num(s.height));
    }
    if (static_cast<int>(row.size()) != s.width) {
      fail(line.number, "row is " + num(static_cast<int>(row.size())) + " pixels wide, expected " +
                            num(s.width) + " for " + sprite_name());
    }
    fail(line.number, "unknown palette character " + quote_char(row[size_t(bad)]) + " at column " +
                          num(bad + 1));
  }

  void header_line(const Line& line) {
    if (blank_or_comment(line.text)) return;
    auto w = words(line.text);
    std::string_view key = w.front();
    bool after_row = last_row_line_ == line.number - 1;
    if (!is_keyword(key)) {
      if (after_row && w.size() == 1) {
        fail(line.number, "too many rows: frame " + num(frame_number()) + " of " + sprite_name() +
                              " already has its " + num(cur_->sprite.height) + " rows");
      }
      fail(line.number, "unknown keyword '" + std::string(key) + "'");
    }
    if (key == "sprite") {
      start_sprite(line, w);
      return;
    }
    if (!cur_) fail(line.number, "'" + std::string(key) + "' before any 'sprite NAME' line");
    Current& c = *cur_;
    if (key == "frame") {
      if (w.size() != 1) fail(line.number, "'frame' takes nothing after it");
      // The frame's image is allocated from width and height just below, so both must be known by
      // now.
      if (!c.size_line) {
        fail(line.number,
             "missing size: 'size W H' must come before the first frame of " + sprite_name());
      }
      c.sprite.frames.emplace_back(c.sprite.width, c.sprite.height);
      in_frame_ = true;
      rows_ = 0;
      return;
    }
    // Existing frames were allocated at the size given, so a later 'size' would no longer match
    // them. The same rule holds for origin, box and frames.
    if (!c.sprite.frames.empty()) {
      fail(line.number,
           "'" + std::string(key) + "' must come before the first frame of " + sprite_name());
    }
    // Reads exactly count numbers, each within lo to hi, or fails, so callers may index the result
    // without checking. For 'size 0 8' the 0 is below the lower bound of 1 and the line is
    // refused.
    auto numbers = [&](size_t count, int lo, int hi, const std::string& form) {
      std::vector<int> v;
      bool ok = w.size() == count + 1;
      for (size_t i = 1; ok && i < w.size(); ++i) {
        auto n = to_int(w[i]);
        ok = n && *n >= lo && *n <= hi;
        if (ok) v.push_back(*n);
      }
      if (!ok)
        fail(line.number,
             "expected '" + form + "' with whole numbers from " + num(lo) + " to " + num(hi));
      return v;
    };
    // Called before the numbers are read, so a repeated keyword is reported as such even when its
    // numbers are bad too.
    auto once = [&](int& seen) {
      if (seen)
        fail(line.number, "'" + std::string(key) + "' given twice for " + sprite_name() +
                              " (first at line " + num(seen) + ")");
      seen = line.number;
    };
    if (key == "size") {
      once(c.size_line);
      auto v = numbers(2, 1, kMaxSide, "size W H");
      c.sprite.width = v[0];
      c.sprite.height = v[1];
    } else if (key == "origin") {
      once(c.origin_line);
      auto v = numbers(2, -kMaxCoordinate, kMaxCoordinate, "origin X Y");
      c.sprite.origin_x = v[0];
      c.sprite.origin_y = v[1];
    } else if (key == "box") {
      once(c.box_line);
      auto v = numbers(4, -kMaxCoordinate, kMaxCoordinate, "box LEFT TOP RIGHT BOTTOM");
      // Only stored here. Its position is checked in finish(), because 'size' may follow 'box'.
      c.sprite.box = {v[0], v[1], v[2], v[3]};
    } else if (key == "frames") {
      once(c.frames_line);
      c.declared_frames = numbers(1, 1, 4096, "frames N")[0];
    }
  }

  void start_sprite(const Line& line, const std::vector<std::string_view>& w) {
    // Closes the previous sprite first, so its faults are reported ahead of any in this line.
    finish();
    if (w.size() != 2 || !valid_name(w[1])) {
      fail(line.number, "expected 'sprite NAME', the name of letters, digits and '_'");
    }
    if (auto it = names_.find(w[1]); it != names_.end()) {
      fail(line.number,
           "sprite '" + std::string(w[1]) + "' is already defined at line " + num(it->second));
    }
    names_.emplace(std::string(w[1]), line.number);
    cur_.emplace();
    cur_->sprite.name = std::string(w[1]);
    cur_->line = line.number;
  }

  // Checks the sprite that is complete now and keeps it.
  void finish() {
    if (!cur_) return;
    Current& c = *cur_;
    Sprite& s = c.sprite;
    if (!c.size_line) fail(c.line, "missing size: " + sprite_name() + " has no 'size W H'");
    if (s.frames.empty()) fail(c.line, sprite_name() + " has no frames");
    // 0 means no 'frames' line was given, as the smallest number accepted there is 1.
    if (c.declared_frames && c.declared_frames != s.frame_count()) {
      fail(c.frames_line, sprite_name() + " declares " + num(c.declared_frames) +
                              " frames but has " + num(s.frame_count()));
    }
    if (c.box_line) {
      const PixelBox& b = s.box;
      // The edges are inclusive, so in a sprite 16 pixels wide right may be at most 15, and a box
      // with left equal to right is one pixel wide.
      bool inside = b.left >= 0 && b.top >= 0 && b.right < s.width && b.bottom < s.height &&
                    b.left <= b.right && b.top <= b.bottom;
      if (!inside) {
        fail(c.box_line, "the box of " + sprite_name() + " must lie inside its " + num(s.width) +
                             "x" + num(s.height) + " pixels, left <= right and top <= bottom");
      }
    } else {
      // Without a 'box' line the box comes from the pixels. A sprite with no visible pixel keeps
      // the empty default, which the check above would not be applied to.
      s.box = opaque_box(s);
    }
    // The sprite is moved out before cur_ is reset, as s and c refer into cur_. With cur_ empty,
    // another finish() does nothing.
    done_.push_back({std::move(s), c.line});
    cur_.reset();
  }

  std::string file_;
  // Held by reference, so the palette must outlive the reader.
  const Palette& palette_;
  std::vector<SpriteAt> done_;
  // Sprite names with the line of each definition. std::less<> lets find() take a string_view
  // without building a string.
  std::map<std::string, int, std::less<>> names_;
  std::optional<Current> cur_;
  bool in_frame_ = false;
  int rows_ = 0;
  // Starts far enough below any line number that the first line never seems to follow a row.
  int last_row_line_ = -10;
};

}  // namespace

namespace asset_text {

std::vector<SpriteAt> parse_sprites_at(std::string_view file_name, std::string_view text,
                                       const Palette& palette) {
  return SpriteReader(file_name, palette).read(text);
}

}  // namespace asset_text

// The same parse with the line numbers dropped, for callers that need only the sprites.
std::vector<Sprite> parse_sprites(std::string_view file_name, std::string_view text,
                                  const Palette& palette) {
  std::vector<Sprite> out;
  for (auto& s : asset_text::parse_sprites_at(file_name, text, palette)) {
    out.push_back(std::move(s.sprite));
  }
  return out;
}

}  // namespace glacimo
