/*
 * Runs one item of the shop list from creation to purchase. on_create copies the row's texts and
 * prices and derives level, price and button state from the saved upgrade variable, of which
 * progress is only a copy. A purchase goes through buy, which changes the state first, then saves
 * it, and only then refreshes the row; a failed save sends it through undo_purchase instead. The
 * order matters, because the price depends on progress, and progress on the state.
 */
#include "shop/shop_item.hpp"

#include <algorithm>
#include <cmath>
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
  static const KindInfo& info = detail::register_kind<objShopItem, objWidget>("objShopItem");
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
  // The cost still has its default here and the step is taken to be 20; for a catalogue row the
  // label is made again below, once the row's own price is in.
  updatePrice();
  if (row_ == nullptr) return;
  name = row_->name;
  desc = row_->desc;
  cost = row_->cost;
  button = row_->levels > 1 ? 1 : 0;
  icon = int(row_ - shop_catalogue().data());
  // With one level of CHAIN LIGHTNING bought, the first pass gave a surcharge of 20; the row's
  // step of 50 makes it 50, for a price of 300.
  if (row_->cost_increase != cost_increase) {
    cost_increase = row_->cost_increase;
    updatePrice();
  }
  describe_level();
  label_price();
}

void objShopItem::label_price() { price_label_ = std::to_string(std::llround(price())); }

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
  // Capped one short of the last level so that a bought-out row keeps the last level's price: RUN
  // SPEED at 3 of 3 adds min(2, 3) * 20 = 40 and shows 190.
  if (progress_max > 1) cost_plus = std::min(progress_max - 1, progress) * cost_increase;
  label_price();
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
    // An item missing from its tab's list gets its follow-ups at the end.
    at = at == items.end() ? items.end() : at + 1;
    for (std::string_view follow : row_->follow_ups) {
      const KindInfo* k = follow.empty() ? nullptr : shop_kind(follow);
      if (k == nullptr) continue;
      objShopItem* item = add_shop_item(world(), *k, tab);
      // insert may move the list's storage, so the position is taken from its result; stepping
      // past the new row keeps the follow-ups in table order.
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
      // What the purchase changes, to put back should it fail to reach the disk.
      const SavedState before = s;
      const size_t rows_before = tab != nullptr ? tab->items.size() : 0;
      applyUpgrade();
      progress += 1;
      s.currency -= cost_now;
      s.coinsspent += cost_now;
      // Both records are on file before the row shows the level as bought.
      if (g.has_platform() && !save_purchase(g)) {
        undo_purchase(before, rows_before);
        return;
      }
      readProgress();
      enabled = progress != progress_max;
      play_sound(g, find_sound(g, "snd_buy"));
      updatePrice();
    } else {
      deny("You can't afford that item!#Earn some more " + std::string(currency_word(s.lvl)) +
           ", then#come back.");
    }
  } else if (progress_max == 1) {
    deny("You already own that item!");
  } else {
    deny("That item is fully upgraded!");
  }
}

void objShopItem::activate() {
  // Enter on a bought-out row has nothing to buy; the tap on its (absent) button would not
  // reach it either.
  if (!enabled) {
    play_sound(game(), find_sound(game(), "snd_denied"));
    return;
  }
  play_sound(game(), find_sound(game(), "snd_click"));
  buy();
}

bool objShopItem::save_purchase(Game& g) {
  Storage& storage = g.platform().storage();
  const bool upgrades = save_data(g.state, storage, g.random());
  // The stats are not tried once saving the upgrades has failed.
  const bool stats = upgrades && save_stats(g.state, storage, g.random());
  return upgrades && stats;
}

void objShopItem::undo_purchase(const SavedState& before, size_t rows_before) {
  Game& g = game();
  GlobalState& s = g.state;
  // Nothing else has changed the saved values since the purchase began.
  static_cast<SavedState&>(s) = before;
  // The rows the purchase brought in go again.
  if (tab != nullptr && tab->items.size() > rows_before) {
    auto& items = tab->items;
    auto at = std::find(items.begin(), items.end(), ref<objShopItem>());
    if (at != items.end()) {
      auto first = at + 1;
      // applyUpgrade put the new rows straight after this one, so the growth of the list tells how
      // many to remove: STAR POWERUP can take 4 rows to 7, and the 3 after it go.
      auto last = first + std::ptrdiff_t(items.size() - rows_before);
      for (auto it = first; it != last; ++it)
        if (objShopItem* item = world().get(*it)) item->destroy();
      items.erase(first, last);
    }
  }
  // Whatever of the purchase did reach the disk is put back as it was.
  save_data(s, g.platform().storage(), g.random());
  save_stats(s, g.platform().storage(), g.random());
  readProgress();
  enabled = progress != progress_max;
  describe_level();
  updatePrice();
  deny("Your purchase could not be saved,#so nothing was bought.#Please try again.");
}

void objShopItem::deny(const std::string& message) {
  play_sound(game(), find_sound(game(), "snd_denied"));
  messagebox(game(), message).icon = icon;  // the box shows the item it is about
}

objShopItem* add_shop_item(World& world, const KindInfo& kind, ShopItemList* tab) {
  // The cast below is valid only for kinds derived from objShopItem, so others are turned away
  // before anything is created.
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
