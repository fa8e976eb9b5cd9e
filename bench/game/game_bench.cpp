// The first playable game's timings: the desktop host from its start to the first drawn frame
// of the login screen; confirm on a difficulty to the drawn board; and frames drawn while the
// engine thinks at the highest difficulty (the search runs on its worker).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "single/DanjiGameScene.h"
#include "single/SingleSelectScene.h"
#include "xqengine/CXQAI.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void setUpDirector(const std::string& data) {
    engine::Director::destroyInstance();
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({std::string(ZORO_BUILD_RESOURCES) + "/"});
    files->setWritablePath(data + "/");
    engine::Director* d = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("bench");
    view->setFrameSize(1400, 800);
    view->setDesignResolutionSize(1400, 800, engine::ResolutionPolicy::SHOW_ALL);
    d->setOpenGLView(view);
    d->startOffscreenRendering(1400, 800);
}

std::string tempDir() {
    char dir[] = "/tmp/zoro_bench_XXXXXX";
    return mkdtemp(dir);
}

// The host process from its start until it has drawn the login screen: the splash takes two
// seconds of game time, which a headless run steps through as fast as it draws.
void BM_HostStartToFirstLoginFrame(benchmark::State& state) {
    std::string data = tempDir();
    const std::string cmd = std::string("'") + ZORO_DESKTOP_PROGRAM +
                            "' --headless --frames 122 --data '" + data + "' > /dev/null 2>&1";
    for (auto _ : state) {
        Clock::time_point t = Clock::now();
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("host failed");
        state.SetIterationTime(msSince(t) / 1000);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_HostStartToFirstLoginFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Confirm on the first difficulty until the frame that draws the table with its board file.
void BM_ConfirmDifficultyToDrawnBoard(benchmark::State& state) {
    std::string data = tempDir();
    for (auto _ : state) {
        state.PauseTiming();
        setUpDirector(data);
        engine::Director* d = engine::Director::getInstance();
        SingleSelectScene* select = SingleSelectScene::create();
        d->runWithScene(select);
        d->mainLoop(1.0f / 60);
        state.ResumeTiming();
        select->receiveKeyCode(23);
        DanjiGameScene* table = nullptr;
        for (int i = 0; i < 30; ++i) {
            d->mainLoop(1.0f / 60);
            table = dynamic_cast<DanjiGameScene*>(d->getRunningScene());
            if (table && table->boardRoot()) {
                d->mainLoop(1.0f / 60);  // the frame that draws it
                break;
            }
        }
        if (!table || !table->boardRoot()) state.SkipWithError("no board");
        state.PauseTiming();
        engine::Director::destroyInstance();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ConfirmDifficultyToDrawnBoard)->Unit(benchmark::kMillisecond)->Iterations(10);

// The engine at the highest difficulty answers within its time while frames keep coming at
// 60 Hz: the longest frame and the time to the answer are the counters.
void BM_SearchWhileDrawing(benchmark::State& state) {
    std::string data = tempDir();
    for (auto _ : state) {
        setUpDirector(data);
        engine::Director* d = engine::Director::getInstance();
        CXQAI::SetDifficulty(AI_DIFFICULTY_8);
        CXQAI::SetThinkOverTime(8);
        DanjiGameScene* table = DanjiGameScene::create();
        d->runWithScene(table);
        for (int i = 0; i < 10; ++i) d->mainLoop(1.0f / 60);
        table->receiveKeyCode(23);
        for (int i = 0; i < 70; ++i) d->mainLoop(1.0f / 60);
        table->clickSquare(10, 5);  // the cannon on the screen's right ...
        table->clickSquare(7, 5);   // ... to the centre: the engine's turn
        Clock::time_point asked = Clock::now();
        double longest = 0;
        Clock::time_point next = Clock::now();
        while (table->engineMoves() == 0 && msSince(asked) < 20000) {
            Clock::time_point f = Clock::now();
            d->mainLoop(1.0f / 60);
            longest = std::max(longest, msSince(f));
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        state.counters["answer_ms"] = msSince(asked);
        state.counters["longest_frame_ms"] = longest;
        if (table->engineMoves() == 0) state.SkipWithError("no answer");
        CXQAI::setThreadNeedQuit(true);
        engine::Director::destroyInstance();
        CXQAI::WaitWorkerIdle();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_SearchWhileDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
