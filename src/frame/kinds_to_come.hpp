// The kinds the game names before they are built, on one list. A kind that exists is referred
// to by its type; only these are looked up by name, and a name that is neither a registered
// kind nor on this list is a slip of the pen that a test catches.
#pragma once

#include <array>
#include <string_view>

namespace glacimo {

struct KindInfo;

namespace kinds_to_come {
// Nothing is named before it is built today.
}  // namespace kinds_to_come

// Every name above.
inline constexpr std::array<std::string_view, 0> kKindsToCome{};

bool is_kind_to_come(std::string_view name);

// The kind of a name on the list once it is registered; null while it is still to come. The
// registry is complete before the game starts, so callers may keep the answer in a static.
const KindInfo* kind_to_come(std::string_view name);

}  // namespace glacimo
