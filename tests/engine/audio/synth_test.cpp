// The synthesizer: faults in sounds.txt and music.txt are reported with their line, sounds
// and loops come out the length the text says, at the pitch it says, without clicks at their
// edges or seams, and the game's own sounds and music are all there and audible.
#include "engine/audio/synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_bundle.hpp"
#include "engine/assets/asset_error.hpp"
#include "engine/assets/assets.hpp"

namespace glacimo {
namespace {

std::string_view bundled(std::string_view path) {
  for (const BundledAsset& a : bundled_assets())
    if (a.path == path) return a.text;
  ADD_FAILURE() << path << " is not bundled";
  return {};
}

SoundBuffer one_sound(std::string_view text) {
  std::vector<SoundBuffer> s = synthesize_sounds("test.txt", text);
  EXPECT_EQ(s.size(), 1u);
  return s.empty() ? SoundBuffer{} : s[0];
}

SoundBuffer one_piece(std::string_view text) {
  std::vector<SoundBuffer> s = synthesize_music("test.txt", text);
  EXPECT_EQ(s.size(), 1u);
  return s.empty() ? SoundBuffer{} : s[0];
}

// The first `count` samples a fresh reader of the piece gives, round its loop.
std::vector<std::int16_t> streamed(const StreamedSound& piece, std::size_t count) {
  std::vector<std::int16_t> out;
  StreamReader* r = piece.acquire();
  if (r == nullptr) {
    ADD_FAILURE() << "no reader free";
    return out;
  }
  for (std::size_t i = 0; i < count; ++i) out.push_back(r->at(i % piece.size()));
  piece.release(r);
  return out;
}

float peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  float p = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

// The frequency of a plain tone from its rising zero crossings.
double frequency(const std::vector<float>& s, std::size_t from, std::size_t to) {
  std::vector<std::size_t> rising;
  for (std::size_t i = from + 1; i < std::min(to, s.size()); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) rising.push_back(i);
  if (rising.size() < 2) return 0;
  return (rising.size() - 1) * static_cast<double>(kSampleRate) /
         static_cast<double>(rising.back() - rising.front());
}

float largest_step(const std::vector<float>& s) {
  float m = 0;
  for (std::size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
  return m;
}

struct Fault {
  const char* text;
  int line;
  const char* says;  // a part of the fault's message
};

void expect_faults(const std::vector<Fault>& faults, bool music) {
  for (const Fault& f : faults) {
    try {
      if (music)
        synthesize_music("test.txt", f.text);
      else
        synthesize_sounds("test.txt", f.text);
      ADD_FAILURE() << "no fault for:\n" << f.text;
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file, "test.txt");
      EXPECT_EQ(e.line, f.line) << e.what() << "\nfor:\n" << f.text;
      EXPECT_NE(e.fault.find(f.says), std::string::npos) << e.what() << "\nfor:\n" << f.text;
    }
  }
}

TEST(SynthSounds, MalformedLinesNameTheirLine) {
  expect_faults(
      {
          {"sound\n", 1, "needs a name"},
          {"sound a b\n", 1, "takes 1 value"},
          {"  wave sine\n", 1, "before the first 'sound'"},
          {"sound a\n  decay 0.1\n  wibble 3\n", 3, "unknown keyword 'wibble'"},
          {"sound a\n  freq abc\n", 2, "bad number 'abc'"},
          {"sound a\n  freq 440 5x\n", 2, "bad number '5x'"},
          {"sound a\n  freq 440 880 1 2\n", 2, "takes 1 to 3 values"},
          {"sound a\n  wave sqaure\n", 2, "unknown wave 'sqaure'"},
          {"sound a\n  duty 1.5\n", 2, "outside"},
          {"sound a\n  freq -20\n", 2, "outside"},
          {"sound a\n  vibrato 5\n", 2, "takes 2 values"},
          {"sound a\n  decay 0.1\n  loop now\n", 3, "takes 0 values"},
          {"sound a\n  decay 0.1\nsound a\n  decay 0.2\n", 3, "already defined on line 1"},
          {"sound a\n  wave sine\n  volume 0.5\n", 1, "no length"},
          {"sound a\n  sustain 0.1\n  layer\n  wave noise\n", 3, "no length"},
          {"sound a\n  sustain 31\n", 2, "outside"},
          {"sound a\n  sustain 20\n  layer\n  delay 29.5\n  decay 1\n", 3, "longer than 30"},
          // Blank lines, comments and Windows line ends still count as lines.
          {"\n# a comment\nsound a  # the first\n\n  decay -1\n", 5, "outside"},
          {"sound a\r\n  decay 0.1\r\n  bogus 1\r\n", 3, "unknown keyword 'bogus'"},
      },
      false);
}

TEST(SynthSounds, LengthIsAttackSustainDecayOfTheLongestLayer) {
  struct Case {
    const char* text;
    double seconds;
  };
  for (Case c :
       {Case{"sound a\n attack 0.01\n sustain 0.2\n decay 0.3\n", 0.51},
        Case{"sound a\n decay 0.05\n", 0.05}, Case{"sound a\n sustain 1\n layer\n decay 0.2\n", 1},
        Case{"sound a\n sustain 0.1\n layer\n delay 0.25\n decay 0.2\n", 0.45}}) {
    SoundBuffer s = one_sound(c.text);
    EXPECT_EQ(s.samples.size(), static_cast<std::size_t>(std::lround(c.seconds * kSampleRate)))
        << c.text;
  }
}

TEST(SynthSounds, EdgesAreFadedAndLevelsStayInRange) {
  // No attack and no decay: the sound still starts and ends at silence.
  SoundBuffer s = one_sound("sound a\n wave square\n sustain 0.1\n volume 0.8\n");
  EXPECT_EQ(s.name, "a");
  EXPECT_LT(std::abs(s.samples.front()), 0.05f);
  EXPECT_LT(std::abs(s.samples.back()), 0.05f);
  EXPECT_GT(peak(s.samples), 0.5f);

  // Far too loud layers are held inside full scale.
  SoundBuffer loud = one_sound(
      "sound a\n wave square\n sustain 0.1\n volume 4\n layer\n wave saw\n sustain 0.1\n"
      " volume 4\n");
  EXPECT_LE(peak(loud.samples), 1.0f);
  EXPECT_GT(peak(loud.samples), 0.9f);
}

TEST(SynthSounds, FrequencySlidesAndArpeggios) {
  SoundBuffer tone = one_sound("sound a\n wave sine\n freq 440\n sustain 1\n");
  EXPECT_NEAR(frequency(tone.samples, 0, tone.samples.size()), 440, 1);

  SoundBuffer slide = one_sound("sound a\n wave sine\n freq 200 800\n sustain 1\n");
  EXPECT_NEAR(frequency(slide.samples, 0, 2205), 200, 10);
  EXPECT_NEAR(frequency(slide.samples, 44100 - 2205, 44100), 800, 40);

  SoundBuffer held = one_sound("sound a\n wave sine\n freq 200 400 0.25\n sustain 1\n");
  EXPECT_NEAR(frequency(held.samples, 22050, 44100), 400, 2);  // the slide is over by then

  SoundBuffer arp = one_sound(
      "sound a\n wave sine\n freq 300\n arpeggio 0.5 2\n arpeggio 0.75 0.5\n"
      " sustain 1\n");
  EXPECT_NEAR(frequency(arp.samples, 0, 22050), 300, 2);
  EXPECT_NEAR(frequency(arp.samples, 22100, 33075), 600, 3);
  EXPECT_NEAR(frequency(arp.samples, 33100, 44100), 300, 2);
}

TEST(SynthSounds, FiltersShapeTheTone) {
  // A low square through a low cutoff keeps little of its edge; a high pass keeps little
  // of a low tone.
  SoundBuffer raw = one_sound("sound a\n freq 110\n sustain 0.5\n");
  SoundBuffer low = one_sound("sound a\n freq 110\n sustain 0.5\n lowpass 300\n");
  SoundBuffer high = one_sound("sound a\n wave sine\n freq 110\n sustain 0.5\n highpass 3000\n");
  EXPECT_LT(largest_step(low.samples), largest_step(raw.samples) / 4);
  EXPECT_LT(peak(high.samples, 2000), 0.05f);
}

TEST(SynthSounds, ALoopHasNoSeam) {
  // 437.5 Hz ends 0.5 s three quarters into a cycle: cut there, the loop would jump.
  SoundBuffer s = one_sound("sound a\n loop\n wave sine\n freq 437.5\n sustain 0.5\n");
  ASSERT_EQ(s.samples.size(), 22050u);
  float seam = std::abs(s.samples.front() - s.samples.back());
  EXPECT_LE(seam, largest_step(s.samples) * 1.5f);
  EXPECT_GT(peak(s.samples, 0, 100), 0.01f);  // a loop does not fade in from silence

  SoundBuffer noise = one_sound(
      "sound w\n loop\n wave noise\n freq 22050\n lowpass 600\n"
      " sustain 2\n volume 0.8\n");
  seam = std::abs(noise.samples.front() - noise.samples.back());
  EXPECT_LE(seam, largest_step(noise.samples));
}

TEST(SynthSounds, TheSameTextGivesTheSameSound) {
  const char* text = "sound n\n wave noise\n freq 9000\n decay 0.2\n";
  EXPECT_EQ(one_sound(text).samples, one_sound(text).samples);
}

constexpr const char* kHeader =
    "music m\n"
    "  tempo 120\n"
    "  instrument lead\n"
    "    wave sine\n"
    "  instrument drums\n"
    "    kit\n";

std::string piece(const std::string& rest) { return kHeader + rest; }

TEST(SynthMusic, MalformedLinesNameTheirLine) {
  std::vector<std::string> texts;  // kept alive for the cases below
  auto p = [&](const std::string& rest) { return texts.emplace_back(piece(rest)).c_str(); };
  texts.reserve(32);
  expect_faults(
      {
          {"music\n", 1, "needs a name"},
          {"  tempo 120\n", 1, "before the first 'music'"},
          {"music m\n  tempo fast\n", 2, "bad number 'fast'"},
          {"music m\n  tempo 1000\n", 2, "outside"},
          {"music m\n  tempi 120\n", 2, "unknown keyword 'tempi'"},
          {"music m\n  wave saw\n", 2, "belongs under an 'instrument'"},
          {"music m\n  instrument lead\n    wave organ\n", 3, "unknown wave 'organ'"},
          {"music m\n  instrument lead\n    envelope 0.1 0.1 0.5\n", 3, "takes 4 values"},
          {"music m\n  instrument wave\n", 2, "keyword"},
          {p("  instrument lead\n"), 7, "instrument 'lead' is already defined on line 3"},
          {p("  pattern a\n    lead H4\n"), 8, "bad note name 'H4'"},
          {p("  pattern a\n    lead C9\n"), 8, "bad note name 'C9'"},
          {p("  pattern a\n    lead c4\n"), 8, "bad note name 'c4'"},
          {p("  pattern a\n    lead C#\n"), 8, "bad note name 'C#'"},
          {p("  pattern a\n    lead C4+X4\n"), 8, "bad note name 'X4'"},
          {p("  pattern a\n    lead C4:3\n"), 8, "bad note length '3'"},
          {p("  pattern a\n    drums kick snare boom\n"), 8, "unknown drum 'boom'"},
          {p("  pattern a\n    bass C2\n"), 8, "neither a keyword nor an instrument"},
          {p("  pattern a\n    lead C4\n  pattern a\n"), 9, "already defined on line 7"},
          {p("  pattern a-b\n"), 7, "letters, digits"},
          {p("  pattern a\n    lead C4\n  sequence a b\n"), 9, "pattern 'b' is used but not"},
          {p("  pattern a\n    lead C4\n  sequence a\n  sequence a&c\n"), 10,
           "pattern 'c' is used"},
          {p("  pattern a\n    lead C4\n"), 1, "has no sequence"},
          {p("  pattern a\n  sequence a\n"), 7, "has no notes"},
          {p("  pattern a\n    lead C4 D4\n    drums kick\n  sequence a\n"), 9,
           "drums lasts 1 beats but lead lasts 2"},
          {p("  pattern a\n    lead C4\n  pattern b\n    lead C4:2\n  sequence a&b\n"), 11,
           "differ in length"},
          {p("  pattern a\n    lead C4\n  sequence a*0\n"), 9, "bad sequence entry 'a*0'"},
          {p("  pattern a\n    lead C4\n  sequence a+x\n"), 9, "bad sequence entry"},
          {p("  pattern a\n    lead C4\n  sequence a&\n"), 9, "bad sequence entry"},
          {p("  pattern a\n    lead G8\n  sequence a+24\n"), 9, "range of notes"},
          {p("  pattern a\n    lead C4\n  sequence a\nmusic m\n"), 10, "already defined"},
      },
      true);
}

TEST(SynthMusic, TheLoopIsExactlyAsLongAsTheSequence) {
  // Two bars of 4/4 at 120 beats a minute, then three more with the repeat: 10 seconds.
  SoundBuffer m = one_piece(
      piece("  pattern a\n    lead A4:1\n  pattern b\n    drums kick:2 snare:4 r:8 hat:8\n"
            "  sequence a b\n  sequence b*3\n"));
  EXPECT_EQ(m.name, "m");
  EXPECT_EQ(m.samples.size(), 10u * kSampleRate);

  // At 100 beats a minute a sixteenth lasts 6615 samples: three of them and a triplet
  // quarter (17640) make 37485.
  SoundBuffer odd = one_piece(
      "music o\n  tempo 100\n  instrument x\n  pattern a\n    x C4:16 C4 C4 C4:4t\n"
      "  sequence a\n");
  EXPECT_EQ(odd.samples.size(), 37485u);
}

TEST(SynthMusic, NotesSoundAtTheirPitch) {
  struct Case {
    const char* notes;
    const char* sequence;
    double hz;
  };
  for (Case c : {Case{"A4:1", "a", 440}, Case{"A3:1", "a", 220}, Case{"C#5:1", "a", 554.37},
                 Case{"Db5:1", "a", 554.37}, Case{"A4:1", "a+12", 880}, Case{"A4:1", "a-2", 392.0},
                 Case{"E2:2 _:2", "a", 82.41}}) {
    SoundBuffer m = one_piece(piece(std::string("  pattern a\n    lead ") + c.notes +
                                    "\n  sequence " + c.sequence + "\n"));
    EXPECT_NEAR(frequency(m.samples, 4410, 80000), c.hz, c.hz * 0.003)
        << c.notes << " " << c.sequence;
  }
}

TEST(SynthMusic, RestsHoldsAndChords) {
  auto render = [](const std::string& notes) {
    return one_piece(piece("  pattern a\n    lead " + notes + "\n  sequence a\n")).samples;
  };
  // A held note is one note, not two.
  EXPECT_EQ(render("A4:4 _ r:2"), render("A4:2 r:2"));
  // A rest is silent once the note before it has been released.
  std::vector<float> rest = render("A4:4 r:4. r:8 r:2");
  EXPECT_GT(peak(rest, 0, 20000), 0.1f);
  EXPECT_LT(peak(rest, 30000), 1e-6f);
  // A chord sounds both notes.
  std::vector<float> chord = render("A4+A5:1");
  EXPECT_GT(peak(chord), peak(render("A4:1")) * 1.3f);
}

TEST(SynthMusic, ReleaseTailsAndEchoesWrapIntoTheStart) {
  // The last note rings on past the loop's end: its tail belongs at the start, so the
  // looped piece has no gap and no click, though the first beat is a rest.
  SoundBuffer m = one_piece(
      "music m\n  instrument lead\n    wave triangle\n    envelope 0.01 0.1 0.8 0.4\n"
      "  pattern a\n    lead r:2 r:4 C4:4\n  sequence a\n");
  EXPECT_GT(peak(m.samples, 0, 2000), 0.05f);
  EXPECT_LT(peak(m.samples, 30000, 60000), 1e-6f);
  EXPECT_LE(std::abs(m.samples.front() - m.samples.back()), largest_step(m.samples));

  // The echo of a note late in the loop comes back at the start.
  SoundBuffer echo = one_piece(
      "music m\n  instrument lead\n    wave sine\n    envelope 0.005 0.05 0 0.01\n"
      "    echo 0.3 0.5\n  pattern a\n    lead r:2 r:4 r:8 A4:8\n  sequence a\n");
  EXPECT_GT(peak(echo.samples, 2000, 8000), 0.05f);
}

TEST(SynthMusic, DrumsAndTranspositionLeaveDrumsAlone) {
  auto render = [](const char* seq) {
    return one_piece(piece(std::string("  pattern a\n    drums kick snare hat ohat\n"
                                       "  pattern b\n    drums tom clap crash r\n"
                                       "  sequence ") +
                           seq + "\n"))
        .samples;
  };
  std::vector<float> plain = render("a b");
  EXPECT_GT(peak(plain), 0.1f);
  EXPECT_EQ(plain, render("a+5 b-3"));
}

// A piece made as it plays gives the whole render's samples in 16 bits, exactly: notes that
// ring past the loop's end and echoes that wrap come back in at its start, every time round.
TEST(SynthMusic, AStreamedPieceIsTheWholeRenderSampleForSample) {
  const std::string kInstruments =
      "music m\n  tempo 150\n"
      "  instrument lead\n    wave square\n    duty 0.3\n    envelope 0.01 0.1 0.6 0.5\n"
      "    vibrato 5 0.01 0.1\n    detune 8\n    lowpass 3000\n"
      "  instrument pluck\n    wave bell\n    envelope 0.002 0.2 0 0.1\n    echo 0.21 0.6\n"
      "  instrument pad\n    wave saw\n    envelope 0.3 0.2 0.5 3\n    gate 0.5\n"
      "  instrument drums\n    kit\n    echo 0.05 0.3\n";
  const struct {
    const char* what;
    std::string patterns;
  } cases[] = {
      {"tails, chords, holds and transposition",
       "  pattern a\n    lead C5:8 E5 G5 _ r:4 C4+E4+G4:4\n    pluck A4:16 B4 C5 D5 r:4 E5:4 A5\n"
       "    pad C3:2 G3\n    drums kick:4 snare kick+hat crash\n  sequence a a+3 a-5*2\n"},
      {"an echo longer than the loop",
       "  pattern a\n    lead r:8 A4\n    pluck C6:4\n    pad r:4\n    drums r:4\n"
       "  sequence a\n"},
      {"a release longer than the loop",
       "  pattern a\n    lead r:4 r:4\n    pluck r:4 r:4\n    pad E4:2\n    drums clap:2\n"
       "  sequence a\n"},
  };
  for (const auto& c : cases) {
    const std::string text = kInstruments + c.patterns;
    const SoundBuffer whole = one_piece(text);
    const MusicScore score("test.txt", text);
    const std::shared_ptr<const StreamedSound> piece = score.stream(0);
    ASSERT_EQ(piece->size(), whole.samples.size()) << c.what;
    const std::size_t n = whole.samples.size();
    const std::vector<std::int16_t> got = streamed(*piece, n * 5 / 2);
    for (std::size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], to_pcm16(whole.samples[i % n])) << c.what << ", sample " << i;
  }
}

// Voices playing one piece each read it at their own place, and a reader handed back starts
// again from the loop's start.
TEST(SynthMusic, ReadersOfOnePieceKeepTheirOwnPlaces) {
  const std::string text =
      "music m\n  instrument lead\n    wave triangle\n    envelope 0.01 0.1 0.8 0.4\n"
      "    echo 0.1 0.5\n  pattern a\n    lead C4:8 E4 G4 C5 r:2\n  sequence a a+2\n";
  const SoundBuffer whole = one_piece(text);
  const std::size_t n = whole.samples.size();
  const MusicScore score("test.txt", text);
  const auto piece = score.stream(0);
  StreamReader* early = piece->acquire();
  StreamReader* late = piece->acquire();
  ASSERT_TRUE(early && late && early != late);
  for (std::size_t i = 0; i < n / 2; ++i) late->at(i);
  for (std::size_t i = 0; i < 3 * n / 2; i += 7) {
    ASSERT_EQ(early->at(i % n), to_pcm16(whole.samples[i % n])) << "early, sample " << i;
    const std::size_t j = (i + n / 2) % n;
    ASSERT_EQ(late->at(j), to_pcm16(whole.samples[j])) << "late, sample " << i;
  }
  piece->release(late);
  StreamReader* again = piece->acquire();
  ASSERT_NE(again, nullptr);
  for (std::size_t i = 0; i < 5000; ++i)
    ASSERT_EQ(again->at(i), to_pcm16(whole.samples[i])) << "again, sample " << i;
  piece->release(again);
  piece->release(early);
}

TEST(BundledAudio, EverySoundIsThereAndAudible) {
  std::vector<SoundBuffer> sounds = synthesize_sounds("sounds.txt", bundled("sounds.txt"));
  for (const char* name :
       {"snd_jump",      "snd_land",     "snd_coin",      "snd_gem",       "snd_soul",
        "snd_ruby",      "snd_stomp",    "snd_smash",     "snd_explosion", "snd_death",
        "snd_hit",       "snd_powerup",  "snd_pause",     "snd_click",     "snd_skull",
        "snd_wind",      "snd_fireball", "snd_slime",     "snd_roar",      "snd_flash",
        "snd_lightning", "snd_stoptime", "snd_plasmahit", "snd_shield",    "snd_break",
        "snd_icicle",    "snd_start",    "snd_unlock",    "snd_banner",    "snd_celebrate1",
        "snd_celebrate2"}) {
    auto it = std::find_if(sounds.begin(), sounds.end(),
                           [&](const SoundBuffer& s) { return s.name == name; });
    ASSERT_NE(it, sounds.end()) << name;
    EXPECT_GT(peak(it->samples), 0.05f) << name;
    EXPECT_LE(peak(it->samples), 1.0f) << name;
    EXPECT_LT(it->samples.size(), 5u * kSampleRate) << name;
  }
}

TEST(BundledAudio, EveryPieceIsThereAudibleAndLoopsSmoothly) {
  std::vector<SoundBuffer> music = synthesize_music("music.txt", bundled("music.txt"));
  for (const char* name :
       {"mus_episode1", "mus_castle", "mus_halloween", "mus_christmas", "mus_menu"}) {
    auto it = std::find_if(music.begin(), music.end(),
                           [&](const SoundBuffer& s) { return s.name == name; });
    ASSERT_NE(it, music.end()) << name;
    const std::vector<float>& s = it->samples;
    EXPECT_GT(peak(s), 0.05f) << name;
    EXPECT_LE(peak(s), 1.0f) << name;
    double seconds = static_cast<double>(s.size()) / kSampleRate;
    EXPECT_GE(seconds, 20) << name;
    EXPECT_LE(seconds, 40) << name;
    EXPECT_LE(std::abs(s.front() - s.back()), largest_step(s)) << name;
  }
}

// The game prepares its music in the background and makes it as it plays: once ready, every
// piece gives the synthesizer's own samples in 16 bits, exactly, over the loop and round it.
TEST(BundledAudio, TheGameStreamsEveryPieceAsTheSynthesizerMadeIt) {
  const std::vector<SoundBuffer> music = synthesize_music("music.txt", bundled("music.txt"));
  Assets assets;
  assets.load_bundled(MusicRendering::kInBackground);
  assets.wait_for_music();
  for (const SoundBuffer& made : music) {
    const SoundBuffer* kept = assets.find_music(made.name);
    ASSERT_NE(kept, nullptr) << made.name;
    ASSERT_TRUE(kept->ready()) << made.name;
    EXPECT_TRUE(kept->samples.empty() && kept->pcm.empty()) << made.name;
    ASSERT_TRUE(kept->stream) << made.name;
    ASSERT_EQ(kept->size(), made.samples.size()) << made.name;
    const std::vector<std::int16_t> got = streamed(*kept->stream, made.samples.size() + 3000);
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], to_pcm16(made.samples[i % made.samples.size()]))
          << made.name << " sample " << i;
  }
}

// A tool that plays one episode makes only the pieces it looks up; the rest stay unmade until
// someone waits for all of them.
TEST(BundledAudio, OnlyThePiecesLookedUpAreMadeWhenSoAsked) {
  Assets assets;
  assets.load_bundled(MusicRendering::kWhenLookedUp);
  const SoundBuffer* played = assets.find_music("mus_castle");
  ASSERT_NE(played, nullptr);
  for (int i = 0; i < 20000 && !played->ready(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(played->ready());
  EXPECT_TRUE(played->stream);
  // Time enough to have made another piece, had it been rendering ahead.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const SoundBuffer* other = assets.find_music("mus_menu");
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->ready());
  assets.wait_for_music();
  EXPECT_TRUE(other->ready());
  EXPECT_TRUE(other->stream);
}

}  // namespace
}  // namespace glacimo
