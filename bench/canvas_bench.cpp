// Renderer costs in a frame of the game's view (180 x 320): many sprites, and a screen of text.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/gfx/canvas.hpp"

namespace glacimo {
namespace {

constexpr int kViewW = 180, kViewH = 320;

// A 16 x 16 picture with an opaque disc and a transparent surround, like most game sprites.
Sprite ball() {
  Sprite s;
  s.width = s.height = 16;
  s.origin_x = 8, s.origin_y = 16;
  Image img(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int dx = 2 * x - 15, dy = 2 * y - 15;
      if (dx * dx + dy * dy <= 15 * 15)
        img.at(x, y) = {std::uint8_t(x * 16), 90, std::uint8_t(y * 16), 255};
    }
  s.frames.push_back(img);
  return s;
}

// Glyphs 4 to 6 pixels wide and 8 high, every other pixel set.
Font font() {
  Font f;
  f.line_height = 8;
  f.spacing = 1;
  for (int c = Font::kFirstChar; c <= Font::kLastChar; ++c) {
    Glyph& g = f.glyphs[size_t(c - Font::kFirstChar)];
    g.width = c == ' ' ? 3 : 4 + c % 3;
    g.image = Image(6, 8);
    if (c == ' ') continue;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < g.width; ++x)
        if ((x + y + c) % 2) g.image.at(x, y) = opaque(kWhite);
  }
  return f;
}

// 0: plain, 1: mirrored, 2: tinted at half opacity, 3: rotated and scaled.
void BM_Sprites500(benchmark::State& state) {
  Canvas canvas(kViewW, kViewH);
  Sprite s = ball();
  SpriteStyle style;
  switch (state.range(0)) {
    case 1:
      style.xscale = -1;
      break;
    case 2:
      style.tint = {200, 150, 255}, style.alpha = 0.5;
      break;
    case 3:
      style.angle = 30, style.xscale = style.yscale = 1.5;
      break;
    default:
      break;
  }
  for (auto _ : state) {
    canvas.clear(kSky);
    unsigned seed = 1;
    for (int i = 0; i < 500; ++i) {
      seed = seed * 1664525u + 1013904223u;
      double x = (seed >> 8) % (kViewW + 16);
      double y = (seed >> 20) % (kViewH + 16);
      canvas.draw_sprite(s, x, y, style);
    }
    benchmark::DoNotOptimize(canvas.frame().data());
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Sprites500)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// A full screen of wrapped, centred text: 36 lines of about 30 characters.
void BM_TextScreen(benchmark::State& state) {
  Canvas canvas(kViewW, kViewH);
  Font f = font();
  canvas.set_font(&f);
  std::string text;
  for (int i = 0; i < 18; ++i)
    text += "A PENGUIN FALLS DOWN THE SHAFT AND PICKS UP COINS ON THE WAY ";
  double scale = double(state.range(0));
  for (auto _ : state) {
    canvas.clear(kInk);
    canvas.draw_text(kViewW / 2.0, kViewH / 2.0, text, scale, scale, -1, 170 / scale);
    benchmark::DoNotOptimize(canvas.frame().data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
  state.counters["lines"] = canvas.text_height(text, -1, 170 / scale) / f.line_height;
}
BENCHMARK(BM_TextScreen)->Arg(1)->Arg(2);

}  // namespace
}  // namespace glacimo
