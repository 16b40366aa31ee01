// A window with a test scene for the desktop backend: a pixel grid to judge the scaling, a
// bar that moves one pixel a step, a square the arrow keys move, lamps for the held keys,
// crosses where touch points are, the step count in binary, and a beep on Space.
//
//   glacimo_sdl_demo [--steps N]   (quits after N steps; Escape or Backspace quits too)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/engine.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace glacimo {
namespace {

SdlPlatform* g_platform = nullptr;
std::uint64_t g_quit_after = 0;

void fill(Image& f, int x, int y, int w, int h, Pixel p) {
  for (int j = std::max(0, y); j < std::min(f.height(), y + h); ++j)
    for (int i = std::max(0, x); i < std::min(f.width(), x + w); ++i) f.at(i, j) = p;
}

constexpr Pixel kWhitePx{255, 255, 255, 255};
constexpr Pixel kInkPx{69, 40, 60, 255};
constexpr Pixel kLampOff{40, 40, 60, 255};
constexpr Pixel kLampOn{255, 210, 60, 255};
constexpr Pixel kTouchPx[4] = {
    {255, 60, 60, 255}, {60, 255, 60, 255}, {60, 120, 255, 255}, {255, 60, 255, 255}};
// Backdrops the arrow keys step through, so a screenshot shows that a press arrived.
constexpr Color kBackdrops[] = {kSky, {90, 150, 110}, {150, 110, 170}, {200, 140, 90}};

class objSdlDemo : public Entity {
  GLACIMO_KIND(objSdlDemo, Entity)
 public:
  double px = 84, py = 150;
  int bar = 0, bar_dir = 1;
  int backdrop = 0;
  bool yellow = false;
  int focus_flash = 0;
  SoundBuffer beep;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

  void on_create() override {
    beep.name = "beep";
    const int n = kSampleRate / 10;
    beep.samples.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
      const double env = 1.0 - double(i) / n;
      beep.samples[size_t(i)] = float(0.3 * env * std::sin(2 * M_PI * 880.0 * i / kSampleRate));
    }
  }

  void on_step() override {
    const InputState& in = engine().input();
    px += 1.5 * (in.key_held(Key::Right) - in.key_held(Key::Left));
    py += 1.5 * (in.key_held(Key::Down) - in.key_held(Key::Up));
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down})
      if (in.key_pressed(k)) backdrop = (backdrop + 1) % int(std::size(kBackdrops));
    world().backdrop.clear = kBackdrops[backdrop];
    if (in.key_pressed(Key::Space)) {
      yellow = !yellow;
      engine().mixer().play(beep, 1, 1, 1, false);
    }
    if (in.key_pressed(Key::Enter)) g_platform->set_fullscreen(!g_platform->fullscreen());
    if (in.key_pressed(Key::Back)) world().end_game();
    for (const TouchPoint& t : in.touch)
      if (t.pressed) std::printf("touch at %.1f, %.1f\n", t.x, t.y), std::fflush(stdout);
    if (g_platform->take_focus_lost()) {
      focus_flash = 90;
      std::printf("focus lost\n");
      std::fflush(stdout);
    }
    if (focus_flash > 0) --focus_flash;

    bar += bar_dir;
    if (bar <= 0 || bar >= kViewWidth - 4) bar_dir = -bar_dir;

    const std::uint64_t f = world().frame();
    if (f % 300 == 0 || f == g_quit_after) {
      const double s =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      std::printf("%llu steps in %.2f s: %.2f a second\n", (unsigned long long)f, s, f / s);
      std::fflush(stdout);
    }
    if (g_quit_after != 0 && f >= g_quit_after) world().end_game();
  }

  void on_draw_overlay(Canvas& canvas) override {
    Image& f = canvas.frame();
    const int w = f.width(), h = f.height();
    // A one-pixel frame: every edge of the view must show.
    fill(f, 0, 0, w, 1, kWhitePx);
    fill(f, 0, h - 1, w, 1, kWhitePx);
    fill(f, 0, 0, 1, h, kWhitePx);
    fill(f, w - 1, 0, 1, h, kWhitePx);
    // A checker of single pixels: blurred scaling would turn it grey.
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) f.at(4 + i, 4 + j) = (i + j) % 2 ? kWhitePx : kInkPx;
    fill(f, bar, 30, 4, 16, kInkPx);
    fill(f, int(std::lround(px)), int(std::lround(py)), 12, 12,
         yellow ? kLampOn : Pixel{230, 60, 40, 255});
    // Lamps for the held keys, in the order Left, Right, Up, Down, Space, Enter, Back.
    const InputState& in = engine().input();
    for (int k = 0; k < int(Key::Count); ++k)
      fill(f, 8 + k * 12, 280, 9, 9, in.key_held(Key(k)) ? kLampOn : kLampOff);
    for (int t = 0; t < InputState::kTouchPoints; ++t) {
      const TouchPoint& p = in.touch[size_t(t)];
      if (!p.held) continue;
      const int x = int(std::floor(p.x)), y = int(std::floor(p.y));
      fill(f, x - 4, y, 9, 1, kTouchPx[t]);
      fill(f, x, y - 4, 1, 9, kTouchPx[t]);
    }
    // The step count in binary, lowest bit at the left.
    const std::uint64_t n = world().frame();
    for (int b = 0; b < 16; ++b) fill(f, 8 + b * 10, 300, 8, 8, (n >> b) & 1 ? kWhitePx : kInkPx);
    if (focus_flash > 0) fill(f, 1, 1, w - 2, 3, {255, 40, 40, 255});
  }
};

Image demo_icon() {
  Image icon(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double dx = x - 15.5, dy = y - 15.5, r = std::sqrt(dx * dx + dy * dy);
      if (r < 15) icon.at(x, y) = r < 9 && dy > -4 ? kWhitePx : kInkPx;
    }
  return icon;
}

}  // namespace
}  // namespace glacimo

int main(int argc, char** argv) {
  using namespace glacimo;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--steps") == 0)
      g_quit_after = std::strtoull(argv[i + 1], nullptr, 10);
  try {
    SdlPlatform platform;
    g_platform = &platform;
    platform.set_icon(demo_icon());
    Engine engine(&platform, nullptr);
    engine.world().create<objSdlDemo>();
    std::printf("vsync %s, display %d Hz, audio %s, storage %s\n", platform.vsync() ? "on" : "off",
                platform.refresh_rate(), platform.audio_open() ? "open" : "silent",
                platform.storage().path("").c_str());
    std::fflush(stdout);
    return platform.run(engine);
  } catch (const SdlError& e) {
    std::fprintf(stderr, "glacimo_sdl_demo: %s\n", e.what());
    return 1;
  }
}
