// The palette parser: "CHAR NAME R G B" per line (see the header of assets/palette.txt).
#include <string>

#include "engine/assets/asset_text.hpp"
#include "engine/assets/assets.hpp"

namespace glacimo {

// Turns palette text into two lookups, character to colour and name to character. Each line passes
// all its checks before anything of it is stored, and the first fault throws with its line number,
// so a partly filled palette is never returned.
Palette parse_palette(std::string_view file_name, std::string_view text) {
  using namespace asset_text;
  std::string file(file_name);
  Palette palette;
  // The line that defined each character, 0 while it is free; it both reveals a duplicate and
  // names the earlier line.
  std::array<int, 128> char_line{};
  std::map<std::string, int, std::less<>> name_line;

  for (const Line& line : split_lines(text)) {
    if (blank_or_comment(line.text)) continue;
    auto fail = [&](const std::string& fault) { throw AssetError(file, line.number, fault); };
    auto w = words(line.text);
    if (w.size() != 5) {
      fail("expected 'CHAR NAME R G B', found " + std::to_string(w.size()) + " words");
    }
    if (w[0].size() != 1)
      fail("the colour's character must be one character, not '" + std::string(w[0]) + "'");
    char c = w[0][0];
    // Unsigned, so a byte above 127 becomes 128 to 255 and fails the range check below instead of
    // turning into a negative index.
    auto code = static_cast<unsigned char>(c);
    if (c == '.') fail("'.' is transparent and cannot be a colour");
    if (code <= 32 || code >= 127) fail("the colour's character must be printable ASCII");
    if (!valid_name(w[1])) fail("'" + std::string(w[1]) + "' is not a name (letters, digits, _)");

    std::uint8_t rgb[3];
    for (int i = 0; i < 3; ++i) {
      auto v = to_int(w[2 + i]);
      if (!v || *v < 0 || *v > 255) {
        fail("'" + std::string(w[2 + i]) + "' is not a colour value from 0 to 255");
      }
      rgb[i] = static_cast<std::uint8_t>(*v);
    }
    if (char_line[code]) {
      fail(quote_char(c) + " is already a colour (line " + std::to_string(char_line[code]) + ")");
    }
    if (auto it = name_line.find(w[1]); it != name_line.end()) {
      fail("the name '" + std::string(w[1]) + "' is already used (line " +
           std::to_string(it->second) + ")");
    }
    char_line[code] = line.number;
    name_line.emplace(std::string(w[1]), line.number);
    palette.by_char[code] = Color{rgb[0], rgb[1], rgb[2]};
    palette.char_by_name.emplace(std::string(w[1]), c);
  }
  // Reached with no colours when the text is empty or holds only blank lines and comments.
  if (palette.char_by_name.empty()) throw AssetError(file, 1, "the palette has no colours");
  return palette;
}

}  // namespace glacimo
