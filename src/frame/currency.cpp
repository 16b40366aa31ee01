#include "frame/currency.hpp"

#include "frame/game.hpp"
#include "frame/shop_buttons.hpp"

namespace glacimo {

void gain_coins(Game& game, double amount) {
  game.state.currency += amount;
  game.state.coinsadd += amount;
  // Every shop button waits its second again before counting the gain up.
  World& w = game.world();
  w.each<objShopButton>([](objShopButton& b) { b.restart_count(); });
  w.each<objShopButtonIcon>([](objShopButtonIcon& b) { b.restart_count(); });
}

}  // namespace glacimo
