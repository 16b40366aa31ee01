// The sound mixer: voice bookkeeping (priorities, handles, pause and resume) and the mixing
// loop, which resamples each voice for its pitch, ramps gain changes so they do not click, and
// limits the sum to -1..1.
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace glacimo {

namespace {

// A change of gain (set_gain, a pause, a resume, a stop) is spread over this many frames, so
// turning a sound down or off never clicks.
constexpr int kGainRampFrames = 256;
// The limiter lets the sum through untouched up to full scale; above it the gain drops at once
// and recovers with this time constant.
constexpr double kLimiterReleaseSeconds = 0.15;

double sane_gain(double gain) { return gain >= 0 && std::isfinite(gain) ? gain : 0.0; }

double sane_pitch(double pitch) {
  if (!std::isfinite(pitch) || pitch <= 0) return 1.0;
  return std::clamp(pitch, 1.0 / 64, 64.0);
}

}  // namespace

std::int16_t to_pcm16(float x) {
  const float clamped = std::clamp(std::isfinite(x) ? x : 0.0f, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

void Mixer::Voice::fade_to(double gain) {
  target_gain = gain;
  ramp_step = (target_gain - applied_gain) / kGainRampFrames;
}

Mixer::Mixer(int voice_limit) : limit_(std::max(1, voice_limit)) {
  voices_.reserve(static_cast<size_t>(limit_));
  fading_.reserve(static_cast<size_t>(limit_));
  limiter_release_ = std::exp(-1.0 / (kLimiterReleaseSeconds * kSampleRate));
}

Mixer::~Mixer() {
  for (Voice& v : voices_) drop(v);
  for (Voice& v : fading_) drop(v);
}

void Mixer::drop(Voice& v) {
  if (v.reader != nullptr) v.stream->release(v.reader);
  v.reader = nullptr;
  v.stream.reset();
}

Mixer::Voice* Mixer::find(VoiceHandle h) {
  if (!h) return nullptr;
  for (Voice& v : voices_)
    if (v.info.handle == h) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceHandle h) const { return const_cast<Mixer*>(this)->find(h); }

void Mixer::retire(std::size_t index) {
  Voice& v = voices_[index];
  // A voice that was audible fades out over a short ramp instead of stopping dead; when every
  // fading slot is taken the oldest fade is simply cut, as it is nearly silent already.
  if (v.applied_gain > 0) {
    if (fading_.size() == fading_.capacity()) {
      drop(fading_.front());
      fading_.erase(fading_.begin());
    }
    fading_.push_back(v);
    v.reader = nullptr;  // the fading copy reads on
    v.stream.reset();
    Voice& f = fading_.back();
    f.fade_to(0);
    f.info.paused = false;
  } else {
    drop(v);
  }
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

VoiceHandle Mixer::play(const SoundBuffer& sound, int priority, double gain, double pitch,
                        bool loop) {
  std::lock_guard guard(lock_);
  if (sound.empty()) return {};
  if (voices_.size() >= static_cast<size_t>(limit_)) {
    // The weakest voice that does not outrank the new sound gives way, the oldest of equals;
    // voices_ is kept oldest first, so the first found of the lowest priority is the one.
    size_t victim = voices_.size();
    for (size_t i = 0; i < voices_.size(); ++i) {
      int p = voices_[i].info.priority;
      if (p > priority) continue;
      if (victim == voices_.size() || p < voices_[victim].info.priority) victim = i;
    }
    if (victim == voices_.size()) return {};
    retire(victim);
  }

  Voice v;
  v.info.handle = VoiceHandle{next_id_};
  next_id_ = next_id_ == UINT32_MAX ? 1 : next_id_ + 1;  // 0 means no sound
  v.info.sound = &sound;
  v.info.priority = priority;
  v.info.gain = sane_gain(gain);
  v.info.pitch = sane_pitch(pitch);
  v.info.looping = loop;
  v.started = next_start_++;
  // A one-shot sound starts at its gain, as the synthesizer gives each its own fade-in; a loop
  // may start anywhere in its wave (music with a wrapped release tail), so it is eased in.
  v.applied_gain = loop ? 0 : v.info.gain;
  v.fade_to(v.info.gain);
  voices_.push_back(v);  // within the reserved capacity: no allocation
  return v.info.handle;
}

void Mixer::stop(VoiceHandle h) {
  std::lock_guard guard(lock_);
  if (Voice* v = find(h)) retire(static_cast<size_t>(v - voices_.data()));
}

void Mixer::stop_all() {
  std::lock_guard guard(lock_);
  while (!voices_.empty()) retire(voices_.size() - 1);
}

void Mixer::set_gain(VoiceHandle h, double gain) {
  std::lock_guard guard(lock_);
  if (Voice* v = find(h)) {
    v->info.gain = sane_gain(gain);
    if (!v->info.paused) v->fade_to(v->info.gain);
  }
}

void Mixer::set_pitch(VoiceHandle h, double pitch) {
  std::lock_guard guard(lock_);
  if (Voice* v = find(h)) v->info.pitch = sane_pitch(pitch);
}

bool Mixer::playing(VoiceHandle h) const {
  std::lock_guard guard(lock_);
  return find(h) != nullptr;
}

void Mixer::pause_all() {
  std::lock_guard guard(lock_);
  for (Voice& v : voices_) {
    if (v.info.paused) continue;
    v.info.paused = true;
    v.paused_by_pause_all = true;
    v.fade_to(0);
  }
}

void Mixer::resume_all() {
  std::lock_guard guard(lock_);
  for (Voice& v : voices_) {
    if (!v.paused_by_pause_all) continue;
    v.info.paused = false;
    v.paused_by_pause_all = false;
    v.fade_to(v.info.gain);
  }
}

// Adds one voice's next frames to out; returns false once a one-shot sound has played out.
bool Mixer::render(Voice& v, float* out, int frames) {
  const SoundBuffer& sound = *v.info.sound;
  // Music still being rendered: the voice holds its place at the start, silent, and its gain
  // waits at zero too, so the piece eases in once it is there.
  if (!sound.ready()) return true;
  constexpr float k16 = 1.0f / 32767;
  if (sound.stream) {
    // Every reader of the piece taken (it plays in several voices at once): this one holds
    // its place silently until one is free.
    if (v.reader == nullptr) {
      if ((v.reader = sound.stream->acquire()) == nullptr) return true;
      v.stream = sound.stream;
    }
    StreamReader& r = *v.reader;
    return render_samples(
        v, sound.stream->size(), [&](std::size_t i) { return static_cast<float>(r.at(i)) * k16; },
        out, frames);
  }
  if (!sound.pcm.empty()) {
    const std::int16_t* s = sound.pcm.data();
    return render_samples(
        v, sound.pcm.size(), [s](std::size_t i) { return static_cast<float>(s[i]) * k16; }, out,
        frames);
  }
  const float* s = sound.samples.data();
  return render_samples(
      v, sound.samples.size(), [s](std::size_t i) { return s[i] * 1.0f; }, out, frames);
}

template <class Read>
bool Mixer::render_samples(Voice& v, std::size_t count, Read read, float* out, int frames) {
  const double size = static_cast<double>(count);
  const double step = v.info.pitch;
  for (int i = 0; i < frames; ++i) {
    if (v.applied_gain != v.target_gain) {
      v.applied_gain += v.ramp_step;
      bool passed =
          v.ramp_step >= 0 ? v.applied_gain >= v.target_gain : v.applied_gain <= v.target_gain;
      if (passed) v.applied_gain = v.target_gain;
    } else if (v.info.paused) {
      return true;  // faded out: a paused voice holds its place and makes no sound
    }
    if (v.position >= size) {
      if (!v.info.looping) return false;
      v.position = std::fmod(v.position, size);
    }
    // Linear interpolation between neighbouring samples; a loop reads across its seam, a
    // one-shot sound holds its last sample for the final fraction.
    size_t i0 = static_cast<size_t>(v.position);
    size_t i1 = i0 + 1;
    if (i1 >= count) i1 = v.info.looping ? 0 : count - 1;
    double frac = v.position - static_cast<double>(i0);
    const float a = read(i0), b = read(i1);
    double sample = a + (b - a) * frac;
    out[i] += static_cast<float>(sample * v.applied_gain);
    v.position += step;
  }
  return v.info.looping || v.position < size;
}

void Mixer::mix(float* out, int frames) {
  std::lock_guard guard(lock_);
  if (frames <= 0) return;
  std::fill(out, out + frames, 0.0f);

  for (size_t i = 0; i < voices_.size();) {
    if (render(voices_[i], out, frames)) {
      ++i;
    } else {
      drop(voices_[i]);
      voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (size_t i = 0; i < fading_.size();) {
    bool more = render(fading_[i], out, frames);
    if (more && fading_[i].applied_gain > 0) {
      ++i;
    } else {
      drop(fading_[i]);
      fading_.erase(fading_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  // A peak limiter: below full scale the sum passes unchanged; a louder peak sets the gain so
  // that it just reaches full scale, and the gain recovers smoothly afterwards.
  for (int i = 0; i < frames; ++i) {
    double x = out[i];
    if (!std::isfinite(x)) x = 0;
    limiter_envelope_ = std::max({1.0, std::abs(x), limiter_envelope_ * limiter_release_});
    out[i] = static_cast<float>(std::clamp(x / limiter_envelope_, -1.0, 1.0));
  }
}

std::vector<VoiceInfo> Mixer::voices() const {
  std::lock_guard guard(lock_);
  std::vector<VoiceInfo> result;
  result.reserve(voices_.size());
  for (const Voice& v : voices_) result.push_back(v.info);
  return result;
}

}  // namespace glacimo
