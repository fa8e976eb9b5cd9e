#pragma once
// The client's session logged in over real TCP to a game server of our own on 127.0.0.1,
// stepped by the caller: the tests, the session benchmark and the session fuzz target share it.
// No test framework here, so that a benchmark and a fuzz target can use it too.
#include <functional>

#include "env/ServerEnv.h"
#include "gameserver/GameServer.h"
#include "models/LoginModel.h"
#include "net/IBaseProtocolHandler.h"
#include "session/GameSvrManager.h"

namespace localsession {

// Stands in for the session facade: hands received bodies to the session and counts events.
class Sink : public IProtocolEvent {
  public:
    void OnConnConnected(bool ok, int) override { connected += ok ? 1 : 0; }
    void OnConnDisConnect() override { ++disconnects; }
    void OnReleaseConn() override { ++releases; }
    void OnRecvData(void* body, int len) override {
        ++received;
        if (session) session->HandleRespData(body, len);
    }
    void OnNetworkChanged(int, int) override {}

    GameSvrManager* session = nullptr;
    int connected = 0;
    int disconnects = 0;
    int releases = 0;
    int received = 0;
};

// Makes the session dial this server.
inline void pointAt(const gameserver::GameServer& server) {
    GAME_SVR_DOMAIN = "127.0.0.1";
    GAME_SVR_PORT = server.Port();
}

// Steps server and session until pred holds; false when the rounds run out first.
inline bool pump(gameserver::GameServer& server, GameSvrManager* session,
                 const std::function<bool()>& pred, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        if (pred()) return true;
        server.Poll(1);
        session->OnTimer();
    }
    return pred();
}

// Dials the server; true once the connection is up.
inline bool connect(gameserver::GameServer& server, GameSvrManager* session, Sink& sink,
                    const char* openId, const char* token, int tokenKind, int rounds = 3000) {
    session->InitReqInfo(openId, token, tokenKind);
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
    if (session->requestConnSvr() < 0) return false;
    return pump(
        server, session, [&] { return sink.connected > 0 && server.LastPeer() > 0; }, rounds);
}

// Dials and logs in; true once the session holds the key the server gave it.
inline bool connectAndLogin(gameserver::GameServer& server, GameSvrManager* session, Sink& sink,
                            const char* openId, const char* token, int tokenKind,
                            int rounds = 3000) {
    if (!connect(server, session, sink, openId, token, tokenKind, rounds)) return false;
    session->requestLogin(27);
    return pump(
        server, session, [&] { return session->hasSessionKey(); }, rounds);
}

}  // namespace localsession
