// What a platform's audio output pulls from: the game's mixer.
#pragma once

namespace glacimo {

inline constexpr int kSampleRate = 44100;  // mono samples a second

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Fills `out` with the next `frames` mono samples (overwriting it).
  virtual void mix(float* out, int frames) = 0;
};

}  // namespace glacimo
