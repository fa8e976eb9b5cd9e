/*
 * Runs a table scene frame by frame under the test's control and records what it sends out.
 * TableFixture prepares paths, director, clock and static game state; a test then sets zone or
 * seat, calls table() to build and show a TestTable, and calls run() to move the wall clock and
 * the frames together. TestTable stores clicks, screenshots and back keys, while the fixture
 * collects vibrations and sound effects. Much of the state lives in globals and singletons, so
 * SetUp resets it and TearDown must take out the hooks again.
 */
#pragma once
// The table-base fixture: an off-screen 1400 x 800 director over the built pictures, a manual
// wall clock, a writable folder of the test's own, the audio service's record as the sound
// sink and a recording vibration sender; a small table scene on BaseGame with the board's
// scene file and the clock labels.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "engine/Armature.h"
#include "engine/AudioService.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SceneReader.h"
#include "engine/UserDefault.h"
#include "engine/ui/Widget.h"
#include "env/SettingValues.h"
#include "models/GameInfoModel.h"
#include "table/BaseGame.h"
#include "table/XqPiece.h"
#include "util/HostVibrate.h"
#include "util/SoundManager.h"
#include "util/Utils.h"
#include "xqengine/QiPuData.h"

// Milliseconds. Being inline, the variable is one and the same in all sources of a test program
// that include this header. It is a global because tableNow, a plain function, has no fixture to
// read from.
inline uint64_t g_tableNowMs = 1'700'000'000'000ULL;
inline uint64_t tableNow() {
    return g_tableNowMs;
}

// A board scene as the online tables build one: the board's scene file at z-order 9 and its
// control layer at 10, the clock
// labels and heads in its layout, the cursors and the last-move marker as plain nodes.
class TestTable : public BaseGame {
  public:
    // Construction has two phases: a table whose init fails is deleted directly, since it is not
    // yet in the autorelease pool, and the caller gets null. After that the pool owns it until a
    // scene switch takes it over, so callers must not delete it.
    static TestTable* make(bool withBoard = true) {
        auto* t = new TestTable();
        if (!t->init(nullptr)) {
            delete t;
            return nullptr;
        }
        t->autorelease();
        t->build(withBoard);
        return t;
    }

    // The board is searched before the control layer, so it wins if both have the tag. A table
    // made without a board finds nothing.
    engine::Armature* getArmatureByID(int tag) override {
        if (!m_board) return nullptr;
        if (engine::Armature* a = engine::SceneReader::armatureOfChild(m_board, tag)) return a;
        return m_overlay ? engine::SceneReader::armatureOfChild(m_overlay, tag) : nullptr;
    }
    void clickSquare(int file, int rank) override { clicks.push_back({file, rank}); }
    int onKeyBackReleased() override {
        ++backKeys;
        return 1;
    }
    // Counts the call and still runs the base's handling, unlike the other overrides here, which
    // only record.
    void SittingDownTimeout(float dt) override {
        ++sitDownTimeouts;
        BaseGame::SittingDownTimeout(dt);
    }
    void screenShotCallBack(BaseGame*, const std::string& path) override { shots.push_back(path); }

    engine::Node* board() const { return m_board; }
    // Null when no node has the name or the node is not a text, so a test that dereferences the
    // result relies on the names set in build().
    engine::ui::Text* label(const char* name) {
        return dynamic_cast<engine::ui::Text*>(getNodeByName(name));
    }

    // Test access to the base's state.
    CXQGame* rules() { return m_rules; }
    int* moves() { return m_moves; }
    // Writes the fields alone; the cursor nodes are not moved.
    void setSelected(int file, int rank) {
        m_selFile = file;
        m_selRank = rank;
    }
    void showHint(engine::Node* panel, int seconds) {
        m_hintPanel = panel;
        m_hintSeconds = seconds;
    }
    void setSecondSeat(bool on) { m_secondSeatView = on ? 1 : 0; }
    engine::Node* focusCursorNode() const { return m_focusCursor; }
    engine::Node* selectCursorNode() const { return m_selectCursor; }
    engine::Node* lastMoveFromNode() const { return m_lastMoveFrom; }
    // Leaves total minus used on my clock, so 600 and 430 give 170 s. The middle counter is set to
    // the total as well, so no count-up is pending. The clock is not started: tests call
    // startPlayerCountTime afterwards.
    void setMeTotal(int64_t total, int64_t used) {
        m_me.total = m_me.midCounter = total;
        m_me.used = m_me.base = used;
    }

    struct Click {
        int file, rank;
        bool operator==(const Click&) const = default;
    };
    std::vector<Click> clicks;
    std::vector<std::string> shots;
    int backKeys = 0;
    int sitDownTimeouts = 0;

  private:
    // Labels and heads exist with or without a board, so clock tests do not depend on the scene
    // files.
    void build(bool withBoard) {
        auto* root = engine::ui::Layout::create();
        root->setContentSize(engine::Size(1400, 800));
        const char* labels[] = {"game_me_Time",    "game_other_Time", "step_me_Time",
                                "step_other_Time", "game_me_TimeMid", "game_other_TimeMid",
                                "phoneTime",       "timeoutLabel"};
        for (const char* name : labels) {
            auto* t = engine::ui::Text::create("", "", 20);
            t->setName(name);
            root->addChild(t);
        }
        for (const char* name : {"head_me", "head_other", "chuhehanjie_image"}) {
            auto* w = engine::ui::Widget::create();
            w->setName(name);
            // The sixth letter tells the heads apart: head_me has an m there and goes to x 100,
            // while head_other and the third widget go to 1300. The ring tests expect these
            // positions.
            w->setPosition(engine::Vec2(name[5] == 'm' ? 100.0f : 1300.0f, 400.0f));
            root->addChild(w);
        }
        // The scene holds its layout root (BaseScene releases it).
        root->retain();
        m_rootWidget = root;
        addChild(root, 1);
        if (withBoard) {
            m_board = engine::SceneReader::getInstance()->createNodeWithSceneFile(
                "chess_gamescene_common/game.json");
            if (m_board) addChild(m_board, 9);
            m_overlay = engine::SceneReader::getInstance()->createNodeWithSceneFile(
                "chess_gamescene_common/game_ex.json");
            if (m_overlay) addChild(m_overlay, 10);
        }
        // Added at 11, above the board and its control layer.
        m_focusCursor = engine::Node::create();
        m_selectCursor = engine::Node::create();
        m_lastMoveFrom = engine::Node::create();
        for (engine::Node* n : {m_focusCursor, m_selectCursor, m_lastMoveFrom}) addChild(n, 11);
    }

    // Not retained: the scene holds both as children. Both stay null without a board, and either
    // does if its file gives no node.
    engine::Node* m_board = nullptr;
    engine::Node* m_overlay = nullptr;
};

class TableFixture : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
        // literal. Each test gets a folder of its own.
        char dir[] = "/tmp/zoro_table_XXXXXX";
        m_root = mkdtemp(dir);
        std::filesystem::create_directories(m_root + "/data");
        std::filesystem::create_directories(m_root + "/old");
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(ZORO_BUILD_RESOURCES) + "/",
                               std::string(ZORO_SOURCE_DIR) + "/resources/"});
        files->setWritablePath(m_root + "/data/");
        files->setPreviousVersionPath(m_root + "/old/");
        // Drops an instance left from before, so that stored settings do not carry over into this
        // test.
        engine::UserDefault::destroyInstance();
        engine::GLView* view = engine::GLView::create("test");
        // Frame and design size are equal, so scene coordinates and pixels match one to one.
        view->setFrameSize(1400, 800);
        view->setDesignResolutionSize(1400, 800, engine::ResolutionPolicy::SHOW_ALL);
        director()->setOpenGLView(view);
        director()->startOffscreenRendering(1400, 800);
        // Must be the same start value that run() adds its elapsed time to, or the first frame
        // would make the clock jump.
        g_tableNowMs = 1'700'000'000'000ULL;
        Utils::setTimeSource(&tableNow);
        vibrations.clear();
        // The sender captures this fixture, so TearDown has to remove it before the fixture is
        // gone.
        SetHostVibrateSender([this](int ms) { vibrations.push_back(ms); });
        engine::AudioService::getInstance()->clearHistory();
        SettingValues::goTips = true;
        SettingValues::effectSound = true;
        SettingValues::vibrate = true;
        // These statics outlive a table. Tests that need another zone or a begun game set them
        // after this point.
        BaseGame::zoneID = 0;
        BaseGame::isBeginGame = false;
        BaseGame::LEFTBAR = 0;
        BaseGame::TOPBAR = 0;
        BaseGame::FILE_LEFT = 1;
        BaseGame::RANK_TOP = 1;
        setSeat(0);
        BaseGame::initQiPuVec();
    }
    // Pieces and scene go first, then the reader and armature data they were built from, then the
    // hooks and paths. The folder is deleted last, once nothing is set to write there.
    void TearDown() override {
        XqPiece::delXqPiece();
        FrameTest::TearDown();
        engine::SceneReader::destroyInstance();
        engine::ArmatureDataManager::destroyInstance();
        Utils::setTimeSource(nullptr);
        SetHostVibrateSender(nullptr);
        engine::UserDefault::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({});
        files->setWritablePath("");
        files->setPreviousVersionPath("");
        BaseGame::initQiPuVec();
        std::filesystem::remove_all(m_root);
    }
    // Goes through the model's handler for a sit-down reply, so the table finds its seat where a
    // real reply would have put it.
    static void setSeat(short seat) {
        ZorOdariZoneProto::TResponseSitDown reply;
        reply.shSeatID = seat;
        GameInfoModel::Get()->onResponseSitDown(reply);
    }
    // A table on screen.
    TestTable* table(bool withBoard = true) {
        TestTable* t = TestTable::make(withBoard);
        if (!t) return nullptr;
        // The first table starts the director and later ones replace the running scene, so a test
        // may call this in a loop. Pointers to earlier tables must not be used afterwards.
        if (director()->getRunningScene())
            director()->replaceScene(t);
        else
            director()->runWithScene(t);
        frame();
        return t;
    }
    // Frames of 1/60 s with the wall clock moving along.
    void run(float seconds) {
        // Rounds to the nearest frame, since a plain cast could lose one to float error: 3.05 s is
        // 183 frames.
        int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // The sum is kept as a fraction and rounded only for the clock. Adding a rounded 17 ms
            // per frame would make 60 frames last 1020 ms. The clock moves before the frame is
            // drawn, so the frame sees the new time.
            m_elapsedMs += 1000.0 / 60;
            g_tableNowMs = 1'700'000'000'000ULL + static_cast<uint64_t>(m_elapsedMs + 0.5);
            frame();
        }
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> files;
        for (const auto& e : engine::AudioService::getInstance()->getPlayedEffects())
            files.push_back(e.file);
        return files;
    }

    std::string m_root;
    std::vector<int> vibrations;

  private:
    // Carries on over several run() calls in a test; it starts at 0 because each test gets a new
    // fixture object.
    double m_elapsedMs = 0;
};
