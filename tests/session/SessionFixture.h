/*
 * Gives each test its own server, protocol handler, session and scratch directory, all run in one
 * thread. A test calls connect() or login(), pumps until a condition holds, then looks at the
 * requests the server recorded and the messages queued in ManageMsg. The clock, models, queue and
 * settings are shared by the whole process, so SetUp resets them and TearDown detaches what points
 * into the fixture.
 */
#pragma once
// A session talking real TCP to the local game server on 127.0.0.1, with the wall clock
// replaced: the test moves time, the pump steps both sides until a condition holds.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/LocalSession.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "env/ServerEnv.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "gameserver/GameProtocol.h"
#include "gameserver/GameServer.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "net/CBaseProtocolHandlerImp.h"
#include "sdkbridge/ManageTovik.h"
#include "session/GameSvrManager.h"
#include "util/Utils.h"

namespace sessiontest {

// Milliseconds. Being inline, it is one clock for all files that include this header.
inline std::atomic<uint64_t> g_now{1700000000000ull};
inline uint64_t fakeNow() {
    return g_now.load();
}

using Sink = localsession::Sink;

class SessionFixture : public ::testing::Test {
  protected:
    static constexpr const char* kToken = "TOKEN-9f8e7d6c5b4a-SECRET";
    static constexpr const char* kOpenId = "OPENID-0123456789";
    static constexpr const char* kKey = "0123456789abcdef";

    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/zoro_session_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        engine::FileUtils::getInstance()->setWritablePath(m_dir + "/");
        // Dropped once the path has moved, so settings held by an earlier test's instance don't
        // carry over.
        engine::UserDefault::destroyInstance();
        ManageMsg::Get()->removeMsgAll();
        g_now = 1700000000000ull;
        Utils::setTimeSource(&fakeNow);
        LoginModel::Get()->setUin(0);
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        LoginModel::Get()->setUnbanTime(0);
        PlayerInfoModel::Get()->resetPlayerInfoData();
        ManageTovik::Get()->setLoginType(0);

        proto = std::make_unique<gameserver::GameProtocol>(server);
        proto->SetSessionKey(kKey);
        // Port 0 takes any free port, so pointAt can direct the session there only after this
        // call.
        ASSERT_TRUE(server.Listen(0));
        localsession::pointAt(server);
        session = new GameSvrManager(&sink);
        sink.session = session;
    }

    void TearDown() override {
        // Cleared before the release, so a callback during it finds no session in the sink.
        sink.session = nullptr;
        session->release();
        proto.reset();
        ManageMsg::Get()->removeMsgAll();
        Utils::setTimeSource(nullptr);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
        std::filesystem::remove_all(m_dir);
    }

    // Steps server and session until pred holds (or gives up).
    bool pump(const std::function<bool()>& pred, int rounds = 3000) {
        return localsession::pump(server, session, pred, rounds);
    }
    // A few rounds for traffic that must not come.
    void settle(int rounds = 30) {
        for (int i = 0; i < rounds; ++i) {
            server.Poll(1);
            session->OnTimer();
        }
    }
    size_t requestCount() const { return proto->Requests().size(); }
    // Looks through everything recorded, so clear the requests first when a repeat of a command is
    // awaited.
    bool sawCommand(int cmd) const {
        for (int c : proto->Commands())
            if (c == cmd) return true;
        return false;
    }

    void connect(int tokenKind = 1) {
        ASSERT_TRUE(localsession::connect(server, session, sink, kOpenId, kToken, tokenKind));
    }
    // Connects and logs in; returns with every follow-up request received by the server.
    void login(int tokenKind = 1) {
        connect(tokenKind);
        session->requestLogin(27);
        // 89005 serves as the sign that the follow-up requests have arrived.
        ASSERT_TRUE(pump([&] { return sawCommand(89005); }));
    }

    static std::vector<Msg> messages() {
        std::vector<Msg> out;
        for (int i = 0; i < ManageMsg::Get()->getMsgsCount(); ++i)
            out.push_back(*ManageMsg::Get()->getMsg(i));
        return out;
    }
    static int countMsg(int id) {
        int n = 0;
        for (const Msg& m : messages()) n += m.id == id ? 1 : 0;
        return n;
    }
    // Gives the first match as a pointer to the queue's own entry; use it before the queue is
    // emptied.
    static const Msg* findMsg(int id) {
        for (int i = 0; i < ManageMsg::Get()->getMsgsCount(); ++i)
            if (ManageMsg::Get()->getMsg(i)->id == id) return ManageMsg::Get()->getMsg(i);
        return nullptr;
    }

    // Declared before proto, which is built on it, and therefore destroyed after it.
    gameserver::GameServer server;
    std::unique_ptr<gameserver::GameProtocol> proto;
    Sink sink;
    GameSvrManager* session = nullptr;
    std::string m_dir;
};

// Copies the bytes, so the result stays valid after the output buffer is gone.
inline gameserver::Bytes bytesOf(const nuv::KroOutput& out) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(out.getBuffer());
    return gameserver::Bytes(p, p + out.getLength());
}

}  // namespace sessiontest
