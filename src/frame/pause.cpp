#include "frame/pause.hpp"

#include "frame/game.hpp"
#include "frame/sound.hpp"
#include "screens/pause.hpp"

namespace glacimo {

void game_pause(Entity& caller) {
  Game& g = game(caller);
  g.state.paused = true;
  World& world = g.world();
  if (world.screen() != kRunScreen) return;
  auto& frozen = world.create<objPauseSurface>();  // the picture of the world as it is now
  world.suspend_all_except(&caller);
  world.wake(frozen);
  world.create<objPause>();  // with its RESUME and QUIT buttons
  g.mixer().pause_all();
  world.suspend(caller);
  if (g.has_assets())
    if (const SoundBuffer* s = g.assets().find_sound("snd_pause")) play_sound(g, *s);
}

void game_resume(Game& g) {
  g.state.paused = false;
  if (g.world().screen() != kRunScreen) return;
  g.world().wake_all();
  g.mixer().resume_all();
}

}  // namespace glacimo
