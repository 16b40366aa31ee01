// Helpers for the save-record tests: stored files made from record texts, and record texts
// made from numbers.
#pragma once

#include <string>
#include <vector>

#include "persistence/codec.hpp"
#include "persistence/ini.hpp"
#include "persistence/record_io.hpp"

namespace glacimo {

// A save file holding the record text, as the game writes it.
inline std::string stored_file(std::string_view text, int prefix_number = 12345) {
  return ini_text(encode(text, prefix_number));
}

// A record text of the numbers, each followed by "|".
inline std::string record_text(const std::vector<double>& values) {
  std::string text;
  for (const double v : values) {
    append_number(text, v);
    text += '|';
  }
  return text;
}

}  // namespace glacimo
