// The session against the local game server: login, the requests that follow, the body
// cipher, heartbeat and silence, pushes and head results, and bad input.
#include <android/LogCapture.h>

#include <cstring>
#include <fstream>

#include "SessionFixture.h"
#include "wire/ZorOdariZoneProto.h"

namespace sessiontest {
namespace {

using gameserver::Bytes;
using gameserver::GameProtocol;
using gameserver::LoginScript;
using gameserver::ProtoRequest;

std::string resourceName(const ProtoRequest& req) {
    nuv::KroInput in(req.body.data(), static_cast<unsigned>(req.body.size()));
    ZorOdariZoneProto::TRequestResource r;
    r.readFrom(in);
    return r.sFileName + "#" + r.sMD5;
}

struct FollowUpCase {
    const char* name;
    bool storedResults;
    bool storedMd5;
};

class LoginFollowUps : public SessionFixture, public ::testing::WithParamInterface<FollowUpCase> {};

TEST_P(LoginFollowUps, RequestsFollowTheLoginInOrderWithTheirCipherFlags) {
    const FollowUpCase& c = GetParam();
    LoginScript script;
    script.uin = 10001;
    proto->SetLoginScript(script);
    if (c.storedResults) {
        // Unconfirmed campaign results of account kind 1 (token kind 1).
        engine::UserDefault::getInstance()->setStringForKey("10001|1|USERDEFAULT_KEY_PVERESULT", "3,1,2,40,1700000000|");
    }
    if (c.storedMd5) std::ofstream(Utils::getWritableDir() + "UpdateGame.md5") << "d41d8cd98f00b204e9800998ecf8427e";
    login(1);

    std::vector<ProtoRequest> reqs = proto->Requests();
    std::vector<int> want = {85001, 85005, 85006};
    if (c.storedResults) want.push_back(85013);
    want.insert(want.end(), {85018, 85018, 89005});
    ASSERT_EQ(proto->Commands(), want);
    for (const ProtoRequest& r : reqs) {
        bool plainCmd = r.cmd == 85001 || r.cmd == 85018;
        EXPECT_EQ(r.enciphered, !plainCmd) << "cmd " << r.cmd;
        EXPECT_TRUE(r.decoded) << "cmd " << r.cmd;
        EXPECT_EQ(r.openId, kOpenId);
        EXPECT_EQ(r.uin, r.cmd == 85001 ? 0u : 10001u);
    }
    size_t res = c.storedResults ? 4 : 3;
    EXPECT_EQ(resourceName(reqs[res]), "RankRanged.ini#");
    EXPECT_EQ(resourceName(reqs[res + 1]),
              std::string("UpdateGame.xml#") + (c.storedMd5 ? "d41d8cd98f00b204e9800998ecf8427e" : ""));
    // Sequence ids rise by one per package.
    for (size_t i = 1; i < reqs.size(); ++i) EXPECT_EQ(reqs[i].seq, reqs[i - 1].seq + 1);

    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
    EXPECT_EQ(LoginModel::Get()->getUin(), 10001u);
    const Msg* result = findMsg(MSG_LOGIN_RESULT);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->param, 0u);
}

INSTANTIATE_TEST_SUITE_P(Stored, LoginFollowUps,
                         ::testing::Values(FollowUpCase{"nothing", false, false},
                                           FollowUpCase{"results_and_md5", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionFixture, LoginRequestCarriesVersionAndTokenUnenciphered) {
    login(1);
    ProtoRequest first = proto->Requests().front();
    ASSERT_EQ(first.cmd, 85001);
    EXPECT_FALSE(first.enciphered);
    nuv::KroInput in(first.body.data(), static_cast<unsigned>(first.body.size()));
    int version = 0;
    std::string token;
    in.read(version, 0, true);
    in.read(token, 1, true);
    EXPECT_EQ(version, 27);
    EXPECT_EQ(token, kToken);
}

struct KindCase {
    int tokenKind;
    int accountType;
    int platform;
};

class EnvelopeKinds : public SessionFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EnvelopeKinds, AccountTypeAndPlatformFollowTheTokenKind) {
    ZONEID = 7;
    login(GetParam().tokenKind);
    ZONEID = 0;
    for (const ProtoRequest& r : proto->Requests()) {
        EXPECT_EQ(r.accountType, GetParam().accountType);
        EXPECT_EQ(r.platform, GetParam().platform);
        EXPECT_EQ(r.zoneId, 7);
        EXPECT_EQ(r.versionName, Utils::getVersionName());
        EXPECT_EQ(r.msgType, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnvelopeKinds,
                         ::testing::Values(KindCase{1, 1, 10002}, KindCase{3, 0, 10001}, KindCase{0, 2, 10003},
                                           KindCase{7, 2, 10003}));

TEST_F(SessionFixture, GuestLoginTypeGivesStatusThree) {
    ManageTovik::Get()->setLoginType(ManageTovik::LOGIN_TYPE_GUEST);
    login(1);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_GUEST);
    ManageTovik::Get()->setLoginType(0);
}

TEST_F(SessionFixture, UinOfTwoToTheThirtyOneOrMoreLogsIn) {
    LoginScript script;
    script.uin = 4000000000u;
    script.gameState = 2;
    script.replayZone = 3;
    script.replayTag8 = 12;
    script.replayTag9 = 13;
    script.onlineNumFlag = true;
    proto->SetLoginScript(script);
    login(3);
    EXPECT_EQ(LoginModel::Get()->getUin(), 4000000000u);
    for (const ProtoRequest& r : proto->Requests()) {
        if (r.cmd == 85001) continue;
        EXPECT_EQ(r.uin, 4000000000u);
        EXPECT_TRUE(r.decoded) << "cmd " << r.cmd;  // the key unwrapped under "4000000000"
    }
    EXPECT_TRUE(LoginModel::Get()->hasGameReplay());
    EXPECT_EQ(LoginModel::Get()->getGameReplayState(), 2);
    EXPECT_EQ(LoginModel::Get()->getGameReplay().iReplayZoneID, 3);
    EXPECT_EQ(LoginModel::Get()->getGameReplay().iReplayTag9, 13);
    EXPECT_TRUE(LoginModel::Get()->getOnlineNumFlag());
}

TEST_F(SessionFixture, RefusalPostsTheResultAndKeepsTheBanEnd) {
    LoginScript script;
    script.kind = LoginScript::kRefuse;
    script.result = 1005;
    script.unbanTime = 1800000000;
    proto->SetLoginScript(script);
    connect(1);
    session->requestLogin(27);
    ASSERT_TRUE(pump([&] { return findMsg(MSG_LOGIN_RESULT) != nullptr; }));
    settle();
    EXPECT_EQ(findMsg(MSG_LOGIN_RESULT)->param, 1005u);
    EXPECT_EQ(LoginModel::Get()->getUnbanTime(), 1800000000);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_CONNECTING);
    EXPECT_EQ(LoginModel::Get()->getUin(), 0u);
    EXPECT_EQ(proto->Commands(), std::vector<int>{85001});
}

TEST_F(SessionFixture, KeyOfTheWrongLengthKeepsTheOldKey) {
    login(1);
    // The second login hands out 15 bytes of another key.
    proto->SetSessionKey("ANOTHER-KEY-0000");
    LoginScript script;
    script.kind = LoginScript::kShortKey;
    proto->SetLoginScript(script);
    proto->ClearRequests();
    session->requestLogin(27);
    ASSERT_TRUE(pump([&] { return sawCommand(89005); }));
    for (const ProtoRequest& r : proto->Requests()) {
        if (!r.enciphered) continue;
        Bytes plain;
        EXPECT_TRUE(GameProtocol::Decipher(r.rawBody, kKey, plain)) << "cmd " << r.cmd;
        EXPECT_FALSE(r.deciphered) << "cmd " << r.cmd;
    }
}

TEST_F(SessionFixture, EmptyAccessTokenSendsNoLogin) {
    connect(1);
    session->InitReqInfo(kOpenId, "", 1);
    session->requestLogin(27);
    settle();
    EXPECT_EQ(requestCount(), 0u);
}

TEST_F(SessionFixture, HelloComesAtTenSecondsWithoutSendingAndTravelsPlain) {
    login(1);
    proto->ClearRequests();
    const uint64_t t0 = g_now;
    g_now = t0 + 9999;
    settle();
    EXPECT_EQ(requestCount(), 0u);
    g_now = t0 + 10000;
    ASSERT_TRUE(pump([&] { return requestCount() >= 1; }));
    settle();
    std::vector<ProtoRequest> reqs = proto->Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].cmd, 85000);
    EXPECT_FALSE(reqs[0].enciphered);
    nuv::KroInput in(reqs[0].body.data(), static_cast<unsigned>(reqs[0].body.size()));
    int seconds = 0, millis = 0;
    in.read(seconds, 0, true);
    in.read(millis, 1, true);
    EXPECT_EQ(static_cast<uint64_t>(seconds) * 1000 + static_cast<uint64_t>(millis), t0 + 10000);
    // The hello reset the send time: the next one is ten seconds later.
    g_now = t0 + 19999;
    settle();
    EXPECT_EQ(requestCount(), 1u);
}

TEST_F(SessionFixture, SilenceOfSixtySecondsDropsTheConnectionWhenAHelloIsDue) {
    login(1);
    proto->SetAnswerHello(false);
    const uint64_t t0 = g_now;  // the last package arrived now
    for (uint64_t step = 1; step <= 6; ++step) {
        g_now = t0 + step * 10000;
        settle(5);
        EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED) << step;
    }
    EXPECT_EQ(sink.releases, 0);
    g_now = t0 + 70000;
    ASSERT_TRUE(pump([&] { return sink.releases > 0; }, 10));
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    EXPECT_TRUE(session->getProtocolHandler()->IsConnShutup());
}

TEST_F(SessionFixture, AnsweredHellosKeepTheSessionAlive) {
    login(1);
    for (uint64_t step = 1; step <= 12; ++step) {
        g_now = g_now + 10000;
        size_t before = requestCount();
        ASSERT_TRUE(pump([&] { return requestCount() > before; }));
        ASSERT_TRUE(pump([&] { return sink.received >= static_cast<int>(8 + step); }));
    }
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
}

TEST_F(SessionFixture, NeverReceivingNeverDrops) {
    connect(1);
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
    g_now = g_now + 100000;
    ASSERT_TRUE(pump([&] { return sawCommand(85000); }));
    EXPECT_EQ(sink.releases, 0);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
}

TEST_F(SessionFixture, NoHelloNorReminderBeforeLoginButThePollRuns) {
    connect(1);
    g_now = g_now + 2000000;
    settle();
    EXPECT_EQ(requestCount(), 0u);
    EXPECT_EQ(countMsg(MSG_REFRESH_TOKEN_DUE), 0);
    // The poll still delivers what arrives.
    nuv::KroOutput body;
    body.write(5, 0);
    proto->Push(server.LastPeer(), 85003, bytesOf(body), false);
    ASSERT_TRUE(pump([&] { return findMsg(MSG_RELOGIN) != nullptr; }));
    EXPECT_EQ(findMsg(MSG_RELOGIN)->param, 5u);
}

TEST_F(SessionFixture, TokenRefreshReminderEveryThirtyMinutes) {
    const uint64_t t0 = g_now;
    login(1);  // credentials set at t0
    proto->SetAnswerHello(true);
    g_now = t0 + 1799999;
    settle(3);
    EXPECT_EQ(countMsg(MSG_REFRESH_TOKEN_DUE), 0);
    g_now = t0 + 1800000;
    settle(3);
    EXPECT_EQ(countMsg(MSG_REFRESH_TOKEN_DUE), 1);
    settle(3);
    EXPECT_EQ(countMsg(MSG_REFRESH_TOKEN_DUE), 1);
}

TEST_F(SessionFixture, HeadResultsPostOnlyTheirMessage) {
    login(1);
    ManageMsg::Get()->removeMsgAll();
    nuv::KroOutput kick;
    kick.write(2, 0);
    kick.write(std::string("下线"), 1);
    proto->Push(server.LastPeer(), 85004, bytesOf(kick), true, 3001);
    proto->Push(server.LastPeer(), 85004, bytesOf(kick), true, 3002);
    ASSERT_TRUE(pump([&] { return ManageMsg::Get()->getMsgsCount() >= 2; }));
    settle();
    std::vector<Msg> got = messages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, MSG_SESSION_EXPIRED);
    EXPECT_EQ(got[0].param, 3001u);
    EXPECT_EQ(got[1].id, MSG_SERVER_ERROR);
    EXPECT_EQ(got[1].param, 3002u);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
}

TEST_F(SessionFixture, KickAndReloginPushesPostTheirMessages) {
    login(1);
    ManageMsg::Get()->removeMsgAll();
    nuv::KroOutput kick;
    kick.write(2, 0);
    kick.write(std::string("您的帐号在别处登录"), 1);
    proto->Push(server.LastPeer(), 85004, bytesOf(kick), true);
    nuv::KroOutput relogin;
    relogin.write(1, 0);
    proto->Push(server.LastPeer(), 85003, bytesOf(relogin), true);
    nuv::KroOutput logout;
    logout.write(0, 0);
    proto->Push(server.LastPeer(), 85002, bytesOf(logout), true);
    ASSERT_TRUE(pump([&] { return ManageMsg::Get()->getMsgsCount() >= 3; }));
    const Msg* k = findMsg(MSG_ACCOUNT_KICKED);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->param, 2u);
    ASSERT_EQ(k->len, static_cast<int>(std::strlen("您的帐号在别处登录")));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(k->data), static_cast<size_t>(k->len)), "您的帐号在别处登录");
    ASSERT_NE(findMsg(MSG_RELOGIN), nullptr);
    EXPECT_EQ(findMsg(MSG_RELOGIN)->param, 1u);
    ASSERT_NE(findMsg(MSG_LOGOUT_RESULT), nullptr);
}

TEST_F(SessionFixture, TruncatedAndGarbledPackagesAreDroppedAndTheSessionGoesOn) {
    login(1);
    ManageMsg::Get()->removeMsgAll();
    const int peer = server.LastPeer();
    nuv::KroOutput kick;
    kick.write(1, 0);
    kick.write(std::string("x"), 1);
    Bytes whole = proto->MakePackage(85004, bytesOf(kick), true);
    // Every cut of the envelope, over the wire.
    for (size_t n = 1; n < whole.size(); ++n) server.SendFrame(peer, Bytes(whole.begin(), whole.begin() + n));
    // A garbled cipher frame, an enciphered body cut to a non-frame length, and a plain body
    // cut inside its text.
    Bytes cipher = GameProtocol::Encipher(bytesOf(kick), kKey);
    cipher[cipher.size() - 3] ^= 0x40;
    server.SendFrame(peer, proto->MakePackage(85004, cipher, false));
    {
        ZorOdariCommProto::TPackage pkg;
        nuv::KroInput in(whole.data(), static_cast<unsigned>(whole.size()));
        pkg.readFrom(in);
        pkg.stMsg.vecBody.resize(pkg.stMsg.vecBody.size() - 1);
        nuv::KroOutput out;
        pkg.writeTo(out);
        server.SendFrame(peer, bytesOf(out));
    }
    Bytes plain = bytesOf(kick);
    server.SendFrame(peer, proto->MakePackage(85004, Bytes(plain.begin(), plain.end() - 1), false));
    // A good package after all of them still arrives.
    nuv::KroOutput relogin;
    relogin.write(9, 0);
    proto->Push(peer, 85003, bytesOf(relogin), true);
    ASSERT_TRUE(pump([&] { return findMsg(MSG_RELOGIN) != nullptr; }));
    EXPECT_EQ(ManageMsg::Get()->getMsgsCount(), 1);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
    EXPECT_FALSE(session->getProtocolHandler()->IsConnShutup());
}

TEST_F(SessionFixture, CutAtEveryByteNeverReadsPastTheBuffer) {
    login(1);
    ManageMsg::Get()->removeMsgAll();
    ZorOdariZoneProto::TResponseLogin reply;
    reply.uUin = 10001;
    reply.sSessionKey = std::string(24, 'k');
    reply.iUnbanTime = 5;
    nuv::KroOutput body;
    reply.writeTo(body);
    for (bool encipher : {false, true}) {
        Bytes whole = proto->MakePackage(85001, bytesOf(body), encipher);
        for (size_t n = 0; n < whole.size(); ++n) {
            // A buffer of exactly n bytes, so that a read past it is caught.
            std::unique_ptr<uint8_t[]> cut(new uint8_t[n ? n : 1]);
            std::memcpy(cut.get(), whole.data(), n);
            EXPECT_EQ(session->HandleRespData(cut.get(), static_cast<int>(n)), 0) << n;
        }
    }
    EXPECT_EQ(ManageMsg::Get()->getMsgsCount(), 0);
    EXPECT_EQ(session->HandleRespData(nullptr, 4), 0);
}

TEST_F(SessionFixture, LogOfAWholeLoginHoldsNeitherTokenNorKey) {
    androidlog::ScopedCapture capture;
    login(1);
    g_now = g_now + 10000;
    ASSERT_TRUE(pump([&] { return sawCommand(85000); }));
    session->requestRefreshToken("RENEWED-TOKEN-77");
    ASSERT_TRUE(pump([&] { return sawCommand(85022); }));
    EXPECT_FALSE(capture.lines().empty());
    EXPECT_FALSE(capture.contains(kToken));
    EXPECT_FALSE(capture.contains("RENEWED-TOKEN-77"));
    EXPECT_FALSE(capture.contains(kKey));
}

TEST_F(SessionFixture, SendWithoutConnectionFails) {
    nuv::KroOutput body;
    body.write(0, 0);
    nuv::KroOutput out;
    session->encodePackage(85006, body, out);
    EXPECT_FALSE(session->sendPackage(reinterpret_cast<const unsigned char*>(out.getBuffer()),
                                      static_cast<int>(out.getLength())));
}

}  // namespace
}  // namespace sessiontest
