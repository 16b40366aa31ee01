// Start-up: from nothing to the first picture shown, headless (the assets loaded, the game put
// together, its first frame stepped, drawn and presented), and the asset load alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/assets/asset_bundle.hpp"
#include "engine/assets/assets.hpp"
#include "engine/audio/synth.hpp"
#include "frame/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "screens/screen_table.hpp"

namespace glacimo {
namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto assets = std::make_unique<Assets>();
    auto platform = std::make_unique<HeadlessPlatform>();
    assets->load_bundled(MusicRendering::kInBackground);
    auto game = std::make_unique<Game>(platform.get(), assets.get());
    add_game_screens(*game);
    game->world().start_screen(kStartScreen);
    game->step();
    benchmark::DoNotOptimize(platform->frames_presented());
    // Taking it all down (and whatever start-up left running) is not start-up.
    state.PauseTiming();
    game.reset();
    platform.reset();
    assets.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadAssets(benchmark::State& state) {
  for (auto _ : state) {
    auto assets = std::make_unique<Assets>();
    assets->load_bundled(MusicRendering::kInBackground);
    benchmark::DoNotOptimize(assets.get());
    state.PauseTiming();
    assets.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAssets)->Unit(benchmark::kMillisecond)->Iterations(5);

std::string_view bundled(std::string_view path) {
  for (const BundledAsset& f : bundled_assets())
    if (f.path == path) return f.text;
  return {};
}

// What the synthesizers cost on their own: every sound effect, and every music piece whole.
void BM_SynthesizeSounds(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(synthesize_sounds("sounds.txt", bundled("sounds.txt")));
}
BENCHMARK(BM_SynthesizeSounds)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SynthesizeMusic(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(synthesize_music("music.txt", bundled("music.txt")));
}
BENCHMARK(BM_SynthesizeMusic)->Unit(benchmark::kMillisecond)->Iterations(3);

// The music as the game makes it: preparing every piece to be played as it goes, and then
// making a second of each as the mixer reads it (the audio thread's share).
void BM_PrepareMusic(benchmark::State& state) {
  const MusicScore score("music.txt", bundled("music.txt"));
  for (auto _ : state)
    for (std::size_t i = 0; i < score.size(); ++i) benchmark::DoNotOptimize(score.stream(i));
}
BENCHMARK(BM_PrepareMusic)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StreamMusicSecond(benchmark::State& state) {
  const MusicScore score("music.txt", bundled("music.txt"));
  std::vector<std::shared_ptr<const StreamedSound>> pieces;
  std::vector<StreamReader*> readers;
  for (std::size_t i = 0; i < score.size(); ++i) {
    pieces.push_back(score.stream(i));
    readers.push_back(pieces.back()->acquire());
  }
  std::size_t at = 0;
  for (auto _ : state) {
    int sum = 0;
    for (std::size_t k = 0; k < kSampleRate; ++k, ++at)
      for (std::size_t i = 0; i < pieces.size(); ++i) sum += readers[i]->at(at % pieces[i]->size());
    benchmark::DoNotOptimize(sum);
  }
  state.counters["pieces"] = double(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) pieces[i]->release(readers[i]);
}
BENCHMARK(BM_StreamMusicSecond)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glacimo
