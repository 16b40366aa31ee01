// The desktop game: the window, the sound and the game's frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "engine/assets/assets.hpp"
#include "frame/game.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "screens/screen_table.hpp"

int main() {
  using namespace glacimo;
  const auto started = std::chrono::steady_clock::now();
  // The assets load while the window and its renderer come up, which takes SDL longer still.
  Assets assets;
  std::future<void> loading = std::async(std::launch::async, [&assets] {
    assets.load_bundled(MusicRendering::kInBackground);  // ready long before the first run
  });
  try {
    SdlOptions options;
    options.view_width = kViewWidth;
    options.view_height = kViewHeight;
    // GLACIMO_STARTUP_TIMER=1: how long start-up took, for measuring it.
    if (std::getenv("GLACIMO_STARTUP_TIMER") != nullptr) options.time_first_frame_from = started;
    SdlPlatform platform(options);
    try {
      loading.get();
    } catch (const AssetError& e) {
      std::fprintf(stderr, "glacimo: %s\n", e.what());
      return 1;
    }
    if (const Sprite* icon = assets.find_sprite("spr_icon")) platform.set_icon(icon->frames[0]);
    Game game(&platform, &assets);
    add_game_screens(game);
    game.world().start_screen(kStartScreen);
    return platform.run(game);
  } catch (const SdlError& e) {
    std::fprintf(stderr, "glacimo: %s\n", e.what());
    return 1;
  }
}
