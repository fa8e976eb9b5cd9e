// The online table once it is set up: heap allocations (and time) of the one-second tick with
// the player's clock running, and of one drawn frame of the board with its 32 men.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "CountingNew.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SceneReader.h"
#include "engine/ui/Widget.h"
#include "env/SettingValues.h"
#include "table/BaseGame.h"
#include "table/XqPiece.h"
#include "util/Utils.h"

namespace {

uint64_t g_nowMs = 1'700'000'000'000ULL;
uint64_t now() {
    return g_nowMs;
}

class BenchTable : public BaseGame {
  public:
    // Looks in the board scene first and in the overlay second, so the board wins if both hold the
    // tag. It returns null until build() has loaded the board, even for a tag in the overlay.
    engine::Armature* getArmatureByID(int tag) override {
        if (!m_board) return nullptr;
        if (engine::Armature* a = engine::SceneReader::armatureOfChild(m_board, tag)) return a;
        return m_overlay ? engine::SceneReader::armatureOfChild(m_overlay, tag) : nullptr;
    }
    void build() {
        auto* root = engine::ui::Layout::create();
        root->setContentSize(engine::Size(1400, 800));
        for (const char* name :
             {"game_me_Time", "game_other_Time", "step_me_Time", "step_other_Time",
              "game_me_TimeMid", "game_other_TimeMid", "phoneTime", "timeoutLabel"}) {
            auto* t = engine::ui::Text::create("", "", 20);
            t->setName(name);
            root->addChild(t);
        }
        for (const char* name : {"head_me", "head_other", "chuhehanjie_image"}) {
            auto* w = engine::ui::Widget::create();
            w->setName(name);
            root->addChild(w);
        }
        // The scene holds its layout root (BaseScene releases it).
        root->retain();
        m_rootWidget = root;
        addChild(root, 1);
        auto* reader = engine::SceneReader::getInstance();
        m_board = reader->createNodeWithSceneFile("chess_gamescene_common/game.json");
        m_overlay = reader->createNodeWithSceneFile("chess_gamescene_common/game_ex.json");
        if (m_board) addChild(m_board, 9);
        if (m_overlay) addChild(m_overlay, 10);
        // The pieces are created with this table as their argument, so both scenes are loaded by
        // now; before that getArmatureByID finds nothing. InitGame sets up the rules before
        // relatedXqPiece is called.
        XqPiece::initXqPiece2(this);
        m_rules->InitGame();
        relatedXqPiece();
    }

  private:
    engine::Node* m_board = nullptr;
    engine::Node* m_overlay = nullptr;
};

struct Setup {
    std::string data;
    BenchTable* table = nullptr;

    // Search paths come before build(), which loads scene files, and the time source before the
    // table, so that it never sees the real clock. The view is given to the director before
    // offscreen rendering starts. One mainLoop pass runs before the first turn, which keeps
    // first-frame work out of both benchmarks.
    Setup() {
        char dir[] = "/tmp/zoro_bench_table_XXXXXX";
        data = mkdtemp(dir);
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(ZORO_BUILD_RESOURCES) + "/"});
        files->setWritablePath(data + "/");
        Utils::setTimeSource(&now);
        engine::Director* d = engine::Director::getInstance();
        engine::GLView* view = engine::GLView::create("bench");
        view->setFrameSize(1400, 800);
        view->setDesignResolutionSize(1400, 800, engine::ResolutionPolicy::SHOW_ALL);
        d->setOpenGLView(view);
        d->startOffscreenRendering(1400, 800);
        SettingValues::vibrate = false;
        BaseGame::zoneID = 1;
        BaseGame::isBeginGame = true;
        table = new BenchTable();
        table->init(nullptr);
        table->autorelease();
        table->build();
        d->runWithScene(table);
        d->mainLoop(1.0f / 60);
        startTurn();
    }
    // The pieces go first, then the director; the fake clock stays installed until the director is
    // gone, and the data directory is removed last.
    ~Setup() {
        XqPiece::delXqPiece();
        engine::Director::destroyInstance();
        Utils::setTimeSource(nullptr);
        std::filesystem::remove_all(data);
    }
    // A fresh turn with plenty of game time, so that every tick redraws changing digits.
    void startTurn() {
        table->upDateTime(0, 0, 0, 0, 0, 0, 3000, 0, 60, 0, 0, 0);
        table->startPlayerCountTime();
    }
};

// Built by whichever benchmark runs first, so either can be run alone, and destroyed at program
// exit.
Setup& setup() {
    static Setup s;
    return s;
}

void BM_OneSecondTick(benchmark::State& state) {
    Setup& s = setup();
    unsigned long long allocs = 0, ticks = 0;
    for (auto _ : state) {
        // Setup's turn serves ticks 0 to 148; a new one starts at tick 149, then at 299, and so
        // on. The restart is kept out of the time by the pause and out of the allocations because
        // g_allocs is read only afterwards.
        if (ticks % 150 == 149) {
            state.PauseTiming();
            s.startTurn();
            state.ResumeTiming();
        }
        // The clock moves before the tick, so updateGameTime finds a full second gone; with a
        // still clock the digits would have no reason to change.
        g_nowMs += 1000;
        unsigned long long before = g_allocs;
        s.table->updateGameTime(1.0f);
        allocs += g_allocs - before;
        ++ticks;
    }
    state.counters["allocs_per_tick"] = static_cast<double>(allocs) / static_cast<double>(ticks);
}
BENCHMARK(BM_OneSecondTick);

void BM_BoardRedraw(benchmark::State& state) {
    Setup& s = setup();
    engine::Director* d = engine::Director::getInstance();
    // One frame is drawn uncounted, so work done only on the first draw does not weigh on the
    // average.
    d->drawScene();
    unsigned long long allocs = 0, frames = 0;
    for (auto _ : state) {
        unsigned long long before = g_allocs;
        d->drawScene();
        allocs += g_allocs - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    (void)s;
}
BENCHMARK(BM_BoardRedraw);

}  // namespace
