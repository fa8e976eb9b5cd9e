// What the session's tick and reply handling do when the peer misbehaves: a login reply
// nobody asked for, sends the connection refused, a server that takes requests but says
// nothing, and a login that is never answered.
#include "SessionFixture.h"
#include "wire/ZorOdariZoneProto.h"

namespace sessiontest {
namespace {

gameserver::Bytes loginReply(unsigned int uin) {
    ZorOdariZoneProto::TResponseLogin r;
    r.iResult = 0;
    r.uUin = uin;
    nuv::KroOutput out;
    r.writeTo(out);
    return bytesOf(out);
}

TEST_F(SessionFixture, LoginReplyWithoutAPendingLoginIsDropped) {
    login(1);
    ASSERT_EQ(LoginModel::Get()->getUin(), 10001u);
    ManageMsg::Get()->removeMsgAll();
    proto->ClearRequests();
    int before = sink.received;
    proto->Push(server.LastPeer(), 85001, loginReply(666), false);
    ASSERT_TRUE(pump([&] { return sink.received > before; }));
    settle();
    EXPECT_EQ(LoginModel::Get()->getUin(), 10001u);
    EXPECT_EQ(findMsg(MSG_LOGIN_RESULT), nullptr);
    EXPECT_FALSE(sawCommand(85005));
    EXPECT_FALSE(session->isLoginPending());
}

TEST_F(SessionFixture, RefusedSendDoesNotPutOffTheHello) {
    login(1);
    proto->ClearRequests();
    const uint64_t t0 = g_now;
    g_now = t0 + 9000;
    // Too long for the packet layer: refused, the connection stays.
    session->requestTalkOnTable(std::string(40000, 'x'), "");
    g_now = t0 + 10000;
    ASSERT_TRUE(pump([&] { return sawCommand(85000); }, 50));
}

TEST_F(SessionFixture, SilentServerIsNoticedWhileRequestsKeepGoingOut) {
    login(1);
    proto->SetAnswerHello(false);
    const uint64_t t0 = g_now;
    // A request every five seconds: a hello never falls due.
    for (uint64_t t = 5000; t <= 60000; t += 5000) {
        g_now = t0 + t;
        session->requestAreaList();
        settle(3);
        ASSERT_TRUE(LoginModel::Get()->isLogined()) << t;
    }
    g_now = t0 + 60001;
    session->requestAreaList();
    ASSERT_TRUE(pump([&] { return sink.releases > 0; }, 10));
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    EXPECT_FALSE(sawCommand(85000));
}

TEST_F(SessionFixture, UnansweredLoginFailsAfterFifteenSeconds) {
    gameserver::LoginScript silent;
    silent.kind = gameserver::LoginScript::kSilent;
    proto->SetLoginScript(silent);
    connect(1);
    session->requestLogin(27);
    ASSERT_TRUE(pump([&] { return sawCommand(85001); }));
    EXPECT_TRUE(session->isLoginPending());
    g_now = g_now + 15001;
    settle(3);
    EXPECT_FALSE(session->isLoginPending());
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    EXPECT_EQ(countMsg(MSG_NETWORK_LOST), 1);
    EXPECT_TRUE(session->getProtocolHandler()->IsConnClosed() ||
                !session->getProtocolHandler()->IsConnValid());
}

}  // namespace
}  // namespace sessiontest
