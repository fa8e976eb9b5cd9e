// A move played on one desktop host, drawn on the other: both hosts run headless at 60 frames
// a second against the local game server program on loopback (started here) and play a scripted
// game, the knights going out and home again. Each iteration is one ply: from the moment its
// last remote key (the confirm on the destination) is written to the mover's input to the other
// host's log line written once the frame showing the move is drawn. The median and the 99th
// percentile over the game are reported as counters.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ServerSpawn.h"
#include "TablePlayer.h"

namespace {

using zorotest::Player;
using zorotest::Ply;

// Red's and black's left knights out and home: legal again and again, nothing captured.
const Ply kShuffle[] = {{{2, 1}, {3, 3}}, {{2, 10}, {3, 8}}, {{3, 3}, {2, 1}}, {{3, 8}, {2, 10}}};
constexpr int kPlies = 48;  // under the 60 quiet moves that end a game as a draw

void BM_MoveKeyToTheOtherHostsDrawnFrame(benchmark::State& state) {
    pid_t server = -1;
    int out = -1;
    const int port = zorotest::spawnLocalServer(ZORO_LOCAL_GAMESERVER,
                                                {"--port", "0", "--http-port", "0", "--data",
                                                 ":memory:", "--no-bots", "--log-level", "error"},
                                                server, out);
    if (port <= 0) {
        state.SkipWithError("the local game server did not start");
        return;
    }
    char dir[] = "/tmp/zoro_bench_table_XXXXXX";
    const std::string root = mkdtemp(dir);
    Player a(ZORO_DESKTOP_PROGRAM, "a", root, std::to_string(port));
    Player b(ZORO_DESKTOP_PROGRAM, "b", root, std::to_string(port));
    bool ready = a.start() && b.start() && a.sitAndBegin() && b.sitAndBegin() && a.gameBegan(0) &&
                 b.gameBegan(0) && a.red != b.red;
    if (!ready) state.SkipWithError("the two hosts did not begin a game");
    std::vector<double> ms;
    size_t ply = 0;
    for (auto _ : state) {
        if (!ready) break;
        Player& red = a.red ? a : b;
        Player& black = a.red ? b : a;
        Player& mover = ply % 2 == 0 ? red : black;
        Player& other = ply % 2 == 0 ? black : red;
        const size_t from = other.host().lineCount();
        if (!mover.play(kShuffle[ply % std::size(kShuffle)])) {
            state.SkipWithError("a move was not sent");
            break;
        }
        const int i = other.host().waitFor("the opponent's move drawn", zorotest::kHostBound, from);
        if (i < 0) {
            state.SkipWithError("a move was not drawn on the other host");
            break;
        }
        const double s = std::chrono::duration<double>(
                             other.host().lineTime(static_cast<size_t>(i)) - mover.lastKeyAt)
                             .count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000);
        ++ply;
    }
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["max_ms"] = ms.back();
    }
    a.host().finish();
    b.host().finish();
    std::filesystem::remove_all(root);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    if (out >= 0) close(out);
}
BENCHMARK(BM_MoveKeyToTheOtherHostsDrawnFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kPlies);

}  // namespace
