// The sound routines every sound and all music go through, so that the volume settings apply
// everywhere: effects at `soundvolume` with priority 100, music at `musicvolume` with
// priority 1 (effects win when voices run out) and the episode's pitch.
#pragma once

#include "engine/audio/mixer.hpp"

namespace glacimo {

class Game;

inline constexpr int kEffectPriority = 100;
inline constexpr int kMusicPriority = 1;

VoiceHandle play_sound(Game& game, const SoundBuffer& sound);
VoiceHandle loop_sound(Game& game, const SoundBuffer& sound);
VoiceHandle play_music(Game& game, const SoundBuffer& music);
// Sets a playing sound's gain to soundvolume x factor; nothing once the sound has ended.
void set_sound_volume(Game& game, VoiceHandle sound, double factor);

// The music's pitch in an episode: a little higher in the castle, lower at Halloween.

}  // namespace glacimo
