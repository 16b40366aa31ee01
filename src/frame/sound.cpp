#include "frame/sound.hpp"

#include "frame/game.hpp"

namespace glacimo {

double music_pitch(int episode) {
  switch (episode) {
    case 2:
      return 1.05;
    case 3:
      return 0.9;
    default:
      return 1.0;
  }
}

VoiceHandle play_sound(Game& game, const SoundBuffer& sound) {
  return game.mixer().play(sound, kEffectPriority, game.state.soundvolume, 1.0, false);
}

VoiceHandle loop_sound(Game& game, const SoundBuffer& sound) {
  return game.mixer().play(sound, kEffectPriority, game.state.soundvolume, 1.0, true);
}

VoiceHandle play_music(Game& game, const SoundBuffer& music) {
  return game.mixer().play(music, kMusicPriority, game.state.musicvolume,
                           music_pitch(game.state.lvl), true);
}

void set_sound_volume(Game& game, VoiceHandle sound, double factor) {
  game.mixer().set_gain(sound, game.state.soundvolume * factor);
}

}  // namespace glacimo
