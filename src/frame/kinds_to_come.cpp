/*
 * Looks up a kind by name in the registry, first asserting, unless NDEBUG is set, that the name is
 * on the fixed list.
 */
#include "frame/kinds_to_come.hpp"

#include <algorithm>
#include <cassert>

#include "engine/kind.hpp"

namespace glacimo {

bool is_kind_to_come(std::string_view name) {
  return std::find(std::begin(kKindsToCome), std::end(kKindsToCome), name) !=
         std::end(kKindsToCome);
}

const KindInfo* kind_to_come(std::string_view name) {
  assert(is_kind_to_come(name) && "a kind looked up by name must be on the list of kinds to come");
  return KindRegistry::instance().find(name);
}

}  // namespace glacimo
