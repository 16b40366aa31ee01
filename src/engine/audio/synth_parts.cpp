// Line reading, number checking, oscillators, filters and the layer renderer shared by the
// sound-effect and music synthesizers.
#include "engine/audio/synth_parts.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/audio/mixer.hpp"

namespace glacimo::synth {

namespace {

// Turns text into checked words and numbers, and layer settings into samples. read_lines splits a
// text into numbered lines, and Reader checks their words, throwing an AssetError with file and
// line on a fault. render_layer joins the sound pieces: it sets up its own oscillator and filters,
// works out envelope, pitch and loudness for each sample, and adds the result to the caller's
// buffer. Oscillators and filters carry state between samples, so their next() must run once per
// sample in order, and a filter needs set_cutoff before its first next().
constexpr double kTwoPi = 2 * std::numbers::pi;
// Every layer fades in and out over at least this long, so no sound starts or ends on a click.
constexpr double kEdgeFadeSeconds = 0.002;
constexpr std::size_t kControlSamples = 16;

// Gives the shortest text that reads back as the same double, at most 24 characters, so buf cannot
// run out.
std::string format_number(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The correction that turns a naive step of height 2 into a band-limited one (PolyBLEP).
double blep(double t, double dt) {
  // Just after the step: the correction climbs from -1 at t = 0 to 0 at t = dt. With dt = 0
  // neither branch is taken, so nothing divides by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

}  // namespace

// The words are views into text, so text must outlive the lines returned.
std::vector<Line> read_lines(std::string_view text) {
  std::vector<Line> lines;
  for (int number = 1;; ++number) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    Line line{number, {}};
    std::size_t i = 0;
    while (i < raw.size()) {
      while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r')) ++i;
      if (i >= raw.size() || raw[i] == '#') break;
      std::size_t start = i;
      while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') ++i;
      line.words.push_back(raw.substr(start, i - start));
    }
    // Blank and comment-only lines are dropped but still counted: "\n# x\nsound a" yields one
    // Line, numbered 3. Callers can therefore read words[0] unchecked.
    if (!line.words.empty()) lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
  }
  return lines;
}

void Reader::fail(const Line& line, const std::string& fault) const { fail(line.number, fault); }

void Reader::fail(int line, const std::string& fault) const {
  throw AssetError(file_, line, fault);
}

void Reader::count(const Line& line, std::size_t min, std::size_t max) const {
  std::size_t n = line.words.size() - 1;
  if (n >= min && n <= max) return;
  std::string want =
      min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
  fail(line, "'" + std::string(line.words[0]) + "' takes " + want +
                 (max == 1 && min == 1 ? " value" : " values") + ", not " + std::to_string(n));
}

bool parse_number(std::string_view word, double& out) {
  // from_chars takes a minus sign but no plus, so one plus is removed first.
  if (!word.empty() && word[0] == '+') word.remove_prefix(1);
  auto r = std::from_chars(word.data(), word.data() + word.size(), out);
  // The pointer test refuses trailing text such as 12x, though out may already have changed by
  // then; isfinite refuses inf and nan, which from_chars accepts.
  return r.ec == std::errc{} && r.ptr == word.data() + word.size() && std::isfinite(out);
}

// Both bounds are inclusive. A missing word reads as empty and so is reported as a bad number.
double Reader::number(const Line& line, std::size_t i, double min, double max) const {
  double v = 0;
  std::string_view w = line.word(i);
  std::string key(line.words[0]);
  if (!parse_number(w, v)) fail(line, "bad number '" + std::string(w) + "' after '" + key + "'");
  if (v < min || v > max)
    fail(line, "'" + key + "' value " + std::string(w) + " is outside " + format_number(min) +
                   " to " + format_number(max));
  return v;
}

// 3.0 passes and 3.5 fails. The range check comes first, so the cast to int cannot overflow.
int Reader::whole(const Line& line, std::size_t i, int min, int max) const {
  double v = number(line, i, min, max);
  if (v != std::floor(v))
    fail(line, "'" + std::string(line.words[0]) + "' needs a whole number, not " +
                   std::string(line.word(i)));
  return static_cast<int>(v);
}

bool parse_wave(std::string_view word, Wave& out) {
  static constexpr std::pair<std::string_view, Wave> kWaves[] = {
      {"square", Wave::kSquare}, {"triangle", Wave::kTriangle}, {"saw", Wave::kSaw},
      {"sine", Wave::kSine},     {"noise", Wave::kNoise},       {"bell", Wave::kBell}};
  for (auto [name, wave] : kWaves) {
    if (name == word) {
      out = wave;
      return true;
    }
  }
  return false;
}

float sine(double turns) {
  constexpr int kSize = 4096;  // linear interpolation keeps the error below 1e-6
  // The extra entry closes the cycle, giving the last interval an upper end to interpolate to.
  // Initialization of a local static runs once even if several rendering threads arrive together.
  static const auto table = [] {
    std::array<float, kSize + 1> t{};
    for (int i = 0; i <= kSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
    return t;
  }();
  double x = (turns - std::floor(turns)) * kSize;
  int i = static_cast<int>(x);
  float f = static_cast<float>(x - i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

float Oscillator::next(double freq) {
  // Limiting the step to half a cycle means one subtraction is enough to wrap the phase below.
  const double dt = std::clamp(freq / kSampleRate, 0.0, 0.5);
  const double p = phase_;
  double v = 0;
  switch (wave_) {
    case Wave::kSquare:
      // Zero-mean at any duty, so a thin pulse does not thump when it starts and stops.
      v = p < duty_ ? 2 * (1 - duty_) : -2 * duty_;
      // The wave rises at phase 0 and falls at duty_, so the second call shifts the phase to put
      // the fall at 0. At duty 0.25 the levels are 1.5 and -0.5: they average 0 and differ by 2,
      // the step height blep expects.
      v += blep(p, dt) - blep(p >= duty_ ? p - duty_ : p + 1 - duty_, dt);
      break;
    case Wave::kTriangle:
      v = 1 - 4 * std::abs(p - 0.5);
      break;
    case Wave::kSaw:
      v = 2 * p - 1 - blep(p, dt);
      break;
    case Wave::kSine:
      v = sine(p);
      break;
    case Wave::kNoise:
      v = held_;
      break;
    case Wave::kBell: {
      // An inharmonic modulator (3.5 times the note) gives the metallic strike; its depth
      // decays quickly, leaving a purer ring.
      static const double kStrikeFade = std::exp(-7.0 / kSampleRate);
      // The depth is in radians and falls from 2.45 towards 0.25; sine takes turns, hence the
      // division by kTwoPi below.
      double index = 2.2 * strike_ + 0.25;
      v = sine(p + index / kTwoPi * sine(mod_phase_));
      mod_phase_ += dt * 3.5;
      mod_phase_ -= std::floor(mod_phase_);
      strike_ *= kStrikeFade;
      break;
    }
  }
  double next = p + dt;
  // True on passing the middle or the end of a cycle, which is when noise draws a new level.
  bool new_half = next >= 1 || (p < 0.5 && next >= 0.5);
  phase_ = next >= 1 ? next - 1 : next;
  if (wave_ == Wave::kNoise && new_half) held_ = static_cast<float>(rng_.random_range(-1, 1));
  return static_cast<float>(v);
}

// The upper limit stays below half the sample rate, where the tangent would blow up. The filter's
// memory is kept, so a sweep can change the cutoff mid-sound.
void Filter::set_cutoff(double hz) {
  hz = std::clamp(hz, 10.0, 0.49 * kSampleRate);
  if (hz == cutoff_) return;
  cutoff_ = hz;
  double g = std::tan(std::numbers::pi * hz / kSampleRate);
  a1_ = 1 / (1 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

float Filter::next(float x) {
  // One step solves all modes together: v1 is the bandpass output, v2 the lowpass, and the
  // highpass is what remains of x.
  double v3 = x - ic2_;
  double v1 = a1_ * ic1_ + a2_ * v3;
  double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  switch (mode_) {
    case Mode::kLowpass:
      return static_cast<float>(v2);
    case Mode::kHighpass:
      return static_cast<float>(x - k_ * v1 - v2);
    case Mode::kBandpass:
      break;
  }
  return static_cast<float>(v1);
}

float soft_clip(float x) {
  constexpr float kKnee = 0.9f;
  float a = std::abs(x);
  // The negated test also catches NaN, which becomes silence. Above the knee, an input of 1 gives
  // 0.9 + 0.1 * tanh(1), about 0.976.
  if (!(a > kKnee)) return std::isnan(x) ? 0.0f : x;
  float bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
  return std::copysign(bent, x);
}

std::size_t samples_for(double seconds) {
  return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

std::uint64_t seed_for(std::string_view name, int index) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  // The cast keeps the seed the same whether char is signed or not.
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h ^ (static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull);
}

namespace {

double envelope(const Layer& l, double t) {
  if (t < 0 || t >= l.length()) return 0;
  if (t < l.attack) return t / l.attack;
  t -= l.attack;
  if (t < l.sustain) return 1;
  t -= l.sustain;
  // With decay 0.4 and 0.2 seconds of it gone, x is 0.5; shape 2 then gives 0.25, and larger
  // shapes fall faster.
  double x = 1 - t / l.decay;
  if (l.decay_shape == 1) return x;
  if (l.decay_shape == 2) return x * x;
  return std::pow(x, l.decay_shape);
}

}  // namespace

// Adds to out without clearing it, so layers can be mixed by repeated calls. freq_start must be
// above 0, as the slide ratio divides by it.
void render_layer(const Layer& l, std::uint64_t seed, std::span<float> out, double loop_period) {
  const bool loop = loop_period > 0;
  const double length = l.length();
  const double slide_time = l.slide_time > 0 ? l.slide_time : length;
  const double slide_ratio = l.freq_end / l.freq_start;
  const bool lowpass = l.lowpass_start > 0;
  const double sweep_ratio = lowpass ? l.lowpass_end / l.lowpass_start : 1;
  // Scales the driven signal so that an input of 1 still comes out as 1.
  const double drive_norm = l.drive > 0 ? 1 / std::tanh(l.drive) : 1;

  Oscillator osc(l.wave, l.duty, seed);
  Filter low(Filter::Mode::kLowpass, l.resonance);
  Filter high(Filter::Mode::kHighpass, l.resonance);
  if (lowpass) low.set_cutoff(l.lowpass_start);
  if (l.highpass > 0) high.set_cutoff(l.highpass);

  // A one-shot layer only runs from its delay to its end; a looping one runs throughout.
  std::size_t first = loop ? 0 : std::min(out.size(), samples_for(l.delay));
  std::size_t last = loop ? out.size() : std::min(out.size(), first + samples_for(length));
  double slid = l.freq_start;
  for (std::size_t i = first; i < last; ++i) {
    double t_run = static_cast<double>(i - first) / kSampleRate;  // free-running time
    // In a loop, t restarts each period and is negative until the delay has passed, where envelope
    // gives 0: period 2 and delay 0.5 make time 2.25 into t = -0.25.
    double t =
        loop ? std::fmod(static_cast<double>(i) / kSampleRate, loop_period) - l.delay : t_run;
    double env = envelope(l, t);
    // Loops skip this fade. A layer shorter than twice the fade time does not reach full level.
    if (!loop) env *= std::clamp(std::min(t, length - t) / kEdgeFadeSeconds, 0.0, 1.0);

    // Slides and sweeps move in small steps; the ear hears no steps this fine.
    if ((i - first) % kControlSamples == 0) {
      double u = std::clamp(t / slide_time, 0.0, 1.0);
      // The slide is geometric, covering equal intervals in equal times: 220 to 880 Hz passes 440
      // halfway.
      slid = slide_ratio == 1 ? l.freq_start : l.freq_start * std::pow(slide_ratio, u);
      if (lowpass && sweep_ratio != 1)
        low.set_cutoff(l.lowpass_start * std::pow(sweep_ratio, std::clamp(t / length, 0.0, 1.0)));
    }
    double freq = slid;
    // Factors accumulate: steps of 1.5 and then 2 end at 3 times the pitch.
    for (auto [when, factor] : l.arpeggio)
      if (t >= when) freq *= factor;
    if (l.vibrato_depth > 0) freq *= 1 + l.vibrato_depth * sine(l.vibrato_rate * t_run);
    double amp = l.volume * env;
    // The quarter-turn offset starts tremolo at full volume, dipping to 1 - depth half a cycle
    // later.
    if (l.tremolo_depth > 0)
      amp *= 1 - l.tremolo_depth * (0.5 - 0.5 * sine(l.tremolo_rate * t_run + 0.25));

    // This runs even while the envelope is 0, so a loop's oscillator and filters carry on between
    // repeats.
    float x = osc.next(freq);
    if (lowpass) x = low.next(x);
    if (l.highpass > 0) x = high.next(x);
    // Drive follows the filters and precedes the volume, so the envelope does not alter the amount
    // of distortion.
    if (l.drive > 0) x = static_cast<float>(std::tanh(l.drive * x) * drive_norm);
    out[i] += static_cast<float>(x * amp);
  }
}

}  // namespace glacimo::synth
