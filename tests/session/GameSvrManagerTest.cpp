// The session against the local game server: login, the requests that follow, the body
// cipher, heartbeat and silence, pushes and head results, and bad input.
#include <android/LogCapture.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

#include "SessionFixture.h"
#include "wire/ZorOdariZoneProto.h"

namespace sessiontest {
namespace {

using gameserver::Bytes;
using gameserver::GameProtocol;
using gameserver::LoginScript;
using gameserver::ProtoRequest;

// Joins the file name and the MD5 with "#", so a request without a stored MD5 ends in "#" and one
// string comparison checks both fields.
std::string resourceName(const ProtoRequest& req) {
    nuv::KroInput in(req.body.data(), static_cast<unsigned>(req.body.size()));
    ZorOdariZoneProto::TRequestResource r;
    r.readFrom(in);
    return r.sFileName + "#" + r.sMD5;
}

// The kick push body: reason, then the text to show.
Bytes kickBody(int reason, const std::string& text) {
    nuv::KroOutput out;
    out.write(reason, 0);
    out.write(text, 1);
    return bytesOf(out);
}

// Selects what an earlier run has left on the device before the login: campaign results in the
// user defaults and the MD5 file of the update list.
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
        engine::UserDefault::getInstance()->setStringForKey("10001|1|USERDEFAULT_KEY_PVERESULT",
                                                            "3,1,2,40,1700000000|");
    }
    if (c.storedMd5)
        std::ofstream(Utils::getWritableDir() + "UpdateGame.md5")
            << "d41d8cd98f00b204e9800998ecf8427e";
    login(1);

    std::vector<ProtoRequest> reqs = proto->Requests();
    // 85013 appears only when results are stored, and it goes before the two resource requests.
    // The order is compared exactly, so a new request after the login has to be added here.
    std::vector<int> want = {85001, 85005, 85006};
    if (c.storedResults) want.push_back(85013);
    want.insert(want.end(), {85018, 85018, 89005});
    ASSERT_EQ(proto->Commands(), want);
    for (const ProtoRequest& r : reqs) {
        // The login is sent before a session key exists, and the resource request 85018 stays
        // plain even after the login. Everything else in this sequence has to be enciphered.
        bool plainCmd = r.cmd == 85001 || r.cmd == 85018;
        EXPECT_EQ(r.enciphered, !plainCmd) << "cmd " << r.cmd;
        EXPECT_TRUE(r.decoded) << "cmd " << r.cmd;
        EXPECT_EQ(r.openId, kOpenId);
        // The login still carries uin 0, because the number is only learned from its reply; the
        // requests that follow carry 10001.
        EXPECT_EQ(r.uin, r.cmd == 85001 ? 0u : 10001u);
    }
    // The stored results push the first resource request from index 3 to index 4.
    size_t res = c.storedResults ? 4 : 3;
    // The ranking file is requested with an empty MD5 in both cases; only the update list sends
    // the stored one.
    EXPECT_EQ(resourceName(reqs[res]), "RankRanged.ini#");
    EXPECT_EQ(
        resourceName(reqs[res + 1]),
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

std::vector<ZorOdariZoneProto::TPVEGameResult> sentResults(const ProtoRequest& req) {
    nuv::KroInput in(req.body.data(), static_cast<unsigned>(req.body.size()));
    std::vector<ZorOdariZoneProto::TPVEGameResult> results;
    in.read(results, 0, true);
    return results;
}

// Each result ends with "|". The text after the last "|" has no such end and is dropped, which
// leaves four results out of five pieces.
TEST_F(SessionFixture, StoredCampaignResultsAreResentAsTheyScan) {
    const char* key = "10001|1|USERDEFAULT_KEY_PVERESULT";
    engine::UserDefault::getInstance()->setStringForKey(
        key, "1,2,3,4,5|-6,7,8,99999999999,10|x,2|5,y,3,4,4|trailing 1,1,1,1,1");
    login(1);
    const ProtoRequest* report = nullptr;
    // The list is a local copy that must stay alive and unchanged, because report points into it.
    std::vector<ProtoRequest> reqs = proto->Requests();
    for (const ProtoRequest& r : reqs)
        if (r.cmd == 85013) report = &r;
    ASSERT_NE(report, nullptr);
    std::vector<ZorOdariZoneProto::TPVEGameResult> got = sentResults(*report);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].iTag0, 1);
    EXPECT_EQ(got[0].iTag2, 3);
    EXPECT_EQ(got[0].lTime, 5);
    // The second result shows that signs are kept and that the fourth number is wider than 32
    // bits: 99999999999 would not survive in an int.
    EXPECT_EQ(got[1].iTag0, -6);
    EXPECT_EQ(got[1].lTag3, 99999999999LL);
    EXPECT_EQ(got[2].iTag0, 0);  // nothing scans
    EXPECT_EQ(got[2].iTag1, 0);
    // In "5,y,3,4,4" the 5 is read, the y stops the scan, and the valid numbers behind it are lost
    // as well, so the remaining fields stay 0.
    EXPECT_EQ(got[3].iTag0, 5);  // scanning stops at the first bad number
    EXPECT_EQ(got[3].iTag1, 0);
    EXPECT_EQ(got[3].lTime, 0);
    // They stay stored until the server confirms them.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(key),
              "1,2,3,4,5|-6,7,8,99999999999,10|0,0,0,0,0|5,0,0,0,0|");
}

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
    // The expected 27 is a login version of its own; the envelope's version, checked in the next
    // test, comes from Utils::getVersionNumber.
    EXPECT_EQ(version, 27);
    EXPECT_EQ(token, kToken);
}

// Pairs the token kind given to the login with the account type and platform that every envelope
// must then carry.
struct KindCase {
    int tokenKind;
    int accountType;
    int platform;
};

class EnvelopeKinds : public SessionFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EnvelopeKinds, AccountTypeAndPlatformFollowTheTokenKind) {
    // ZONEID is a global, so it is set before the login for the envelopes to pick up and put back
    // to 0 straight afterwards for the tests that follow.
    ZONEID = 7;
    login(GetParam().tokenKind);
    ZONEID = 0;
    ASSERT_EQ(Utils::getClientType(), 64);
    for (const ProtoRequest& r : proto->Requests()) {
        EXPECT_EQ(r.accountType, GetParam().accountType);
        EXPECT_EQ(r.platform, GetParam().platform);
        EXPECT_EQ(r.zoneId, 7);
        EXPECT_EQ(r.version, Utils::getVersionNumber());
        EXPECT_EQ(r.clientType, 0);  // client type 64
        EXPECT_EQ(r.tag10, 0);
        EXPECT_EQ(r.tag11, "");
        EXPECT_EQ(r.channelId, ManageTovik::Get()->getChannelId());
        EXPECT_EQ(r.versionName, Utils::getVersionName());
        EXPECT_EQ(r.msgType, 0);
    }
}

// Kinds 0 and 7 give the same result, which shows that everything tested other than 1 and 3 falls
// into the default pair 2 and 10003.
INSTANTIATE_TEST_SUITE_P(Kinds, EnvelopeKinds,
                         ::testing::Values(KindCase{1, 1, 10002}, KindCase{3, 0, 10001},
                                           KindCase{0, 2, 10003}, KindCase{7, 2, 10003}));

TEST_F(SessionFixture, GuestLoginTypeGivesStatusThree) {
    ManageTovik::Get()->setLoginType(ManageTovik::LOGIN_TYPE_GUEST);
    login(1);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_GUEST);
    // ManageTovik is a singleton, so the guest type has to be taken back or later logins would end
    // in the guest status too.
    ManageTovik::Get()->setLoginType(0);
}

TEST_F(SessionFixture, UinOfTwoToTheThirtyOneOrMoreLogsIn) {
    LoginScript script;
    // 4000000000 does not fit a signed 32-bit int and would turn into -294967296. The key is
    // unwrapped under the decimal text of the number, so a signed conversion anywhere would make
    // the enciphered requests unreadable to the server.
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
    // The extra settling gives follow-up requests time to reach the server; without it, the check
    // that only 85001 was sent could pass too early.
    settle();
    EXPECT_EQ(findMsg(MSG_LOGIN_RESULT)->param, 1005u);
    EXPECT_EQ(LoginModel::Get()->getUnbanTime(), 1800000000);
    // A refusal leaves the status at connecting and the uin at 0, so nothing that depends on a
    // completed login may start.
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_CONNECTING);
    EXPECT_EQ(LoginModel::Get()->getUin(), 0u);
    EXPECT_EQ(proto->Commands(), std::vector<int>{85001});
}

TEST_F(SessionFixture, KeyOfTheWrongLengthKeepsTheOldKey) {
    // From here on the server works with another key, while the session is handed a key of 15
    // bytes, which it has to reject and keep using kKey.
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
        // The raw body opens under the old key, and the server's own attempt with its new key
        // fails. Both checks together show which key the session used.
        EXPECT_TRUE(GameProtocol::Decipher(r.rawBody, kKey, plain)) << "cmd " << r.cmd;
        EXPECT_FALSE(r.deciphered) << "cmd " << r.cmd;
    }
}

TEST_F(SessionFixture, EmptyAccessTokenSendsNoLogin) {
    connect(1);
    // Replaces the credentials that connect(1) has set with an empty token, so the connection is
    // up and only the missing token can hold the login back.
    session->InitReqInfo(kOpenId, "", 1);
    session->requestLogin(27);
    settle();
    EXPECT_EQ(requestCount(), 0u);
}

TEST_F(SessionFixture, HelloComesAtTenSecondsWithoutSendingAndTravelsPlain) {
    login(1);
    proto->ClearRequests();
    // g_now is the clock the session reads, so ten seconds pass by assignment. At 9999 ms nothing
    // may be sent, at 10000 ms exactly one hello.
    const uint64_t t0 = g_now;
    g_now = t0 + 9999;
    settle();
    EXPECT_EQ(requestCount(), 0u);
    g_now = t0 + 10000;
    ASSERT_TRUE(pump([&] { return requestCount() >= 1; }));
    // Settling after the first hello lets a second one arrive, so that the count of 1 below really
    // excludes a repeat at the same clock time.
    settle();
    std::vector<ProtoRequest> reqs = proto->Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].cmd, 85000);
    EXPECT_FALSE(reqs[0].enciphered);
    nuv::KroInput in(reqs[0].body.data(), static_cast<unsigned>(reqs[0].body.size()));
    int seconds = 0, millis = 0;
    in.read(seconds, 0, true);
    in.read(millis, 1, true);
    // The hello carries the clock split into whole seconds and the remaining milliseconds; put
    // together again they must give the sending time.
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
    // Hellos fall due every ten seconds but get no answer. At step 6 the silence is exactly 60000
    // ms and the session still stands; the drop comes with the next hello due, at 70000 ms.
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
    // Twelve rounds make 120 seconds, twice the silence limit. Waiting for a received package in
    // each round makes sure the answer has restarted the silence before the clock moves on.
    for (int step = 1; step <= 12; ++step) {
        g_now = g_now + 10000;
        int before = sink.received;
        ASSERT_TRUE(pump([&] { return sink.received > before; })) << step;
    }
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
    EXPECT_EQ(sink.releases, 0);
}

TEST_F(SessionFixture, NeverReceivingNeverDrops) {
    connect(1);
    // The status is set by hand because a real login would deliver a reply. With nothing ever
    // received there is no moment to count silence from, so even 100 seconds lead to a hello and
    // not to a drop.
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
    g_now = g_now + 100000;
    ASSERT_TRUE(pump([&] { return sawCommand(85000); }));
    EXPECT_EQ(sink.releases, 0);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
}

TEST_F(SessionFixture, NoHelloNorReminderBeforeLoginButThePollRuns) {
    connect(1);
    // 2000000 ms is past both the ten seconds of the hello and the thirty minutes of the reminder,
    // so only the missing login can hold them back.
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
    // Something arrives shortly before, so that the silence check stays quiet.
    auto receiveAt = [&](uint64_t t) {
        // Moves the clock first, so that the package is stamped with time t. The pushed hello is
        // plain and serves only as a sign of life from the server.
        g_now = t;
        nuv::KroOutput hello;
        hello.write(1, 0);
        hello.write(2, 1);
        int before = sink.received;
        proto->Push(server.LastPeer(), 85000, bytesOf(hello), false);
        // Only the transport's poll, so that the package lands before the session's own step.
        for (int i = 0; i < 3000 && sink.received == before; ++i) {
            server.Poll(1);
            session->getProtocolHandler()->OnTimer();
        }
        // ASSERT leaves only this lambda, not the test around it, so the test would go on after a
        // failure here.
        ASSERT_GT(sink.received, before);
    };
    // Ten milliseconds before the reminder is due the server is heard again. Without that, the
    // clock's jump of half an hour would count as silence and drop the session before the reminder
    // could be seen.
    receiveAt(t0 + 1799990);
    g_now = t0 + 1799999;
    settle(3);
    EXPECT_EQ(countMsg(MSG_REFRESH_TOKEN_DUE), 0);
    g_now = t0 + 1800000;
    settle(3);
    EXPECT_EQ(countMsg(MSG_REFRESH_TOKEN_DUE), 1);
    // Stepping again at the same clock time must not repeat the reminder, since posting it starts
    // a new interval.
    settle(3);
    EXPECT_EQ(countMsg(MSG_REFRESH_TOKEN_DUE), 1);
    // The next one is thirty minutes after the reminder.
    receiveAt(t0 + 3599990);
    g_now = t0 + 3599999;
    settle(3);
    EXPECT_EQ(countMsg(MSG_REFRESH_TOKEN_DUE), 1);
    g_now = t0 + 3600000;
    settle(3);
    EXPECT_EQ(countMsg(MSG_REFRESH_TOKEN_DUE), 2);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
}

TEST_F(SessionFixture, HeadResultsPostOnlyTheirMessage) {
    login(1);
    ManageMsg::Get()->removeMsgAll();
    // The body is a valid kick on purpose. As the head carries a nonzero result, the body must be
    // ignored: 3001 posts the expired session, 3002 the general server error, and no kick message
    // appears.
    proto->Push(server.LastPeer(), 85004, kickBody(2, "下线"), true, 3001);
    proto->Push(server.LastPeer(), 85004, kickBody(2, "下线"), true, 3002);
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
    proto->Push(server.LastPeer(), 85004, kickBody(2, "您的帐号在别处登录"), true);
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
    // The length counts the bytes of the text, not its characters, and leaves out the terminating
    // zero. The text therefore has to be rebuilt from pointer and length, as done below.
    ASSERT_EQ(k->len, static_cast<int>(std::strlen("您的帐号在别处登录")));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(k->data), static_cast<size_t>(k->len)),
              "您的帐号在别处登录");
    ASSERT_NE(findMsg(MSG_RELOGIN), nullptr);
    EXPECT_EQ(findMsg(MSG_RELOGIN)->param, 1u);
    ASSERT_NE(findMsg(MSG_LOGOUT_RESULT), nullptr);
}

TEST_F(SessionFixture, TruncatedAndGarbledPackagesAreDroppedAndTheSessionGoesOn) {
    login(1);
    ManageMsg::Get()->removeMsgAll();
    const int peer = server.LastPeer();
    const Bytes kick = kickBody(1, "x");
    Bytes whole = proto->MakePackage(85004, kick, true);
    // Envelopes cut inside the message record.
    for (size_t n : {size_t(1), whole.size() / 2, whole.size() - 20})
        server.SendFrame(peer, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
    // A plain body that does not decode (fixed bytes: a cipher frame, with its random fill,
    // would now and then read as a kick record).
    server.SendFrame(peer,
                     proto->MakePackage(85004, Bytes(kick.begin(), kick.begin() + 1), false, 0, 0));
    // A garbled cipher frame.
    Bytes cipher = GameProtocol::Encipher(kick, kKey);
    // Flips a single bit near the end of the frame, which is enough for deciphering to fail.
    cipher[cipher.size() - 3] ^= 0x40;
    {
        ZorOdariCommProto::TPackage pkg;
        nuv::KroInput in(whole.data(), static_cast<unsigned>(whole.size()));
        // Reads a good enciphered package back and swaps only its body, so the flag and the other
        // fields stay valid and the body alone can be the cause of the drop.
        pkg.readFrom(in);
        // Flagged as enciphered with the garbled frame, and with a frame cut by one byte.
        pkg.stMsg.vecBody.assign(cipher.begin(), cipher.end());
        nuv::KroOutput garbled;
        pkg.writeTo(garbled);
        server.SendFrame(peer, bytesOf(garbled));
        Bytes good = GameProtocol::Encipher(kick, kKey);
        pkg.stMsg.vecBody.assign(good.begin(), good.end() - 1);
        nuv::KroOutput cut;
        pkg.writeTo(cut);
        server.SendFrame(peer, bytesOf(cut));
    }
    // A plain body cut inside its required field.
    nuv::KroOutput reloginBody;
    reloginBody.write(123456789, 0);
    Bytes plain = bytesOf(reloginBody);
    server.SendFrame(peer, proto->MakePackage(85003, Bytes(plain.begin(), plain.end() - 1), false));
    // A good package after all of them still arrives.
    proto->Push(peer, 85003, plain, true);
    ASSERT_TRUE(pump([&] { return findMsg(MSG_RELOGIN) != nullptr; }));
    settle();
    // One message in all: the good package was delivered, and none of the broken ones before it
    // posted anything or closed the connection.
    ASSERT_EQ(ManageMsg::Get()->getMsgsCount(), 1);
    EXPECT_EQ(findMsg(MSG_RELOGIN)->param, 123456789u);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
    EXPECT_FALSE(session->getProtocolHandler()->IsConnShutup());
}

// Hands the first n bytes to the session in a buffer of exactly n bytes, so that a read past
// it is caught by the address sanitizer.
int feedCut(GameSvrManager* session, const Bytes& bytes, size_t n) {
    // A cut of zero bytes still allocates one byte, so the pointer is a real one while the length
    // handed over is 0.
    std::unique_ptr<uint8_t[]> cut(new uint8_t[n ? n : 1]);
    std::memcpy(cut.get(), bytes.data(), n);
    return session->HandleRespData(cut.get(), static_cast<int>(n));
}

// Sets the raw body and the cipher flag independently of each other, which MakePackage does not
// allow. That makes it possible to send a cut or garbled cipher body inside a sound envelope.
Bytes envelopeWithBody(GameProtocol& proto, int cmd, const Bytes& rawBody, bool flagged) {
    Bytes pkgBytes = proto.MakePackage(cmd, Bytes(), false);
    ZorOdariCommProto::TPackage pkg;
    nuv::KroInput in(pkgBytes.data(), static_cast<unsigned>(pkgBytes.size()));
    pkg.readFrom(in);
    pkg.iFlag = flagged ? 1 : 0;
    pkg.stMsg.vecBody.assign(rawBody.begin(), rawBody.end());
    nuv::KroOutput out;
    pkg.writeTo(out);
    return bytesOf(out);
}

TEST_F(SessionFixture, CutAtEveryByteNeverReadsPastTheBuffer) {
    login(1);
    ManageMsg::Get()->removeMsgAll();
    nuv::KroOutput reloginBody;
    reloginBody.write(123456789, 0);
    const Bytes body = bytesOf(reloginBody);

    // The envelope: a cut that keeps tags 0-9 whole and loses only optional trailing fields is
    // a whole package; every shorter cut is dropped.
    std::vector<size_t> tailFields;  // encoded length of each of tags 10-13
    {
        // The optional fields are encoded one by one with the default values they have in the
        // package, since only their encoded lengths are needed to find where each begins.
        nuv::KroOutput t10, t11, t12, t13;
        t10.write(0, 10);
        t11.write(std::string(), 11);
        t12.write(std::string(), 12);
        t13.write(std::string(), 13);
        for (const nuv::KroOutput* t : {&t10, &t11, &t12, &t13})
            tailFields.push_back(t->getLength());
    }
    size_t tailLength = 0;
    for (size_t f : tailFields) tailLength += f;
    for (bool encipher : {false, true}) {
        Bytes whole = proto->MakePackage(85003, body, encipher);
        // The first boundary lies right behind tag 9, the next ones behind tags 10, 11 and 12. The
        // end of tag 13 is the full package, which the loop below never reaches.
        std::vector<size_t> boundaries = {whole.size() - tailLength};
        for (size_t i = 0; i + 1 < tailFields.size(); ++i)
            boundaries.push_back(boundaries.back() + tailFields[i]);
        for (size_t n = 0; n < whole.size(); ++n) {
            bool whole10 = std::find(boundaries.begin(), boundaries.end(), n) != boundaries.end();
            EXPECT_EQ(feedCut(session, whole, n), whole10 ? 1 : 0)
                << "cut " << n << " of " << whole.size();
        }
    }
    const int wholeCuts = ManageMsg::Get()->getMsgsCount();
    // Four boundaries for the plain package and four for the enciphered one give eight delivered
    // messages, all from cuts that lost only optional fields.
    EXPECT_EQ(wholeCuts, 8);
    // The plain body cut at every byte inside a whole envelope.
    for (size_t k = 0; k < body.size(); ++k) {
        Bytes pkg = envelopeWithBody(
            *proto, 85003, Bytes(body.begin(), body.begin() + static_cast<long>(k)), false);
        EXPECT_EQ(feedCut(session, pkg, pkg.size()), 0) << "body cut " << k;
    }
    // The enciphered body cut at every byte, and garbled at every byte.
    const Bytes cipher = GameProtocol::Encipher(body, kKey);
    for (size_t k = 0; k < cipher.size(); ++k) {
        Bytes pkg = envelopeWithBody(
            *proto, 85003, Bytes(cipher.begin(), cipher.begin() + static_cast<long>(k)), true);
        EXPECT_EQ(feedCut(session, pkg, pkg.size()), 0) << "cipher cut " << k;
        Bytes garbled = cipher;
        // Flips the lowest bit of one byte in a fresh copy, so each position is tested alone.
        // Wherever the damage sits, the package has to be refused with 0.
        garbled[k] ^= 0x01;
        pkg = envelopeWithBody(*proto, 85003, garbled, true);
        EXPECT_EQ(feedCut(session, pkg, pkg.size()), 0) << "cipher garbled at " << k;
    }
    // The count has not moved since the envelope cuts, so the refused bodies were not only
    // answered with 0 but also posted nothing.
    EXPECT_EQ(ManageMsg::Get()->getMsgsCount(), wholeCuts);
    EXPECT_EQ(session->HandleRespData(nullptr, 4), 0);
    EXPECT_EQ(session->HandleRespData(body.data(), -1), 0);
}

TEST_F(SessionFixture, LogOfAWholeLoginHoldsNeitherTokenNorKey) {
    // The capture starts before the login, so the login request, the key's arrival, a hello and
    // the token renewal all fall inside it.
    androidlog::ScopedCapture capture;
    login(1);
    g_now = g_now + 10000;
    ASSERT_TRUE(pump([&] { return sawCommand(85000); }));
    session->requestRefreshToken("RENEWED-TOKEN-77");
    ASSERT_TRUE(pump([&] { return sawCommand(85022); }));
    // Without any captured line the three checks below would hold trivially, so the log must first
    // be shown to contain something.
    EXPECT_FALSE(capture.lines().empty());
    EXPECT_FALSE(capture.contains(kToken));
    EXPECT_FALSE(capture.contains("RENEWED-TOKEN-77"));
    EXPECT_FALSE(capture.contains(kKey));
}

TEST_F(SessionFixture, LogoutAndTokenRenewalTravelEncipheredAndAnOrderlyCloseLogsOut) {
    login(1);
    EXPECT_EQ(session->requestConnSvr(), 0);  // already connected
    proto->ClearRequests();
    session->requestLogout();
    session->requestRefreshToken("RENEWED-TOKEN-77");
    ASSERT_TRUE(pump([&] { return requestCount() >= 2; }));
    std::vector<ProtoRequest> reqs = proto->Requests();
    ASSERT_EQ(proto->Commands(), (std::vector<int>{85002, 85022}));
    for (const ProtoRequest& r : reqs) {
        EXPECT_TRUE(r.enciphered);
        EXPECT_TRUE(r.deciphered);
    }
    nuv::KroInput in(reqs[1].body.data(), static_cast<unsigned>(reqs[1].body.size()));
    std::string token;
    in.read(token, 0, true);
    EXPECT_EQ(token, "RENEWED-TOKEN-77");

    // After this call the status is logged out and the connection counts as closed, whereas the
    // silence test above ends with it shut up and a release notice given.
    session->requestDisconnSvr(false);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    EXPECT_TRUE(session->getProtocolHandler()->IsConnClosed());
    EXPECT_EQ(sink.releases, 0);  // an orderly close gives no release notice
    // Credentials cleared: the next login request sends nothing.
    session->ClearReqInfo();
    EXPECT_EQ(session->getTokenKind(), 0);
    EXPECT_EQ(session->getOpenId(), "");
}

TEST_F(SessionFixture, SendWithoutConnectionFails) {
    nuv::KroOutput body;
    body.write(0, 0);
    nuv::KroOutput out;
    // The package is encoded in full first, so the missing connection is the only reason left for
    // the send to fail.
    session->encodePackage(85006, body, out);
    EXPECT_FALSE(session->sendPackage(reinterpret_cast<const unsigned char*>(out.getBuffer()),
                                      static_cast<int>(out.getLength())));
}

TEST_F(SessionFixture, PackageThePacketLayerRefusesIsNotReportedAsSent) {
    login(1);
    // Both buffers hold the same filler and differ only in size, so the refusal of the 32766 bytes
    // comes from their length. The result has to be passed up as false and not be lost between the
    // layers.
    std::vector<unsigned char> small(40, 0x11), huge(32766, 0x11);
    EXPECT_TRUE(session->sendPackage(small.data(), static_cast<int>(small.size())));
    EXPECT_FALSE(session->sendPackage(huge.data(), static_cast<int>(huge.size())));
}

}  // namespace
}  // namespace sessiontest
