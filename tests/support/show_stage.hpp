// The game on an empty screen of its own ("stage", not the run), past the start screen, for
// the show pieces of the screens around the runs. Its assets are the bundled ones with the
// pictures and the sound the show pieces look for, in the geometry the art will have, so that
// a test sees them animate and play whether or not the art is in yet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "screens/screen_table.hpp"
#include "support/game_fixture.hpp"
#include "support/test_sprites.hpp"

namespace glacimo::test {

inline const Assets& stage_assets() {
  static const Assets* assets = [] {
    auto* a = new Assets(game_assets());
    auto add = [a](const char* name, int size, int frames) {
      Sprite s = make_block(size, size, size / 2, size / 2, frames);
      s.name = name;
      a->add_sprite(std::move(s));
    };
    add("spr_unlock_effect", 64, 10);
    add("spr_snow_banner", 24, 8);
    for (const char* name :
         {"spr_controls_keys", "spr_controls_tilt", "spr_controls_touch", "spr_controls_swipe"})
      add(name, 16, 12);
    // A second long, so that it is still playing when a test looks.
    a->add_sound({"snd_unlock", std::vector<float>(kSampleRate, 0.1f)});
    return a;
  }();
  return *assets;
}

struct ShowStage {
  ShowStage() {
    platform.set_clock_seed(7);
    platform.set_month(6);
    game = std::make_unique<Game>(&platform, &stage_assets());
    add_game_screens(*game);
    world().add_screen({"stage", {}});
    world().start_screen(kStartScreen);
    game->step();  // the start-up controller is made and set up
    world().start_screen("stage");
  }
  World& world() { return game->world(); }
  GlobalState& state() { return game->state; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game->step();
  }
  // How many sounds of that name are playing.
  int playing(std::string_view sound) const {
    int n = 0;
    for (const VoiceInfo& v : game->mixer().voices()) n += v.sound->name == sound;
    return n;
  }
  const Image& frame() const { return game->canvas().frame(); }

  HeadlessPlatform platform;
  std::unique_ptr<Game> game;
};

}  // namespace glacimo::test
