// Drawing costs of real busy frames, set against two yardsticks measured in the same run: one
// copy of a whole frame (the memory-write floor) and SDL2's software renderer drawing the same
// pictures at the same places (SDL_CreateSoftwareRenderer on a surface of the frame's format).
//
// Each episode's frame is a moment of a bot's run six seconds in (a fixed seed, every upgrade
// owned), the same moment the golden pictures show. Counters, in microseconds unless named:
//   BM_WholeFrame     p50_us: the world's whole drawing pass; floors: p50 in frame copies;
//                     sprites300_sdl_us and vs_sdl300: SDL drawing 300 plain 16 x 16 sprites,
//                     and the frame's cost as a share of that
//   BM_Backdrop       p50_us and floors: the clear and the backdrop's layers behind and in front;
//                     behind_us and front_us: the two parts alone (behind: the composed
//                     picture copied, as in every frame where no layer moved a whole pixel)
//   BM_RecordedFrame  ours_us, sdl_us, ratio: the frame's recorded drawing steps replayed
//                     through our blitter and through SDL (shapes other than filled rectangles
//                     are not replayed: skipped counts them)
//   BM_Sprites300     ours_us, sdl_us, ratio for 300 16 x 16 sprites, plain, mirrored, tinted
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "bot.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/raster.hpp"
#include "frame/control.hpp"
#include "support/game_fixture.hpp"

namespace glacimo {
namespace {

using Clock = std::chrono::steady_clock;

double micros_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Times `body` `n` times and returns the median in microseconds.
template <typename F>
double p50(int n, F&& body) {
  std::vector<double> t;
  t.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const auto t0 = Clock::now();
    body();
    t.push_back(micros_since(t0));
  }
  return median(std::move(t));
}

// One copy of a whole frame: the least any drawing of every pixel can cost.
double frame_copy_us() {
  static const double us = [] {
    Image from(kViewWidth, kViewHeight, {1, 2, 3, 255}), to(kViewWidth, kViewHeight);
    return p50(2000, [&] {
      std::memcpy(to.data(), from.data(), sizeof(Pixel) * size_t(kViewWidth) * kViewHeight);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    });
  }();
  return us;
}

// An episode's run, played to its busy moment and kept alive with its recorded drawing.
struct BusyFrame {
  test::GameFixture fixture;
  std::vector<raster::DrawOp> ops;
  explicit BusyFrame(int lvl) {
    fixture.platform->set_clock_seed(20240917);
    Game& g = fixture.start();
    fixture.frames(1);
    fixture.state().lvl = lvl;
    if (auto* control = fixture.world().first<objControl>()) control->loadEpisode();
    own_every_upgrade(fixture.state());
    fixture.world().start_screen("level");
    Bot bot(20240917);
    for (int i = 0; i < 6 * kFramesPerSecond; ++i) {
      bot.act(fixture.world(), *fixture.platform);
      g.step();
    }
    ops.reserve(4096);
    g.canvas().record_into(&ops);
    fixture.world().draw(g.canvas());
    g.canvas().record_into(nullptr);
  }
  Canvas& canvas() { return fixture.game->canvas(); }
  World& world() { return fixture.world(); }
};

BusyFrame& busy(int lvl) {
  static std::map<int, std::unique_ptr<BusyFrame>> frames;
  auto& f = frames[lvl];
  if (!f) f = std::make_unique<BusyFrame>(lvl);
  return *f;
}

// SDL2's software renderer drawing into a surface of the frame's size and byte order, with a
// texture of the same format for every picture it is given.
class SdlRenderer {
 public:
  SdlRenderer() {
    surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, kViewWidth, kViewHeight, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
  }
  ~SdlRenderer() {
    for (auto& [key, t] : textures_) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;
  bool ok() const { return renderer_ != nullptr; }
  SDL_Renderer* renderer() { return renderer_; }

  // The picture as a texture; a silhouette one (white where it is opaque) for flat drawing,
  // which the colour modulation then paints.
  SDL_Texture* texture(const Image* img, bool flat) {
    SDL_Texture*& t = textures_[{img, flat}];
    if (t != nullptr) return t;
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img->width(),
                          img->height());
    std::vector<Pixel> px(img->data(), img->data() + size_t(img->width()) * img->height());
    if (flat)
      for (Pixel& p : px) p = {255, 255, 255, p.a};
    SDL_UpdateTexture(t, nullptr, px.data(), img->width() * int(sizeof(Pixel)));
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }

  // A run table as a picture: opaque where the table has runs.
  const Image* mask(const raster::RowSpans* spans) {
    std::unique_ptr<Image>& m = masks_[spans];
    if (m) return m.get();
    int w = 0;
    for (int y = 0; y < spans->rows(); ++y)
      for (const raster::Span* r = spans->begin(y); r != spans->end(y); ++r)
        w = std::max(w, r->x + r->n);
    m = std::make_unique<Image>(std::max(w, 1), std::max(spans->rows(), 1));
    raster::fill_spans(*m, *spans, 0, 0, kWhite);
    return m.get();
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::map<std::pair<const Image*, bool>, SDL_Texture*> textures_;
  std::map<const raster::RowSpans*, std::unique_ptr<Image>> masks_;
};

// A recorded step in SDL's terms, worked out before timing.
struct SdlOp {
  SDL_Texture* texture = nullptr;  // nullptr: a filled rectangle
  SDL_Rect src{}, dst{};
  SDL_Point centre{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  Color colour;
  unsigned alpha = 255;
};

std::vector<SdlOp> to_sdl(SdlRenderer& sdl, const std::vector<raster::DrawOp>& ops, int& skipped) {
  std::vector<SdlOp> out;
  skipped = 0;
  for (const raster::DrawOp& op : ops) {
    SdlOp s;
    s.colour = op.colour;
    s.alpha = op.alpha;
    if (op.fill) {
      s.dst = {op.x0, op.y0, op.x1 - op.x0 + 1, op.y1 - op.y0 + 1};
      out.push_back(s);
      continue;
    }
    if (op.spans != nullptr) {
      // A baked outline: SDL draws it as a picture of its runs.
      const Image* mask = sdl.mask(op.spans);
      s.texture = sdl.texture(mask, true);
      s.src = {0, 0, mask->width(), mask->height()};
      s.dst = {op.x0, op.y0, mask->width(), mask->height()};
      out.push_back(s);
      continue;
    }
    const raster::Blit& b = op.blit;
    if (b.src == nullptr) {
      ++skipped;
      continue;
    }
    const bool flat = b.paint == raster::Paint::Flat;
    s.texture = sdl.texture(b.src, flat);
    s.colour = b.paint == raster::Paint::Plain ? kWhite : b.colour;
    s.alpha = b.alpha;
    const double ax = std::abs(b.xscale), ay = std::abs(b.yscale);
    const double ox = b.xscale > 0 ? b.origin_x : b.src_w - b.origin_x;
    const double oy = b.yscale > 0 ? b.origin_y : b.src_h - b.origin_y;
    s.src = {0, 0, b.src_w, b.src_h};
    s.dst = {int(b.x - ox * ax), int(b.y - oy * ay), int(b.src_w * ax + 0.5),
             int(b.src_h * ay + 0.5)};
    s.centre = {int(ox * ax), int(oy * ay)};
    s.angle = -b.angle;  // SDL turns clockwise
    s.flip = SDL_RendererFlip((b.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                              (b.yscale < 0 ? SDL_FLIP_VERTICAL : 0));
    out.push_back(s);
  }
  return out;
}

void draw_sdl(SDL_Renderer* r, const std::vector<SdlOp>& ops) {
  for (const SdlOp& s : ops) {
    if (s.texture == nullptr) {
      SDL_SetRenderDrawBlendMode(r, s.alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r, s.colour.r, s.colour.g, s.colour.b, Uint8(s.alpha));
      SDL_RenderFillRect(r, &s.dst);
      continue;
    }
    SDL_SetTextureColorMod(s.texture, s.colour.r, s.colour.g, s.colour.b);
    SDL_SetTextureAlphaMod(s.texture, Uint8(s.alpha));
    if (s.angle == 0 && s.flip == SDL_FLIP_NONE) {
      SDL_RenderCopy(r, s.texture, &s.src, &s.dst);
    } else {
      SDL_RenderCopyEx(r, s.texture, &s.src, &s.dst, s.angle, &s.centre, s.flip);
    }
  }
}

// A game sprite of 16 x 16 (the penguin), for the sprite counts.
const Sprite& small_sprite() {
  const Sprite* s = test::game_assets().find_sprite("spr_penguin_idle");
  if (s == nullptr || s->width != 16 || s->height != 16)
    s = test::game_assets().find_sprite("spr_demon_idle");
  return *s;
}

// 300 sprites at pseudo-random places over the view, the same for both renderers.
constexpr int kSprites = 300;

struct Place {
  int x, y;
};
const std::vector<Place>& places() {
  static const std::vector<Place> p = [] {
    std::vector<Place> out;
    unsigned seed = 1;
    for (int i = 0; i < kSprites; ++i) {
      seed = seed * 1664525u + 1013904223u;
      out.push_back(
          {int((seed >> 8) % (kViewWidth + 16)) - 8, int((seed >> 20) % (kViewHeight + 16)) - 8});
    }
    return out;
  }();
  return p;
}

// 0 plain, 1 mirrored, 2 tinted.
SpriteStyle sprite_style(int variant) {
  SpriteStyle st;
  if (variant == 1) st.xscale = -1;
  if (variant == 2) st.tint = {200, 150, 255};
  return st;
}

double sdl_sprites_us(SdlRenderer& sdl, int variant) {
  const Sprite& s = small_sprite();
  const SpriteStyle st = sprite_style(variant);
  SDL_Texture* t = sdl.texture(&s.frames[0], false);
  SDL_SetTextureColorMod(t, st.tint.r, st.tint.g, st.tint.b);
  SDL_SetTextureAlphaMod(t, 255);
  const SDL_Rect src{0, 0, 16, 16};
  const SDL_RendererFlip flip = variant == 1 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  return p50(200, [&] {
    for (const Place& p : places()) {
      const SDL_Rect dst{p.x, p.y, 16, 16};
      if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopy(sdl.renderer(), t, &src, &dst);
      } else {
        SDL_RenderCopyEx(sdl.renderer(), t, &src, &dst, 0, nullptr, flip);
      }
    }
  });
}

double our_sprites_us(Canvas& canvas, int variant) {
  const Sprite& s = small_sprite();
  const SpriteStyle st = sprite_style(variant);
  canvas.set_offset(0, 0);
  return p50(200, [&] {
    for (const Place& p : places()) canvas.draw_sprite(s, p.x + s.origin_x, p.y + s.origin_y, st);
    benchmark::DoNotOptimize(canvas.frame().data());
  });
}

void BM_WholeFrame(benchmark::State& state) {
  BusyFrame& f = busy(int(state.range(0)));
  SdlRenderer sdl;
  double us = 0, sdl300 = sdl.ok() ? sdl_sprites_us(sdl, 0) : 0;
  for (auto _ : state) us = p50(50, [&] { f.world().draw(f.canvas()); });
  state.counters["p50_us"] = us;
  state.counters["floors"] = us / frame_copy_us();
  state.counters["sprites300_sdl_us"] = sdl300;
  state.counters["vs_sdl300"] = sdl300 > 0 ? us / sdl300 : 0;
}
BENCHMARK(BM_WholeFrame)->ArgName("episode")->DenseRange(1, 4)->Iterations(4);

void BM_Backdrop(benchmark::State& state) {
  BusyFrame& f = busy(int(state.range(0)));
  Canvas& c = f.canvas();
  const Backdrop& b = f.world().backdrop;
  c.set_offset(0, 0);
  double us = 0;
  for (auto _ : state)
    us = p50(200, [&] {
      if (!c.backdrop_covers(b)) c.clear(b.clear);
      c.draw_backdrop(b, false);
      c.draw_backdrop(b, true);
      benchmark::DoNotOptimize(c.frame().data());
    });
  state.counters["p50_us"] = us;
  state.counters["floors"] = us / frame_copy_us();
  {
    state.counters["behind_us"] = p50(2000, [&] {
      if (!c.backdrop_covers(b)) c.clear(b.clear);
      c.draw_backdrop(b, false);
      benchmark::DoNotOptimize(c.frame().data());
    });
    state.counters["front_us"] = p50(2000, [&] {
      c.draw_backdrop(b, true);
      benchmark::DoNotOptimize(c.frame().data());
    });
  }
}
BENCHMARK(BM_Backdrop)->ArgName("episode")->DenseRange(1, 4)->Iterations(4);

void BM_RecordedFrame(benchmark::State& state) {
  BusyFrame& f = busy(int(state.range(0)));
  SdlRenderer sdl;
  if (!sdl.ok()) {
    state.SkipWithError("no SDL software renderer");
    return;
  }
  int skipped = 0;
  const std::vector<SdlOp> sdl_ops = to_sdl(sdl, f.ops, skipped);
  Image frame(kViewWidth, kViewHeight);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    ours = p50(50, [&] {
      for (const raster::DrawOp& op : f.ops) {
        if (op.fill) {
          for (int y = std::max(op.y0, 0); y <= std::min(op.y1, kViewHeight - 1); ++y)
            for (int x = std::max(op.x0, 0); x <= std::min(op.x1, kViewWidth - 1); ++x)
              raster::blend(frame.row(y)[x], op.colour.r, op.colour.g, op.colour.b, op.alpha);
        } else if (op.spans != nullptr) {
          raster::fill_spans(frame, *op.spans, op.x0, op.y0, op.colour);
        } else {
          raster::blit(frame, op.blit);
        }
      }
      benchmark::DoNotOptimize(frame.data());
    });
    theirs = p50(50, [&] { draw_sdl(sdl.renderer(), sdl_ops); });
  }
  state.counters["ours_us"] = ours;
  state.counters["sdl_us"] = theirs;
  state.counters["ratio"] = ours / theirs;
  state.counters["steps"] = double(f.ops.size());
  state.counters["skipped"] = skipped;
}
BENCHMARK(BM_RecordedFrame)->ArgName("episode")->DenseRange(1, 4)->Iterations(4);

void BM_Sprites300(benchmark::State& state) {
  SdlRenderer sdl;
  if (!sdl.ok()) {
    state.SkipWithError("no SDL software renderer");
    return;
  }
  Canvas canvas(kViewWidth, kViewHeight);
  canvas.clear(kSky);
  const int variant = int(state.range(0));
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    ours = our_sprites_us(canvas, variant);
    theirs = sdl_sprites_us(sdl, variant);
  }
  state.counters["ours_us"] = ours;
  state.counters["sdl_us"] = theirs;
  state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_Sprites300)->ArgName("plain_mirrored_tinted")->DenseRange(0, 2)->Iterations(4);

}  // namespace
}  // namespace glacimo
