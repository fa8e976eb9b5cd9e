// The session facade over real TCP: the timer, connection and network events, the one
// automatic reconnect, login time-out, lost connections, logout and a change of account.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "FacadeFixture.h"
#include "gameserver/ZoneServer.h"
#include "models/FriendsInfoModel.h"
#include "models/GameInfoModel.h"
#include "models/PVEInfoModel.h"
#include "models/RankInfoModel.h"
#include "models/RankUpInfoModel.h"
#include "session/MsgSDK.h"

// These tests drive the session facade through its timer under a clock the test moves, and judge
// it by its two visible ends: the commands the local server received and the messages queued in
// ManageMsg. A typical test logs in with facadeLogin, clears the recorded requests, causes one
// event and pumps until a command or message appears. The ServerRestart tests talk to a child
// process instead, so they can watch only the client's side. The target port, login status,
// message queue and models are global, which is why tests reset them between two connections.
extern char** environ;

namespace sessiontest {
namespace {

using gameserver::LoginScript;

// The fixture has already initialized the facade, so the call here is the second one. Finalize
// drops both the session and the timer, and a connect request without a session answers -1.
TEST_F(FacadeFixture, InitializeTwiceKeepsOneTimerAndOneSession) {
    GameSvrManager* first = sdk->getSession();
    ASSERT_NE(first, nullptr);
    sdk->Initialize();
    EXPECT_EQ(sdk->getSession(), first);
    EXPECT_TRUE(CModuleFactory().GetTimerManager()->IsActiveTimer(MsgSDK::kTimerId));
    sdk->Finalize();
    EXPECT_EQ(sdk->getSession(), nullptr);
    EXPECT_FALSE(CModuleFactory().GetTimerManager()->IsActiveTimer(MsgSDK::kTimerId));
    EXPECT_EQ(sdk->requestConnSvr(), -1);
}

// Moving the clock 20 s makes command 85000 due. Twenty ticks with a foreign timer id must not
// send it; the pump afterwards does, which shows it was due all along and held back only by the
// id.
TEST_F(FacadeFixture, TicksOfOtherTimersDoNothing) {
    facadeLogin();
    proto->ClearRequests();
    g_now = g_now + 20000;
    for (int i = 0; i < 20; ++i) {
        // The server is polled by hand here, because pumpFacade would also tick the facade with
        // its own timer id.
        server.Poll(1);
        sdk->OnTimer(MsgSDK::kTimerId + 1);
    }
    EXPECT_FALSE(sawCommand(85000));
    ASSERT_TRUE(pumpFacade([&] { return sawCommand(85000); }));
}

// A port nothing listens on.
unsigned short deadPort() {
    // The socket is bound but never put into listening state, so a connect to its port on loopback
    // is refused.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still 0 from the empty initializer, so bind picks a free port and getsockname is
    // the way to learn which one.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

// The reconnect counter is what limits the attempts. A loss raises it from 0 to 1 and starts an
// attempt; a loss at 1 posts MSG_NETWORK_LOST and logs out. A login that gets through sets it back
// to 0, which the second half checks with another loss.
TEST_F(FacadeFixture, OneAutomaticReconnectPerLossAndASecondLossGivesUp) {
    facadeLogin();
    const unsigned short live = GAME_SVR_PORT;
    // The port has to change before the loss is reported, since the automatic attempt connects to
    // whatever GAME_SVR_PORT holds.
    GAME_SVR_PORT = deadPort();
    sdk->requestDisconnSvr(true);
    sdk->OnConnDisConnect();
    EXPECT_EQ(sdk->getReconnectTried(), 1);
    // The attempt fails: that second loss gives up.
    ASSERT_TRUE(pumpFacade([&] { return countMsg(MSG_NETWORK_LOST) == 1; }, 400));
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);

    // A successful connection allows the next loss its attempt again.
    GAME_SVR_PORT = live;
    // The lost notice of the first half must go, or the count of 0 expected after the next loss
    // would find it.
    ManageMsg::Get()->removeMsgAll();
    proto->ClearRequests();
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
    ASSERT_GE(sdk->requestConnSvr(), 0);
    ASSERT_TRUE(pumpFacade([&] { return sawCommand(89005); }));
    EXPECT_EQ(sdk->getReconnectTried(), 0);
    sdk->requestDisconnSvr(true);
    // The login just made has already sent 89005. With the record emptied, the next 89005 can come
    // only from the login over the automatic reconnect.
    proto->ClearRequests();
    sdk->OnConnDisConnect();
    EXPECT_EQ(countMsg(MSG_NETWORK_LOST), 0);
    ASSERT_TRUE(pumpFacade([&] { return sawCommand(89005); }));
    EXPECT_TRUE(LoginModel::Get()->isLogined());
}

TEST_F(FacadeFixture, ARefusedConnectionEndsTheLoginWithinAFewSeconds) {
    // The login's connect as the platform manager starts it, to a port nobody listens on: the
    // failure, and the one automatic attempt's, end in 1311 within a few seconds of ticks
    // (the login screen's failure notice), long before the screen's 30 s time-out.
    GAME_SVR_PORT = deadPort();
    sdk->initConnSvr(kOpenId, kToken, 1);
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
    // A connect that fails at once is dropped and started once more. The second result is not
    // checked, because the outcome is judged by the notice that follows.
    if (sdk->requestConnSvr() != 0) {
        sdk->requestDisconnSvr(false);
        sdk->requestConnSvr();
    }
    int ticks = 0;
    // At most 100 ticks of 50 ms, so the notice has to arrive within 5 s of the test's clock.
    for (; ticks < 100 && countMsg(MSG_NETWORK_LOST) == 0; ++ticks) {
        g_now = g_now + 50;  // the facade's tick
        tick();
    }
    EXPECT_EQ(countMsg(MSG_NETWORK_LOST), 1) << "after " << ticks << " ticks";
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    // Reported once: further ticks add nothing.
    for (int i = 0; i < 300; ++i) tick();
    EXPECT_EQ(countMsg(MSG_NETWORK_LOST), 1);
}

// A msg of 0 in the table means that nothing may be posted. Going from 0 to 1 or 3 reports the
// network up and 1 to 0 reports it lost. Changes between 0 and 4 are silent both ways, so 4 counts
// as no network, and 1 to 2 is silent because a network remains. The stored type follows in each
// case, posted or not.
TEST_F(FacadeFixture, NetworkChangesPostUpAndLost) {
    struct {
        int from, to, msg;
    } cases[] = {{0, 1, MSG_NETWORK_UP},
                 {0, 3, MSG_NETWORK_UP},
                 {1, 0, MSG_NETWORK_LOST},
                 {4, 0, 0},
                 {0, 4, 0},
                 {1, 2, 0}};
    for (auto c : cases) {
        ManageMsg::Get()->removeMsgAll();
        sdk->OnNetworkChanged(c.from, c.to);
        EXPECT_EQ(sdk->getNetworkType(), c.to);
        if (c.msg == 0)
            EXPECT_EQ(ManageMsg::Get()->getMsgsCount(), 0) << c.from << "->" << c.to;
        else
            EXPECT_EQ(countMsg(c.msg), 1) << c.from << "->" << c.to;
    }
}

// Two separate rules: an empty result list never becomes command 85013, and the pending mark for
// the ask is set even when there is no session to send through.
TEST_F(FacadeFixture, EmptyCampaignReportSendsNothingAndAskStatusMarksThePendingAsk) {
    facadeLogin();
    proto->ClearRequests();
    sdk->reportPVEGameResult(10001, 1, {});
    settle();
    EXPECT_FALSE(sawCommand(85013));
    sdk->Finalize();
    // Set to false first, so that the true below can only come from the request.
    PVEInfoModel::Get()->setAskEnergyValue(false);
    sdk->requestGetEnergyValueAskStatus(1, "o", 1, 2, 3);
    EXPECT_TRUE(PVEInfoModel::Get()->getAskEnergyValue());
}

// The server takes the login command and stays silent. After 14000 ms the login is still pending;
// another 1001 ms bring the wait to 15001 and end it with one lost notice, so the limit lies
// between the two.
TEST_F(FacadeFixture, UnansweredLoginEndsAsALostConnection) {
    LoginScript silent;
    silent.kind = LoginScript::kSilent;
    proto->SetLoginScript(silent);
    sdk->initConnSvr(kOpenId, kToken, 1);
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
    ASSERT_GE(sdk->requestConnSvr(), 0);
    ASSERT_TRUE(pumpFacade([&] { return sawCommand(85001); }));
    // Remembered now, so the last check asks about this very connection and not about a later one.
    int peer = server.LastPeer();
    g_now = g_now + 14000;
    settle();
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_CONNECTING);
    g_now = g_now + 1001;
    ASSERT_TRUE(pumpFacade([&] { return countMsg(MSG_NETWORK_LOST) == 1; }, 100));
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    EXPECT_TRUE(pumpFacade([&] { return server.PeerClosed(peer); }, 200));
}

TEST_F(FacadeFixture, LostConnectionWhileLoggedInIsReportedWhenItIsDetected) {
    facadeLogin();
    // Counted while the old connection still stands, so a higher count needs a new connection.
    size_t peers = server.Peers().size();
    server.ClosePeer(server.LastPeer());
    // Well before the connection layer's own report (its 41st tick of a shut connection).
    ASSERT_TRUE(pumpFacade([&] { return !LoginModel::Get()->isLogined(); }, 10));
    EXPECT_TRUE(pumpFacade([&] { return server.Peers().size() > peers; }, 20));
    proto->ClearRequests();
    EXPECT_TRUE(pumpFacade([&] { return sawCommand(89005); }));
    EXPECT_TRUE(LoginModel::Get()->isLogined());
}

// Each model is first filled with something other than its default, since an empty model after the
// logout would prove nothing otherwise. A new model that holds account data belongs in both halves
// of this test.
TEST_F(FacadeFixture, LogoutForgetsEveryModelOfTheAccount) {
    facadeLogin();
    ZorOdariCommProto::TPlayerInfo me;
    me.tUserID.uUin = 10001;
    me.stItemList.vecItems.resize(2);
    me.stBarrierInfo.iCurrentLevel = 4;
    PlayerInfoModel::Get()->setPlayerInfoData(&me);
    ZorOdariZoneProto::TResponseFriendsRank r;
    r.vecRankInfo.resize(3);
    RankInfoModel::Get()->setFriMatchInfo(r);
    RankInfoModel::Get()->setCurLevelFriMatchInfo(r);
    ZorOdariZoneProto::TResponseFriends f;
    f.vecFriends.resize(2);
    FriendsInfoModel::Get()->setFriendsInfo(f);
    RankUpInfoModel::Get()->setRankUpInfo(1, 2, 3, {ZorOdariZoneProto::SingleUpInfo()});
    ZorOdariZoneProto::TResponseSitDown table;
    table.vecPlayers.resize(2);
    table.shTableID = 5;
    GameInfoModel::Get()->onResponseSitDown(table);

    sdk->requestLogout();
    ASSERT_TRUE(pumpFacade([&] { return sawCommand(85002); }));
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    EXPECT_TRUE(PlayerInfoModel::Get()->getMyInfo()->stItemList.vecItems.empty());
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->stBarrierInfo.iCurrentLevel, 0);
    EXPECT_TRUE(RankInfoModel::Get()->getFriMatchInfo()->vecRankInfo.empty());
    EXPECT_TRUE(RankInfoModel::Get()->getCurLevelFriMatchInfo()->vecRankInfo.empty());
    EXPECT_TRUE(FriendsInfoModel::Get()->getFriendsInfo()->vecFriends.empty());
    EXPECT_FALSE(RankUpInfoModel::Get()->isRankUp());
    EXPECT_TRUE(GameInfoModel::Get()->getPlayerInfos()->empty());
    EXPECT_EQ(GameInfoModel::Get()->getTableID(), 0);
    // Credentials are gone: no login goes out on the next connection.
    EXPECT_EQ(sdk->getSession()->getOpenId(), "");
}

// The uin that a login brings decides whether the models survive: 10001 again keeps them, 20002
// clears them. The connection is dropped without requestLogout in between, because a logout clears
// the models by itself and would hide the difference.
TEST_F(FacadeFixture, LoginAsAnotherAccountForgetsThePreviousOne) {
    facadeLogin();
    ZorOdariCommProto::TPlayerInfo me;
    me.tUserID.uUin = 10001;
    me.stItemList.vecItems.resize(2);
    PlayerInfoModel::Get()->setPlayerInfoData(&me);
    ZorOdariZoneProto::TResponseFriendsRank r;
    r.vecRankInfo.resize(3);
    RankInfoModel::Get()->setFriMatchInfo(r);
    ZorOdariZoneProto::TResponseFriends f;
    f.vecFriends.resize(2);
    FriendsInfoModel::Get()->setFriendsInfo(f);

    // Same account again: everything stays.
    sdk->requestDisconnSvr(true);
    LoginScript same;
    same.uin = 10001;
    proto->SetLoginScript(same);
    // Without this the 89005 of the first login would satisfy the wait below before the new login
    // has happened.
    proto->ClearRequests();
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
    ASSERT_GE(sdk->requestConnSvr(), 0);
    ASSERT_TRUE(pumpFacade([&] { return sawCommand(89005); }));
    EXPECT_EQ(FriendsInfoModel::Get()->getFriendsInfo()->vecFriends.size(), 2u);
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->stItemList.vecItems.size(), 2u);

    sdk->requestDisconnSvr(true);
    LoginScript other;
    other.uin = 20002;
    proto->SetLoginScript(other);
    proto->ClearRequests();
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
    ASSERT_GE(sdk->requestConnSvr(), 0);
    ASSERT_TRUE(pumpFacade([&] { return sawCommand(89005); }));
    EXPECT_EQ(LoginModel::Get()->getUin(), 20002u);
    EXPECT_TRUE(PlayerInfoModel::Get()->getMyInfo()->stItemList.vecItems.empty());
    EXPECT_TRUE(RankInfoModel::Get()->getFriMatchInfo()->vecRankInfo.empty());
    EXPECT_TRUE(FriendsInfoModel::Get()->getFriendsInfo()->vecFriends.empty());
}

// The program in a child process, killed and started again on the same port.
class ServerRestart : public FacadeFixture {
  protected:
    // The child keeps its data under m_dir, so it is stopped before the base fixture cleans up.
    void TearDown() override {
        // Graceful exit is the server's own test; here it only has to be gone.
        stop(SIGKILL);
        FacadeFixture::TearDown();
    }
    // Returns the port the child announces on its standard output, or -1 if it can't be started or
    // announces none. Port 0 lets the child choose; a restart passes the earlier port so the
    // client finds it again.
    int start(int port) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write end becomes the child's standard output, and the read end is left to the
        // parent alone.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // The data directory is the same for each start within a test, so a restarted server works
        // on what the killed one left behind.
        std::vector<std::string> args = {ZORO_LOCAL_GAMESERVER,
                                         "--port",
                                         std::to_string(port),
                                         "--uin",
                                         "3000000000",
                                         "--data",
                                         m_dir + "/server",
                                         "--sdk-secret",
                                         kSecret,
                                         "--log-level",
                                         "error",
                                         "--http-port",
                                         "0"};
        std::vector<char*> argv;
        // These pointers lead into the strings of args, which must stay unchanged until the spawn
        // call returns. The list has to end with a null pointer.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc =
            posix_spawn(&m_pid, ZORO_LOCAL_GAMESERVER, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // While the parent held a write end, a child that died early would not show up as end of
        // file, and the read loop would sit out its full time-out.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            // After a failed spawn the pid has no defined value; -1 keeps stop() from signalling
            // it.
            m_pid = -1;
            return -1;
        }
        std::string line;
        char c = 0;
        pollfd pfd{fds[0], POLLIN, 0};
        // One byte at a time up to the first newline, waiting at most 10 s for each. A time-out or
        // end of file leaves the loop with a partial line, and one without a colon gives -1.
        while (line.find('\n') == std::string::npos) {
            if (poll(&pfd, 1, 10000) <= 0 || read(fds[0], &c, 1) != 1) break;
            line += c;
        }
        close(fds[0]);
        size_t colon = line.rfind(':');
        return colon == std::string::npos ? -1 : std::atoi(line.c_str() + colon + 1);
    }
    void stop(int sig) {
        // More than a shortcut: kill with 0 or -1 would signal a whole group of processes instead
        // of one child.
        if (m_pid <= 0) return;
        kill(m_pid, sig);
        int status = 0;
        // Waiting until the child is gone lets a new one bind the same port. The reset of m_pid
        // after it turns a second stop(), such as the one in TearDown, into a no-op.
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    // Ticks the client alone, as the server runs its own loop in the child. The limit counts ticks
    // and not time, and the condition gets one last look after the final tick.
    bool pumpOnly(const std::function<bool()>& pred, int rounds = 50000) {
        for (int i = 0; i < rounds; ++i) {
            if (pred()) return true;
            tick();
        }
        return pred();
    }
    void loginToChild() {
        // The token must be derived from the same secret the child was started with.
        sdk->initConnSvr(kOpenId, gameserver::SdkToken(kOpenId, kSecret), 1);
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
        ASSERT_GE(sdk->requestConnSvr(), 0);
        ASSERT_TRUE(pumpOnly([&] { return findMsg(MSG_LOGIN_RESULT) != nullptr; }));
        ASSERT_EQ(findMsg(MSG_LOGIN_RESULT)->param, 0u);
    }
    static constexpr const char* kSecret = "restart-test-secret";
    pid_t m_pid = -1;
};

// The restart has to be invisible apart from a second login result: no lost notice, the same uin,
// and the models kept because the account is unchanged.
TEST_F(ServerRestart, ClientReconnectsLogsInAgainAndKeepsItsModels) {
    int port = start(0);
    ASSERT_GT(port, 0);
    GAME_SVR_PORT = static_cast<unsigned short>(port);
    loginToChild();
    ASSERT_EQ(LoginModel::Get()->getUin(), 3000000000u);
    ASSERT_TRUE(pumpOnly([&] { return PlayerInfoModel::Get()->isMyPlayerInfoReady(); }));
    // A copy, because the pointer leads to the live model, and comparing that with itself after
    // the second login would always succeed.
    const ZorOdariCommProto::TPlayerInfo before = *PlayerInfoModel::Get()->getMyInfo();
    ZorOdariZoneProto::TResponseFriends f;
    f.vecFriends.resize(3);
    FriendsInfoModel::Get()->setFriendsInfo(f);

    stop(SIGKILL);
    // The client isn't ticked between the kill and this point, so the new server is already
    // listening when the client handles the loss, and its single automatic attempt succeeds.
    ASSERT_EQ(start(port), port);
    // Removes the first login's result, so the wait below ends with the second one.
    ManageMsg::Get()->removeMsgAll();
    ASSERT_TRUE(pumpOnly([&] { return findMsg(MSG_LOGIN_RESULT) != nullptr; }));
    EXPECT_EQ(findMsg(MSG_LOGIN_RESULT)->param, 0u);
    EXPECT_EQ(countMsg(MSG_NETWORK_LOST), 0);
    EXPECT_TRUE(LoginModel::Get()->isLogined());
    EXPECT_EQ(LoginModel::Get()->getUin(), 3000000000u);
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->tUserID.uUin, before.tUserID.uUin);
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->sName, before.sName);
    EXPECT_EQ(FriendsInfoModel::Get()->getFriendsInfo()->vecFriends.size(), 3u);
}

// Nothing is started again here, so the one automatic attempt fails and the loss becomes final.
// The 300 further ticks check that no second notice follows.
TEST_F(ServerRestart, ServerThatStaysDownEndsInOneLostNotice) {
    int port = start(0);
    ASSERT_GT(port, 0);
    GAME_SVR_PORT = static_cast<unsigned short>(port);
    loginToChild();
    stop(SIGKILL);
    ASSERT_TRUE(pumpOnly([&] { return countMsg(MSG_NETWORK_LOST) == 1; }));
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    for (int i = 0; i < 300; ++i) tick();
    EXPECT_EQ(countMsg(MSG_NETWORK_LOST), 1);
}

}  // namespace
}  // namespace sessiontest
