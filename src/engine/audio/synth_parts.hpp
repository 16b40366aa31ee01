// The pieces the sound-effect and music synthesizers share: reading the text files line by
// line with faults that name the line, the oscillators and filters, and the rendering of one
// layer of a sound (the music's drum kit is made of such layers too).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset_error.hpp"
#include "engine/random.hpp"

namespace glacimo::synth {

// ---- Reading the text ------------------------------------------------------------------

// One line with words: a word that starts with # begins a comment (so C#4 is a word).
struct Line {
  int number = 0;  // 1-based
  std::vector<std::string_view> words;
  std::string_view word(std::size_t i) const { return i < words.size() ? words[i] : ""; }
};

std::vector<Line> read_lines(std::string_view text);

// Checks words and turns them into values; every fault throws AssetError for the file.
class Reader {
 public:
  explicit Reader(std::string_view file_name) : file_(file_name) {}

  [[noreturn]] void fail(const Line& line, const std::string& fault) const;
  [[noreturn]] void fail(int line, const std::string& fault) const;
  // The line must have between min and max words after its keyword.
  void count(const Line& line, std::size_t min, std::size_t max) const;
  // Word i as a number in min..max (word 0 is the keyword).
  double number(const Line& line, std::size_t i, double min, double max) const;
  int whole(const Line& line, std::size_t i, int min, int max) const;

 private:
  std::string file_;
};

// A decimal number that is the whole word, or false.
bool parse_number(std::string_view word, double& out);

// ---- Sound making ----------------------------------------------------------------------

enum class Wave { kSquare, kTriangle, kSaw, kSine, kNoise, kBell };
// The wave named by a word, or false.
bool parse_wave(std::string_view word, Wave& out);
inline constexpr const char* kWaveNames = "square, triangle, saw, sine, noise, bell";

// One oscillator. Square and saw are band-limited (PolyBLEP) so high notes do not alias
// badly; noise holds a random level for each half cycle, so its frequency sets its colour;
// bell is a frequency-modulated sine whose brightness dies away after the strike.
class Oscillator {
 public:
  Oscillator(Wave wave, double duty, std::uint64_t seed) : wave_(wave), duty_(duty), rng_(seed) {}
  float next(double freq);

 private:
  Wave wave_;
  double duty_;
  Random rng_;
  double phase_ = 0, mod_phase_ = 0;
  double strike_ = 1;  // the bell's brightness, dying away
  float held_ = 0;
};

// A state-variable filter (the trapezoidal form, stable at any cutoff).
class Filter {
 public:
  enum class Mode { kLowpass, kHighpass, kBandpass };
  explicit Filter(Mode mode, double q = 0.7071) : mode_(mode), k_(1 / q) {}
  void set_cutoff(double hz);
  float next(float x);

 private:
  Mode mode_;
  double k_;
  double a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
  double cutoff_ = -1;
};

// sin(2π·turns) from a table: rendering all the music calls it tens of millions of times.
float sine(double turns);

// Keeps peaks in -1..1 with a gentle knee: untouched up to 0.9, then bent towards 1.
float soft_clip(float x);

// One layer of a sound effect, as the parameter lines describe it (see assets/sounds.txt).
struct Layer {
  Wave wave = Wave::kSquare;
  double duty = 0.5;
  double freq_start = 440, freq_end = 440, slide_time = 0;  // 0: the slide lasts the layer
  double attack = 0, sustain = 0, decay = 0, decay_shape = 2;
  double volume = 0.5;
  double vibrato_rate = 0, vibrato_depth = 0;
  double tremolo_rate = 0, tremolo_depth = 0;
  std::vector<std::pair<double, double>> arpeggio{};  // (time, factor), by time
  double lowpass_start = 0, lowpass_end = 0;          // 0: no lowpass
  double highpass = 0;                                // 0: no highpass
  double resonance = 0.7071;
  double drive = 0;  // 0: clean
  double delay = 0;  // the layer starts this long after the sound
  double length() const { return attack + sustain + decay; }
  double end() const { return delay + length(); }
};

// Adds the layer to `out`, which starts at the sound's start. With loop_period > 0 the
// envelope, slides and steps repeat with that period while the oscillator runs on, so the
// sound can be cross-faded into a seamless loop.
void render_layer(const Layer& layer, std::uint64_t seed, std::span<float> out,
                  double loop_period = 0);

// Samples for a time in seconds, rounded.
std::size_t samples_for(double seconds);

// A stable seed for the noise of a named thing.
std::uint64_t seed_for(std::string_view name, int index);

}  // namespace glacimo::synth
