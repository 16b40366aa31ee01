// A kind still to come is named on one list, so a misspelt name fails here instead of silently
// finding nothing; a kind on that list that has been built leaves it, to be referred to by its
// type; and the back key's table presses buttons only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/kind.hpp"
#include "frame/control.hpp"
#include "frame/kinds_to_come.hpp"
#include "frame/widgets.hpp"

namespace glacimo {
namespace {

bool registered(std::string_view name) { return KindRegistry::instance().find(name) != nullptr; }

TEST(KindNames, TheListOfKindsToComeHoldsNoBuiltKind) {
  for (std::string_view name : kKindsToCome)
    EXPECT_FALSE(registered(name)) << name << " is built now: refer to it by its type";
}

TEST(KindNames, TheBackKeyPressesButtonsOnly) {
  int pressing = 0;
  for (const BackRule& rule : back_key_rules()) {
    EXPECT_EQ(rule.action == BackAction::PressButtons, rule.kind != nullptr) << rule.screen;
    if (rule.kind == nullptr) continue;
    ++pressing;
    EXPECT_TRUE(rule.kind().is_a(objButton::static_kind())) << rule.screen;
  }
  EXPECT_GT(pressing, 0);
}

TEST(KindNames, AMisspeltNameIsNeitherAKindNorToCome) {
  for (std::string_view name : {"objCion", "objcoin", "objShopItemStarTme", ""})
    EXPECT_FALSE(registered(name) || is_kind_to_come(name)) << name;
  EXPECT_FALSE(is_kind_to_come("objControls"));  // built
  EXPECT_TRUE(registered("objCrab"));
}

}  // namespace
}  // namespace glacimo
