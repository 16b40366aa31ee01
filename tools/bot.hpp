// The bot that plays the game on the headless platform for the tools and the tests: it steers
// toward the nearest gap below, takes pickups on its way, stomps what it can, keeps away from
// what it cannot and jumps now and then; and the upgrade record that owns everything.
#pragma once

#include <cstdint>
#include <memory>

namespace glacimo {

class HeadlessPlatform;
class World;
struct GlobalState;

// Every upgrade of the record at its top level.
void own_every_upgrade(GlobalState& s);

class Bot {
 public:
  explicit Bot(std::uint64_t seed);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;
  // Presses and releases the keys for the coming frame.
  void act(World& w, HeadlessPlatform& p);

 private:
  class Player;
  std::unique_ptr<Player> player_;
};

}  // namespace glacimo
