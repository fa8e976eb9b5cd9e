// The local game server as its own program: started with a port option, it takes a login with
// the token of its SDK secret and answers the hello.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "../support/ServerSpawn.h"
#include "SessionFixture.h"
#include "gameserver/ZoneServer.h"

extern char** environ;

namespace sessiontest {
namespace {

class LocalServerProcess : public SessionFixture {
  protected:
    void TearDown() override {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        if (m_out >= 0) close(m_out);
        SessionFixture::TearDown();
    }

    // Starts the program and reads the port it announces ("listening on 127.0.0.1:N").
    int start(std::vector<std::string> args) {
        return zorotest::spawnLocalServer(ZORO_LOCAL_GAMESERVER, std::move(args), m_pid, m_out);
    }

    // Steps only the session: the server runs in its own process.
    bool pumpSession(const std::function<bool()>& pred) {
        for (int i = 0; i < 50000; ++i) {
            if (pred()) return true;
            session->OnTimer();
        }
        return pred();
    }

    pid_t m_pid = -1;
    int m_out = -1;
};

TEST_F(LocalServerProcess, TakesALoginAndAnswersTheHello) {
    int port = start({"--port", "0", "--uin", "3000000000", "--data", ":memory:", "--sdk-secret",
                      "process-test-secret", "--log-level", "error"});
    ASSERT_GT(port, 0);
    GAME_SVR_PORT = static_cast<unsigned short>(port);
    session->InitReqInfo(kOpenId, gameserver::SdkToken(kOpenId, "process-test-secret"), 1);
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
    ASSERT_GE(session->requestConnSvr(), 0);
    ASSERT_TRUE(pumpSession([&] { return sink.connected > 0; }));
    session->requestLogin(27);
    ASSERT_TRUE(pumpSession([&] { return findMsg(MSG_LOGIN_RESULT) != nullptr; }));
    EXPECT_EQ(findMsg(MSG_LOGIN_RESULT)->param, 0u);
    EXPECT_EQ(LoginModel::Get()->getUin(), 3000000000u);
    EXPECT_TRUE(session->hasSessionKey());

    int before = sink.received;
    g_now = g_now + 10000;
    ASSERT_TRUE(pumpSession([&] { return sink.received > before; }));
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
}

}  // namespace
}  // namespace sessiontest
