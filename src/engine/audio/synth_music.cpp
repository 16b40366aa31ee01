// Music from the note patterns of assets/music.txt (the format is described at the top of
// that file). Each piece renders to exactly one loop: notes whose release runs past the end
// wrap round to the start, as they would when the loop plays again, so the seam is silent.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "engine/audio/synth.hpp"
#include "engine/audio/synth_parts.hpp"

namespace glacimo {

namespace {

using synth::Layer;
using synth::Line;
using synth::Reader;
using synth::Wave;

constexpr int kTicksPerQuarter = 48;   // divisible by 3 for triplets and by 8 for 32nds
constexpr double kLongestPiece = 600;  // seconds
constexpr double kMinRelease = 0.005;  // no note stops dead
constexpr double kMinAttack = 0.002;

// ---- The drum kit: each hit is a few sound-effect layers -----------------------------

struct Drum {
  std::string_view name;
  std::vector<Layer> layers;
};

const std::vector<Drum>& drum_kit() {
  static const std::vector<Drum> kit = [] {
    Layer kick{.wave = Wave::kSine,
               .freq_start = 160,
               .freq_end = 45,
               .slide_time = 0.07,
               .attack = 0.001,
               .sustain = 0.01,
               .decay = 0.25,
               .volume = 0.75};
    Layer kick_click{.wave = Wave::kNoise,
                     .freq_start = 6000,
                     .freq_end = 6000,
                     .decay = 0.012,
                     .volume = 0.25,
                     .lowpass_start = 4000,
                     .lowpass_end = 4000};
    Layer snare_noise{.wave = Wave::kNoise,
                      .freq_start = 11000,
                      .freq_end = 11000,
                      .decay = 0.17,
                      .volume = 0.5,
                      .highpass = 1200};
    Layer snare_tone{.wave = Wave::kTriangle,
                     .freq_start = 240,
                     .freq_end = 170,
                     .slide_time = 0.05,
                     .decay = 0.09,
                     .volume = 0.5};
    Layer hat{.wave = Wave::kNoise,
              .freq_start = 22050,
              .freq_end = 22050,
              .decay = 0.035,
              .volume = 0.35,
              .highpass = 7000};
    Layer open_hat = hat;
    open_hat.sustain = 0.02;
    open_hat.decay = 0.22;
    open_hat.volume = 0.28;
    Layer tom{.wave = Wave::kSine,
              .freq_start = 210,
              .freq_end = 110,
              .slide_time = 0.12,
              .attack = 0.001,
              .decay = 0.3,
              .volume = 0.75};
    Layer crash{.wave = Wave::kNoise,
                .freq_start = 22050,
                .freq_end = 22050,
                .decay = 1.2,
                .decay_shape = 3,
                .volume = 0.3,
                .highpass = 4000};
    // A hand clap is a few quick bursts and a short tail.
    Layer clap{.wave = Wave::kNoise,
               .freq_start = 22050,
               .freq_end = 22050,
               .decay = 0.012,
               .volume = 0.6,
               .lowpass_start = 2600,
               .lowpass_end = 2600,
               .highpass = 900,
               .resonance = 1.2};
    Layer clap2 = clap, clap3 = clap;
    clap2.delay = 0.011;
    clap3.delay = 0.022;
    clap3.decay = 0.13;
    return std::vector<Drum>{{"kick", {kick, kick_click}},
                             {"snare", {snare_noise, snare_tone}},
                             {"hat", {hat}},
                             {"ohat", {open_hat}},
                             {"tom", {tom}},
                             {"clap", {clap, clap2, clap3}},
                             {"crash", {crash}}};
  }();
  return kit;
}

std::optional<int> find_drum(std::string_view name) {
  const auto& kit = drum_kit();
  for (std::size_t i = 0; i < kit.size(); ++i)
    if (kit[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

std::string drum_names() {
  std::string names;
  for (const Drum& d : drum_kit()) names += (names.empty() ? "" : ", ") + std::string(d.name);
  return names;
}

// ---- What the text describes ---------------------------------------------------------

struct Instrument {
  std::string name;
  int line = 0;
  bool kit = false;
  Wave wave = Wave::kSquare;
  double duty = 0.5;
  double volume = 0.3;
  double attack = 0.005, decay = 0.1, sustain_level = 0.7, release = 0.05;
  double gate = 1;  // the part of each note's length that the key is held
  double vibrato_rate = 0, vibrato_depth = 0, vibrato_delay = 0;
  double lowpass = 0;
  double detune_cents = 0;  // a second oscillator this far above the first
  double echo_time = 0, echo_feedback = 0;
};

struct Event {
  int tick = 0, ticks = 0;
  std::vector<int> notes;  // MIDI note numbers, or drum indices on a kit
};

struct Track {  // one instrument's part in a pattern
  std::vector<Event> events;
  int ticks = 0;
  int last_line = 0;
  bool holding = false;  // the last event is a note that '_' may lengthen
};

struct Pattern {
  std::string name;
  int line = 0;
  std::map<int, Track> tracks;  // by instrument index
  int ticks = 0;
};

struct Part {  // a pattern as the sequence plays it
  std::string pattern;
  int transpose = 0;
  const Pattern* resolved = nullptr;
};

struct Entry {  // patterns played together, repeated
  std::vector<Part> parts;
  int repeat = 1;
  int line = 0;
  int ticks = 0;
};

struct Piece {
  std::string name;
  int line = 0;
  double tempo = 120;
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;
  std::vector<Entry> sequence;
};

constexpr std::string_view kPieceKeywords[] = {"music", "tempo", "instrument", "pattern",
                                               "sequence"};
constexpr std::string_view kInstrumentKeywords[] = {
    "wave", "kit", "duty", "volume", "envelope", "gate", "vibrato", "lowpass", "detune", "echo"};

bool is_keyword(std::string_view w) {
  return std::find(std::begin(kPieceKeywords), std::end(kPieceKeywords), w) !=
             std::end(kPieceKeywords) ||
         std::find(std::begin(kInstrumentKeywords), std::end(kInstrumentKeywords), w) !=
             std::end(kInstrumentKeywords);
}

// ---- Reading notes -------------------------------------------------------------------

// "C4", "F#3", "Bb5" as a MIDI note number (C4 is 60).
std::optional<int> parse_note(std::string_view w) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (w.size() < 2 || w[0] < 'A' || w[0] > 'G') return std::nullopt;
  int note = kSemitone[w[0] - 'A'];
  std::size_t i = 1;
  if (w[i] == '#' || w[i] == 'b') note += w[i++] == '#' ? 1 : -1;
  if (i + 1 != w.size() || w[i] < '0' || w[i] > '8') return std::nullopt;
  return note + 12 * (w[i] - '0' + 1);
}

// "8" an eighth, "4." a dotted quarter, "8t" an eighth triplet: as ticks.
std::optional<int> parse_length(std::string_view w) {
  static constexpr std::pair<std::string_view, int> kBase[] = {{"1", 192}, {"2", 96},  {"4", 48},
                                                               {"8", 24},  {"16", 12}, {"32", 6}};
  char mod = 0;
  if (!w.empty() && (w.back() == '.' || w.back() == 't')) {
    mod = w.back();
    w.remove_suffix(1);
  }
  for (auto [name, ticks] : kBase) {
    if (name != w) continue;
    if (mod == '.') return ticks * 3 / 2;
    if (mod == 't') return ticks * 2 / 3;
    return ticks;
  }
  return std::nullopt;
}

// One line of notes for an instrument in a pattern.
void read_notes(const Reader& r, const Line& line, const Instrument& inst, Track& track) {
  int length = kTicksPerQuarter;  // each line starts with quarter notes
  for (std::size_t i = 1; i < line.words.size(); ++i) {
    std::string_view token = line.words[i];
    std::string_view body = token.substr(0, token.find(':'));
    if (body.size() < token.size()) {
      std::string_view len = token.substr(body.size() + 1);
      auto ticks = parse_length(len);
      if (!ticks)
        r.fail(line, "bad note length '" + std::string(len) + "' in '" + std::string(token) +
                         "' (1, 2, 4, 8, 16 or 32, with . for dotted or t for triplet)");
      length = *ticks;
    }
    if (body == "_") {  // holds the previous note on
      if (track.holding) track.events.back().ticks += length;
    } else if (body == "r") {
      track.holding = false;
    } else {
      Event e{track.ticks, length, {}};
      std::string_view rest = body;
      while (true) {
        std::string_view one = rest.substr(0, rest.find('+'));
        if (inst.kit) {
          auto drum = find_drum(one);
          if (!drum) r.fail(line, "unknown drum '" + std::string(one) + "' (" + drum_names() + ")");
          e.notes.push_back(*drum);
        } else {
          auto note = parse_note(one);
          if (!note)
            r.fail(line, "bad note name '" + std::string(one) +
                             "' (a letter A to G, then # or b, then an octave 0 to 8; r rests)");
          e.notes.push_back(*note);
        }
        if (one.size() == rest.size()) break;
        rest.remove_prefix(one.size() + 1);
      }
      track.events.push_back(std::move(e));
      track.holding = true;
    }
    track.ticks += length;
  }
  track.last_line = line.number;
}

bool is_name(std::string_view w) {
  if (w.empty()) return false;
  for (char c : w)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// "A", "B*2", "C+5", "C-3&drums*2": patterns played together, each maybe transposed by
// semitones, the whole repeated.
Entry read_entry(const Reader& r, const Line& line, std::string_view word) {
  Entry e{{}, 1, line.number, 0};
  auto bad = [&] { r.fail(line, "bad sequence entry '" + std::string(word) + "'"); };
  std::string_view w = word;
  std::size_t star = w.find('*');
  if (star != std::string_view::npos) {
    double n = 0;
    if (!synth::parse_number(w.substr(star + 1), n) || n != std::floor(n) || n < 1 || n > 64) bad();
    e.repeat = static_cast<int>(n);
    w = w.substr(0, star);
  }
  while (true) {
    std::size_t amp = w.find('&');
    std::string_view part = w.substr(0, amp);
    Part p;
    std::size_t sign = part.find_first_of("+-");
    if (sign != std::string_view::npos) {
      double n = 0;
      std::string_view num = part.substr(sign + 1);
      if (num.empty() || num[0] == '+' || !synth::parse_number(num, n) || n != std::floor(n) ||
          n < 0 || n > 36)
        bad();
      p.transpose = static_cast<int>(part[sign] == '-' ? -n : n);
      part = part.substr(0, sign);
    }
    if (!is_name(part)) bad();
    p.pattern = std::string(part);
    e.parts.push_back(std::move(p));
    if (amp == std::string_view::npos) break;
    w.remove_prefix(amp + 1);
  }
  return e;
}

void read_instrument_line(const Reader& r, const Line& line, Instrument& inst) {
  std::string_view key = line.words[0];
  if (key == "wave") {
    r.count(line, 1, 1);
    if (!synth::parse_wave(line.word(1), inst.wave))
      r.fail(line, "unknown wave '" + std::string(line.word(1)) + "' (" + synth::kWaveNames + ")");
  } else if (key == "kit") {
    r.count(line, 0, 0);
    inst.kit = true;
  } else if (key == "duty") {
    r.count(line, 1, 1);
    inst.duty = r.number(line, 1, 0.01, 0.99);
  } else if (key == "volume") {
    r.count(line, 1, 1);
    inst.volume = r.number(line, 1, 0, 4);
  } else if (key == "envelope") {
    r.count(line, 4, 4);
    inst.attack = r.number(line, 1, 0, 10);
    inst.decay = r.number(line, 2, 0, 10);
    inst.sustain_level = r.number(line, 3, 0, 1);
    inst.release = r.number(line, 4, 0, 10);
  } else if (key == "gate") {
    r.count(line, 1, 1);
    inst.gate = r.number(line, 1, 0.05, 1);
  } else if (key == "vibrato") {
    r.count(line, 2, 3);
    inst.vibrato_rate = r.number(line, 1, 0, 50);
    inst.vibrato_depth = r.number(line, 2, 0, 0.5);
    inst.vibrato_delay = line.words.size() > 3 ? r.number(line, 3, 0, 10) : 0;
  } else if (key == "lowpass") {
    r.count(line, 1, 1);
    inst.lowpass = r.number(line, 1, 10, kSampleRate / 2.0);
  } else if (key == "detune") {
    r.count(line, 1, 1);
    inst.detune_cents = r.number(line, 1, 0, 100);
  } else if (key == "echo") {
    r.count(line, 2, 2);
    inst.echo_time = r.number(line, 1, 0.01, 2);
    inst.echo_feedback = r.number(line, 2, 0, 0.9);
  }
}

void check_piece(const Reader& r, Piece& p) {
  for (Pattern& pat : p.patterns) {
    if (pat.tracks.empty()) r.fail(pat.line, "pattern '" + pat.name + "' has no notes");
    const Track* longest = nullptr;
    int longest_instrument = 0;
    for (auto& [index, track] : pat.tracks) {
      if (!longest || track.ticks > longest->ticks) longest = &track, longest_instrument = index;
    }
    pat.ticks = longest->ticks;
    for (auto& [index, track] : pat.tracks) {
      if (track.ticks == pat.ticks) continue;
      auto beats = [](int ticks) {
        double b = static_cast<double>(ticks) / kTicksPerQuarter;
        std::string s = std::to_string(b);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
      };
      r.fail(track.last_line, "in pattern '" + pat.name + "', " + p.instruments[index].name +
                                  " lasts " + beats(track.ticks) + " beats but " +
                                  p.instruments[longest_instrument].name + " lasts " +
                                  beats(pat.ticks));
    }
  }
  if (p.sequence.empty()) r.fail(p.line, "music '" + p.name + "' has no sequence");
  double total_ticks = 0;
  for (Entry& e : p.sequence) {
    for (Part& part : e.parts) {
      auto it = std::find_if(p.patterns.begin(), p.patterns.end(),
                             [&](const Pattern& pat) { return pat.name == part.pattern; });
      if (it == p.patterns.end())
        r.fail(e.line, "pattern '" + part.pattern + "' is used but not defined");
      part.resolved = &*it;
      if (e.ticks != 0 && it->ticks != e.ticks)
        r.fail(e.line, "the patterns played together in '" + e.parts[0].pattern + "&" +
                           part.pattern + "' differ in length");
      e.ticks = it->ticks;
      for (auto& [index, track] : it->tracks) {
        if (p.instruments[index].kit) continue;
        for (const Event& ev : track.events)
          for (int n : ev.notes)
            if (n + part.transpose < 0 || n + part.transpose > 127)
              r.fail(e.line,
                     "transposing pattern '" + part.pattern + "' leaves the range of notes");
      }
    }
    total_ticks += static_cast<double>(e.ticks) * e.repeat;
  }
  if (total_ticks * 60 / (p.tempo * kTicksPerQuarter) > kLongestPiece)
    r.fail(p.line, "music '" + p.name + "' is longer than 10 minutes");
}

std::vector<Piece> parse_music(const Reader& r, std::string_view text) {
  std::vector<Piece> pieces;
  enum class Section { kPiece, kInstrument, kPattern } section = Section::kPiece;
  for (const Line& line : synth::read_lines(text)) {
    std::string_view key = line.words[0];
    if (key == "music") {
      if (line.words.size() < 2) r.fail(line, "a music piece needs a name: 'music NAME'");
      r.count(line, 1, 1);
      if (!pieces.empty()) check_piece(r, pieces.back());
      std::string name(line.words[1]);
      for (const Piece& p : pieces)
        if (p.name == name)
          r.fail(line, "music '" + name + "' is already defined on line " + std::to_string(p.line));
      pieces.push_back({name, line.number, 120, {}, {}, {}});
      section = Section::kPiece;
      continue;
    }
    if (pieces.empty()) r.fail(line, "'" + std::string(key) + "' before the first 'music' line");
    Piece& p = pieces.back();

    if (key == "tempo") {
      r.count(line, 1, 1);
      p.tempo = r.number(line, 1, 30, 400);
      section = Section::kPiece;
    } else if (key == "instrument" || key == "pattern") {
      if (line.words.size() < 2) r.fail(line, "'" + std::string(key) + "' needs a name");
      r.count(line, 1, 1);
      std::string name(line.words[1]);
      if (key == "instrument") {
        if (is_keyword(name)) r.fail(line, "'" + name + "' is a keyword, not an instrument name");
        for (const Instrument& i : p.instruments)
          if (i.name == name)
            r.fail(line, "instrument '" + name + "' is already defined on line " +
                             std::to_string(i.line));
        p.instruments.push_back({});
        p.instruments.back().name = name;
        p.instruments.back().line = line.number;
        section = Section::kInstrument;
      } else {
        if (!is_name(name))
          r.fail(line, "a pattern name is letters, digits and _, not '" + name + "'");
        for (const Pattern& pat : p.patterns)
          if (pat.name == name)
            r.fail(line,
                   "pattern '" + name + "' is already defined on line " + std::to_string(pat.line));
        p.patterns.push_back({name, line.number, {}, 0});
        section = Section::kPattern;
      }
    } else if (key == "sequence") {
      if (line.words.size() < 2) r.fail(line, "'sequence' needs at least one pattern");
      for (std::size_t i = 1; i < line.words.size(); ++i)
        p.sequence.push_back(read_entry(r, line, line.words[i]));
      section = Section::kPiece;
    } else if (std::find(std::begin(kInstrumentKeywords), std::end(kInstrumentKeywords), key) !=
               std::end(kInstrumentKeywords)) {
      if (section != Section::kInstrument)
        r.fail(line, "'" + std::string(key) + "' belongs under an 'instrument' line");
      read_instrument_line(r, line, p.instruments.back());
    } else if (section == Section::kPattern) {
      auto it = std::find_if(p.instruments.begin(), p.instruments.end(),
                             [&](const Instrument& i) { return i.name == key; });
      if (it == p.instruments.end())
        r.fail(line, "'" + std::string(key) + "' is neither a keyword nor an instrument of '" +
                         p.name + "'");
      int index = static_cast<int>(it - p.instruments.begin());
      read_notes(r, line, *it, p.patterns.back().tracks[index]);
    } else {
      r.fail(line, "unknown keyword '" + std::string(key) + "'");
    }
  }
  if (!pieces.empty()) check_piece(r, pieces.back());
  return pieces;
}

// ---- Rendering -----------------------------------------------------------------------

// Adds `in` to `loop` at `start`, wrapping past the end.
void add_wrapped(std::vector<float>& loop, std::size_t start, std::span<const float> in,
                 double gain) {
  const std::size_t n = loop.size();
  std::size_t at = start % n;
  for (std::size_t i = 0; i < in.size() && i < n; ++i) {
    loop[at] += static_cast<float>(in[i] * gain);
    if (++at == n) at = 0;
  }
}

// One melodic note: oscillator(s), optional lowpass, attack-decay-sustain-release envelope.
void render_note(const Instrument& inst, int midi, std::size_t gate_samples, std::uint64_t seed,
                 std::vector<float>& scratch) {
  const double freq = 440 * std::pow(2.0, (midi - 69) / 12.0);
  const double attack = std::max(inst.attack, kMinAttack);
  const double release = std::max(inst.release, kMinRelease);
  const std::size_t total = gate_samples + synth::samples_for(release);
  const double gate_time = static_cast<double>(gate_samples) / kSampleRate;
  const double detune = std::pow(2.0, inst.detune_cents / 1200);

  auto held_level = [&](double t) {  // the envelope while the key is down
    if (t < attack) return t / attack;
    t -= attack;
    if (t >= inst.decay) return inst.sustain_level;
    double x = 1 - t / inst.decay;
    return inst.sustain_level + (1 - inst.sustain_level) * x * x;
  };
  const double level_at_release = held_level(gate_time);

  synth::Oscillator a(inst.wave, inst.duty, seed), b(inst.wave, inst.duty, seed + 1);
  synth::Filter low(synth::Filter::Mode::kLowpass);
  if (inst.lowpass > 0) low.set_cutoff(inst.lowpass);

  // A pluck that has died away before its key is let go is silent from there on.
  const std::size_t died = synth::samples_for(attack + inst.decay);
  const std::size_t silent_from = inst.sustain_level == 0 && died <= gate_samples ? died : total;

  scratch.assign(silent_from, 0.0f);
  for (std::size_t i = 0; i < silent_from; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double env;
    if (i < gate_samples) {
      env = held_level(t);
    } else {
      double x = 1 - (t - gate_time) / release;
      env = level_at_release * std::max(0.0, x) * std::max(0.0, x);
    }
    double f = freq;
    if (inst.vibrato_depth > 0 && t > inst.vibrato_delay) {
      // The vibrato grows in over a fifth of a second rather than starting with a lurch.
      double grow = std::min(1.0, (t - inst.vibrato_delay) / 0.2);
      f *=
          1 + grow * inst.vibrato_depth * synth::sine(inst.vibrato_rate * (t - inst.vibrato_delay));
    }
    float x = a.next(f);
    if (inst.detune_cents > 0) x = 0.5f * (x + b.next(f * detune));
    if (inst.lowpass > 0) x = low.next(x);
    scratch[i] = static_cast<float>(x * env);
  }
}

// A feedback echo over a loop: every repeat that runs past the end comes back in at the
// start. Two passes settle it, as the echoes of the first pass have died away by the second.
// The first pass is only needed for what it leaves in the last echo's length of the loop, so
// it runs through a ring of that length and the second writes over the dry track in place:
// the same sums as two passes over a copy of the track, without the copy.
void add_echo(std::vector<float>& track, double seconds, double feedback) {
  const std::size_t n = track.size();
  const std::size_t d = std::clamp<std::size_t>(synth::samples_for(seconds), 1, n);
  const float fb = static_cast<float>(feedback);
  // ring[i % d] holds the first pass's sample i once it is made.
  std::vector<float> ring(d);
  for (std::size_t i = 0; i < d; ++i) ring[i] = track[i] + fb * track[i + n - d];
  for (std::size_t i = d, k = 0; i < n; ++i) {
    ring[k] = track[i] + fb * ring[k];
    if (++k == d) k = 0;
  }
  // Sample i + n - d of the first pass sits at ring[(i + n - d) % d].
  for (std::size_t i = 0, k = (n - d) % d; i < d; ++i) {
    track[i] = track[i] + fb * ring[k];
    if (++k == d) k = 0;
  }
  for (std::size_t i = d; i < n; ++i) track[i] = track[i] + fb * track[i - d];
}

// Each drum of the kit, rendered once and copied for every hit.
std::vector<std::vector<float>> render_drums() {
  std::vector<std::vector<float>> drums;
  for (const Drum& d : drum_kit()) {
    double length = 0;
    for (const Layer& l : d.layers) length = std::max(length, l.end());
    std::vector<float> buf(synth::samples_for(length), 0.0f);
    for (std::size_t i = 0; i < d.layers.size(); ++i)
      synth::render_layer(d.layers[i], synth::seed_for(d.name, static_cast<int>(i)), buf);
    drums.push_back(std::move(buf));
  }
  return drums;
}

SoundBuffer render(const Piece& p, const std::vector<std::vector<float>>& drums) {
  const double samples_per_tick = 60.0 * kSampleRate / (p.tempo * kTicksPerQuarter);
  auto at = [&](long long tick) {
    return static_cast<std::size_t>(std::llround(static_cast<double>(tick) * samples_per_tick));
  };
  long long total_ticks = 0;
  for (const Entry& e : p.sequence) total_ticks += static_cast<long long>(e.ticks) * e.repeat;
  SoundBuffer out{p.name, std::vector<float>(std::max<std::size_t>(1, at(total_ticks)), 0.0f)};

  std::vector<float> track(out.samples.size());
  for (std::size_t index = 0; index < p.instruments.size(); ++index) {
    const Instrument& inst = p.instruments[index];
    std::fill(track.begin(), track.end(), 0.0f);
    // Music repeats itself: a note of the same pitch and length is rendered once and copied.
    std::map<std::pair<int, std::size_t>, std::vector<float>> notes;
    long long tick0 = 0;
    for (const Entry& e : p.sequence) {
      for (int rep = 0; rep < e.repeat; ++rep, tick0 += e.ticks) {
        for (const Part& part : e.parts) {
          auto found = part.resolved->tracks.find(static_cast<int>(index));
          if (found == part.resolved->tracks.end()) continue;
          for (const Event& ev : found->second.events) {
            std::size_t start = at(tick0 + ev.tick);
            // From the length alone, not the rounded positions, so equal notes are equal.
            std::size_t gate =
                static_cast<std::size_t>(std::llround(ev.ticks * samples_per_tick * inst.gate));
            gate = std::max<std::size_t>(1, gate);
            for (int n : ev.notes) {
              if (inst.kit) {
                add_wrapped(track, start, drums[static_cast<std::size_t>(n)], inst.volume);
                continue;
              }
              int midi = n + part.transpose;
              auto [it, fresh] = notes.try_emplace({midi, gate});
              if (fresh) render_note(inst, midi, gate, synth::seed_for(p.name, midi), it->second);
              add_wrapped(track, start, it->second, inst.volume);
            }
          }
        }
      }
    }
    if (inst.echo_feedback > 0) add_echo(track, inst.echo_time, inst.echo_feedback);
    for (std::size_t i = 0; i < track.size(); ++i) out.samples[i] += track[i];
  }
  for (float& x : out.samples) x = synth::soft_clip(x);
  return out;
}

}  // namespace

struct MusicScore::Parsed {
  std::vector<Piece> pieces;
  mutable std::vector<std::vector<float>> drums;  // rendered with the first piece
};

MusicScore::MusicScore(std::string_view file_name, std::string_view text)
    : parsed_(std::make_unique<Parsed>()) {
  Reader r(file_name);
  parsed_->pieces = parse_music(r, text);
}

MusicScore::~MusicScore() = default;
MusicScore::MusicScore(MusicScore&&) noexcept = default;
MusicScore& MusicScore::operator=(MusicScore&&) noexcept = default;

std::size_t MusicScore::size() const { return parsed_->pieces.size(); }
const std::string& MusicScore::name(std::size_t piece) const {
  return parsed_->pieces.at(piece).name;
}

SoundBuffer MusicScore::render(std::size_t piece) const {
  if (parsed_->drums.empty()) parsed_->drums = render_drums();
  return glacimo::render(parsed_->pieces.at(piece), parsed_->drums);
}

std::vector<SoundBuffer> synthesize_music(std::string_view file_name, std::string_view text) {
  const MusicScore score(file_name, text);
  std::vector<SoundBuffer> pieces;
  for (std::size_t i = 0; i < score.size(); ++i) pieces.push_back(score.render(i));
  return pieces;
}

}  // namespace glacimo
