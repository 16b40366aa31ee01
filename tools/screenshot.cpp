// Plays the game headless with a scripted input and writes the frame at the end as a PNG, for
// looking at screens without a window:
//   build/screenshot OUT.png FRAMES ["SCRIPT"]
// where SCRIPT is the headless platform's script form, e.g. "400 tap enter; 420 tap back".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/gfx/canvas.hpp"
#include "frame/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "screens/screen_table.hpp"

int main(int argc, char** argv) {
  using namespace glacimo;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.png FRAMES [SCRIPT]\n", argv[0]);
    return 2;
  }
  Assets assets;
  try {
    assets.load_bundled();
  } catch (const AssetError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  HeadlessPlatform platform;
  if (argc > 3) {
    std::string error = platform.schedule_script(argv[3]);
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  Game game(&platform, &assets);
  add_game_screens(game);
  game.world().start_screen(kStartScreen);
  const long frames = std::strtol(argv[2], nullptr, 10);
  for (long i = 0; i < frames && game.step(); ++i) {
  }
  if (!save_png(platform.last_frame(), argv[1])) return 1;
  std::printf("%s after %llu frames on \"%s\"\n", argv[1],
              static_cast<unsigned long long>(game.frame()), game.world().screen().c_str());
  return 0;
}
