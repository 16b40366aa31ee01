// Base64 of RFC 4648 with the standard alphabet and "=" padding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glacimo {

std::string base64_encode(std::string_view bytes);
// Appends the encoding to `out`; allocates only when `out` lacks the room.
void base64_append(std::string& out, std::string_view bytes);

// Decodes a base64 text. Padding may be whole, short or absent ("QUI=", "QUI", "QQ==", "QQ=",
// "QQ"), since the save files drop one "=". Anything else that is not canonical base64 (a
// character outside the alphabet, "=" inside the text, a lone last character, non-zero unused
// bits) gives nothing.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace glacimo
