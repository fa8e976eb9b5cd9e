// Move generation speed of the point-board rules: perft from the start position.
#include <benchmark/benchmark.h>

#include "xqengine/CXQGame.h"

namespace {

constexpr uint64_t kStartCounts[6] = {1, 44, 1920, 79666, 3290240, 133312995};

void BM_PointPerft(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    CXQGame game;
    game.InitGame();
    uint64_t nodes = 0;
    for (auto _ : state) {
        nodes = xqpoint::Perft(game, depth);
        benchmark::DoNotOptimize(nodes);
    }
    if (nodes != kStartCounts[depth]) state.SkipWithError("wrong perft count");
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes) * state.iterations(),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PointPerft)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
