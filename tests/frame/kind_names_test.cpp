// Every kind the game still names in a table is a registered kind or on the one list of kinds
// still to come, so a misspelt name fails here instead of silently finding nothing; and a kind
// on that list that has been built leaves it, to be referred to by its type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/kind.hpp"
#include "frame/control.hpp"
#include "frame/kinds_to_come.hpp"

namespace glacimo {
namespace {

bool registered(std::string_view name) { return KindRegistry::instance().find(name) != nullptr; }

TEST(KindNames, TheListOfKindsToComeHoldsNoBuiltKind) {
  for (std::string_view name : kKindsToCome)
    EXPECT_FALSE(registered(name)) << name << " is built now: refer to it by its type";
}

TEST(KindNames, EveryNameInATableIsAKindOrStillToCome) {
  std::vector<std::string_view> named;
  for (const BackRule& rule : back_key_rules())
    if (!rule.kind.empty()) named.push_back(rule.kind);
  ASSERT_FALSE(named.empty());
  for (std::string_view name : named)
    EXPECT_TRUE(registered(name) || is_kind_to_come(name)) << name;
}

TEST(KindNames, AMisspeltNameIsNeitherAKindNorToCome) {
  for (std::string_view name : {"objCion", "objcoin", "objShopItemStarTime", ""})
    EXPECT_FALSE(registered(name) || is_kind_to_come(name)) << name;
  EXPECT_TRUE(is_kind_to_come("objJumpButton"));
  EXPECT_TRUE(registered("objCrab"));
}

}  // namespace
}  // namespace glacimo
