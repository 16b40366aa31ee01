// The game program. Until the desktop window lands it plays the start of the game headless:
// the start-up screens and the menu, and writes the last frame to glacimo-frame.png.
#include <cstdio>

#include "engine/assets/assets.hpp"
#include "engine/gfx/canvas.hpp"
#include "frame/game.hpp"
#include "frame/screens.hpp"
#include "platform/headless/headless_platform.hpp"

int main() {
  using namespace glacimo;
  Assets assets;
  try {
    assets.load_bundled();
  } catch (const AssetError& e) {
    std::fprintf(stderr, "glacimo: %s\n", e.what());
    return 1;
  }
  HeadlessPlatform platform;
  Game game(&platform, &assets);
  add_game_screens(game.world());
  game.world().start_screen(kStartScreen);
  for (int frame = 0; frame < 8 * kFramesPerSecond && game.step(); ++frame) {
  }
  std::printf("glacimo: ran %llu frames headless, now on screen \"%s\"\n",
              static_cast<unsigned long long>(game.frame()), game.world().screen().c_str());
  if (!save_png(platform.last_frame(), "glacimo-frame.png")) return 1;
  std::printf("glacimo: wrote glacimo-frame.png\n");
  return 0;
}
