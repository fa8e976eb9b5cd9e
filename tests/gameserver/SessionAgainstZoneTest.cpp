// The client's own session against the real zone logic over TCP: a login with the SDK token,
// the session key it delivers, the hello and the logout.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "../support/LocalSession.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "env/ServerEnv.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "gameserver/GameProtocol.h"
#include "gameserver/GameServer.h"
#include "gameserver/Storage.h"
#include "gameserver/ZoneServer.h"
#include "models/LoginModel.h"
#include "net/CBaseProtocolHandlerImp.h"
#include "sdkbridge/ManageTovik.h"
#include "session/GameSvrManager.h"
#include "util/Utils.h"

namespace {

// The client's session and the zone server run in one process here, talk over a real socket and
// are stepped together by pump. The client code reads its time from this variable, which stands
// still until a test moves it. Results come back through the sink's counters and through the
// global message list, which the tests poll with findMsg. Those globals outlive a test, so SetUp
// puts them back to a logged-out state before it builds the server and the session.
std::atomic<uint64_t> g_now{1700000000000ull};
uint64_t fakeNow() {
    return g_now.load();
}

using localsession::Sink;

class SessionAgainstZone : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zoro_sessionzone_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        engine::FileUtils::getInstance()->setWritablePath(dir + "/");
        engine::UserDefault::destroyInstance();
        // A login result left here by an earlier test would satisfy findMsg at once, before the
        // new login was answered.
        ManageMsg::Get()->removeMsgAll();
        Utils::setTimeSource(&fakeNow);
        LoginModel::Get()->setUin(0);
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        ManageTovik::Get()->setLoginType(0);
        ASSERT_TRUE(storage.Open(":memory:"));
        server.SetRecording(false);
        proto = std::make_unique<gameserver::GameProtocol>(server);
        gameserver::ZoneConfig cfg;
        // The good login builds its token from this same string; if the two differ, the server
        // refuses it.
        cfg.sdkSecret = "session-secret";
        // The zone is built on the server, the protocol and the storage, so it comes last here and
        // goes first in TearDown.
        zone = std::make_unique<gameserver::ZoneServer>(server, *proto, storage, cfg);
        // Port 0 lets the system choose a free port, so the session can be pointed at the server
        // only after this call.
        ASSERT_TRUE(server.Listen(0));
        localsession::pointAt(server);
        // Session and sink refer to each other, so the link back is set once the session exists.
        // TearDown clears it before the release, which leaves the sink no stale pointer.
        session = new GameSvrManager(&sink);
        sink.session = session;
    }
    void TearDown() override {
        sink.session = nullptr;
        session->release();
        zone.reset();
        proto.reset();
        ManageMsg::Get()->removeMsgAll();
        Utils::setTimeSource(nullptr);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
        std::filesystem::remove_all(dir);
    }
    bool pump(const std::function<bool()>& pred) {
        return localsession::pump(server, session, pred, 5000);
    }
    // Returns the first message with this id, or null when there is none, so callers wait for it
    // through pump before reading its param.
    static const Msg* findMsg(int id) {
        for (int i = 0; i < ManageMsg::Get()->getMsgsCount(); ++i)
            if (ManageMsg::Get()->getMsg(i)->id == id) return ManageMsg::Get()->getMsg(i);
        return nullptr;
    }

    std::string dir;
    gameserver::Storage storage;
    gameserver::GameServer server;
    std::unique_ptr<gameserver::GameProtocol> proto;
    std::unique_ptr<gameserver::ZoneServer> zone;
    Sink sink;
    GameSvrManager* session = nullptr;
};

TEST_F(SessionAgainstZone, LogsInSaysHelloAndLogsOut) {
    session->InitReqInfo("open-session", gameserver::SdkToken("open-session", "session-secret"), 1);
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
    ASSERT_GE(session->requestConnSvr(), 0);
    ASSERT_TRUE(pump([&] { return sink.connected > 0; }));
    session->requestLogin(27);
    ASSERT_TRUE(pump([&] { return findMsg(MSG_LOGIN_RESULT) != nullptr; }));
    EXPECT_EQ(findMsg(MSG_LOGIN_RESULT)->param, 0u);
    // The database is new and in memory, so this is the first account it hands out.
    EXPECT_EQ(LoginModel::Get()->getUin(), 10001u);
    ASSERT_TRUE(session->hasSessionKey());
    // The requests the session sends after the login travel enciphered and are answered.
    const int afterLogin = sink.received;
    // Counting starts after the login result was seen, so that reply is not one of the four.
    ASSERT_TRUE(pump([&] { return sink.received >= afterLogin + 4; }));

    // Ten seconds pass at once, which makes the next hello due. With the clock standing still it
    // would not be sent.
    g_now = g_now + 10000;
    const int before = sink.received;
    ASSERT_TRUE(pump([&] { return sink.received > before; }));
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);

    session->requestLogout();
    ASSERT_TRUE(pump([&] { return findMsg(MSG_LOGOUT_RESULT) != nullptr; }));
    EXPECT_EQ(findMsg(MSG_LOGOUT_RESULT)->param, 0u);
    // The logout is checked on the server's side too: the zone no longer counts the player as
    // online.
    EXPECT_EQ(zone->OnlineCount(), 0u);
}

TEST_F(SessionAgainstZone, AWrongTokenIsRefusedWithTheCodeThatAsksForANewOne) {
    // The connection itself still succeeds with this token; the refusal comes only as the answer
    // to the login.
    session->InitReqInfo("open-session", "not-the-token", 1);
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
    ASSERT_GE(session->requestConnSvr(), 0);
    ASSERT_TRUE(pump([&] { return sink.connected > 0; }));
    session->requestLogin(27);
    ASSERT_TRUE(pump([&] { return findMsg(MSG_LOGIN_RESULT) != nullptr; }));
    // A good login gives 0 here. The refusal also delivers no session key, which the next line
    // checks.
    EXPECT_EQ(findMsg(MSG_LOGIN_RESULT)->param, 2u);
    EXPECT_FALSE(session->hasSessionKey());
}

}  // namespace
