// The mixer: which sound gives way at the voice limit, what gain, pitch and looping do to the
// mixed samples, and what stop, pause and resume leave playing.
#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/synth.hpp"
#include "support/alloc_counter.hpp"

namespace glacimo {
namespace {

SoundBuffer constant(float level, int length) {
  return {"constant", std::vector<float>(static_cast<size_t>(length), level)};
}

SoundBuffer ramp(int length) {  // sample i is i / 1000, so a position can be read off
  SoundBuffer b{"ramp", {}};
  for (int i = 0; i < length; ++i) b.samples.push_back(static_cast<float>(i) / 1000);
  return b;
}

std::vector<float> mix(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames), 99.0f);  // mix must overwrite it
  m.mix(out.data(), frames);
  return out;
}

// How many frames a sound keeps playing, mixed in small blocks.
int frames_until_end(Mixer& m, VoiceHandle h) {
  int frames = 0;
  while (m.playing(h) && frames < 1'000'000) {
    mix(m, 1);
    ++frames;
  }
  return frames;
}

std::vector<int> priorities(const Mixer& m) {
  std::vector<int> p;
  for (const VoiceInfo& v : m.voices()) p.push_back(v.priority);
  return p;
}

TEST(MixerVoiceLimit, LowestGivesWayOldestFirstAndHigherRefuse) {
  SoundBuffer s = constant(0.1f, 10'000);
  Mixer m(3);
  VoiceHandle high = m.play(s, 5, 1, 1, false);
  VoiceHandle old3 = m.play(s, 3, 1, 1, false);
  VoiceHandle new3 = m.play(s, 3, 1, 1, false);
  ASSERT_TRUE(high && old3 && new3);

  // A priority-4 sound displaces the older of the two priority-3 sounds.
  VoiceHandle four = m.play(s, 4, 1, 1, false);
  ASSERT_TRUE(four);
  EXPECT_FALSE(m.playing(old3));
  EXPECT_TRUE(m.playing(new3));
  EXPECT_EQ(priorities(m), (std::vector<int>{5, 3, 4}));

  // An equal priority gives way too.
  VoiceHandle other3 = m.play(s, 3, 1, 1, false);
  ASSERT_TRUE(other3);
  EXPECT_FALSE(m.playing(new3));
  EXPECT_EQ(priorities(m), (std::vector<int>{5, 4, 3}));

  // Everything outranks a priority-2 sound: it does not play and nothing is disturbed.
  EXPECT_FALSE(m.play(s, 2, 1, 1, false));
  EXPECT_EQ(priorities(m), (std::vector<int>{5, 4, 3}));
  EXPECT_TRUE(m.playing(high) && m.playing(four) && m.playing(other3));
}

TEST(MixerVoiceLimit, EffectsWinOverTheMusicAndFreedVoicesAreReused) {
  SoundBuffer s = constant(0.1f, 100);
  SoundBuffer music = constant(0.1f, 1000);
  Mixer m(2);
  VoiceHandle song = m.play(music, 1, 1, 1, true);
  m.play(s, 100, 1, 1, false);
  m.play(s, 100, 1, 1, false);  // the music gives way
  EXPECT_FALSE(m.playing(song));
  EXPECT_FALSE(m.play(music, 1, 1, 1, true));
  mix(m, 100);  // both effects end
  EXPECT_TRUE(m.voices().empty());
  EXPECT_TRUE(m.play(music, 1, 1, 1, true));
}

TEST(MixerOutput, GainScalesAndVoicesAdd) {
  SoundBuffer a = constant(0.5f, 1000), b = constant(0.25f, 1000);
  Mixer m;
  m.play(a, 1, 0.4, 1, false);
  for (float x : mix(m, 64)) EXPECT_FLOAT_EQ(x, 0.2f);
  m.play(b, 1, 1, 1, false);
  for (float x : mix(m, 64)) EXPECT_FLOAT_EQ(x, 0.45f);
}

TEST(MixerOutput, SetGainEasesToTheNewLevel) {
  SoundBuffer a = constant(0.5f, 10'000);
  Mixer m;
  VoiceHandle h = m.play(a, 1, 1, 1, false);
  m.set_gain(h, 0.5);
  std::vector<float> out = mix(m, 1000);
  EXPECT_GT(out[0], 0.25f);
  EXPECT_LT(out[0], 0.5f);
  for (size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i], out[i - 1]);  // no jump up
  EXPECT_FLOAT_EQ(out.back(), 0.25f);
  EXPECT_DOUBLE_EQ(m.voices()[0].gain, 0.5);
}

TEST(MixerOutput, PitchResamplesWithLinearInterpolation) {
  SoundBuffer r = ramp(1000);
  Mixer m;
  m.play(r, 1, 1, 0.5, false);
  std::vector<float> out = mix(m, 100);
  for (int i = 0; i < 100; ++i) EXPECT_NEAR(out[i], i / 2000.0, 1e-6) << "frame " << i;
}

TEST(MixerOutput, PitchChangesHowLongASoundLasts) {
  SoundBuffer s = constant(0.1f, 1000);
  struct Case {
    double pitch;
    int frames;
  };
  for (Case c : {Case{1, 1000}, Case{2, 500}, Case{0.5, 2000}, Case{1.05, 953}}) {
    Mixer m;
    VoiceHandle h = m.play(s, 1, 1, c.pitch, false);
    EXPECT_EQ(frames_until_end(m, h), c.frames) << "pitch " << c.pitch;
  }
  Mixer m;
  VoiceHandle h = m.play(s, 1, 1, 1, false);
  mix(m, 250);
  m.set_pitch(h, 3);  // the remaining 750 samples take 250 frames
  EXPECT_EQ(frames_until_end(m, h), 250);
}

TEST(MixerOutput, LoudSumsAreLimitedToFullScale) {
  SoundBuffer s = constant(0.8f, 10'000);
  Mixer m;
  m.play(s, 1, 1, 1, false);
  m.play(s, 1, 1, 1, false);
  for (float x : mix(m, 2000)) {
    EXPECT_LE(std::abs(x), 1.0f);
    EXPECT_GT(x, 0.95f);
  }
}

TEST(MixerLooping, WrapsSeamlesslyAndKeepsPlaying) {
  SoundBuffer s{"loop", {0.1f, 0.2f, 0.3f, 0.4f}};
  Mixer m;
  VoiceHandle h = m.play(s, 1, 1, 1, true);
  std::vector<float> out = mix(m, 4003);
  EXPECT_LT(out[0], 0.01f);  // a loop is eased in, as it may start anywhere in its wave
  for (size_t i = 1000; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], s.samples[i % 4]);
  EXPECT_TRUE(m.playing(h));

  // At half speed the frame between the last and first sample reads across the seam.
  Mixer slow;
  slow.play(s, 1, 1, 0.5, true);
  mix(slow, 1000);
  out = mix(slow, 10);
  std::vector<float> want{0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.25f, 0.1f, 0.15f};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(out[i], want[i], 1e-6) << "frame " << i;
}

TEST(MixerStop, StopsFadesQuicklyAndFreesTheVoice) {
  SoundBuffer s = constant(0.5f, 100'000);
  Mixer m;
  VoiceHandle a = m.play(s, 1, 1, 1, false);
  VoiceHandle b = m.play(s, 1, 0.5, 1, false);
  mix(m, 10);
  m.stop(a);
  EXPECT_FALSE(m.playing(a));
  EXPECT_TRUE(m.playing(b));
  ASSERT_EQ(m.voices().size(), 1u);
  std::vector<float> out = mix(m, 1000);
  EXPECT_GT(out[0], 0.3f);             // a fades out rather than vanishing in one sample
  EXPECT_FLOAT_EQ(out.back(), 0.25f);  // then only b is heard
  m.stop_all();
  EXPECT_FALSE(m.playing(b));
  out = mix(m, 1000);
  EXPECT_FLOAT_EQ(out.back(), 0.0f);
  EXPECT_TRUE(m.voices().empty());
}

TEST(MixerHandles, AnEndedSoundsHandleDoesNothing) {
  SoundBuffer shortest = constant(0.5f, 10), s = constant(0.5f, 10'000);
  Mixer m(1);
  VoiceHandle gone = m.play(shortest, 1, 1, 1, false);
  mix(m, 20);
  ASSERT_FALSE(m.playing(gone));
  VoiceHandle now = m.play(s, 1, 1, 1, false);
  EXPECT_NE(now, gone);
  m.set_gain(gone, 0);
  m.set_pitch(gone, 4);
  m.stop(gone);
  ASSERT_TRUE(m.playing(now));
  EXPECT_DOUBLE_EQ(m.voices()[0].gain, 1);
  EXPECT_DOUBLE_EQ(m.voices()[0].pitch, 1);
  for (float x : mix(m, 100)) EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FALSE(m.playing(VoiceHandle{}));
}

TEST(MixerHandles, EveryPlayGetsAFreshId) {
  SoundBuffer s = constant(0.5f, 1);
  Mixer m(2);
  std::vector<std::uint32_t> ids;
  for (int i = 0; i < 1000; ++i) {
    ids.push_back(m.play(s, 1, 1, 1, false).id);
    if (i % 3 == 0) mix(m, 1);
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  EXPECT_NE(ids.front(), 0u);
}

TEST(MixerPause, PausedSoundsHoldAndResumeAllResumesOnlyThose) {
  SoundBuffer s = constant(0.5f, 5000);
  SoundBuffer chime = constant(0.25f, 100'000);
  Mixer m;
  VoiceHandle effect = m.play(s, 100, 1, 1, false);
  VoiceHandle music = m.play(s, 1, 1, 1, true);
  mix(m, 100);
  m.pause_all();
  // The pause sound is started after pausing, so it plays on through the pause.
  VoiceHandle pause_sound = m.play(chime, 100, 1, 1, false);
  std::vector<float> out = mix(m, 20'000);  // far longer than the effect
  EXPECT_FLOAT_EQ(out.back(), 0.25f);       // only the pause sound is heard
  EXPECT_TRUE(m.playing(effect) && m.playing(music));
  for (const VoiceInfo& v : m.voices()) EXPECT_EQ(v.paused, v.handle != pause_sound);

  m.pause_all();  // a second pause changes nothing
  m.resume_all();
  for (const VoiceInfo& v : m.voices()) EXPECT_FALSE(v.paused);
  out = mix(m, 1000);
  EXPECT_NEAR(out.back(), 1.0f, 1e-6);  // 0.5 + 0.5 + 0.25, limited to full scale
  // The effect had 4900 samples left at the pause, less the short fade.
  EXPECT_TRUE(m.playing(effect));
  mix(m, 4000);
  EXPECT_FALSE(m.playing(effect));
  EXPECT_TRUE(m.playing(music));
  EXPECT_TRUE(m.playing(pause_sound));
}

// Music kept in 16 bits plays as its float original would, to within the rounding.
TEST(MixerMusic, SixteenBitPiecesPlayLikeTheirFloats) {
  SoundBuffer floats = ramp(900), compact{"ramp16"};  // within full scale
  for (float x : floats.samples) compact.pcm.push_back(to_pcm16(x));
  for (double pitch : {1.0, 0.7}) {
    Mixer a, b;
    a.play(floats, 0, 0.8, pitch, true);
    b.play(compact, 0, 0.8, pitch, true);
    const std::vector<float> want = mix(a, 3000), got = mix(b, 3000);
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_NEAR(got[i], want[i], 1.0f / 32767) << "sample " << i << " at pitch " << pitch;
  }
  EXPECT_EQ(to_pcm16(1.5f), 32767);
  EXPECT_EQ(to_pcm16(-1.5f), -32767);
  EXPECT_EQ(to_pcm16(std::nanf("")), 0);
}

// A piece played before it is rendered waits silently at its start, however long, and then
// eases in from its first sample: no gap inside the music and no click where it begins.
TEST(MixerMusic, APieceNotYetRenderedWaitsAtItsStartAndEasesIn) {
  auto rendering = std::make_shared<std::atomic<bool>>(true);
  SoundBuffer piece{"piece"};
  piece.rendering = rendering;
  EXPECT_FALSE(piece.empty());
  Mixer m;
  const VoiceHandle h = m.play(piece, 0, 1, 1, true);
  ASSERT_TRUE(h);
  for (int block = 0; block < 50; ++block) {
    const std::vector<float> out = mix(m, 512);
    ASSERT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0; }));
  }
  EXPECT_TRUE(m.playing(h));
  // The renderer fills the buffer, then says so.
  piece.pcm.assign(4000, to_pcm16(0.5f));
  rendering->store(false);
  const std::vector<float> out = mix(m, 1000);
  EXPECT_LT(out[0], 0.01f);
  float largest_step = 0;
  for (size_t i = 1; i < out.size(); ++i)
    largest_step = std::max(largest_step, std::abs(out[i] - out[i - 1]));
  EXPECT_LT(largest_step, 0.01f);
  EXPECT_NEAR(out.back(), 0.5f, 1e-3f);
}

// A short piece whose last notes ring over its loop's end, made as it plays and also kept
// whole in 16 bits.
struct StreamedAndKept {
  MusicScore score{"test.txt",
                   "music m\n  tempo 240\n  instrument lead\n    wave saw\n"
                   "    envelope 0.01 0.1 0.7 0.3\n    echo 0.07 0.4\n"
                   "  pattern a\n    lead C4:8 E4 G4 C5+E5\n  sequence a a+4\n"};
  SoundBuffer streamed{"streamed"}, kept{"kept"};
  StreamedAndKept() {
    streamed.stream = score.stream(0);
    for (float x : score.render(0).samples) kept.pcm.push_back(to_pcm16(x));
  }
};

// The mixer plays a streamed piece exactly as the same piece kept whole, round its loop, at
// any pitch, and a voice fading out after a stop reads on beside a new start of the piece;
// making the music as it plays allocates nothing.
TEST(MixerMusic, AStreamedPiecePlaysAsThePieceKeptWhole) {
  StreamedAndKept piece;
  const int loop = static_cast<int>(piece.kept.size());
  std::vector<float> want(700), got(700);
  for (double pitch : {1.0, 0.7, 1.6}) {
    Mixer a, b;
    VoiceHandle ha = a.play(piece.streamed, 0, 0.8, pitch, true);
    VoiceHandle hb = b.play(piece.kept, 0, 0.8, pitch, true);
    std::uint64_t allocations = 0;
    for (int block = 0; block * 700 < 3 * loop; ++block) {
      const std::uint64_t before = test::allocation_count();
      if (block == 40) {  // stopped and started again: the old voice fades as the new begins
        a.stop(ha);
        a.play(piece.streamed, 0, 0.8, pitch, true);
      }
      a.mix(got.data(), 700);
      allocations += test::allocation_count() - before;
      if (block == 40) {
        b.stop(hb);
        b.play(piece.kept, 0, 0.8, pitch, true);
      }
      b.mix(want.data(), 700);
      ASSERT_EQ(got, want) << "block " << block << " at pitch " << pitch;
    }
    EXPECT_EQ(allocations, 0u) << "at pitch " << pitch;
  }
}

// More voices of one piece than it has readers: those without one hold their place silently,
// nothing stalls, and a voice that ends hands its reader on.
TEST(MixerMusic, APieceInMoreVoicesThanReadersWaitsSilently) {
  StreamedAndKept piece;
  Mixer m;
  std::vector<VoiceHandle> voices;
  for (int i = 0; i < 8; ++i) voices.push_back(m.play(piece.streamed, 0, 0.1, 1, true));
  for (int block = 0; block < 20; ++block) {
    const std::vector<float> out = mix(m, 512);
    ASSERT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); }));
  }
  for (VoiceHandle h : voices) EXPECT_TRUE(m.playing(h));
  // The last voice has waited at its start: alone, it plays the piece from there, easing in
  // as a piece does when it starts.
  for (std::size_t i = 0; i + 1 < voices.size(); ++i) m.stop(voices[i]);
  mix(m, 2000);  // the stopped voices fade out and let go of their readers
  Mixer whole;
  whole.play(piece.kept, 0, 0.1, 1, true);
  EXPECT_EQ(mix(m, 5000), mix(whole, 5000));
}

}  // namespace
}  // namespace glacimo
