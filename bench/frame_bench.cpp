// The cost of one whole frame (update and drawing) and of updating alone, for a world of
// moving, colliding, animated, drawn entities; and the allocations a frame makes.
#include <benchmark/benchmark.h>

#include "support/alloc_counter.hpp"
#include "support/busy_world.hpp"

namespace glacimo {
namespace {

void BM_Frame(benchmark::State& state) {
  Engine engine(nullptr, nullptr);
  test::fill_busy_world(engine, int(state.range(0)));
  const bool draw = state.range(1) != 0;
  for (int i = 0; i < 5; ++i) engine.step_world(draw);
  const auto before = test::allocation_count();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    engine.step_world(draw);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      double(test::allocation_count() - before) / double(frames ? frames : 1);
  state.counters["entities"] = double(engine.world().entity_count());
}
BENCHMARK(BM_Frame)
    ->ArgNames({"entities", "draw"})
    ->Args({100, 1})
    ->Args({500, 1})
    ->Args({1000, 1})
    ->Args({500, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glacimo
