// The widgets' pictures and sounds, found by name. Each new widget picture has the geometry the
// screens are laid out by: its stand-in (frames of no pixels, the whole picture as its box) is
// the widget's mask, so a widget whose picture is not drawn yet takes presses where it will be
// and draws nothing.
#pragma once

#include <string_view>

#include "engine/assets/sprite.hpp"
#include "engine/audio/mixer.hpp"

namespace glacimo {

class Game;

enum class WidgetPic {
  TickBox,
  SliderTrack,
  SliderEnd,
  SliderKnob,
  PauseButton,
  JumpButton,
  MusicButton,
  SocialButton,  // the geometry every social site's picture shares
  ShopTab,
  Count
};

// The asset of the role, or null while it is missing.
const Sprite* widget_picture(const Game& game, WidgetPic pic);
// The geometry alone; never empty.
const Sprite& widget_mask(WidgetPic pic);

// Null when the game has no assets or no picture or sound of that name.
const Sprite* find_sprite(const Game& game, std::string_view name);
const SoundBuffer* find_sound(const Game& game, std::string_view name);
// Plays a sound at the sound volume; nothing for a missing one.
void play_sound(Game& game, const SoundBuffer* sound);

}  // namespace glacimo
