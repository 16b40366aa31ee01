// The sound routines (volumes, priorities, the episode's music pitch) and the pause.
#include <gtest/gtest.h>

#include "frame/currency.hpp"
#include "frame/game.hpp"
#include "frame/pause.hpp"
#include "frame/sound.hpp"

namespace glacimo {
namespace {

const SoundBuffer& tone() {
  // Static, because a voice refers to its buffer by pointer: the tone has to outlive each game
  // that plays it.
  static const SoundBuffer s{"tone", std::vector<float>(4410, 0.5f)};
  return s;
}

// Looks a voice up in a fresh copy of the mixer's list, and gives null once the voice has ended or
// been pushed out. The copy is static and replaced on each call, so a returned pointer holds only
// until the next call.
const VoiceInfo* voice(Game& g, VoiceHandle h) {
  static std::vector<VoiceInfo> list;
  list = g.mixer().voices();
  for (auto& v : list)
    if (v.handle == h) return &v;
  return nullptr;
}

TEST(SoundRoutines, EffectsAndMusicTakeTheirVolumesPrioritiesAndPitch) {
  Game g(nullptr, nullptr);
  g.state.soundvolume = 0.8;
  g.state.musicvolume = 0.3;
  struct Case {
    int lvl;
    double pitch;
  } cases[] = {{0, 1.0}, {1, 1.0}, {2, 1.05}, {3, 0.9}, {4, 1.0}};
  for (auto c : cases) {
    g.state.lvl = c.lvl;
    auto m = play_music(g, tone());
    const VoiceInfo* v = voice(g, m);
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(v->pitch, c.pitch) << c.lvl;
    EXPECT_DOUBLE_EQ(v->gain, 0.3);
    EXPECT_EQ(v->priority, 1);
    EXPECT_TRUE(v->looping);
    // Music loops and would not end by itself, so each case stops its own voice before the next
    // one starts.
    g.mixer().stop(m);
  }
  auto once = play_sound(g, tone());
  auto looped = loop_sound(g, tone());
  EXPECT_DOUBLE_EQ(voice(g, once)->gain, 0.8);
  EXPECT_EQ(voice(g, once)->priority, 100);
  EXPECT_FALSE(voice(g, once)->looping);
  EXPECT_TRUE(voice(g, looped)->looping);
  EXPECT_DOUBLE_EQ(voice(g, looped)->pitch, 1.0);
  set_sound_volume(g, looped, 0.5);
  // The volume given here is multiplied by the player's sound volume: 0.5 * 0.8 = 0.4.
  EXPECT_DOUBLE_EQ(voice(g, looped)->gain, 0.4);
}

TEST(SoundRoutines, EffectsWinOverMusicWhenVoicesRunOut) {
  Game g(nullptr, nullptr);
  auto music = play_music(g, tone());
  // With the music already playing, as many effects as there are voices makes one sound too many.
  // The music at priority 1 has to give way to effects at 100.
  for (int i = 0; i < g.mixer().voice_limit(); ++i) play_sound(g, tone());
  EXPECT_EQ(voice(g, music), nullptr);
  EXPECT_EQ(int(g.mixer().voices().size()), g.mixer().voice_limit());
}

TEST(SoundRoutines, AVolumeChangeOnAnEndedSoundDoesNothing) {
  Game g(nullptr, nullptr);
  auto h = play_sound(g, tone());
  // Mixing is what moves playback on. These 8820 values are twice the tone's 4410 samples, enough
  // to bring the one-shot to its end.
  std::vector<float> out(8820);
  g.mixer().mix(out.data(), int(out.size()));
  EXPECT_FALSE(g.mixer().playing(h));
  set_sound_volume(g, h, 0.5);
  EXPECT_TRUE(g.mixer().voices().empty());
}

// Counts its own steps, so a frozen entity shows as a count that stands still.
class objCounter : public Entity {
  GLACIMO_KIND(objCounter, Entity)
 public:
  int steps = 0;
  void on_step() override { ++steps; }
};

struct PauseTest : ::testing::Test {
  PauseTest() {
    g.world().add_screen({"menu", {}});
    g.world().add_screen({"level", {}});
  }
  Game g{nullptr, nullptr};
};

TEST_F(PauseTest, OnTheRunScreenEverythingFreezesAndResumes) {
  g.world().start_screen("level");
  auto& a = g.world().create<objCounter>();
  auto& caller = g.world().create<objCounter>();
  auto sound = loop_sound(g, tone());
  // The entity that asks for the pause is frozen with the rest, so it cannot end the pause from
  // its own step; resuming takes the game instead.
  game_pause(caller);
  EXPECT_TRUE(g.state.paused);
  EXPECT_TRUE(a.suspended());
  EXPECT_TRUE(caller.suspended());
  EXPECT_TRUE(voice(g, sound)->paused);
  for (int i = 0; i < 3; ++i) g.step_world(false);
  EXPECT_EQ(a.steps, 0);
  game_resume(g);
  EXPECT_FALSE(g.state.paused);
  EXPECT_FALSE(voice(g, sound)->paused);
  g.step_world(false);
  // One step, not four: the three frames spent paused are skipped and not made up for afterwards.
  EXPECT_EQ(a.steps, 1);
  EXPECT_EQ(caller.steps, 1);
}

TEST_F(PauseTest, ElsewhereAPauseOnlySetsTheFlag) {
  g.world().start_screen("menu");
  auto& a = g.world().create<objCounter>();
  auto sound = loop_sound(g, tone());
  game_pause(a);
  EXPECT_TRUE(g.state.paused);
  EXPECT_FALSE(a.suspended());
  EXPECT_FALSE(voice(g, sound)->paused);
  g.step_world(false);
  EXPECT_EQ(a.steps, 1);
  game_resume(g);
  EXPECT_FALSE(g.state.paused);
}

TEST(Currency, GainCoinsAddsToTheBalanceAndTheCountUp) {
  Game g(nullptr, nullptr);
  g.state.currency = 10;
  gain_coins(g, 5);
  gain_coins(g, 2);
  EXPECT_EQ(g.state.currency, 17);
  // The count-up holds the gains alone, 5 + 2, without the 10 that were there before.
  EXPECT_EQ(g.state.coinsadd, 7);
}

}  // namespace
}  // namespace glacimo
