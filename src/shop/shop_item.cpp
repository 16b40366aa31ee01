#include "shop/shop_item.hpp"

#include <algorithm>
#include <string>

#include "engine/world.hpp"
#include "frame/game.hpp"
#include "frame/widget_art.hpp"
#include "frame/widgets.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "shop/catalogue.hpp"

namespace glacimo {

const KindInfo& objShopItem::static_kind() {
  static const KindInfo& info = detail::register_kind<objShopItem, Entity>("objShopItem");
  return info;
}

namespace {
[[maybe_unused]] const KindInfo& shop_item_registered = objShopItem::static_kind();
}  // namespace

const KindInfo& objShopItem::kind() const { return kind_ != nullptr ? *kind_ : static_kind(); }

Game& objShopItem::game() const { return glacimo::game(*this); }

void objShopItem::on_create() {
  readProgress();
  enabled = progress != progress_max;
  x1 = button_x - 16;
  y1 = button_y - 8;
  x2 = button_x + 16;
  y2 = button_y + 8;
  pressed = false;
  cost_increase = 20;
  cost_plus = 0;
  updatePrice();
  if (row_ == nullptr) return;
  name = row_->name;
  desc = row_->desc;
  cost = row_->cost;
  button = row_->levels > 1 ? 1 : 0;
  icon = int(row_ - shop_catalogue().data());
  if (row_->cost_increase != cost_increase) {
    cost_increase = row_->cost_increase;
    updatePrice();
  }
  describe_level();
}

void objShopItem::readProgress() {
  if (row_ == nullptr) {
    progress = 0;
    progress_max = 1;
    return;
  }
  progress_max = row_->levels;
  progress = std::clamp(game().state.*(row_->variable), 0, progress_max);
}

void objShopItem::updatePrice() {
  if (progress_max > 1) cost_plus = std::min(progress_max - 1, progress) * cost_increase;
}

void objShopItem::describe_level() {
  if (row_ == nullptr || row_->by_level.empty()) return;
  const size_t last = row_->by_level.size() - 1;
  desc = row_->by_level[std::min(size_t(std::max(progress, 0)), last)];
}

void objShopItem::applyUpgrade() {
  if (row_ == nullptr) return;
  GlobalState& s = game().state;
  // The next level from the one play sees, so an out-of-range stored level cannot skip one.
  s.*(row_->variable) = std::clamp(s.*(row_->variable), 0, progress_max - 1) + 1;
  if (row_->powerup) s.powerupfrequency -= 1;
  if (tab != nullptr) {
    auto& items = tab->items;
    auto at = std::find(items.begin(), items.end(), ref<objShopItem>());
    at = at == items.end() ? items.end() : at + 1;
    for (std::string_view follow : row_->follow_ups) {
      const KindInfo* k = follow.empty() ? nullptr : shop_kind(follow);
      if (k == nullptr) continue;
      objShopItem* item = add_shop_item(world(), *k, tab);
      at = items.insert(at, item->ref<objShopItem>()) + 1;
    }
  }
  if (!row_->by_level.empty()) {
    readProgress();
    describe_level();
  }
}

void objShopItem::buy() {
  Game& g = game();
  GlobalState& s = g.state;
  const double cost_now = price();
  if (progress < progress_max) {
    if (s.currency >= cost_now) {
      applyUpgrade();
      progress += 1;
      s.currency -= cost_now;
      s.coinsspent += cost_now;
      // Both records are on file before the row shows the level as bought.
      if (g.has_platform()) {
        Storage& storage = g.platform().storage();
        save_data(s, storage, g.random());
        save_stats(s, storage, g.random());
      }
      readProgress();
      enabled = progress != progress_max;
      play_sound(g, find_sound(g, "snd_coin"));
      updatePrice();
    } else {
      messagebox(g, "You can't afford that item!#Earn some more " +
                        std::string(currency_word(s.lvl)) + ", then#come back.");
    }
  } else if (progress_max == 1) {
    messagebox(g, "You already own that item!");
  } else {
    messagebox(g, "That item is fully upgraded!");
  }
}

objShopItem* add_shop_item(World& world, const KindInfo& kind, ShopItemList* tab) {
  if (!kind.is_a(objShopItem::static_kind())) return nullptr;
  Entity* e = world.create_kind(kind);
  if (e == nullptr) return nullptr;
  auto* item = static_cast<objShopItem*>(e);
  item->tab = tab;
  return item;
}

std::string_view currency_word(int lvl) {
  switch (lvl) {
    case 2:
      return "gems";
    case 3:
      return "souls";
    case 4:
      return "rubies";
    default:
      return "coins";
  }
}

}  // namespace glacimo
