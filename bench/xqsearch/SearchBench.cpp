// The search at difficulty 8 with one second of think time: nodes per second and the depth
// reached, from the start position and two middle games.
#include <benchmark/benchmark.h>

#include <chrono>

#include "xqengine/CXQAI.h"
#include "xqengine/XqFen.h"

namespace {

const char* const kPositions[] = {
    "startpos",
    // Central cannon against screen horses, both sides developed.
    "r1bakab1r/9/1cn3nc1/p1p1p1p1p/9/2P6/P3P1P1P/1CN1C1N2/9/R1BAKAB1R b",
    // Open middle game with rooks across the river.
    "2bakab2/9/2n1c1n2/p3p3p/2p3R2/9/P1r1P3P/2N1C1N2/4A4/2BAK1B2 w",
};

void BM_SearchOneSecond(benchmark::State& state) {
    XqFenBoard board;
    if (!ParseXqFen(kPositions[state.range(0)], board)) {
        state.SkipWithError("bad position");
        return;
    }
    unsigned char squares[256];
    board.ToMailbox(squares);
    CXQAI::pos.InitZobrist();
    CXQAI::SetDifficulty(AI_DIFFICULTY_8);
    CXQAI::SetThinkOverTime(1);
    std::int64_t nodes = 0;
    double seconds = 0;
    int depth = 0;
    for (auto _ : state) {
        CXQAI::AIStartByData(squares, board.blackToMove);
        const auto start = std::chrono::steady_clock::now();
        CXQAI::SearchMain(nullptr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        nodes += CXQAI::m_nodeCount;
        depth = CXQAI::m_depthReached;
        benchmark::DoNotOptimize(CXQAI::Search.bestMove);
    }
    state.counters["nps"] = benchmark::Counter(seconds > 0 ? nodes / seconds : 0);
    state.counters["depth"] = depth;
}

}  // namespace

BENCHMARK(BM_SearchOneSecond)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);
