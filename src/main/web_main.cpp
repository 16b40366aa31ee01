// The game in a web page: the page has loaded the saves from IndexedDB before main runs
// (web/index.html); main puts the game together and hands it to the browser's frames.
#include <cstdio>
#include <memory>

#include "engine/assets/assets.hpp"
#include "frame/game.hpp"
#include "platform/web/web_platform.hpp"
#include "screens/screen_table.hpp"

int main() {
  using namespace glacimo;
  // The page outlives main: the game lives on in the browser's animation frames.
  static Assets assets;
  try {
    assets.load_bundled();
  } catch (const AssetError& e) {
    std::fprintf(stderr, "glacimo: %s\n", e.what());
    return 1;
  }
  static WebPlatform platform(kViewWidth, kViewHeight);
  static Game game(&platform, &assets);
  add_game_screens(game);
  game.world().start_screen(kStartScreen);
  platform.run(game);
  return 0;
}
