// The chapter map once it is built: time and heap allocations of one 60 Hz frame while the map
// scrolls a page (the remote's up and down keys), and the time to build a map.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "CountingNew.h"
#include "campaign/PveMapScene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"

namespace {

struct Setup {
    std::string data;
    PveMapScene* map = nullptr;

    Setup() {
        char dir[] = "/tmp/zoro_bench_campaign_XXXXXX";
        data = mkdtemp(dir);
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(ZORO_BUILD_RESOURCES) + "/"});
        files->setWritablePath(data + "/");
        engine::Director* d = engine::Director::getInstance();
        engine::GLView* view = engine::GLView::create("bench");
        view->setFrameSize(1400, 800);
        view->setDesignResolutionSize(1400, 800, engine::ResolutionPolicy::SHOW_ALL);
        d->setOpenGLView(view);
        d->startOffscreenRendering(1400, 800);
        PVEInfoModel::Get()->clearPVEConfig();
        PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.iCurrentPVELevel = 15;
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
        map = PveMapScene::create(0);
        d->runWithScene(map);
        // The entry scroll and the flag's first loop are over.
        for (int i = 0; i < 120; ++i) d->mainLoop(1.0f / 60);
    }
    ~Setup() {
        engine::Director::destroyInstance();
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(data);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// A page scroll takes 0.3 s (18 frames); a new one starts, up or down, when it ends.
void BM_MapScrollFrame(benchmark::State& state) {
    Setup& s = setup();
    engine::Director* d = engine::Director::getInstance();
    unsigned long long allocs = 0, frames = 0;
    int page = 2;
    for (auto _ : state) {
        if (frames % 18 == 0) {
            state.PauseTiming();
            page = page == 2 ? 3 : 2;
            s.map->scrollToPage(page);
            state.ResumeTiming();
        }
        unsigned long long before = g_allocs;
        d->mainLoop(1.0f / 60);
        allocs += g_allocs - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
    state.counters["frame_budget_ms"] = 1000.0 / 60;
}
BENCHMARK(BM_MapScrollFrame)->Unit(benchmark::kMillisecond);

void BM_BuildMap(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        PveMapScene* map = PveMapScene::create(0);
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        map->retain();
        map->release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildMap)->Unit(benchmark::kMillisecond);

}  // namespace
