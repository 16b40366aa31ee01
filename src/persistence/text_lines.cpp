/*
 * Cuts a text at its line feeds into views of the caller's buffer, which must outlive them.
 */
#include "persistence/text_lines.hpp"

namespace glacimo {

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    // A final line break leaves nothing over, so "a\n" gives one line, not two.
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace glacimo
