// Reading and writing the one-key INI text of a save file.
#include "persistence/ini.hpp"

namespace glacimo {

namespace {

constexpr std::string_view kSection = "A";
constexpr std::string_view kKey = "A";

std::string_view trim(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\f\v";
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::string_view unquote(std::string_view value, bool* cut_off) {
  if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
    const char quote = value.front();
    value.remove_prefix(1);
    // An unclosed quote (a cut-off file) keeps the rest of the line; decoding judges it.
    const size_t close = value.find(quote);
    *cut_off = close == std::string_view::npos;
    return value.substr(0, close);
  }
  // A bare value may carry a trailing comment; stored values hold neither ";" nor "#".
  return trim(value.substr(0, value.find_first_of(";#")));
}

}  // namespace

IniValue ini_read(std::string_view text) {
  IniValue result;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  bool in_section = false;
  bool seen_section = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    result.has_content = true;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      const std::string_view name = trim(
          line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      // Only the first section "A" is read; a repeated one is another writer's business.
      in_section = !seen_section && name == kSection;
      seen_section = seen_section || in_section;
      continue;
    }
    if (!in_section || result.found) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || trim(line.substr(0, eq)) != kKey) continue;
    result.found = true;
    result.value = std::string(unquote(trim(line.substr(eq + 1)), &result.cut_off));
  }
  return result;
}

std::string ini_text(std::string_view value) {
  std::string text;
  text.reserve(value.size() + 16);
  ini_text(text, value);
  return text;
}

void ini_text(std::string& out, std::string_view value) {
  out.clear();
  out += "[A]\nA=\"";
  out += value;
  out += "\"\n";
}

}  // namespace glacimo
