// Move generation speed of the point-board rules against the mailbox rules: perft from the
// start position. The point rules aim at no more than twice the mailbox time.
#include <benchmark/benchmark.h>

#include <memory>

#include "xqengine/CXQGame.h"
#include "xqengine/MailboxPerft.h"
#include "xqengine/PositionStruct.h"

namespace {

// Runs the two move generators over the same start position and checks their node counts against
// one table. The table is indexed by depth, from 1 node at depth 0 to 133,312,995 at depth 5, so a
// larger depth needs a new entry first. Both benchmarks hand their last count to report(), which
// marks a wrong one as an error.
constexpr uint64_t kStartCounts[6] = {1, 44, 1920, 79666, 3290240, 133312995};

void report(benchmark::State& state, uint64_t nodes, int depth) {
    if (nodes != kStartCounts[depth]) state.SkipWithError("wrong perft count");
    state.counters["nodes"] = static_cast<double>(nodes);
    // nodes is the count of a single run, so it is multiplied by the iterations before kIsRate
    // divides by the measured time.
    state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes) * state.iterations(),
                                               benchmark::Counter::kIsRate);
}

void BM_PointPerft(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    CXQGame game;
    game.InitGame();
    uint64_t nodes = 0;
    for (auto _ : state) {
        nodes = xqpoint::Perft(game, depth);
        benchmark::DoNotOptimize(nodes);
    }
    report(state, nodes, depth);
}

void BM_MailboxPerft(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    auto pos = std::make_unique<PositionStruct>();
    pos->InitZobrist();
    pos->Startup();
    uint64_t nodes = 0;
    for (auto _ : state) {
        nodes = MailboxPerft(*pos, depth);
        benchmark::DoNotOptimize(nodes);
    }
    report(state, nodes, depth);
}

// Both lists must use the same depths for the times to be comparable.
BENCHMARK(BM_PointPerft)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MailboxPerft)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
