// Sound effects from the parameter lines of assets/sounds.txt (the format is described at the
// top of that file): each sound is one or more layers, rendered and mixed into one buffer.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/audio/synth.hpp"
#include "engine/audio/synth_parts.hpp"

namespace glacimo {

namespace {

using synth::Layer;
using synth::Line;
using synth::Reader;

// Turns the text of the sound effects into finished sample buffers. parse_sounds reads and checks
// the whole text first, using the kParams table to apply each setting to the newest layer, so a
// fault throws before any rendering begins. render then mixes the layers of one sound, blends the
// seam if it loops, and limits the peaks. synthesize_sounds shares that work among threads that
// only read the parsed definitions, and returns the buffers in the order of the text.
constexpr double kLongestSound = 30;    // seconds
constexpr double kLoopCrossfade = 0.1;  // seconds blended across a loop's seam

// layers and layer_lines grow together, so entry i of one belongs to entry i of the other.
struct SoundDef {
  std::string name;
  int line = 0;
  bool loop = false;
  std::vector<Layer> layers;
  std::vector<int> layer_lines;  // where each layer begins
  // Whether the newest layer has had a parameter line yet, which decides if a 'layer' line opens
  // another.
  bool layer_has_settings = false;
};

// One parameter line: its keyword, how many values it takes, and what it sets.
struct Param {
  std::string_view keyword;
  std::size_t min_values, max_values;
  // Called only after the value count has been checked, so required words are present; optional
  // ones must be tested for through words.size().
  void (*apply)(const Reader& r, const Line& line, Layer& l);
};

constexpr double kMaxHz = kSampleRate / 2.0;

// Repeating a keyword within a layer overwrites the earlier value, except for arpeggio, where each
// line adds a step.
const Param kParams[] = {
    {"wave", 1, 1,
     [](const Reader& r, const Line& line, Layer& l) {
       if (!synth::parse_wave(line.word(1), l.wave))
         r.fail(line,
                "unknown wave '" + std::string(line.word(1)) + "' (" + synth::kWaveNames + ")");
     }},
    {"duty", 1, 1,
     [](const Reader& r, const Line& line, Layer& l) { l.duty = r.number(line, 1, 0.01, 0.99); }},
    {"freq", 1, 3,
     [](const Reader& r, const Line& line, Layer& l) {
       // A single value sets both ends, so the pitch stays put. "freq 880 220 0.3" falls two
       // octaves in 0.3 seconds and then holds 220.
       l.freq_start = l.freq_end = r.number(line, 1, 1, kMaxHz);
       if (line.words.size() > 2) l.freq_end = r.number(line, 2, 1, kMaxHz);
       l.slide_time = line.words.size() > 3 ? r.number(line, 3, 0.001, kLongestSound) : 0;
     }},
    {"attack", 1, 1,
     [](const Reader& r, const Line& line, Layer& l) {
       l.attack = r.number(line, 1, 0, kLongestSound);
     }},
    {"sustain", 1, 1,
     [](const Reader& r, const Line& line, Layer& l) {
       l.sustain = r.number(line, 1, 0, kLongestSound);
     }},
    {"decay", 1, 2,
     [](const Reader& r, const Line& line, Layer& l) {
       l.decay = r.number(line, 1, 0, kLongestSound);
       if (line.words.size() > 2) l.decay_shape = r.number(line, 2, 0.1, 10);
     }},
    {"volume", 1, 1,
     [](const Reader& r, const Line& line, Layer& l) { l.volume = r.number(line, 1, 0, 4); }},
    {"vibrato", 2, 2,
     [](const Reader& r, const Line& line, Layer& l) {
       l.vibrato_rate = r.number(line, 1, 0, 100);
       // A depth of at most 1 keeps the swung frequency from going below zero.
       l.vibrato_depth = r.number(line, 2, 0, 1);
     }},
    {"tremolo", 2, 2,
     [](const Reader& r, const Line& line, Layer& l) {
       l.tremolo_rate = r.number(line, 1, 0, 100);
       l.tremolo_depth = r.number(line, 2, 0, 1);
     }},
    {"arpeggio", 2, 2,
     [](const Reader& r, const Line& line, Layer& l) {
       double when = r.number(line, 1, 0, kLongestSound);
       double factor = r.number(line, 2, 0.05, 20);
       l.arpeggio.emplace_back(when, factor);
       // Steps may be written in any order; sorting after each line keeps the list by time, with
       // equal times in text order.
       std::stable_sort(l.arpeggio.begin(), l.arpeggio.end(),
                        [](auto& a, auto& b) { return a.first < b.first; });
     }},
    {"lowpass", 1, 2,
     [](const Reader& r, const Line& line, Layer& l) {
       // The minimum of 10 leaves 0 free to mean no lowpass, and keeps the sweep's ratio from
       // dividing by zero.
       l.lowpass_start = l.lowpass_end = r.number(line, 1, 10, kMaxHz);
       if (line.words.size() > 2) l.lowpass_end = r.number(line, 2, 10, kMaxHz);
     }},
    {"highpass", 1, 1,
     [](const Reader& r, const Line& line, Layer& l) {
       l.highpass = r.number(line, 1, 10, kMaxHz);
     }},
    {"resonance", 1, 1,
     [](const Reader& r, const Line& line, Layer& l) { l.resonance = r.number(line, 1, 0.1, 20); }},
    {"drive", 1, 1,
     [](const Reader& r, const Line& line, Layer& l) { l.drive = r.number(line, 1, 0, 50); }},
    {"delay", 1, 1,
     [](const Reader& r, const Line& line, Layer& l) {
       l.delay = r.number(line, 1, 0, kLongestSound);
     }},
};

std::vector<SoundDef> parse_sounds(const Reader& r, std::string_view text) {
  std::vector<SoundDef> defs;
  for (const Line& line : synth::read_lines(text)) {
    std::string_view key = line.words[0];
    if (key == "sound") {
      // Tested before the count so that a missing name gets the more helpful message.
      if (line.words.size() < 2) r.fail(line, "a sound needs a name: 'sound NAME'");
      r.count(line, 1, 1);
      std::string name(line.words[1]);
      for (const SoundDef& d : defs)
        if (d.name == name)
          r.fail(line, "sound '" + name + "' is already defined on line " + std::to_string(d.line));
      // The sound line itself opens the first layer, so settings can follow without a 'layer'
      // line.
      defs.push_back({name, line.number, false, {Layer{}}, {line.number}, false});
      continue;
    }
    if (defs.empty()) r.fail(line, "'" + std::string(key) + "' before the first 'sound' line");
    SoundDef& d = defs.back();
    if (key == "layer") {
      r.count(line, 0, 0);
      // A 'layer' line straight after 'sound', or after another 'layer', opens nothing new. One at
      // the very end of a sound does open a layer, which the length check below then refuses.
      if (d.layer_has_settings) {
        d.layers.emplace_back();
        d.layer_lines.push_back(line.number);
        d.layer_has_settings = false;
      }
      continue;
    }
    if (key == "loop") {
      r.count(line, 0, 0);
      // Applies to the whole sound, and does not count as a layer setting.
      d.loop = true;
      continue;
    }
    const Param* param = nullptr;
    for (const Param& p : kParams)
      if (p.keyword == key) param = &p;
    if (!param) r.fail(line, "unknown keyword '" + std::string(key) + "'");
    r.count(line, param->min_values, param->max_values);
    param->apply(r, line, d.layers.back());
    d.layer_has_settings = true;
  }

  // Lengths are checked only now because the settings that make them up may come in any order.
  for (const SoundDef& d : defs) {
    for (std::size_t i = 0; i < d.layers.size(); ++i) {
      const Layer& l = d.layers[i];
      // Rounding makes this refuse lengths under half a sample too, so render gets at least one
      // sample per sound.
      if (synth::samples_for(l.length()) == 0)
        r.fail(d.layer_lines[i], "sound '" + d.name +
                                     "' has a layer with no length (give it attack, sustain "
                                     "or decay)");
      if (l.end() > kLongestSound)
        r.fail(d.layer_lines[i], "sound '" + d.name + "' is longer than 30 seconds");
    }
  }
  return defs;
}

SoundBuffer render(const SoundDef& d) {
  double length = 0;
  // The longest layer, its delay included, sets the length of the sound.
  for (const Layer& l : d.layers) length = std::max(length, l.end());
  const std::size_t n = synth::samples_for(length);

  SoundBuffer out{d.name, {}};
  if (!d.loop) {
    out.samples.assign(n, 0.0f);
    for (std::size_t i = 0; i < d.layers.size(); ++i)
      synth::render_layer(d.layers[i], synth::seed_for(d.name, static_cast<int>(i)), out.samples);
  } else {
    // Render a little past the end and blend that overrun into the start: played in a loop,
    // the last sample then leads straight into what would have followed it.
    const std::size_t fade = std::min(n / 4, synth::samples_for(kLoopCrossfade));
    out.samples.assign(n + fade, 0.0f);
    // Taken from the rounded sample count rather than from length, so the envelope repeats in step
    // with the buffer.
    double period = static_cast<double>(n) / kSampleRate;
    for (std::size_t i = 0; i < d.layers.size(); ++i)
      synth::render_layer(d.layers[i], synth::seed_for(d.name, static_cast<int>(i)), out.samples,
                          period);
    for (std::size_t i = 0; i < fade; ++i) {
      // Equal-power weights, as the two ends are unrelated (noise, unsynchronised vibrato).
      double a = std::numbers::pi / 2 * static_cast<double>(i) / static_cast<double>(fade);
      // At i = 0 the weights are 0 and 1, so the first sample is exactly the one rendered after
      // the last kept sample; by the end of the fade the original start has taken over.
      out.samples[i] =
          static_cast<float>(out.samples[i] * std::sin(a) + out.samples[n + i] * std::cos(a));
    }
    out.samples.resize(n);
  }
  // Limiting comes last, since both the mixing of layers and the blend can push peaks past 1.
  for (float& x : out.samples) x = synth::soft_clip(x);
  return out;
}

}  // namespace

std::vector<SoundBuffer> synthesize_sounds(std::string_view file_name, std::string_view text) {
  Reader r(file_name);
  const std::vector<SoundDef> defs = parse_sounds(r, text);
  // Each sound depends on its own line alone (its noise is seeded by its name), so they are
  // rendered side by side on a few threads: start-up waits for them.
  std::vector<SoundBuffer> sounds(defs.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // fetch_add hands each index to one thread, and each thread writes only its own elements of a
    // vector already at full size, so no lock is needed.
    for (std::size_t i; (i = next.fetch_add(1)) < defs.size();) sounds[i] = render(defs[i]);
  };
  // hardware_concurrency may return 0, in which case no thread is started and the caller renders
  // everything.
  const unsigned helpers = std::min<unsigned>(std::thread::hardware_concurrency(), 8);
  std::vector<std::thread> threads;
  // Counting starts at 1 because the calling thread works too: 3 sounds on 8 cores start 2 extra
  // threads.
  for (unsigned t = 1; t < helpers && t < defs.size(); ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: this one does the rest
    }
  }
  work();
  // The threads use this function's locals by reference, so they must finish before it returns.
  for (std::thread& t : threads) t.join();
  return sounds;
}

}  // namespace glacimo
