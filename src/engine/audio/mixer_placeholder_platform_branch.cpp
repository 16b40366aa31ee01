// A plain mixer so that the platform branch links and its audio sink can be tried out; the
// engine's own mixer replaces this file.
#include <algorithm>
#include <cmath>

#include "engine/audio/mixer.hpp"

namespace glacimo {

// Plays the float samples of its sounds, with no gain ramps or limiter. play() appends a voice, so
// voices_ stays oldest first, and mix() adds up the voices, moves them on and removes one-shot
// sounds that have ended. The calls that touch voices_ hold lock_ throughout, so mixing never sees
// a half-made change. The limit is at least 1.
Mixer::Mixer(int voice_limit) : limit_(std::max(voice_limit, 1)) { voices_.reserve(limit_); }

// The pointer is good only while the lock is held and voices_ is unchanged.
Mixer::Voice* Mixer::find(VoiceHandle h) {
  if (!h) return nullptr;
  for (Voice& v : voices_)
    if (v.info.handle == h) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceHandle h) const { return const_cast<Mixer*>(this)->find(h); }

VoiceHandle Mixer::play(const SoundBuffer& sound, int priority, double gain, double pitch,
                        bool loop) {
  std::lock_guard guard(lock_);
  if (int(voices_.size()) >= limit_) {
    // voices_ is oldest first, so the first lowest found is the oldest of equals.
    auto victim = voices_.end();
    // With priorities 5, 2, 2 and a new sound of 3, the first 2 gives way; a new sound of 1 finds
    // no victim and is not played.
    for (auto it = voices_.begin(); it != voices_.end(); ++it)
      if (it->info.priority <= priority &&
          (victim == voices_.end() || it->info.priority < victim->info.priority))
        victim = it;
    if (victim == voices_.end()) return {};
    voices_.erase(victim);
  }
  // The counter wraps to 0 after the largest id, and 0 means no sound.
  if (next_id_ == 0) next_id_ = 1;
  Voice v;
  v.info.handle = VoiceHandle{next_id_++};
  v.info.sound = &sound;
  v.info.priority = priority;
  v.info.gain = gain;
  v.info.pitch = pitch;
  v.info.looping = loop;
  v.started = next_start_++;
  voices_.push_back(v);
  return v.info.handle;
}

void Mixer::stop(VoiceHandle h) {
  std::lock_guard guard(lock_);
  std::erase_if(voices_, [h](const Voice& v) { return v.info.handle == h; });
}

void Mixer::stop_all() {
  std::lock_guard guard(lock_);
  voices_.clear();
}

void Mixer::set_gain(VoiceHandle h, double gain) {
  std::lock_guard guard(lock_);
  if (Voice* v = find(h)) v->info.gain = gain;
}

void Mixer::set_pitch(VoiceHandle h, double pitch) {
  std::lock_guard guard(lock_);
  if (Voice* v = find(h)) v->info.pitch = pitch;
}

bool Mixer::playing(VoiceHandle h) const {
  std::lock_guard guard(lock_);
  return find(h) != nullptr;
}

void Mixer::pause_all() {
  std::lock_guard guard(lock_);
  for (Voice& v : voices_)
    if (!v.info.paused) v.info.paused = v.paused_by_pause_all = true;
}

void Mixer::resume_all() {
  std::lock_guard guard(lock_);
  for (Voice& v : voices_)
    if (v.paused_by_pause_all) v.info.paused = v.paused_by_pause_all = false;
}

void Mixer::mix(float* out, int frames) {
  std::lock_guard guard(lock_);
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : voices_) {
    if (v.info.paused) continue;
    const std::vector<float>& s = v.info.sound->samples;
    const double size = double(s.size());
    // A negative pitch counts as 0, which keeps position from dropping below the first sample.
    const double step = std::max(v.info.pitch, 0.0);
    for (int i = 0; i < frames && v.position < size; ++i) {
      const size_t at = size_t(v.position);
      const double frac = v.position - double(at);
      // Position 2.25 mixes 0.75 of sample 2 with 0.25 of sample 3. Past the last sample a loop
      // blends into its first, a one-shot sound into silence.
      const float next = at + 1 < s.size() ? s[at + 1] : (v.info.looping ? s[0] : 0.0f);
      out[i] += float((s[at] * (1 - frac) + next * frac) * v.info.gain);
      v.position += step;
      // fmod keeps the overshoot, so 10.5 in a loop of 10 samples goes on at 0.5.
      if (v.info.looping && v.position >= size) v.position = std::fmod(v.position, size);
    }
  }
  // Done after the loop above, as erasing inside it would invalidate the iteration.
  std::erase_if(voices_, [](const Voice& v) {
    return !v.info.looping && v.position >= double(v.info.sound->samples.size());
  });
}

std::vector<VoiceInfo> Mixer::voices() const {
  std::lock_guard guard(lock_);
  std::vector<VoiceInfo> out;
  out.reserve(voices_.size());
  for (const Voice& v : voices_) out.push_back(v.info);
  return out;
}

}  // namespace glacimo
