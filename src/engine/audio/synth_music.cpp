// Music from the note patterns of assets/music.txt (the format is described at the top of
// that file). Each piece renders to exactly one loop: notes whose release runs past the end
// wrap round to the start, as they would when the loop plays again, so the seam is silent.
#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdint>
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

// One melodic note, a sample at a time: oscillator(s), optional lowpass,
// attack-decay-sustain-release envelope. The whole render and the streamed one both make their
// notes with it, so they agree to the last bit.
class NoteSynth {
 public:
  NoteSynth(const Instrument& inst, int midi, std::size_t gate_samples, std::uint64_t seed)
      : inst_(&inst),
        freq_(440 * std::pow(2.0, (midi - 69) / 12.0)),
        attack_(std::max(inst.attack, kMinAttack)),
        release_(std::max(inst.release, kMinRelease)),
        gate_time_(static_cast<double>(gate_samples) / kSampleRate),
        detune_(std::pow(2.0, inst.detune_cents / 1200)),
        gate_(gate_samples),
        a_(inst.wave, inst.duty, seed),
        b_(inst.wave, inst.duty, seed + 1),
        low_(synth::Filter::Mode::kLowpass) {
    level_at_release_ = held_level(gate_time_);
    if (inst.lowpass > 0) low_.set_cutoff(inst.lowpass);
    const std::size_t total = gate_samples + synth::samples_for(release_);
    // A pluck that has died away before its key is let go is silent from there on.
    const std::size_t died = synth::samples_for(attack_ + inst.decay);
    size_ = inst.sustain_level == 0 && died <= gate_samples ? died : total;
  }
  std::size_t size() const { return size_; }  // the samples it has before it is silent

  float next() {
    const Instrument& inst = *inst_;
    const std::size_t i = i_++;
    double t = static_cast<double>(i) / kSampleRate;
    double env;
    if (i < gate_) {
      env = held_level(t);
    } else {
      double x = 1 - (t - gate_time_) / release_;
      env = level_at_release_ * std::max(0.0, x) * std::max(0.0, x);
    }
    double f = freq_;
    if (inst.vibrato_depth > 0 && t > inst.vibrato_delay) {
      // The vibrato grows in over a fifth of a second rather than starting with a lurch.
      double grow = std::min(1.0, (t - inst.vibrato_delay) / 0.2);
      f *=
          1 + grow * inst.vibrato_depth * synth::sine(inst.vibrato_rate * (t - inst.vibrato_delay));
    }
    float x = a_.next(f);
    if (inst.detune_cents > 0) x = 0.5f * (x + b_.next(f * detune_));
    if (inst.lowpass > 0) x = low_.next(x);
    return static_cast<float>(x * env);
  }

 private:
  double held_level(double t) const {  // the envelope while the key is down
    if (t < attack_) return t / attack_;
    t -= attack_;
    if (t >= inst_->decay) return inst_->sustain_level;
    double x = 1 - t / inst_->decay;
    return inst_->sustain_level + (1 - inst_->sustain_level) * x * x;
  }

  const Instrument* inst_;
  double freq_, attack_, release_, gate_time_, detune_, level_at_release_ = 0;
  std::size_t gate_, size_ = 0, i_ = 0;
  synth::Oscillator a_, b_;
  synth::Filter low_;
};

void render_note(const Instrument& inst, int midi, std::size_t gate_samples, std::uint64_t seed,
                 std::vector<float>& scratch) {
  NoteSynth note(inst, midi, gate_samples, seed);
  scratch.resize(note.size());
  for (float& x : scratch) x = note.next();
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

using Drums = std::vector<std::vector<float>>;

// One sound an instrument adds to its track: a drum, or a note of a pitch and a length.
struct Hit {
  std::uint32_t start = 0;   // the sample of the loop where it begins
  std::uint32_t length = 0;  // the samples it adds, at most a loop's worth
  std::uint32_t gate = 0;    // a note's held samples
  int note = 0;              // MIDI note, or the drum on a kit
  std::uint64_t seed = 0;
};

std::size_t loop_samples(const Piece& p) {
  long long total_ticks = 0;
  for (const Entry& e : p.sequence) total_ticks += static_cast<long long>(e.ticks) * e.repeat;
  const double samples_per_tick = 60.0 * kSampleRate / (p.tempo * kTicksPerQuarter);
  return std::max<std::size_t>(
      1,
      static_cast<std::size_t>(std::llround(static_cast<double>(total_ticks) * samples_per_tick)));
}

// Everything one instrument plays in the loop, in the order its track adds them up (the order
// matters to the last bit of the sums).
std::vector<Hit> hits_of(const Piece& p, std::size_t index, const Drums& drums) {
  const Instrument& inst = p.instruments[index];
  const std::size_t n = loop_samples(p);
  const double samples_per_tick = 60.0 * kSampleRate / (p.tempo * kTicksPerQuarter);
  auto at = [&](long long tick) {
    return static_cast<std::size_t>(std::llround(static_cast<double>(tick) * samples_per_tick));
  };
  std::vector<Hit> hits;
  long long tick0 = 0;
  for (const Entry& e : p.sequence) {
    for (int rep = 0; rep < e.repeat; ++rep, tick0 += e.ticks) {
      for (const Part& part : e.parts) {
        auto found = part.resolved->tracks.find(static_cast<int>(index));
        if (found == part.resolved->tracks.end()) continue;
        for (const Event& ev : found->second.events) {
          std::size_t start = at(tick0 + ev.tick) % n;
          // From the length alone, not the rounded positions, so equal notes are equal.
          std::size_t gate =
              static_cast<std::size_t>(std::llround(ev.ticks * samples_per_tick * inst.gate));
          gate = std::max<std::size_t>(1, gate);
          for (int note : ev.notes) {
            Hit h{static_cast<std::uint32_t>(start), 0, static_cast<std::uint32_t>(gate), note, 0};
            if (inst.kit) {
              h.length = static_cast<std::uint32_t>(drums[static_cast<std::size_t>(note)].size());
            } else {
              h.note = note + part.transpose;
              h.seed = synth::seed_for(p.name, h.note);
              h.length = static_cast<std::uint32_t>(NoteSynth(inst, h.note, gate, h.seed).size());
            }
            h.length = static_cast<std::uint32_t>(std::min<std::size_t>(h.length, n));
            if (h.length > 0) hits.push_back(h);
          }
        }
      }
    }
  }
  return hits;
}

SoundBuffer render(const Piece& p, const Drums& drums) {
  SoundBuffer out{p.name, std::vector<float>(loop_samples(p), 0.0f)};
  std::vector<float> track(out.samples.size());
  for (std::size_t index = 0; index < p.instruments.size(); ++index) {
    const Instrument& inst = p.instruments[index];
    std::fill(track.begin(), track.end(), 0.0f);
    // Music repeats itself: a note of the same pitch and length is rendered once and copied.
    std::map<std::pair<int, std::size_t>, std::vector<float>> notes;
    for (const Hit& h : hits_of(p, index, drums)) {
      if (inst.kit) {
        add_wrapped(track, h.start, drums[static_cast<std::size_t>(h.note)], inst.volume);
        continue;
      }
      auto [it, fresh] = notes.try_emplace({h.note, h.gate});
      if (fresh) render_note(inst, h.note, h.gate, h.seed, it->second);
      add_wrapped(track, h.start, it->second, inst.volume);
    }
    if (inst.echo_feedback > 0) add_echo(track, inst.echo_time, inst.echo_feedback);
    for (std::size_t i = 0; i < track.size(); ++i) out.samples[i] += track[i];
  }
  for (float& x : out.samples) x = synth::soft_clip(x);
  return out;
}

// ---- Playing a piece as it goes ------------------------------------------------------
//
// A streamed piece makes the same samples as the whole render, a block at a time: each
// instrument keeps the hits that are sounding, each with its own note synthesizer, and adds
// them up in the whole render's order; the echo keeps its last delay's worth of output. The
// loop's start hears the notes and echoes that ring over from its end, as the whole render
// wraps them, so those are worked out once when the piece is prepared.

constexpr std::size_t kBlock = 1024;  // samples made at once
constexpr std::size_t kReaders = 3;   // voices that may play one piece at once

struct Sounding {
  std::uint32_t hit = 0;               // its place in the instrument's hits, the order of the sums
  std::uint32_t done = 0;              // samples already added
  std::optional<NoteSynth> note = {};  // none for a drum
};

// One instrument of a prepared piece: what it plays and how it rings over the loop's end.
struct PreparedInstrument {
  Instrument inst;
  std::vector<Hit> hits;
  std::vector<std::uint32_t> by_start;  // hits in the order they begin
  std::vector<Sounding> at_loop_start;  // what rings over from the end into the start
  std::size_t most_sounding = 0;        // at once within one block
  std::size_t echo_delay = 0;           // samples; 0 for no echo
  float echo_feedback = 0;
  std::vector<float> echo_tail;  // the echo's first pass over the loop's last delay
};

// Where one instrument is: the hits sounding and the next one to begin.
struct InstrumentPlace {
  std::vector<Sounding> sounding;  // by hit
  std::size_t next = 0;            // in by_start
};

Sounding begin(const PreparedInstrument& v, std::uint32_t hit) {
  Sounding s{hit};
  if (!v.inst.kit) s.note.emplace(v.inst, v.hits[hit].note, v.hits[hit].gate, v.hits[hit].seed);
  return s;
}

// Adds the instrument's dry samples [a, a + len) to track (which starts at a). Blocks come in
// order, each cycle of the loop from its start.
void add_dry(const PreparedInstrument& v, const Drums& drums, InstrumentPlace& place, std::size_t a,
             std::size_t len, float* track) {
  const std::size_t b = a + len;
  while (place.next < v.by_start.size() && v.hits[v.by_start[place.next]].start < b) {
    const std::uint32_t hit = v.by_start[place.next++];
    auto at = std::lower_bound(place.sounding.begin(), place.sounding.end(), hit,
                               [](const Sounding& s, std::uint32_t h) { return s.hit < h; });
    // Within the capacity worked out when the piece was prepared: no allocation.
    assert(place.sounding.size() < place.sounding.capacity());
    place.sounding.insert(at, begin(v, hit));
  }
  const double gain = v.inst.volume;
  for (std::size_t i = 0; i < place.sounding.size();) {
    Sounding& s = place.sounding[i];
    const Hit& h = v.hits[s.hit];
    const std::size_t from = s.done == 0 ? h.start - a : 0;
    const std::size_t count = std::min<std::size_t>(len - from, h.length - s.done);
    float* to = track + from;
    if (s.note) {
      for (std::size_t k = 0; k < count; ++k) to[k] += static_cast<float>(s.note->next() * gain);
    } else {
      const float* in = drums[static_cast<std::size_t>(h.note)].data() + s.done;
      for (std::size_t k = 0; k < count; ++k) to[k] += static_cast<float>(in[k] * gain);
    }
    s.done += static_cast<std::uint32_t>(count);
    if (s.done == h.length) {
      place.sounding.erase(place.sounding.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// The most hits that touch one block, the loop's start hearing the end's.
std::size_t most_sounding(const std::vector<Hit>& hits, std::size_t n) {
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  std::vector<int> change(blocks + 1, 0);
  auto touch = [&](std::size_t from, std::size_t to) {  // samples [from, to)
    ++change[from / kBlock];
    --change[(to - 1) / kBlock + 1];
  };
  for (const Hit& h : hits) {
    const std::size_t end = h.start + h.length;
    touch(h.start, std::min(end, n));
    if (end > n) touch(0, end - n);
  }
  int now = 0, most = 0;
  for (std::size_t i = 0; i < blocks; ++i) most = std::max(most, now += change[i]);
  return static_cast<std::size_t>(most);
}

// Where an instrument is at sample pos of its loop, the loop having come round before: the
// hits sounding there, those begun earlier and those ringing over from the end, each as far as
// it has got, and the next to begin. Blocks made from here on start at pos.
InstrumentPlace place_at(const PreparedInstrument& v, std::size_t n, std::size_t pos) {
  InstrumentPlace place;
  place.sounding.reserve(v.most_sounding);
  for (std::uint32_t i = 0; i < v.hits.size(); ++i) {
    const Hit& h = v.hits[i];
    const std::size_t end = h.start + std::size_t{h.length};
    std::size_t done;
    if (h.start < pos && end > pos) {
      done = pos - h.start;
    } else if (end > n + pos) {
      done = n + pos - h.start;
    } else {
      continue;
    }
    Sounding s = begin(v, i);
    s.done = static_cast<std::uint32_t>(done);
    if (s.note)
      for (std::size_t k = 0; k < done; ++k) s.note->next();
    place.sounding.push_back(std::move(s));
  }
  place.next = static_cast<std::size_t>(
      std::partition_point(v.by_start.begin(), v.by_start.end(),
                           [&](std::uint32_t hit) { return v.hits[hit].start < pos; }) -
      v.by_start.begin());
  return place;
}

class PieceStream;

class PieceReader final : public StreamReader {
 public:
  void set_up(const PieceStream& piece);
  void restart() override;
  std::int16_t at(std::size_t i) override;

 private:
  void next_block();
  const PieceStream* piece_ = nullptr;
  std::vector<InstrumentPlace> places_;
  std::vector<std::vector<float>> echoes_;  // each echo's output over its last delay
  std::vector<float> mix_, track_;
  // The block in hand, after the sample before it: window_[1 + k] is sample start_ + k.
  std::vector<std::int16_t> window_;
  std::size_t start_ = 0, length_ = 0, before_ = SIZE_MAX;
  bool started_ = false;
};

class PieceStream final : public StreamedSound {
 public:
  PieceStream(const Piece& p, std::shared_ptr<const Drums> drums);
  std::size_t size() const override { return n_; }
  StreamReader* acquire() const override {
    for (std::size_t i = 0; i < kReaders; ++i) {
      bool free = false;
      if (taken_[i].compare_exchange_strong(free, true, std::memory_order_acquire)) {
        readers_[i].restart();
        return &readers_[i];
      }
    }
    return nullptr;
  }
  void release(StreamReader* reader) const override {
    for (std::size_t i = 0; i < kReaders; ++i)
      if (&readers_[i] == reader) taken_[i].store(false, std::memory_order_release);
  }

 private:
  friend class PieceReader;
  std::size_t n_;
  std::shared_ptr<const Drums> drums_;
  std::vector<PreparedInstrument> instruments_;
  mutable std::array<PieceReader, kReaders> readers_;
  mutable std::array<std::atomic<bool>, kReaders> taken_{};
};

PieceStream::PieceStream(const Piece& p, std::shared_ptr<const Drums> drums)
    : n_(loop_samples(p)), drums_(std::move(drums)), instruments_(p.instruments.size()) {
  std::vector<float> block(kBlock);
  for (std::size_t index = 0; index < instruments_.size(); ++index) {
    PreparedInstrument& v = instruments_[index];
    v.inst = p.instruments[index];
    v.hits = hits_of(p, index, *drums_);
    v.by_start.resize(v.hits.size());
    for (std::uint32_t i = 0; i < v.hits.size(); ++i) v.by_start[i] = i;
    std::stable_sort(v.by_start.begin(), v.by_start.end(), [&](std::uint32_t x, std::uint32_t y) {
      return v.hits[x].start < v.hits[y].start;
    });
    v.most_sounding = most_sounding(v.hits, n_);
    // The notes that run past the loop's end, as far as they have got when it starts again.
    v.at_loop_start = place_at(v, n_, 0).sounding;
    if (v.inst.echo_feedback <= 0) continue;
    // The echo's first pass over the loop (see add_echo), kept only for its last delay's
    // worth: its start needs the dry loop's end, which is made first from the block it begins
    // in.
    const std::size_t d = std::clamp<std::size_t>(synth::samples_for(v.inst.echo_time), 1, n_);
    const float fb = static_cast<float>(v.inst.echo_feedback);
    v.echo_delay = d;
    v.echo_feedback = fb;
    std::vector<float> dry_end(d), ring(d);
    for (int pass = 0; pass < 2; ++pass) {
      const std::size_t from = pass == 0 ? (n_ - d) / kBlock * kBlock : 0;
      InstrumentPlace place = place_at(v, n_, from);
      for (std::size_t a = from; a < n_; a += kBlock) {
        const std::size_t len = std::min(kBlock, n_ - a);
        std::fill(block.begin(), block.end(), 0.0f);
        add_dry(v, *drums_, place, a, len, block.data());
        for (std::size_t k = 0, i = a; k < len; ++k, ++i) {
          if (pass == 0) {
            if (i >= n_ - d) dry_end[i - (n_ - d)] = block[k];
          } else if (i < d) {
            ring[i] = block[k] + fb * dry_end[i];
          } else {
            ring[i % d] = block[k] + fb * ring[i % d];
          }
        }
      }
    }
    v.echo_tail.resize(d);
    for (std::size_t j = 0; j < d; ++j) v.echo_tail[j] = ring[(n_ - d + j) % d];
  }
  for (PieceReader& r : readers_) r.set_up(*this);
}

void PieceReader::set_up(const PieceStream& piece) {
  piece_ = &piece;
  places_.resize(piece.instruments_.size());
  echoes_.resize(piece.instruments_.size());
  for (std::size_t i = 0; i < places_.size(); ++i) {
    places_[i].sounding.reserve(piece.instruments_[i].most_sounding);
    echoes_[i].assign(piece.instruments_[i].echo_delay, 0.0f);
  }
  mix_.assign(kBlock, 0.0f);
  track_.assign(kBlock, 0.0f);
  window_.assign(kBlock + 1, 0);
}

void PieceReader::restart() {
  for (std::size_t i = 0; i < places_.size(); ++i) {
    const PreparedInstrument& v = piece_->instruments_[i];
    places_[i].sounding.assign(v.at_loop_start.begin(), v.at_loop_start.end());
    places_[i].next = 0;
  }
  started_ = false;
}

void PieceReader::next_block() {
  const std::size_t n = piece_->n_;
  if (!started_) {
    started_ = true;
    start_ = 0;
    before_ = SIZE_MAX;  // nothing comes before the first block
  } else {
    window_[0] = window_[length_];
    before_ = start_ + length_ - 1;
    start_ += length_;
    if (start_ >= n) {  // round to the loop's start
      start_ = 0;
      for (InstrumentPlace& p : places_) p.next = 0;
    }
  }
  length_ = std::min(kBlock, n - start_);
  std::fill_n(mix_.begin(), length_, 0.0f);
  for (std::size_t index = 0; index < places_.size(); ++index) {
    const PreparedInstrument& v = piece_->instruments_[index];
    std::fill_n(track_.begin(), length_, 0.0f);
    add_dry(v, *piece_->drums_, places_[index], start_, length_, track_.data());
    if (const std::size_t d = v.echo_delay) {
      // y[i] = x[i] + fb·y[i - d], the loop's first delay taking the end's echo instead.
      std::vector<float>& ring = echoes_[index];
      for (std::size_t k = 0, i = start_; k < length_; ++k, ++i) {
        const float y = track_[k] + v.echo_feedback * (i < d ? v.echo_tail[i] : ring[i % d]);
        ring[i % d] = y;
        track_[k] = y;
      }
    }
    for (std::size_t k = 0; k < length_; ++k) mix_[k] += track_[k];
  }
  for (std::size_t k = 0; k < length_; ++k) window_[1 + k] = to_pcm16(synth::soft_clip(mix_[k]));
}

std::int16_t PieceReader::at(std::size_t i) {
  const std::size_t n = piece_->n_;
  if (i >= n) return 0;
  // A loop's worth of blocks reaches any sample ahead.
  for (std::size_t tries = 0; tries <= n / kBlock + 1; ++tries) {
    if (started_ && i >= start_ && i < start_ + length_) return window_[1 + i - start_];
    if (started_ && i == before_) return window_[0];
    next_block();
  }
  return 0;
}

}  // namespace

struct MusicScore::Parsed {
  std::vector<Piece> pieces;
  mutable std::shared_ptr<const Drums> drums;  // rendered with the first piece
  const Drums& kit() const {
    if (!drums) drums = std::make_shared<const Drums>(render_drums());
    return *drums;
  }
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
  return glacimo::render(parsed_->pieces.at(piece), parsed_->kit());
}

std::shared_ptr<const StreamedSound> MusicScore::stream(std::size_t piece) const {
  parsed_->kit();
  return std::make_shared<const PieceStream>(parsed_->pieces.at(piece), parsed_->drums);
}

std::vector<SoundBuffer> synthesize_music(std::string_view file_name, std::string_view text) {
  const MusicScore score(file_name, text);
  std::vector<SoundBuffer> pieces;
  for (std::size_t i = 0; i < score.size(); ++i) pieces.push_back(score.render(i));
  return pieces;
}

}  // namespace glacimo
