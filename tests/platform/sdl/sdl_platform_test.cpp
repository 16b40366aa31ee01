// The desktop backend on SDL's dummy video and audio drivers (no display needed): the picture
// read back from the window, SDL events as the game's keys and touch points, a virtual game
// controller plugged in and out, the audio device pulling from the mixer, and the window's
// own keys, clipboard, storage and closing.
#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/engine.hpp"

namespace glacimo {
namespace {

namespace fs = std::filesystem;

class SdlPlatformTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy window never has the keyboard focus, without which SDL drops controller input.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    folder_ =
        fs::temp_directory_path() / ("glacimo_sdl_test_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    platform_.reset();
    fs::remove_all(folder_);
  }
  SdlPlatform& open(bool audio = false) {
    SdlOptions o;
    o.storage_folder = folder_.string();
    o.audio = audio;
    o.vsync = false;
    platform_ = std::make_unique<SdlPlatform>(o);
    return *platform_;
  }

  // Pushes events and polls once.
  InputState poll() {
    InputState in;
    last_poll_ = platform_->poll(in);
    return in;
  }
  static void key(SDL_Keycode code, bool down, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static void window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  // The window's pixels after presenting a frame: read from its renderer if it has one, or
  // from its surface.
  std::vector<Uint32> read_window(int& w, int& h) {
    SDL_Renderer* r = SDL_GetRenderer(platform_->sdl_window());
    if (r == nullptr) {
      SDL_Surface* win = SDL_GetWindowSurface(platform_->sdl_window());
      EXPECT_NE(win, nullptr) << SDL_GetError();
      if (win == nullptr) return {};
      w = win->w, h = win->h;
      std::vector<Uint32> px(size_t(w) * size_t(h));
      EXPECT_EQ(SDL_ConvertPixels(w, h, win->format->format, win->pixels, win->pitch,
                                  SDL_PIXELFORMAT_RGBA8888, px.data(), w * 4),
                0)
          << SDL_GetError();
      return px;
    }
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<Uint32> px(size_t(w) * size_t(h));
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA8888, px.data(), w * 4), 0)
        << SDL_GetError();
    return px;
  }

  // Polls (taking any resize), presents a frame whose every pixel tells where it came from,
  // and checks the window's pixels: the picture at the place and scale given, the border
  // everywhere else.
  void expect_picture(int want_scale, int want_x, int want_y) {
    Image frame(kViewWidth, kViewHeight);
    for (int y = 0; y < kViewHeight; ++y)
      for (int x = 0; x < kViewWidth; ++x)
        frame.at(x, y) = {std::uint8_t(x), std::uint8_t(y & 255), std::uint8_t(y >> 8 ? 200 : 100),
                          255};
    poll();
    platform_->present(frame);
    int w = 0, h = 0;
    const std::vector<Uint32> px = read_window(w, h);
    const Letterbox b = platform_->letterbox();
    EXPECT_EQ(b.scale, want_scale);
    EXPECT_EQ(b.x, want_x);
    EXPECT_EQ(b.y, want_y);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int vx = x - b.x, vy = y - b.y;
        Uint32 want = rgba(20, 16, 24);  // the border
        if (vx >= 0 && vy >= 0 && vx < b.width && vy < b.height) {
          const Pixel s = frame.at(vx / b.scale, vy / b.scale);
          want = rgba(s.r, s.g, s.b);
        }
        wrong += px[size_t(y) * size_t(w) + size_t(x)] != want;
      }
    EXPECT_EQ(wrong, 0) << "window " << w << "x" << h;
  }
  static Uint32 rgba(int r, int g, int b) {
    return Uint32(r) << 24 | Uint32(g) << 16 | Uint32(b) << 8 | 255;
  }

  fs::path folder_;
  std::unique_ptr<SdlPlatform> platform_;
  bool last_poll_ = true;
};

TEST_F(SdlPlatformTest, ThePictureIsScaledByWholeStepsAndCentredOnTheBorder) {
  SdlPlatform& p = open();
  // The window starts at 3x, or at the largest whole multiple that fits a smaller screen
  // (the dummy display is 1024 x 768).
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  const int start = std::clamp(std::min(usable.w / kViewWidth, usable.h / kViewHeight), 1, 3);
  int w = 0, h = 0;
  SDL_GetWindowSize(p.sdl_window(), &w, &h);
  EXPECT_EQ(w, kViewWidth * start);
  EXPECT_EQ(h, kViewHeight * start);
  expect_picture(start, 0, 0);
  SDL_SetWindowSize(p.sdl_window(), 540, 960);
  expect_picture(3, 0, 0);
  SDL_SetWindowSize(p.sdl_window(), 1000, 700);
  expect_picture(2, 320, 30);
  SDL_SetWindowSize(p.sdl_window(), 1280, 1024);
  expect_picture(3, 370, 32);
}

// Nothing resizes the window on SDL's dummy display, as under X when the window manager does
// not: SDL takes the screen's size for the window's in full screen and used to keep it after.
TEST_F(SdlPlatformTest, LeavingFullScreenPutsTheWindowBackWithThePictureCentred) {
  SdlPlatform& p = open();
  SDL_Rect screen;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
  ASSERT_EQ(screen.w, 1024);
  ASSERT_EQ(screen.h, 768);
  SDL_SetWindowSize(p.sdl_window(), 1000, 700);  // the player's size comes back, not the first
  expect_picture(2, 320, 30);
  for (const bool f11 : {true, true, false, false}) {  // F11 twice, then Alt+Enter twice
    const bool was = p.fullscreen();
    key(f11 ? SDLK_F11 : SDLK_RETURN, true, f11 ? 0 : KMOD_RALT);
    key(f11 ? SDLK_F11 : SDLK_RETURN, false, f11 ? 0 : KMOD_RALT);
    poll();
    ASSERT_NE(p.fullscreen(), was);
    int w = 0, h = 0;
    SDL_GetWindowSize(p.sdl_window(), &w, &h);
    if (p.fullscreen()) {
      EXPECT_EQ(w, 1024);
      EXPECT_EQ(h, 768);
      expect_picture(2, 332, 64);
    } else {
      EXPECT_EQ(w, 1000);
      EXPECT_EQ(h, 700);
      expect_picture(2, 320, 30);
    }
  }
  // A resize after all the toggles still places the picture.
  SDL_SetWindowSize(p.sdl_window(), 540, 960);
  expect_picture(3, 0, 0);
}

TEST_F(SdlPlatformTest, KeyboardKeysAndTheWindowsOwnKeys) {
  SdlPlatform& p = open();
  key(SDLK_LEFT, true);
  key(SDLK_SPACE, true);
  key(SDLK_KP_ENTER, true);
  key(SDLK_a, true);  // not one of the game's keys
  InputState in = poll();
  EXPECT_TRUE(in.key_held(Key::Left) && in.key_pressed(Key::Left));
  EXPECT_TRUE(in.key_held(Key::Space));
  EXPECT_TRUE(in.key_held(Key::Enter));
  EXPECT_EQ(in.held.count(), 3u);

  key(SDLK_LEFT, true, 0, 1);  // held down: the repeats are not presses
  key(SDLK_SPACE, false);
  in = poll();
  EXPECT_FALSE(in.key_pressed(Key::Left));
  EXPECT_TRUE(in.key_held(Key::Left));
  EXPECT_TRUE(in.key_released(Key::Space));

  // Escape and Backspace are both the back key: it lets go when both have.
  key(SDLK_ESCAPE, true);
  key(SDLK_BACKSPACE, true);
  key(SDLK_ESCAPE, false);
  in = poll();
  EXPECT_TRUE(in.key_held(Key::Back));
  key(SDLK_BACKSPACE, false);
  in = poll();
  EXPECT_FALSE(in.key_held(Key::Back));
  EXPECT_TRUE(in.key_released(Key::Back));

  // Alt+Enter and F11 toggle full screen and are not the game's Enter.
  key(SDLK_KP_ENTER, false);
  poll();
  EXPECT_FALSE(p.fullscreen());
  key(SDLK_RETURN, true, KMOD_LALT);
  key(SDLK_RETURN, false, KMOD_LALT);
  in = poll();
  EXPECT_FALSE(in.key_pressed(Key::Enter));
  EXPECT_TRUE(p.fullscreen());
  key(SDLK_F11, true);
  key(SDLK_F11, false);
  poll();
  EXPECT_FALSE(p.fullscreen());
}

TEST_F(SdlPlatformTest, MouseAndFingersBecomeTouchPointsInViewPixels) {
  SdlPlatform& p = open();
  SDL_SetWindowSize(p.sdl_window(), 1280, 1024);  // 3x at (370, 32)
  poll();
  mouse(SDL_MOUSEBUTTONDOWN, 370 + 30, 32 + 60);
  InputState in = poll();
  EXPECT_TRUE(in.touch[0].pressed && in.touch[0].held);
  EXPECT_DOUBLE_EQ(in.touch[0].x, 10);
  EXPECT_DOUBLE_EQ(in.touch[0].y, 20);

  mouse(SDL_MOUSEMOTION, 370 + 300, 32 + 600);
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);                // the window's middle is the view's
  finger(SDL_FINGERDOWN, 9, 0.0f, 0.0f);                // on the border: outside the view
  mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // SDL's copy of a touch: skipped
  in = poll();
  EXPECT_DOUBLE_EQ(in.touch[0].x, 100);
  EXPECT_DOUBLE_EQ(in.touch[0].y, 200);
  EXPECT_TRUE(in.touch[1].pressed);
  EXPECT_DOUBLE_EQ(in.touch[1].x, 90);
  EXPECT_DOUBLE_EQ(in.touch[1].y, 160);
  EXPECT_LT(in.touch[2].x, 0);
  EXPECT_FALSE(in.touch[3].held);

  finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  mouse(SDL_MOUSEBUTTONUP, 370 + 300, 32 + 600);
  in = poll();
  EXPECT_TRUE(in.touch[0].released && !in.touch[0].held);
  EXPECT_TRUE(in.touch[1].released && !in.touch[1].held);
  EXPECT_TRUE(in.touch[2].held);

  // Losing focus lets go of everything held, and is reported once.
  key(SDLK_DOWN, true);
  poll();
  window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  in = poll();
  EXPECT_TRUE(in.touch[2].released);
  EXPECT_TRUE(in.key_released(Key::Down));
  EXPECT_TRUE(p.take_focus_lost());
  EXPECT_FALSE(p.take_focus_lost());
}

TEST_F(SdlPlatformTest, AControllerPluggedInWhileRunningDrivesTheKeys) {
  open();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;  // virtual button i is button i
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = "test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);  // to set its state
  ASSERT_NE(stick, nullptr);
  InputState in = poll();  // the plug-in event

  auto button = [&](SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(stick, b, down ? SDL_PRESSED : SDL_RELEASED);
  };
  button(SDL_CONTROLLER_BUTTON_A, true);
  button(SDL_CONTROLLER_BUTTON_START, true);
  button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  in = poll();
  EXPECT_TRUE(in.key_pressed(Key::Space));
  EXPECT_TRUE(in.key_held(Key::Enter));
  EXPECT_TRUE(in.key_held(Key::Left));

  // The stick past the dead zone holds Left too; the D-pad letting go does not release it.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 8000);  // inside the dead zone
  in = poll();
  button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  in = poll();
  EXPECT_TRUE(in.key_held(Key::Left));
  EXPECT_FALSE(in.key_released(Key::Left));
  EXPECT_FALSE(in.key_held(Key::Down));

  button(SDL_CONTROLLER_BUTTON_B, true);
  button(SDL_CONTROLLER_BUTTON_BACK, true);
  button(SDL_CONTROLLER_BUTTON_B, false);
  in = poll();
  EXPECT_TRUE(in.key_held(Key::Back));

  // Unplugged: everything it held lets go.
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  in = poll();
  for (Key k : {Key::Space, Key::Enter, Key::Left, Key::Back}) {
    EXPECT_FALSE(in.key_held(k)) << int(k);
    EXPECT_TRUE(in.key_released(k)) << int(k);
  }
}

TEST_F(SdlPlatformTest, TheAudioDevicePullsFromTheMixer) {
  SdlPlatform& p = open(true);
  Mixer mixer;
  p.attach_mixer(mixer);
  ASSERT_TRUE(p.audio_open());
  SoundBuffer sound{"tone", std::vector<float>(kSampleRate / 20, 0.25f)};  // 50 ms
  const VoiceHandle h = mixer.play(sound, 1, 1, 1, false);
  ASSERT_TRUE(mixer.playing(h));
  // The dummy device consumes samples in real time; give it ample time to reach the end.
  const Uint64 until = SDL_GetTicks64() + 3000;
  while (mixer.playing(h) && SDL_GetTicks64() < until) SDL_Delay(10);
  EXPECT_FALSE(mixer.playing(h));
  p.detach_mixer();
}

TEST_F(SdlPlatformTest, WithoutAnAudioDeviceTheGameRunsSilently) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlPlatform& p = open(true);
  Mixer mixer;
  p.attach_mixer(mixer);
  EXPECT_FALSE(p.audio_open());
  SoundBuffer sound{"tone", std::vector<float>(100, 0.25f)};
  mixer.play(sound, 1, 1, 1, false);
  p.present(Image(kViewWidth, kViewHeight));
  EXPECT_TRUE(poll().held.none());
}

TEST_F(SdlPlatformTest, DeviceFactsClipboardAndStorage) {
  SdlPlatform& p = open();
  const DeviceInfo d = p.device();
  EXPECT_FALSE(d.mobile);
  const std::time_t t = std::time(nullptr);
  EXPECT_EQ(d.month, std::localtime(&t)->tm_mon + 1);
  EXPECT_NE(p.clock_seed(), p.clock_seed());

  // No picture in storage under that name: only the text is shared.
  const ShareResult shared = p.share("Glacimo", "I fell 120 m", "shot.png");
  EXPECT_TRUE(shared.ok);
  EXPECT_EQ(shared.message, "The text is copied to the clipboard.");
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "I fell 120 m");
  SDL_free(text);

  ASSERT_TRUE(p.storage().write("save.txt", "abc"));
  EXPECT_TRUE(fs::exists(folder_ / "save.txt"));
  EXPECT_EQ(p.storage().read("save.txt"), "abc");
}

// Ends the game after a few steps, and counts the game-end handlers.
int g_steps, g_game_ends;
class objSdlRunProbe : public Entity {
  GLACIMO_KIND(objSdlRunProbe, Entity)
 public:
  int end_after = 0;
  void on_step() override {
    if (++g_steps == end_after) world().end_game();
  }
  void on_game_end() override { ++g_game_ends; }
};

TEST_F(SdlPlatformTest, RunStopsWhenTheGameEndsOrTheWindowCloses) {
  SdlPlatform& p = open();
  {
    g_steps = g_game_ends = 0;
    Engine engine(&p, nullptr);
    engine.world().create<objSdlRunProbe>().end_after = 10;
    EXPECT_EQ(p.run(engine), 0);
    EXPECT_EQ(g_steps, 10);
    EXPECT_EQ(g_game_ends, 1);
  }
  {
    g_steps = g_game_ends = 0;
    Engine engine(&p, nullptr);
    engine.world().create<objSdlRunProbe>();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(p.run(engine), 0);
    EXPECT_EQ(g_steps, 0);
    EXPECT_EQ(g_game_ends, 1);  // closing the window still runs the game-end handlers
  }
}

}  // namespace
}  // namespace glacimo
