// Line and word reading shared by the palette, sprite and glyph-strip parsers.
#include "engine/assets/asset_text.hpp"

#include <charconv>

namespace glacimo::asset_text {
namespace {

// The carriage return counts as blank, so files with Windows line endings read the same as others.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::vector<Line> split_lines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    lines.push_back({++number, line});
  }
  return lines;
}

bool blank_or_comment(std::string_view line) {
  for (char c : line) {
    if (!blank(c)) return c == '#';
  }
  return true;
}

std::vector<std::string_view> words(std::string_view line, size_t first_comment) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size()) break;
    size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    std::string_view word = line.substr(start, i - start);
    // With first_comment at 1, "# 4 # note" gives "#" and "4": the first word is kept whatever it
    // is, the third ends the line. A '#' inside a word, as in "a#b", cuts nothing.
    if (out.size() >= first_comment && word.front() == '#') break;
    out.push_back(word);
  }
  return out;
}

std::optional<int> to_int(std::string_view word) {
  // from_chars accepts a minus sign but no plus, so a leading plus is removed first.
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The end must be reached, or "12x" would pass as 12. A lone "+" is empty by now and fails, as
  // does a number too large for int.
  if (word.empty() || error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

bool valid_name(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string quote_char(char c) {
  // Where char is signed, bytes above 127 would otherwise print as negative codes. A space (32) is
  // shown by its code, since it would be hard to see between quotes.
  auto code = static_cast<unsigned char>(c);
  if (code > 32 && code < 127) return std::string("'") + c + "'";
  return "character code " + std::to_string(code);
}

int unknown_column(std::string_view row, const Palette& palette) {
  for (size_t x = 0; x < row.size(); ++x) {
    if (row[x] != '.' && !palette.colour(row[x])) return static_cast<int>(x);
  }
  return -1;
}

// Colours are dereferenced unchecked and the width is not tested, so unknown_column must have
// returned -1 for this row and it must be no longer than the image is wide.
void paint_row(Image& image, int y, std::string_view row, const Palette& palette) {
  Pixel* out = image.row(y);
  for (size_t x = 0; x < row.size(); ++x) {
    out[x] = row[x] == '.' ? Pixel{} : opaque(*palette.colour(row[x]));
  }
}

}  // namespace glacimo::asset_text
