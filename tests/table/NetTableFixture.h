#pragma once
// The online table against the local game server in the test process: an off-screen
// 1400 x 800 director over the built pictures, the client's own session facade logged in over
// TCP on 127.0.0.1, and the opponent as a second client of wire records. One clock for the
// server and the client, stepped by the test; every step polls the server, ticks the session,
// reads the opponent's socket, draws one frame and runs the message pump.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "ZoneHelpers.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SceneReader.h"
#include "engine/UserDefault.h"
#include "env/ServerEnv.h"
#include "env/SettingValues.h"
#include "frame/ManageMsg.h"
#include "frame/MsgDispatcher.h"
#include "frame/MsgId.h"
#include "gameserver/GameProtocol.h"
#include "gameserver/GameServer.h"
#include "gameserver/Storage.h"
#include "gameserver/ZoneServer.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ManageTovik.h"
#include "session/GameSvrManager.h"
#include "session/MsgSDK.h"
#include "table/NetGameScene.h"
#include "table/XqPiece.h"
#include "util/Utils.h"

namespace nettest {

inline std::atomic<uint64_t> g_nowMs{1'700'000'000'000ull};
inline uint64_t fakeNow() {
    return g_nowMs.load();
}

class NetTableFixture : public FrameTest {
  protected:
    static constexpr const char* kSecret = "net-table-secret";
    static constexpr const char* kMe = "open-me";
    static constexpr const char* kOther = "open-other";

    void SetUp() override {
        FrameTest::SetUp();
        char dir[] = "/tmp/zoro_nettable_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_root = dir;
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
        g_nowMs = 1'700'000'000'000ull;
        Utils::setTimeSource(&fakeNow);
        SettingValues::goTips = true;
        SettingValues::vibrate = false;

        ASSERT_TRUE(storage.Open(":memory:"));
        server.SetClock([] { return static_cast<int64_t>(g_nowMs.load()); });
        server.SetRecording(false);
        proto = std::make_unique<gameserver::GameProtocol>(server);
        proto->SetRecordRequests(false);
        gameserver::ZoneConfig cfg;
        cfg.sdkSecret = kSecret;
        cfg.bots = false;
        // The tests move the clock in big steps; heartbeats keep both sides talking.
        cfg.idleMs = 3'600'000;
        zone = std::make_unique<gameserver::ZoneServer>(server, *proto, storage, cfg);
        ASSERT_TRUE(server.Listen(0));
        GAME_SVR_DOMAIN = "127.0.0.1";
        GAME_SVR_PORT = server.Port();

        LoginModel::Get()->setUin(0);
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        ManageTovik::Get()->setLoginType(0);
        GameSvrManager::clearAccountModels();
        sdk = MsgSDK::Get();
        sdk->Finalize();
        sdk->Initialize();
        BaseGame::zoneID = 1;
    }

    void TearDown() override {
        XqPiece::delXqPiece();
        FrameTest::TearDown();
        opponent.reset();
        players.clear();
        sdk->Finalize();
        GameSvrManager::clearAccountModels();
        zone.reset();
        proto.reset();
        engine::SceneReader::destroyInstance();
        engine::ArmatureDataManager::destroyInstance();
        Utils::setTimeSource(nullptr);
        engine::UserDefault::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({});
        files->setWritablePath("");
        files->setPreviousVersionPath("");
        std::filesystem::remove_all(m_root);
    }

    // One round: server, session, opponent, a frame of 1/60 s and the message pump.
    void step() {
        server.Poll(0);
        sdk->OnTimer(MsgSDK::kTimerId);
        if (opponent) opponent->Pump();
        for (auto& player : players) player->Pump();
        m_elapsedMs += 1000.0 / 60;
        g_nowMs = 1'700'000'000'000ull + static_cast<uint64_t>(m_elapsedMs + 0.5);
        frame();
        MsgDispatcher::getInstance()->dispatchMsg(0);
    }
    // Steps until pred holds; false when it never does within the rounds.
    bool until(const std::function<bool()>& pred, int rounds = 3000) {
        for (int i = 0; i < rounds; ++i) {
            if (pred()) return true;
            step();
        }
        return pred();
    }
    // Moves the clock on by whole seconds in 5 s strides, letting the heartbeats through.
    void advance(int seconds) {
        for (int s = 0; s < seconds; s += 5) {
            m_elapsedMs += 5000;
            for (int i = 0; i < 4; ++i) step();
        }
    }
    void settleServer() { run(0.3f); }
    void run(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) step();
    }

    // I log in through the session facade as the host does.
    void loginMe() {
        sdk->initConnSvr(kMe, gameserver::SdkToken(kMe, kSecret), 1);
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
        ASSERT_GE(sdk->requestConnSvr(), 0);
        ASSERT_TRUE(until([] { return LoginModel::Get()->isLogined(); }));
    }
    // The opponent logs in with his own token.
    void loginOpponent() {
        opponent = std::make_unique<gstest::WireClient>();
        ASSERT_TRUE(opponent->Connect(server.Port()));
        opponent->onBlocked = [this] { server.Poll(0); };
        opponent->SendLogin(kOther, gameserver::SdkToken(kOther, kSecret));
        ASSERT_TRUE(until([&] { return opponent->loginResult >= 0; }));
        ASSERT_EQ(opponent->loginResult, 0);
    }

    // Another player of wire records (pumped with every step), logged in with its own token.
    gstest::WireClient* loginPlayer(const std::string& openId) {
        auto c = std::make_unique<gstest::WireClient>();
        if (!c->Connect(server.Port())) return nullptr;
        c->onBlocked = [this] { server.Poll(0); };
        c->SendLogin(openId, gameserver::SdkToken(openId, kSecret));
        gstest::WireClient* raw = c.get();
        players.push_back(std::move(c));
        if (!until([&] { return raw->loginResult >= 0; }) || raw->loginResult != 0) return nullptr;
        return raw;
    }

    // The table of the zone on screen, after my sit-down request (as the zone list opens it).
    NetGameScene* openTable(int zoneId) {
        BaseGame::zoneID = zoneId;
        if (zoneId != 3) MsgSDK::Get()->requestSitTable(static_cast<short>(zoneId));
        NetGameScene* t = NetGameScene::create();
        if (!t) return nullptr;
        if (director()->getRunningScene())
            director()->replaceScene(t);
        else
            director()->runWithScene(t);
        run(0.3f);
        return t;
    }
    // The opponent sits down at my table and declares ready.
    void opponentSits(int zoneId) {
        gstest::SitDown(*opponent, 1, static_cast<short>(zoneId));
        ASSERT_TRUE(until([] { return GameInfoModel::Get()->getOtherPlayerInfo() != nullptr; }));
    }
    void opponentReady() { gstest::Ready(*opponent); }

    // Both seated and ready: the game runs and the opening is over.
    NetGameScene* playing(int zoneId = 1) {
        NetGameScene* t = openTable(zoneId);
        if (!t) return nullptr;
        opponentSits(zoneId);
        run(0.2f);
        // The rating room has no begin button: the local server waits for my ready there.
        if (zoneId == 3)
            MsgSDK::Get()->requestStartGame();
        else
            t->onBtnEventCallBack(t->beginButton(), engine::ui::Widget::TouchEventType::ENDED);
        opponentReady();
        if (!until([&] { return BaseGame::isBeginGame; })) return nullptr;
        run(1.5f);
        return t;
    }
    int tableId() const { return GameInfoModel::Get()->getTableID(); }
    int opponentSeat() const { return 1 - GameInfoModel::Get()->getMySeatID(); }

    // The opponent's move, in the rules object's points (red on ranks 1 to 4).
    void opponentMoves(tagPOINT from, tagPOINT to) {
        gstest::SendMove(*opponent, tableId(), opponentSeat(), from, to);
    }
    void opponentSends(int cmd, const gameserver::Bytes& payload = {}) {
        gstest::SendGameMsg(*opponent, tableId(), opponentSeat(),
                            gstest::GameMessage(cmd, opponentSeat(), payload));
    }
    // Whether the opponent was sent a game record of this type (and forgets what he got).
    bool opponentGotRecord(int type) {
        bool seen = false;
        while (auto p = opponent->Pop(86005)) {
            gameserver::Bytes r = gstest::EventRecord(*p);
            if (!r.empty() && r[0] == type) seen = true;
        }
        return seen;
    }
    // The scene point of a rules point as this table draws it.
    static opoint scenePoint(NetGameScene* t, tagPOINT p) {
        opoint in(p.x, p.y), out;
        t->SysPoint(&out, &in);
        return out;
    }
    // I click a rules point.
    static void click(NetGameScene* t, tagPOINT p) {
        opoint s = scenePoint(t, p);
        t->clickSquare(s.x, s.y);
    }
    static int manAt(NetGameScene* t, tagPOINT p) { return t->rules().m_manMap[p.x][p.y]; }

    gameserver::Storage storage;
    gameserver::GameServer server;
    std::unique_ptr<gameserver::GameProtocol> proto;
    std::unique_ptr<gameserver::ZoneServer> zone;
    std::unique_ptr<gstest::WireClient> opponent;
    std::vector<std::unique_ptr<gstest::WireClient>> players;
    MsgSDK* sdk = nullptr;
    std::string m_root;

  private:
    double m_elapsedMs = 0;
};

}  // namespace nettest
