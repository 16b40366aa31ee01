#include "frame/currency.hpp"

#include "frame/game.hpp"

namespace glacimo {

void gain_coins(Game& game, double amount) {
  game.state.currency += amount;
  game.state.coinsadd += amount;
  // The shop buttons restart their one-second wait before counting up; they join here when
  // the button kinds exist.
}

}  // namespace glacimo
