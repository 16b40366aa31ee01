// The game in a web page: the page has loaded the saves from IndexedDB before main runs
// (web/index.html); main puts the game together and hands it to the browser's frames.
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/assets/assets.hpp"
#include "frame/game.hpp"
#include "frame/widgets.hpp"
#include "platform/desktop/input_tracker.hpp"
#include "platform/web/web_platform.hpp"
#include "run/daily.hpp"
#include "screens/screen_table.hpp"
#include "world/penguin/player.hpp"

namespace {
glacimo::Game* g_game = nullptr;
}

// What the page's tests ask of the game between frames: the screen showing, whether a
// message or a question waits for an answer, where the penguin is, and how many steps ran.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glacimo_web_screen() {
  return g_game != nullptr ? g_game->world().screen().c_str() : "";
}
extern "C" EMSCRIPTEN_KEEPALIVE int glacimo_web_box_open() {
  if (g_game == nullptr) return 0;
  const glacimo::World& w = g_game->world();
  return w.exists<glacimo::objMessageBox>() || w.exists<glacimo::objQuestionBox>() ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE double glacimo_web_penguin_x() {
  const glacimo::objPlayer* p =
      g_game != nullptr ? g_game->world().first<glacimo::objPlayer>() : nullptr;
  return p != nullptr ? p->x : std::nan("");
}

// Whether a daily run shows the ghost of the day's best attempt in this frame.
extern "C" EMSCRIPTEN_KEEPALIVE int glacimo_web_ghost_shown() {
  const glacimo::objDailyRun* d =
      g_game != nullptr ? g_game->world().first<glacimo::objDailyRun>() : nullptr;
  int x = 0, y = 0;
  return d != nullptr && g_game->options.ghost && d->ghost_at(x, y) ? 1 : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double glacimo_web_steps() {
  return g_game != nullptr ? double(g_game->frame()) : 0;
}

// Plays `frames` steps at once, as if that much time had gone by with no new touch: the tests
// pass the logo this way instead of waiting six seconds for it on every page.
extern "C" EMSCRIPTEN_KEEPALIVE void glacimo_web_fast_forward(int frames) {
  for (int i = 0; g_game != nullptr && i < frames && !g_game->game_ended(); ++i) {
    glacimo::clear_edges(g_game->input());
    g_game->step_frame();
  }
}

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
  g_game = &game;
  add_game_screens(game);
  game.world().start_screen(kStartScreen);
  platform.run(game);
  return 0;
}
