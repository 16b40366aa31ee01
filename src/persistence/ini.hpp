// The INI container of a save file: one section "A" with one key "A" holding the stored value.
#pragma once

#include <string>
#include <string_view>

namespace glacimo {

struct IniValue {
  bool found = false;        // the file has section "A" with key "A"
  std::string value;         // its value, without quotes and surrounding blanks
  bool has_content = false;  // the file holds lines other than blanks and comments
  bool cut_off = false;      // the value's quote is not closed: the file lost its end
};

// Reads section "A", key "A" from an INI text. Accepts what INI writers commonly produce: LF or
// CRLF lines, a byte-order mark, blanks around "=", the value quoted ("..." or '...') or bare,
// ";" and "#" comment lines, other sections and keys (ignored). Names match exactly; the first
// key "A" of the first section "A" counts.
IniValue ini_read(std::string_view text);

// The text of a save file holding the value.
std::string ini_text(std::string_view value);
// The same into `out`, replacing what it held.
void ini_text(std::string& out, std::string_view value);

}  // namespace glacimo
