// The desktop game: the window, the sound and the game's frame loop.
#include <cstdio>

#include "engine/assets/assets.hpp"
#include "frame/game.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "screens/screen_table.hpp"

int main() {
  using namespace glacimo;
  Assets assets;
  try {
    assets.load_bundled(MusicRendering::kInBackground);  // ready long before the first run
  } catch (const AssetError& e) {
    std::fprintf(stderr, "glacimo: %s\n", e.what());
    return 1;
  }
  try {
    SdlOptions options;
    options.view_width = kViewWidth;
    options.view_height = kViewHeight;
    SdlPlatform platform(options);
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
