// Crediting currency to the current episode's balance.
#pragma once

namespace glacimo {

class Game;

// Adds to `currency` and to `coinsadd`, the amount the shop buttons count up a second later
// (each waits its second again).
void gain_coins(Game& game, double amount);

}  // namespace glacimo
