// The game on the headless platform: the real frame loop with scripted input, a fixed seed,
// a fixed calendar month and a temporary storage folder.
#pragma once

#include <memory>

#include "engine/assets/assets.hpp"
#include "frame/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "screens/screen_table.hpp"

namespace glacimo::test {

// The bundled assets, loaded once for the whole test program.
inline const Assets& game_assets() {
  static const Assets* assets = [] {
    auto* a = new Assets;
    a->load_bundled();
    return a;
  }();
  return *assets;
}

struct GameFixture {
  explicit GameFixture(std::string storage_folder = "") {
    platform = storage_folder.empty() ? std::make_unique<HeadlessPlatform>()
                                      : std::make_unique<HeadlessPlatform>(storage_folder);
    platform->set_clock_seed(7);
    platform->set_month(6);
  }
  // Builds the game and starts it on the start screen (creating the start-up controller).
  Game& start() {
    game = std::make_unique<Game>(platform.get(), &game_assets());
    add_game_screens(*game);
    game->world().start_screen(kStartScreen);
    return *game;
  }
  // Runs frames through the platform; false once the game has ended.
  bool frames(int n) {
    for (int i = 0; i < n; ++i)
      if (!game->step()) return false;
    return true;
  }
  // Runs frames until the screen is reached (at most `limit` frames); the frames it took.
  int until_screen(std::string_view screen, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      if (!game->step()) return -1;
      if (game->world().screen() == screen) return i;
    }
    return -1;
  }
  World& world() { return game->world(); }
  GlobalState& state() { return game->state; }
  Storage& storage() { return platform->storage(); }

  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Game> game;
};

}  // namespace glacimo::test
