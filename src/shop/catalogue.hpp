// Every upgrade the shops sell, as one table: a row per kind of shop item. The kinds are
// registered under their names, each derived from objShopItem; an item of a kind is an
// objShopItem reading its row.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "persistence/saved_state.hpp"

namespace glacimo {

struct KindInfo;

struct ShopRow {
  std::string_view kind;
  std::string_view name;
  // The description; a kind whose text follows the levels bought has `by_level` instead.
  std::string_view desc;
  int SavedState::*variable;  // the upgrade it reads and raises, in the episode's record
  int levels;
  double cost;  // the first level's price
  double cost_increase;
  bool powerup;  // a power-up: each bought makes every power-up a little more frequent
  std::array<std::string_view, 3> follow_ups;  // kinds brought into the tab once bought
  // The description by levels bought; a level past the table's end reads its last entry.
  std::span<const std::string_view> by_level;
};

// The whole catalogue; a row's place in it is its frame of the shop-item icon sheet.
std::span<const ShopRow> shop_catalogue();

// The row of a kind's name, or null.
const ShopRow* shop_row(std::string_view kind);
// The registered kind of a row of the catalogue.
const KindInfo& shop_kind(const ShopRow& row);
// The registered shop item kind of a name; null for any other name.
const KindInfo* shop_kind(std::string_view kind);

}  // namespace glacimo
