// From confirm on the first messenger's login button to the drawn lobby: the desktop host runs
// headless against the local game server on loopback (started here); the time is the wall
// time between the host's two log lines, read as they come.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ServerSpawn.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_ConfirmLoginToDrawnLobby(benchmark::State& state) {
    pid_t server = -1;
    int out = -1;
    const int port = zorotest::spawnLocalServer(
        ZORO_LOCAL_GAMESERVER, {"--port", "0", "--http-port", "0", "--data", ":memory:"}, server,
        out);
    if (port <= 0) {
        state.SkipWithError("the local game server did not start");
        return;
    }
    char dir[] = "/tmp/zoro_bench_lobby_XXXXXX";
    const std::string data = mkdtemp(dir);
    // Down to the first messenger, confirm at 3 s of game time; the run ends by itself.
    const std::string cmd = std::string("ZORO_LOG=1 '") + ZORO_DESKTOP_PROGRAM +
                            "' --headless --host 127.0.0.1 --port " + std::to_string(port) +
                            " --data '" + data + "' --keys '20@2.5,23@3.0' --seconds 8 2>&1";
    for (auto _ : state) {
        std::filesystem::remove_all(data + "/data");
        FILE* host = popen(cmd.c_str(), "r");
        if (!host) {
            state.SkipWithError("no host");
            break;
        }
        Clock::time_point confirmed{};
        Clock::time_point drawn{};
        char line[4096];
        while (std::fgets(line, sizeof line, host)) {
            std::string l(line);
            if (confirmed == Clock::time_point{} &&
                l.find("first messenger login confirmed") != std::string::npos)
                confirmed = Clock::now();
            if (drawn == Clock::time_point{} && l.find("lobby drawn") != std::string::npos)
                drawn = Clock::now();
        }
        pclose(host);
        if (confirmed == Clock::time_point{} || drawn == Clock::time_point{}) {
            state.SkipWithError("the lobby was not reached");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(drawn - confirmed).count());
    }
    std::filesystem::remove_all(data);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    if (out >= 0) close(out);
}
BENCHMARK(BM_ConfirmLoginToDrawnLobby)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
