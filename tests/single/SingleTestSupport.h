#pragma once
// The free-play fixture: an off-screen 1400 x 800 director over the built pictures, a stepped
// wall clock, a writable folder of the test's own and a search that answers when told.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "FrameTestSupport.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SceneReader.h"
#include "engine/UserDefault.h"
#include "env/SettingValues.h"
#include "single/DanjiGameScene.h"
#include "single/SingleXqPiece.h"
#include "util/Utils.h"
#include "xqengine/constFunc.h"

inline uint64_t g_singleNowMs = 5'000'000;
inline uint64_t singleNow() {
    return g_singleNowMs;
}
inline int g_searchRequests = 0;
inline void countSearch(SearchResponder*) {
    ++g_searchRequests;
}

class SingleFixture : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        char dir[] = "/tmp/zoro_single_XXXXXX";
        m_root = mkdtemp(dir);
        std::filesystem::create_directories(m_root + "/data");
        std::filesystem::create_directories(m_root + "/old");
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(ZORO_BUILD_RESOURCES) + "/",
                               std::string(ZORO_SOURCE_DIR) + "/resources/"});
        files->setWritablePath(m_root + "/data/");
        files->setPreviousVersionPath(m_root + "/old/");
        engine::UserDefault::destroyInstance();
        engine::GLView* view = engine::GLView::create("test");
        view->setFrameSize(1400, 800);
        view->setDesignResolutionSize(1400, 800, engine::ResolutionPolicy::SHOW_ALL);
        director()->setOpenGLView(view);
        director()->startOffscreenRendering(1400, 800);
        g_singleNowMs = 5'000'000;
        Utils::setTimeSource(&singleNow);
        g_searchRequests = 0;
        DanjiGameScene::s_requestSearch = &countSearch;
        SettingValues::goTips = true;
        SettingValues::effectSound = true;
        CXQAI::SetDifficulty(AI_DIFFICULTY_1);
        CXQAI::SetThinkOverTime(1);
    }
    void TearDown() override {
        SingleXqPiece::delXqPiece();
        FrameTest::TearDown();
        engine::SceneReader::destroyInstance();
        engine::ArmatureDataManager::destroyInstance();
        Utils::setTimeSource(nullptr);
        DanjiGameScene::s_requestSearch = nullptr;
        engine::UserDefault::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({});
        files->setWritablePath("");
        files->setPreviousVersionPath("");
        std::filesystem::remove_all(m_root);
    }
    // Frames of 1/60 s with the wall clock moving along.
    void run(float seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            m_elapsedMs += 1000.0 / 60;
            g_singleNowMs = 5'000'000 + static_cast<uint64_t>(m_elapsedMs + 0.5);
            frame();
        }
    }
    // A free-play table on screen with its pieces built.
    DanjiGameScene* table() { return show(DanjiGameScene::create(), 0.2f); }
    // A table made the running scene and given its first frames.
    template <typename T>
    T* show(T* t, float seconds) {
        if (!t) return nullptr;
        if (director()->getRunningScene())
            director()->replaceScene(t);
        else
            director()->runWithScene(t);
        run(seconds);
        return t;
    }
    // The table with a game begun and the opening banner over.
    DanjiGameScene* playing() {
        DanjiGameScene* t = table();
        if (!t) return nullptr;
        t->receiveKeyCode(23);
        run(1.2f);
        return t;
    }
    // The click-grid square that names an engine square on the turned board.
    static void press(DanjiGameScene* t, int square) {
        int s = constFunc::SQUARE_FLIP(square);
        t->clickSquare(constFunc::FILE_X(s), constFunc::RANK_Y(s));
    }
    static int sq(int file, int rank) { return constFunc::COORD_XY(file, rank); }
    // Replaces the running game's position (red to move) and mirrors it on the views.
    static void setPosition(DanjiGameScene* t, std::initializer_list<std::pair<int, int>> men) {
        unsigned char board[256] = {};
        for (auto [square, code] : men) board[square] = static_cast<unsigned char>(code);
        CXQAI::AIStartByData(board, false);
        t->backUpUcPcSquares();
        t->related2XqPiece();
        SingleXqPiece::normalEq();
    }
    // The engine answers with this move at the next tick.
    void engineAnswers(DanjiGameScene* t, int move) {
        CXQAI::Search.bestMove = move;
        t->setResponseMove(true);
        run(1.1f);
    }
    std::string m_root;

  private:
    double m_elapsedMs = 0;
};
