/*
 * Sets or clears the shared `paused` flag, then on the run screen halts or wakes entities and
 * voices together.
 */
#include "frame/pause.hpp"

#include "frame/game.hpp"
#include "frame/sound.hpp"

namespace glacimo {

void game_pause(Entity& caller) {
  Game& g = game(caller);
  g.state.paused = true;
  World& world = g.world();
  if (world.screen() != kRunScreen) return;
  if (g.hooks.open_pause_screen != nullptr)
    g.hooks.open_pause_screen(g, caller);
  else
    world.suspend_all_except(&caller);
  // Runs before snd_pause is started, so the pause sound is not among the voices it pauses.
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
