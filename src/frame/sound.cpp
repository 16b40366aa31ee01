/*
 * Forwards to the game's mixer, taking volume and pitch from the state at the moment of the call.
 */
#include "frame/sound.hpp"

#include "frame/episodes.hpp"
#include "frame/game.hpp"

namespace glacimo {

VoiceHandle play_sound(Game& game, const SoundBuffer& sound) {
  return game.mixer().play(sound, kEffectPriority, game.state.soundvolume, 1.0, false);
}

VoiceHandle loop_sound(Game& game, const SoundBuffer& sound) {
  return game.mixer().play(sound, kEffectPriority, game.state.soundvolume, 1.0, true);
}

VoiceHandle play_music(Game& game, const SoundBuffer& music) {
  return game.mixer().play(music, kMusicPriority, game.state.musicvolume,
                           episode(game.state.lvl).music_pitch, true);
}

// The factor scales the setting instead of replacing it: 0.5 at a soundvolume of 0.8 gives a gain
// of 0.4.
void set_sound_volume(Game& game, VoiceHandle sound, double factor) {
  game.mixer().set_gain(sound, game.state.soundvolume * factor);
}

}  // namespace glacimo
