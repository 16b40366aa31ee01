// The headless machine: input edges from scripted keys and touches, the text script, quitting,
// the kept frame, the audio sink keeping sounds on time, and the temporary storage folder.
#include "platform/headless/headless_platform.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/gfx/image.hpp"

namespace glacimo {
namespace {

// One key's or touch point's state in a frame, as a short string: "h" held, "p" pressed,
// "r" released, so a whole run reads at a glance.
std::string edges(bool held, bool pressed, bool released) {
  // The letters are added in a fixed order, so a fresh press reads "hp" and never "ph". No state
  // at all gives "-" rather than an empty string, which keeps quiet frames visible in a failure
  // message.
  std::string s;
  if (held) s += 'h';
  if (pressed) s += 'p';
  if (released) s += 'r';
  return s.empty() ? "-" : s;
}
std::string key_edges(const InputState& in, Key k) {
  return edges(in.key_held(k), in.key_pressed(k), in.key_released(k));
}
std::string touch_edges(const InputState& in, int i) {
  const TouchPoint& t = in.touch[i];
  return edges(t.held, t.pressed, t.released);
}

TEST(HeadlessInput, KeyEdgesComeOnlyInTheirFrame) {
  HeadlessPlatform p;
  InputState in;
  std::vector<std::string> space, left;
  // Both lists grow by one entry per call, so the same index in each means the same poll. The
  // lambda returns nothing because ASSERT_TRUE needs a void function; a failed poll leaves the
  // lambda, not the test.
  auto frame = [&] {
    ASSERT_TRUE(p.poll(in));
    space.push_back(key_edges(in, Key::Space));
    left.push_back(key_edges(in, Key::Left));
  };
  p.press(Key::Space);
  frame();
  frame();
  p.press(Key::Space);  // already down: no second edge
  frame();
  p.release(Key::Space);
  frame();
  frame();
  // One tap spans two polls: it reads "hp" in the next (index 5) and "r" in the one after (index
  // 6), with no release call here.
  p.tap(Key::Left);
  frame();
  frame();
  frame();
  EXPECT_EQ(space, (std::vector<std::string>{"hp", "h", "h", "r", "-", "-", "-", "-"}));
  EXPECT_EQ(left, (std::vector<std::string>{"-", "-", "-", "-", "-", "hp", "r", "-"}));
  // A key that is never touched shows nothing.
  EXPECT_EQ(key_edges(in, Key::Enter), "-");
}

TEST(HeadlessInput, TouchPointsAreIndependentAndKeepTheirPosition) {
  HeadlessPlatform p;
  InputState in;
  p.touch_down(0, 10, 20);
  ASSERT_TRUE(p.poll(in));
  EXPECT_EQ(touch_edges(in, 0), "hp");
  EXPECT_EQ(touch_edges(in, 2), "-");

  // A move changes the position without making an edge, so point 0 reads plain "h" while point 2
  // gets its own press in the same poll.
  p.touch_move(0, 11, 21);
  p.touch_down(2, 50, 60);
  ASSERT_TRUE(p.poll(in));
  EXPECT_EQ(touch_edges(in, 0), "h");
  EXPECT_EQ(in.touch[0].x, 11);
  EXPECT_EQ(in.touch[0].y, 21);
  EXPECT_EQ(touch_edges(in, 2), "hp");
  EXPECT_EQ(in.touch[2].x, 50);

  p.touch_up(0);
  p.touch_tap(3, 90, 160);
  ASSERT_TRUE(p.poll(in));
  EXPECT_EQ(touch_edges(in, 0), "r");
  EXPECT_EQ(in.touch[0].x, 11);  // a lift is reported where the finger was
  EXPECT_EQ(touch_edges(in, 2), "h");
  EXPECT_EQ(touch_edges(in, 3), "hp");
  EXPECT_EQ(touch_edges(in, 1), "-");

  // Nothing new is sent before this poll, so it shows the edges lasting one frame: point 0 goes
  // from "r" to "-", and the tap on point 3 lets go by itself.
  ASSERT_TRUE(p.poll(in));
  EXPECT_EQ(touch_edges(in, 0), "-");
  EXPECT_EQ(touch_edges(in, 2), "h");
  EXPECT_EQ(touch_edges(in, 3), "r");

  // Out of range tilt set from code is clamped, here -3 to -1, whereas the text script refuses a
  // tilt of 2 as an error.
  p.set_tilt(-3);
  ASSERT_TRUE(p.poll(in));
  EXPECT_EQ(in.tilt, -1);
}

TEST(HeadlessInput, TextScriptDrivesTheFramesItNames) {
  HeadlessPlatform p;
  // An empty result means the script was accepted. Items end at a semicolon or a line break,
  // spaces around them do not matter, and each starts with its frame, counted from 0.
  ASSERT_EQ(p.schedule_script("1 press space; 3 release space\n"
                              "  4 tap enter ;5 touch_down 1 5.5 6\n"
                              "6 touch_up 1; 6 tilt 0.25; 8 quit"),
            "");
  InputState in;
  std::vector<std::string> space, enter, touch;
  std::vector<double> tilt;
  // The poll for frame 8 meets the quit and returns false, so the body runs for frames 0 to 7 and
  // each list ends with eight entries.
  while (p.poll(in)) {
    space.push_back(key_edges(in, Key::Space));
    enter.push_back(key_edges(in, Key::Enter));
    touch.push_back(touch_edges(in, 1));
    tilt.push_back(in.tilt);
    ASSERT_LT(p.frame(), 20u) << "the script's quit did not end the run";
  }
  //                                      0    1     2    3    4     5     6    7
  EXPECT_EQ(space, (std::vector<std::string>{"-", "hp", "h", "r", "-", "-", "-", "-"}));
  EXPECT_EQ(enter, (std::vector<std::string>{"-", "-", "-", "-", "hp", "r", "-", "-"}));
  EXPECT_EQ(touch, (std::vector<std::string>{"-", "-", "-", "-", "-", "hp", "r", "-"}));
  // Tilt is a state, not an edge: it keeps 0.25 after frame 6. Comparing doubles exactly works
  // because 0.25 has an exact binary form.
  EXPECT_EQ(tilt, (std::vector<double>{0, 0, 0, 0, 0, 0, 0.25, 0.25}));
  EXPECT_TRUE(p.script_done());
  EXPECT_FALSE(p.poll(in));  // quitting is for good
}

TEST(HeadlessInput, ScheduledActionsRunInOrderAndLateOnesRunAtOnce) {
  HeadlessPlatform p;
  InputState in;
  // Two polls use up frames 0 and 1, so the next one is frame 2: the action for frame 0 below is
  // late and those for frame 2 are on time.
  ASSERT_TRUE(p.poll(in));
  ASSERT_TRUE(p.poll(in));
  p.schedule(0, [](HeadlessPlatform& hp) { hp.press(Key::Up); });  // already past
  p.schedule(2, [](HeadlessPlatform& hp) { hp.press(Key::Down); });
  p.schedule(2, [](HeadlessPlatform& hp) { hp.release(Key::Down); });  // after the press
  ASSERT_TRUE(p.poll(in));
  EXPECT_EQ(key_edges(in, Key::Up), "hp");
  // Pressed and released before the same poll, the key shows no edge at all. Run the other way
  // round, the two actions would leave Down held.
  EXPECT_EQ(key_edges(in, Key::Down), "-");
}

TEST(HeadlessInput, MalformedScriptSchedulesNothingAndSaysWhy) {
  // Each entry breaks one rule, among them a frame that is no number or is negative, an unknown
  // action or key, a missing or extra word, a touch point past 3 and a tilt beyond 1.
  const char* bad[] = {
      "x press space",    "1 prss space",       "1 press spcae", "1 press",    "1 touch_down 4 1 1",
      "1 touch_down 0 1", "1 touch_move 0 a 1", "1 tilt 2",      "1 quit now", "7",
      "-1 quit",
  };
  for (const char* item : bad) {
    HeadlessPlatform p;
    // The valid item in front makes the bad one number 2, as the error counts items from 1. It
    // also gives the parser something it could wrongly keep.
    const std::string error = p.schedule_script(std::string("0 press left; ") + item);
    EXPECT_NE(error.find("item 2"), std::string::npos) << item << ": " << error;
    EXPECT_TRUE(p.script_done()) << item;  // the good first item was not scheduled either
  }
}

TEST(HeadlessPlatform, RequestQuitEndsTheNextPoll) {
  HeadlessPlatform p;
  InputState in;
  EXPECT_TRUE(p.poll(in));
  p.request_quit();
  EXPECT_FALSE(p.poll(in));
  EXPECT_FALSE(p.poll(in));
  // The two refused polls do not advance the frame count, so it stays at the one that succeeded.
  EXPECT_EQ(p.frame(), 1u);
}

TEST(HeadlessPlatform, PresentKeepsACopyOfTheLastFrameInReusedPixels) {
  HeadlessPlatform p;
  Image frame(180, 320, Pixel{1, 2, 3, 255});
  p.present(frame);
  // The address is kept to compare after the second present: a frame of the same size must be
  // copied into the same pixels, not into a new allocation.
  const Pixel* kept = p.last_frame().data();
  frame.at(5, 7) = Pixel{9, 9, 9, 255};
  EXPECT_EQ(p.last_frame().at(5, 7), (Pixel{1, 2, 3, 255}));  // a copy, not a reference

  p.present(frame);
  EXPECT_EQ(p.last_frame().at(5, 7), (Pixel{9, 9, 9, 255}));
  EXPECT_EQ(p.last_frame().width(), 180);
  EXPECT_EQ(p.last_frame().data(), kept);
  EXPECT_EQ(p.frames_presented(), 2u);
}

TEST(HeadlessAudio, HalfASecondSoundEndsAfterThirtyFrames) {
  HeadlessPlatform p;
  Mixer mixer;
  p.attach_mixer(mixer);
  // Each poll takes 735 samples from the mixer, so 30 polls take 22050, which is half a second at
  // 60 polls a second. The loop stops at 29 to catch the voice still playing just before its end.
  SoundBuffer sound{"tone", std::vector<float>(kSampleRate / 2, 0.5f)};
  InputState in;

  const VoiceHandle h = mixer.play(sound, 0, 1, 1, false);
  ASSERT_TRUE(h);
  for (int frame = 1; frame <= 29; ++frame) {
    ASSERT_TRUE(p.poll(in));
    ASSERT_TRUE(mixer.playing(h)) << "ended early, after frame " << frame;
    ASSERT_EQ(mixer.voices().size(), 1u);
    EXPECT_NEAR(p.audio().last_peak, 0.5, 1e-3);
  }
  ASSERT_TRUE(p.poll(in));
  EXPECT_NEAR(p.audio().last_peak, 0.5, 1e-3);  // its last samples are in this frame
  EXPECT_FALSE(mixer.playing(h));
  EXPECT_TRUE(mixer.voices().empty());

  ASSERT_TRUE(p.poll(in));
  EXPECT_EQ(p.audio().last_peak, 0);
  // Silent polls count towards the samples but not the loud frames: 31 polls were made and 30 had
  // sound. Likewise the overall peak stays near 0.5 after the last one has dropped to 0.
  EXPECT_EQ(p.audio().samples, 31u * 735u);
  EXPECT_EQ(p.audio().loud_frames, 30u);
  EXPECT_NEAR(p.audio().peak, 0.5, 1e-3);
  EXPECT_EQ(p.audio().clipped, 0u);
}

TEST(HeadlessAudio, SinkReportsLoudnessAndClipping) {
  HeadlessPlatform p;
  Mixer mixer;
  p.attach_mixer(mixer);
  // The sound lasts 100 polls and the test makes 10, so neither voice comes near its end.
  SoundBuffer loud{"loud", std::vector<float>(100 * 735, 0.8f)};
  InputState in;
  mixer.play(loud, 0, 1, 1, true);
  mixer.play(loud, 0, 1, 1, true);  // two voices at 0.8 sum past full scale...
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(p.poll(in));
  // ...which the mixer's limiter keeps within it, loud all the same.
  EXPECT_LE(p.audio().peak, 1.0);
  // One voice alone would peak at 0.8, so a value above 0.9 shows that both were mixed (1.6 before
  // limiting). The samples are constant, which puts the RMS about as high as the peak.
  EXPECT_GT(p.audio().last_peak, 0.9);
  EXPECT_GT(p.audio().last_rms, 0.9);
  EXPECT_EQ(p.audio().clipped, 0u);
  EXPECT_EQ(p.audio().loud_frames, 10u);
  ASSERT_EQ(p.last_audio().size(), 735u);
  EXPECT_GT(p.last_audio()[100], 0.9f);
}

TEST(HeadlessPlatform, TemporaryStorageIsFreshAndGoesAwayWithThePlatform) {
  std::string made, given;
  // Declared outside the inner block, this folder outlives the platform that saves into it, so the
  // last check sees what that platform left behind and not this folder's own removal.
  TempFolder keep;
  given = keep.path() + "/saves";
  {
    HeadlessPlatform a, b;
    made = a.storage_folder();
    EXPECT_NE(made, b.storage_folder());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(made.rfind("/tmp/", 0), 0u);
    ASSERT_TRUE(a.storage().write("best.txt", "1"));
    EXPECT_FALSE(b.storage().exists("best.txt"));

    HeadlessPlatform c(given);
    ASSERT_TRUE(c.storage().write("best.txt", "2"));
  }
  EXPECT_FALSE(std::filesystem::exists(made));
  EXPECT_TRUE(std::filesystem::exists(given + "/best.txt"));  // a given folder is kept
}

TEST(HeadlessPlatform, DeviceFactsAreFixedAndRequestsAreRecorded) {
  HeadlessPlatform p, q;
  EXPECT_FALSE(p.device().mobile);
  EXPECT_EQ(p.device().month, 1);
  EXPECT_EQ(p.clock_seed(), q.clock_seed());  // every test run plays the same
  p.set_mobile(true);
  p.set_month(12);
  p.set_clock_seed(77);
  EXPECT_TRUE(p.device().mobile);
  EXPECT_EQ(p.device().month, 12);
  EXPECT_EQ(p.clock_seed(), 77u);

  p.set_fullscreen(true);
  p.keep_screen_on(true);
  EXPECT_TRUE(p.fullscreen());
  EXPECT_TRUE(p.screen_kept_on());
  EXPECT_TRUE(p.open_url("https://example.org/"));
  EXPECT_TRUE(p.share("Glacimo", "I fell 120 m", "death.png").ok);
  EXPECT_EQ(p.last_url(), "https://example.org/");
  // The share record may be absent, so it is checked before the lines below look inside it.
  ASSERT_TRUE(p.last_share());
  EXPECT_EQ(p.last_share()->image_name, "death.png");
  EXPECT_EQ(p.last_share()->text, "I fell 120 m");
  p.set_requests_succeed(false);
  EXPECT_FALSE(p.open_url("https://example.org/2"));
  // The message set here comes back even though requests are now set to fail, so a refusal can
  // carry its own text.
  p.set_share_message("Copied.");
  const ShareResult refused = p.share("Glacimo", "again", "");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "Copied.");
  // The refused address counts too: the total is of requests made, not of those that succeeded.
  EXPECT_EQ(p.urls_opened(), 2);
}

}  // namespace
}  // namespace glacimo
