// The disguise of a stored record: a random prefix, the separator "M2", then the record text
// in base64 of base64 with its first "=" dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/random.hpp"

namespace glacimo {

// The stored value of a record text, with a prefix made from a number drawn from 10000..20000.
std::string encode(std::string_view text, Random& random);
// The same with the prefix's number given (10000..20000).
std::string encode(std::string_view text, int prefix_number);
// The same into `out` (replacing what it held), with `scratch` for the inner layer: neither
// allocates once both have the room.
void encode(std::string& out, std::string& scratch, std::string_view text, int prefix_number);

// The record text of a stored value; nothing when the value holds no "M2" or its body is not
// base64 of base64.
std::optional<std::string> decode(std::string_view value);

}  // namespace glacimo
