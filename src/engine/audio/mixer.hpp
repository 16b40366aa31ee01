// The sound mixer: a fixed number of voices, each playing one synthesized sound with its own
// priority, gain, pitch and looping. The platform pulls mixed mono samples from it (the SDL
// audio callback, or the headless sink in tests and tools).
//
// Thread safety: every public member takes the mixer's lock, because the desktop audio
// callback runs on its own thread while the game thread starts and stops sounds.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio_source.hpp"

namespace glacimo {

// Music made as it plays, a block at a time, instead of held whole. Each voice playing it
// walks the loop through a reader of its own.
class StreamReader {
 public:
  virtual ~StreamReader() = default;
  // Back to the start of the loop.
  virtual void restart() = 0;
  // Sample i of the loop in 16 bits (full scale 32767). Readers go forwards: i is the sample
  // asked for last, the one after it, or further on, wrapping round at the loop's end.
  virtual std::int16_t at(std::size_t i) = 0;
};

class StreamedSound {
 public:
  virtual ~StreamedSound() = default;
  virtual std::size_t size() const = 0;  // samples in one loop
  // A reader at the loop's start, or null while every reader is taken. Never allocates, so the
  // mixer may call it on the audio thread.
  virtual StreamReader* acquire() const = 0;
  virtual void release(StreamReader* reader) const = 0;
};

// A sound: mono samples in -1..1 at kSampleRate. Sound effects keep them as floats; music,
// a hundred times longer, is made as it plays (`stream`) or, as tests give it, kept in 16
// bits (`pcm`, full scale 32767). Music may still be on its way (prepared in the background
// at start-up): until `rendering` says it is done, it has nothing yet, and a voice playing it
// waits silently at its start.
struct SoundBuffer {
  std::string name;
  std::vector<float> samples = {};
  std::vector<std::int16_t> pcm = {};
  std::shared_ptr<const std::atomic<bool>> rendering = {};  // true while the samples are made
  std::shared_ptr<const StreamedSound> stream = {};

  bool ready() const { return !rendering || !rendering->load(std::memory_order_acquire); }
  std::size_t size() const {
    if (stream) return stream->size();
    return pcm.empty() ? samples.size() : pcm.size();
  }
  // Nothing to play, now or later.
  bool empty() const { return ready() && size() == 0; }
};

// The 16-bit sample nearest to x (clamped to -1..1).
std::int16_t to_pcm16(float x);

// Names one playing sound; it stays valid while the sound plays and is ignored afterwards.
struct VoiceHandle {
  std::uint32_t id = 0;  // 0 is no sound
  explicit operator bool() const { return id != 0; }
  friend bool operator==(VoiceHandle, VoiceHandle) = default;
};

// What one voice is doing, for the headless sink and tests.
struct VoiceInfo {
  VoiceHandle handle;
  const SoundBuffer* sound = nullptr;
  int priority = 0;
  double gain = 1, pitch = 1;
  bool looping = false;
  bool paused = false;
};

class Mixer : public AudioSource {
 public:
  explicit Mixer(int voice_limit = 24);
  ~Mixer() override;  // hands back the music readers its voices hold

  // Starts a sound (the buffer must outlive its playing). With every voice busy, the
  // lowest-priority voice whose priority is not above the new sound's gives way (the oldest
  // of equals); if every voice outranks it, the new sound does not play and the handle is
  // empty. Gain changes, pauses, stops and the start of a loop are eased over a few
  // milliseconds so they never click; an empty buffer does not play.
  VoiceHandle play(const SoundBuffer& sound, int priority, double gain, double pitch, bool loop);
  void stop(VoiceHandle h);
  void stop_all();
  void set_gain(VoiceHandle h, double gain);
  void set_pitch(VoiceHandle h, double pitch);
  bool playing(VoiceHandle h) const;
  // Pause every playing sound; resume_all resumes exactly those that pause_all paused.
  void pause_all();
  void resume_all();

  // Mixes the next `frames` mono samples into `out` (overwriting it) and advances every
  // voice; a voice that reaches the end of a non-looping sound is freed.
  void mix(float* out, int frames) override;

  std::vector<VoiceInfo> voices() const;  // the voices in use, oldest first
  int voice_limit() const { return limit_; }

 private:
  struct Voice {
    VoiceInfo info;
    double position = 0;  // in source samples
    std::uint64_t started = 0;
    bool paused_by_pause_all = false;
    // Streamed music: a reader, taken when the piece is first there, and the piece it belongs
    // to, kept until the reader is handed back.
    StreamReader* reader = nullptr;
    std::shared_ptr<const StreamedSound> stream = {};
    // The gain actually applied moves to the target in a short ramp, so changes do not click.
    double applied_gain = 1, target_gain = 1, ramp_step = 0;
    void fade_to(double gain);
  };
  Voice* find(VoiceHandle h);
  const Voice* find(VoiceHandle h) const;
  void retire(std::size_t index);  // frees a voice; what it was playing fades out in fading_
  static void drop(Voice& v);      // hands back the voice's music reader
  static bool render(Voice& v, float* out, int frames);
  template <class Read>
  static bool render_samples(Voice& v, std::size_t count, Read read, float* out, int frames);

  mutable std::mutex lock_;
  int limit_;
  std::vector<Voice> voices_;  // at most limit_, reserved up front, oldest first
  std::vector<Voice> fading_;  // stopped or displaced voices in their last few frames
  std::uint32_t next_id_ = 1;
  std::uint64_t next_start_ = 0;
  double limiter_envelope_ = 1, limiter_release_ = 0;
};

}  // namespace glacimo
