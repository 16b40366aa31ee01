// Reading the line-based asset texts (palette, sprites, glyph strips): lines with their numbers,
// words with trailing comments cut off, whole numbers, names; and the parsers' forms that keep
// the line where each sprite or font begins, so a later clash between files can name it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.hpp"

namespace glacimo::asset_text {

struct Line {
  int number = 0;         // 1-based
  std::string_view text;  // without the line break and trailing blanks
};

std::vector<Line> split_lines(std::string_view text);

// A blank line or one whose first non-blank character is '#'.
bool blank_or_comment(std::string_view line);

// The words of a line split at blanks. From word `first_comment` on, a word starting with '#'
// and everything after it is a comment (earlier words may be a literal '#', as a glyph label).
std::vector<std::string_view> words(std::string_view line, size_t first_comment = 1);

std::optional<int> to_int(std::string_view word);

// Letters, digits and '_', at least one.
bool valid_name(std::string_view word);

// How a character is shown in a message: 'c', or its code when it is not printable.
std::string quote_char(char c);

// The first column of a row that is neither '.' nor a palette character, or -1.
int unknown_column(std::string_view row, const Palette& palette);
// Row y of the image from palette characters ('.' stays transparent); row must be valid.
void paint_row(Image& image, int y, std::string_view row, const Palette& palette);

struct SpriteAt {
  Sprite sprite;
  int line = 0;  // the line of its `sprite` keyword
};
struct FontAt {
  Font font;
  int line = 0;  // the line of its `font` keyword
};

std::vector<SpriteAt> parse_sprites_at(std::string_view file_name, std::string_view text,
                                       const Palette& palette);
std::vector<FontAt> parse_fonts_at(std::string_view file_name, std::string_view text,
                                   const Palette& palette);

}  // namespace glacimo::asset_text
