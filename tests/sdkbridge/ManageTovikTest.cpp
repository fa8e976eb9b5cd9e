// The login manager's decisions: platform login results, wake-ups, silent login, token
// refresh, re-authorisation, logout, shares and links, and the crash notice.
#include <android/LogCapture.h>

#include <filesystem>
#include <fstream>

#include "ManageTovikFixture.h"
#include "env/ServerEnv.h"
#include "frame/DialogNewScene.h"
#include "gameserver/Storage.h"
#include "gameserver/ZoneServer.h"
#include "models/PlayerInfoModel.h"
#include "session/GameSvrManager.h"
#include "util/LogReport.h"

using namespace sdktest;

namespace {

// Outside the results the table expects, 0 and 1002, so it can stand for no message at all.
constexpr int kNoMessage = -1;

// Keeps the tokens in the order given, so a table row can put one of the wrong type ahead of the
// wanted one.
loginRet_ loginResult(int flag, int platform, std::vector<std::pair<int, std::string>> tokens,
                      const std::string& openId = "OPEN-A") {
    loginRet_ r;
    r.flag = flag;
    r.platform = platform;
    r.open_id = openId;
    for (auto& [type, value] : tokens) r.token.push_back({type, value, 4000000000LL});
    return r;
}

// --- the login result

struct LoginCase {
    const char* name;
    int flag;
    int platform;
    bool loggedIn;
    std::vector<std::pair<int, std::string>> tokens;
    // Follows the platform in each row, even when the result is a failure or is ignored: 1 gives
    // 101, 2 gives 100, the others 0.
    int loginType;             // what the result sets
    int message;               // parameter of 1304, or kNoMessage
    // Filled in only for a flag 0 result that goes on to connect; a renewal, 2005, connects
    // without a report.
    const char* report;        // the activity's login report, or null
    int connectKind;           // token kind the session was given, -1 for no connect step
    const char* connectToken;  // its value
};

class LoginDecision : public ManageTovikFixture, public testing::WithParamInterface<LoginCase> {};

TEST_P(LoginDecision, CallsConnectFormAndResult) {
    const LoginCase& c = GetParam();
    LoginModel::Get()->setLoginStatus(c.loggedIn ? LOGIN_STATUS_LOGINED : LOGIN_STATUS_LOGOUT);
    // A value no row expects, so the check below passes only if OnLoginNotify sets the type
    // itself.
    manager()->setLoginType(55);
    loginRet_ r = loginResult(c.flag, c.platform, c.tokens);
    manager()->OnLoginNotify(r);

    EXPECT_EQ(manager()->getLoginType(), c.loginType);
    std::vector<unsigned int> results = params(MSG_PLATFORM_LOGIN_RESULT);
    if (c.message == kNoMessage) {
        EXPECT_TRUE(results.empty());
    } else {
        EXPECT_EQ(results, std::vector<unsigned int>{static_cast<unsigned int>(c.message)});
    }
    std::vector<std::string> reports = hostCalls("TVLoginReport");
    if (c.report) {
        EXPECT_EQ(reports, std::vector<std::string>{c.report});
    } else {
        EXPECT_TRUE(reports.empty());
    }
    GameSvrManager* session = sdk->getSession();
    // Without a connect step the open id stays empty in session and model; SetUp cleared the
    // model's, so an id there would come from this call.
    if (c.connectKind < 0) {
        EXPECT_EQ(session->getOpenId(), "");
        EXPECT_EQ(LoginModel::Get()->getOpenId(), "");
    } else {
        EXPECT_EQ(session->getOpenId(), "OPEN-A");
        EXPECT_EQ(session->getTokenKind(), c.connectKind);
        EXPECT_EQ(LogReport::Get()->getOpenId(), "OPEN-A");
        EXPECT_EQ(LoginModel::Get()->getOpenId(), "OPEN-A");
        // Not connected before: the connection starts and the game login follows it.
        EXPECT_TRUE(run([&] { return sawCommand(CMD_LOGIN); }));
        ASSERT_FALSE(proto->Requests().empty());
    }
}

// With flag 0, platform 1 wants token type 3, platform 2 type 1 and platform 7 type 0. A renewal,
// 2005, wants type 3 for platform 1 but type 0 for platforms 0 and 2, so platform 2 with only a
// type 1 token finds none. A missing token still posts result 0 but starts no connection. When the
// model is already logged in, flags 0 and 1002 pass without a message.
const LoginCase kLoginCases[] = {
    {"SecondMessengerSuccess",
     0,
     1,
     false,
     {{5, "R"}, {3, "TOK-3"}},
     101,
     0,
     "TVLoginReport(3,TOK-3,OPEN-A)",
     3,
     "TOK-3"},
    {"FirstMessengerSuccess",
     0,
     2,
     false,
     {{2, "PAY"}, {1, "TOK-1"}},
     100,
     0,
     "TVLoginReport(1,TOK-1,OPEN-A)",
     1,
     "TOK-1"},
    {"OtherPlatformUsesTokenTypeZero",
     0,
     7,
     false,
     {{0, "TOK-0"}, {3, "X"}},
     0,
     0,
     "TVLoginReport(0,TOK-0,OPEN-A)",
     0,
     "TOK-0"},
    {"SuccessWithoutTheWantedTokenStartsNothing",
     0,
     1,
     false,
     {{5, "R"}, {1, "X"}},
     101,
     0,
     nullptr,
     -1,
     nullptr},
    {"FailurePassesTheFlagOn", 1002, 2, false, {{1, "TOK-1"}}, 100, 1002, nullptr, -1, nullptr},
    {"SuccessWhileLoggedInIsIgnored",
     0,
     2,
     true,
     {{1, "TOK-1"}},
     100,
     kNoMessage,
     nullptr,
     -1,
     nullptr},
    {"FailureWhileLoggedInIsIgnored", 1002, 1, true, {}, 101, kNoMessage, nullptr, -1, nullptr},
    {"RenewalWhileLoggedOutConnects", 2005, 1, false, {{3, "TOK-3"}}, 101, 0, nullptr, 3, "TOK-3"},
    {"RenewalWithPlatformZeroUsesTypeZero",
     2005,
     0,
     false,
     {{3, "X"}, {0, "TOK-0"}},
     0,
     0,
     nullptr,
     0,
     "TOK-0"},
    {"RenewalOfTheFirstMessengerFindsNoTypeZeroToken",
     2005,
     2,
     false,
     {{1, "TOK-1"}},
     100,
     0,
     nullptr,
     -1,
     nullptr},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, LoginDecision, testing::ValuesIn(kLoginCases),
                         [](const testing::TestParamInfo<LoginCase>& i) { return i.param.name; });

// Unlike a plain success, which is ignored when already logged in, a renewal posts its result 0
// and sends the new token over the standing connection.
TEST_F(ManageTovikFixture, ARenewalWhileConnectedAndLoggedInOnlyRefreshesTheToken) {
    facadeLogin();
    proto->ClearRequests();
    ManageMsg::Get()->removeMsgAll();
    loginRet_ r = loginResult(2005, 1, {{3, "TOK-NEW"}});
    manager()->OnLoginNotify(r);
    EXPECT_TRUE(run([&] { return sawCommand(CMD_REFRESH_TOKEN); }));
    EXPECT_FALSE(sawCommand(CMD_LOGIN));
    EXPECT_EQ(params(MSG_PLATFORM_LOGIN_RESULT), std::vector<unsigned int>{0});
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
}

// --- wake-ups

struct WakeupCase {
    const char* name;
    int flag;
    int table;    // 0 no table, 1 seated with the inviter as opponent, 2 seated with
                  // someone else, 3 the same in a running game
    int inviter;  // 0 a friend, 1 me, 2 my opponent
    int dialog;   // question shown, or 0
    int lobbies;
    bool standsUp;    // leaves the table
    bool inviteKept;  // the invitation model still holds an invitation afterwards
};

class WakeupDecision : public ManageTovikFixture, public testing::WithParamInterface<WakeupCase> {};

TEST_P(WakeupDecision, LoggedIn) {
    const WakeupCase& c = GetParam();
    facadeLogin();
    const unsigned int me = LoginModel::Get()->getUin();
    const unsigned int opponent = 20002;
    const unsigned int friendUin = 30003;
    // Tables 1 and 2 seat the same two players; the inviter chosen in the row tells them apart.
    if (c.table != 0) {
        auto* players = GameInfoModel::Get()->getPlayerInfos();
        ZorOdariCommProto::TPlayerInfo mine, other;
        mine.tUserID.uUin = me;
        other.tUserID.uUin = opponent;
        players->push_back(mine);
        players->push_back(other);
        if (c.table == 3) GameInfoModel::Get()->setCurrentStatus(2);
    }
    unsigned int inviter = c.inviter == 1 ? me : c.inviter == 2 ? opponent : friendUin;
    WakeupRet w;
    w.flag = c.flag;
    w.platform = 1;
    w.open_id = "W-OPEN";
    w.messageExt = InviteModel::genInviteInfo(inviter, 0, 4, 12, "pass", 1);
    // Leaves only requests caused by the wake-up to be found by the stand-up check.
    proto->ClearRequests();
    manager()->OnWakeupNotify(w);
    EXPECT_EQ(w.messageExt, "");  // the invitation lives on in the model only
    // The manager asks for screens through the engine's queue, so none is recorded until a frame
    // has run.
    frame();
    if (c.dialog) {
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].style, 101);
        EXPECT_EQ(dialogs[0].dialogId, c.dialog);
        EXPECT_EQ(dialogs[0].seconds, 0);
        EXPECT_EQ(dialogs[0].tag, 0);
        EXPECT_FALSE(dialogs[0].notifyScene);
    } else {
        EXPECT_TRUE(dialogs.empty());
    }
    EXPECT_EQ(lobbies, c.lobbies);
    deliver();
    // A request that must not be sent can only be shown missing after it has had time to arrive,
    // so the rounds are fixed rather than ended by a condition.
    for (int i = 0; i < 50; ++i) {
        server.Poll(1);
        tick();
    }
    EXPECT_EQ(sawCommand(CMD_STAND_UP), c.standsUp);
    EXPECT_EQ(InviteModel::Get()->hasInviteInfo(), c.inviteKept);
    // Only the other-account wake-up keeps its platform, the 1 set above; after the other flags
    // the field is 0.
    EXPECT_EQ(manager()->m_wakeupPlatform, c.flag == 3003 ? 1 : 0);
}

// Flags 0, 3002 and 3004 let the invitation decide; 3003 asks question 220 although there is an
// invitation, and 1 leads to nothing. My own invitation changes nothing, the opponent's is dropped
// since both already sit at one table, and a running game brings question 223 instead of the
// lobby. No row stands up from the table.
const WakeupCase kWakeupCases[] = {
    {"OtherAccountAsksEvenWithAnInvitation", 3003, 0, 0, 220, 0, false, true},
    {"InvitationWithoutATableGoesToTheLobby", 0, 0, 0, 0, 1, false, true},
    {"MyOwnInvitationDoesNothing", 3002, 1, 1, 0, 0, false, true},
    {"TheOpponentsInvitationIsForgotten", 3004, 1, 2, 0, 0, false, false},
    {"DuringAGameTheTableSwitchIsAsked", 0, 3, 0, 223, 0, false, true},
    // The lobby asks before the current table is left.
    {"SeatedWithoutAGameGoesToTheLobbyStillSeated", 0, 2, 0, 0, 1, false, true},
    {"AnyOtherFlagDoesNothing", 1, 0, 0, 0, 0, false, true},
};

INSTANTIATE_TEST_SUITE_P(Table, WakeupDecision, testing::ValuesIn(kWakeupCases),
                         [](const testing::TestParamInfo<WakeupCase>& i) { return i.param.name; });

TEST_F(ManageTovikFixture, AWakeupWhileLoggedOutIsStoredReplacedAndDeliveredOnceAfterLogin) {
    SdkStub::storeLogin(1, 0);  // the stored account is the wake-up's own
    WakeupRet first;
    first.flag = 0;
    first.platform = 1;
    first.open_id = "zoro-player-1";
    first.messageExt = InviteModel::genInviteInfo(40004, 0, 4, 7, "p1", 0);
    manager()->OnWakeupNotify(first);
    // The first call emptied the copied text, so the second wake-up gets a new one; the flag and
    // account stay the same.
    WakeupRet second = first;
    second.messageExt = InviteModel::genInviteInfo(50005, 0, 5, 9, "p2", 1);
    manager()->OnWakeupNotify(second);
    // A flag of 0 here means a wake-up is waiting; the -1 further down means that none is.
    EXPECT_EQ(manager()->getStoredWakeup().flag, 0);
    EXPECT_EQ(manager()->getStoredWakeup().messageExt, "");  // no stored copy carries the text
    EXPECT_EQ(InviteModel::Get()->getUin(), 50005u);
    frame();
    EXPECT_EQ(lobbies, 0);

    facadeLogin();  // the session calls processWakeupAfterLoginResponse
    frame();
    EXPECT_EQ(manager()->getStoredWakeup().flag, -1);
    EXPECT_EQ(lobbies, 1);
    EXPECT_EQ(InviteModel::Get()->getUin(), 50005u);  // the invitation parsed before login
    // A second call finds nothing stored and must not open the lobby again.
    manager()->processWakeupAfterLoginResponse();
    frame();
    EXPECT_EQ(lobbies, 1);
}

// The request comes as the platformdata entry of extInfo rather than as messageExt, and is emptied
// there too once it has been taken in.
TEST_F(ManageTovikFixture, AnEnergyRequestAsksItsStatus) {
    facadeLogin();
    WakeupRet w;
    w.flag = 0;
    w.platform = 2;
    w.open_id = "W";
    w.extInfo.push_back({"platformdata", "60006-0-0-0-0-0-1-1700000000000-FRIEND-OPEN"});
    proto->ClearRequests();
    manager()->OnWakeupNotify(w);
    EXPECT_EQ(w.extInfo[0].value, "");
    EXPECT_TRUE(run([&] { return sawCommand(CMD_ENERGY_ASK_STATUS); }));
    frame();
    EXPECT_EQ(lobbies, 0);  // no table in an energy request
}

// --- silent login, refresh, re-authorisation, logout

TEST_F(ManageTovikFixture, SilentLoginByTheStoredRecord) {
    struct Case {
        int storedPlatform;  // -1 nothing stored
        int storedFlag;
        int result;
        const char* call;  // the SDK call after the record, or null
    };
    // Without a stored record the result is 0 and the model goes to logged out. Platform 1 with
    // flag 2007 refreshes its token; platform 2 with 2007, and platform 1 with flag 0, log in
    // through XoLogin.
    const Case cases[] = {
        {-1, 0, 0, nullptr},
        {1, 2007, 1, "XoRefreshSVToken()"},
        {2, 2007, 1, "XoLogin(0)"},
        {1, 0, 1, "XoLogin(0)"},
    };
    for (const Case& c : cases) {
        SdkStub::clearStoredLogin();
        if (c.storedPlatform >= 0) SdkStub::storeLogin(c.storedPlatform, c.storedFlag);
        SdkStub::clearCalls();
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
        EXPECT_EQ(manager()->autoTovikLogin(), c.result);
        std::vector<std::string> calls = sdkCalls();
        ASSERT_GE(calls.size(), 2u);
        // The permission is set before the record is read, and the record then decides the third
        // call.
        EXPECT_EQ(calls[0], "XoSetPermission(16777215)");
        EXPECT_EQ(calls[1], "XoGetLoginRecord()");
        if (c.call) {
            ASSERT_EQ(calls.size(), 3u);
            EXPECT_EQ(calls[2], c.call);
        } else {
            EXPECT_EQ(calls.size(), 2u);
            EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
        }
        // The manager has to be the observer for an answer from the SDK's thread to reach it.
        EXPECT_EQ(XoPlatform::GetInstance()->GetObserver(), manager());
        // Waits for this row's SDK work to end before the next row changes the stored record.
        SdkStub::awaitSdkThread();
        engine::Director::getInstance()->getRunningScene();
        ManageMsg::Get()->removeMsgAll();
    }
}

// Each of the first three calls lacks just one condition: the network, the installed messenger,
// then a stored login of platform 1. The call that meets all three is the only one to reach the
// SDK.
TEST_F(ManageTovikFixture, TokenRefreshOnlyWithNetworkTheMessengerAndItsLogin) {
    SdkStub::storeLogin(1, 0);
    zorotest::HostStub::set("GetAPNType", "-1");  // no network
    EXPECT_FALSE(manager()->autoRefreshSVToken());
    zorotest::HostStub::set("GetAPNType", "8");
    SdkStub::set("installed:1", "false");
    EXPECT_FALSE(manager()->autoRefreshSVToken());
    SdkStub::set("installed:1", "true");
    SdkStub::storeLogin(2, 0);
    EXPECT_FALSE(manager()->autoRefreshSVToken());
    EXPECT_TRUE(sdkCalls("XoRefreshSVToken").empty());
    SdkStub::storeLogin(1, 0);
    EXPECT_TRUE(manager()->autoRefreshSVToken());
    EXPECT_EQ(sdkCalls("XoRefreshSVToken").size(), 1u);
}

TEST_F(ManageTovikFixture, ReauthorisationAndLogout) {
    // Login type 101 asks the activity for platform 1 and type 100 for platform 2; type 0 returns
    // 1 as well but makes no call.
    const std::pair<int, const char*> kinds[] = {
        {101, "TVLogin(1)"}, {100, "TVLogin(2)"}, {0, nullptr}};
    for (auto [type, call] : kinds) {
        zorotest::HostStub::clearCalls();
        manager()->setLoginType(type);
        EXPECT_EQ(manager()->clickPimAuth(), 1);
        std::vector<std::string> calls = hostCalls("TVLogin(");
        if (call)
            EXPECT_EQ(calls, std::vector<std::string>{call});
        else
            EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(manager()->Logout(), 1);
    EXPECT_EQ(sdkCalls("XoLogout").size(), 1u);

    // Without network: the offline notice, after the caller returned.
    zorotest::HostStub::set("GetAPNType", "-1");  // no network
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
    // Both calls return 0 at once and only queue their notice: until the next frame there is no
    // dialog and the status stays logged in.
    EXPECT_EQ(manager()->clickPimAuth(), 0);
    EXPECT_EQ(manager()->Logout(), 0);
    EXPECT_EQ(sdkCalls("XoLogout").size(), 1u);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
    frame();
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    // One notice for each of the two refused calls.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].style, 103);
    EXPECT_EQ(dialogs[0].dialogId, 214);
    EXPECT_EQ(dialogs[0].seconds, 2);
    EXPECT_EQ(dialogs[0].text, "您已断线，请检查网络设置！");
    EXPECT_EQ(dialogs[0].tag, 20151105);
    EXPECT_TRUE(dialogs[0].notifyScene);
}

// --- shares

TEST_F(ManageTovikFixture, SharesGoToTheMessengerOfTheLoginType) {
    // The icon's content is 8 bytes long, which is the 8,8 in the expected XoSendToSarvo calls.
    std::filesystem::path icon = std::filesystem::path(m_dir) / "icon.png";
    std::ofstream(icon, std::ios::binary) << "ICONDATA";
    engine::FileUtils::getInstance()->addSearchPath(m_dir + "/");
    PIM_INVITE_URL_PATH = "http://invite.local/page?";
    ManageTovik::setPimAppId("77");
    ManageTovik::setPictureServer("http://pic.local");
    LoginModel::Get()->setOpenId("ME-OPEN");
    // With an empty name the energy request names the player by number instead, here 4321.
    PlayerInfoModel::Get()->getMyInfo()->sName = "";
    PlayerInfoModel::Get()->getMyInfo()->tUserID.uUin = 4321;

    struct Case {
        const char* name;
        int loginType;
        bool installed;
        std::function<void()> share;
        // Compared as a prefix, so a row may leave out the end of a call, as the energy request
        // does.
        const char* call;  // what the SDK received, or null
        bool notInstalledMessage;
    };
    // In the rows that cover it, login type 0 sends nothing. The link for type 100 carries the
    // invitation data percent-encoded, so A B&c becomes A%20B%26c, and with no data the
    // platformdata parameter is left out; type 101 passes the data as it is. A page or picture for
    // type 100 keeps a first argument of 1, while 0 for the page and 3 for the picture become 2.
    const Case cases[] = {
        {"invite sarvo", 101, true,
         [] { manager()->shareSarvoPimSceneSession("INV&a=b", "", "text"); },
         "XoSendToSarvo(游戏邀请,中国最专业的象棋，来和我一起切磋下吧！,MSG_INVITE,8,8,INV&a=b)",
         false},
        {"invite sarvo missing", 101, false,
         [] { manager()->shareSarvoPimSceneSession("INV", "t", "d"); }, nullptr, true},
        {"invite pim", 100, true, [] { manager()->shareSarvoPimSceneSession("A B&c", "t", "d"); },
         "XoSendToPim(2,t,d,http://invite.local/page?appid=77&pf=invite&plat=pim&ADTAG=gameobj."
         "msg_invite&from=androidpim&originuin=ME-OPEN&platformdata=A%20B%26c,"
         "http://pic.local/icon100X100.png,32)",
         false},
        {"invite pim without data", 100, true,
         [] { manager()->shareSarvoPimSceneSession("", "t", "d"); },
         "XoSendToPim(2,t,d,http://invite.local/page?appid=77&pf=invite&plat=pim&ADTAG=gameobj."
         "msg_invite&from=androidpim&originuin=ME-OPEN,http://pic.local/icon100X100.png,32)",
         false},
        {"invite nobody", 0, true, [] { manager()->shareSarvoPimSceneSession("x", "t", "d"); },
         nullptr, false},
        {"page sarvo", 101, true,
         [] { manager()->shareHelpInfoWithH5Url(1, "http://h5/", "t", "d", "e"); },
         "XoSendToSarvoWithUrl(1,t,d,http://h5/,MSG_INVITE,8,8,e)", false},
        {"page sarvo friend", 101, true,
         [] { manager()->shareHelpInfoWithH5Url(0, "http://h5/", "t", "d", "e"); },
         "XoSendToSarvoWithUrl(0,t,d,http://h5/,MSG_INVITE,8,8,e)", false},
        {"page pim", 100, true,
         [] { manager()->shareHelpInfoWithH5Url(1, "http://h5/", "t", "d", "e"); },
         "XoSendToPim(1,t,d,http://h5/,http://pic.local/icon100X100.png,32)", false},
        {"page pim friend", 100, true,
         [] { manager()->shareHelpInfoWithH5Url(0, "http://h5/", "t", "d", "e"); },
         "XoSendToPim(2,t,d,http://h5/,http://pic.local/icon100X100.png,32)", false},
        {"page nobody", 0, true,
         [] { manager()->shareHelpInfoWithH5Url(1, "http://h5/", "t", "d", "e"); }, nullptr, false},
        {"energy sarvo", 101, true, [] { manager()->askToFriendEnergy(); },
         "XoSendToSarvo(索要体力,"
         "4321请求您赠送体力!,"
         "MSG_heart_send,8,8,",
         false},
        {"energy sarvo missing", 101, false, [] { manager()->askToFriendEnergy(); }, nullptr, true},
        {"energy nobody", 0, true, [] { manager()->askToFriendEnergy(); }, nullptr, false},
        {"picture pim zone", 100, true,
         [] {
             unsigned char path[] = "/tmp/none.jpg";
             manager()->shareInfoSendToPim(1, path);
         },
         "XoSendToPimWithPhoto(1,/tmp/none.jpg)", false},
        {"picture pim friend", 100, true,
         [] {
             unsigned char path[] = "/tmp/none.jpg";
             manager()->shareInfoSendToPim(3, path);
         },
         "XoSendToPimWithPhoto(2,/tmp/none.jpg)", false},
        {"picture sarvo", 101, true,
         [] {
             unsigned char tag[] = "tag", ext[] = "e", act[] = "a", bytes[] = "JPEG";
             // JPEG without its closing zero is 4 bytes; the array itself holds 5.
             int n = 4;
             manager()->shareInfoSendToSarvo(1, tag, bytes, n, ext, act);
         },
         "XoSendToSarvoWithPhoto(1,tag,4,4,e,a)", false},
        {"sv friend", 101, true,
         [] {
             unsigned char o[] = "fo", t[] = "t", d[] = "d", m[] = "mid", x[] = "x", g[] = "g";
             // The fourth argument, mid, reaches the SDK in sixth place; the others keep their
             // order.
             manager()->shareInfoSendToSVFriend(o, t, d, m, x, g);
         },
         "XoSendToSVGameFriend(fo,t,d,x,g,mid,)", false},
        {"pim friend", 100, true,
         [] {
             unsigned char o[] = "fo", t[] = "t", d[] = "d", l[] = "l", p[] = "p", v[] = "v",
                           g[] = "g";
             manager()->shareInfoSendToPimFriend(2, o, t, d, l, p, v, g);
         },
         "XoSendToZidOvazFriend(2,fo,t,d,l,p,v,g,)", false},
    };
    for (const Case& c : cases) {
        SdkStub::set("installed:1", c.installed ? "true" : "false");
        manager()->setLoginType(c.loginType);
        SdkStub::clearCalls();
        ManageMsg::Get()->removeMsgAll();
        c.share();
        std::vector<std::string> sends = sdkCalls("XoSend");
        if (c.call) {
            ASSERT_EQ(sends.size(), 1u) << c.name;
            EXPECT_EQ(sends[0].rfind(c.call, 0), 0u) << c.name << ": " << sends[0];
        } else {
            EXPECT_TRUE(sends.empty()) << c.name;
        }
        // The notice is for a missing messenger alone; a login type that shares with nobody stays
        // silent.
        EXPECT_EQ(params(MSG_MESSENGER_NOT_INSTALLED).size(), c.notInstalledMessage ? 1u : 0u)
            << c.name;
        // Takes in the share's result before the next row changes the settings.
        SdkStub::awaitSdkThread();
        frame();
    }
}

TEST_F(ManageTovikFixture, ShareResultsAndPicturesInTheShareFolder) {
    std::string folder = m_dir + "/shared";
    SdkStub::set("shareFolder", folder);
    SdkStub::set("shareFlag", "-1");
    std::string picture = m_dir + "/board.jpg";
    std::ofstream(picture, std::ios::binary) << "PICTURE";
    // No login has run here to make the manager the observer, so the test does it for the share
    // result to arrive.
    XoPlatform::GetInstance()->XoSetObserver(manager());
    // The picture lies outside the share folder, so it has to be copied there under its own file
    // name.
    manager()->shareInfoSendToPim(0, reinterpret_cast<unsigned char*>(picture.data()));
    deliver();
    EXPECT_EQ(params(MSG_SHARE_RESULT), std::vector<unsigned int>{static_cast<unsigned int>(-1)});
    std::ifstream copy(folder + "/board.jpg", std::ios::binary);
    std::string copied((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copied, "PICTURE");
}

TEST_F(ManageTovikFixture, TheCrashNoticeWritesTheCrashLogFromTheSdksThread) {
    XoPlatform::GetInstance()->XoSetObserver(manager());
    manager()->setLoginType(100);
    LogReport::Get()->setOpenId("CRASH-OPEN");
    // No frame runs between the crash and the checks: the log must be written without help from
    // the engine thread.
    SdkStub::crash();
    ASSERT_TRUE(SdkStub::awaitSdkThread());
    // The crash callback is answered with the log's name, the same name that getLogContent
    // returns.
    std::string name = SdkStub::lastCrashMessage();
    EXPECT_FALSE(name.empty());
    std::string content;
    EXPECT_EQ(LogReport::Get()->getLogContent(content), name);
    EXPECT_NE(content.find("openid:CRASH-OPEN\nplatform:100\n"), std::string::npos);
}

// --- one real login against the local game server's own handlers, and its log

class RealLogin : public ManageTovikFixture {
  protected:
    void SetUp() override {
        ManageTovikFixture::SetUp();
        ASSERT_TRUE(storage.Open(":memory:"));
        gameserver::ZoneConfig config;  // the default secret, as the SDK stand-in's
        zone = std::make_unique<gameserver::ZoneServer>(server, *proto, storage, config);
    }
    void TearDown() override {
        // Gone before the base fixture takes down the server and protocol it was built on.
        zone.reset();
        ManageTovikFixture::TearDown();
    }
    // Declared before zone, which is built on it, and so destroyed after it.
    gameserver::Storage storage;
    std::unique_ptr<gameserver::ZoneServer> zone;
};

TEST_F(RealLogin, TheSdkLogsInAndTheSessionReachesLoggedInWithItsToken) {
    SdkStub::set("openId", "desk-open-7");
    SdkStub::storeLogin(1, 0);
    // Started before the login, so the log of the whole exchange is searched below.
    androidlog::ScopedCapture log;
    ASSERT_EQ(manager()->autoTovikLogin(), 1);
    // No result is put in by hand here: the SDK's token has to be accepted by the zone server
    // before the model counts as logged in.
    ASSERT_TRUE(run([] { return LoginModel::Get()->isLogined(); }));
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGINED);
    EXPECT_EQ(manager()->getLoginType(), 101);
    EXPECT_EQ(LoginModel::Get()->getOpenId(), "desk-open-7");
    EXPECT_EQ(params(MSG_PLATFORM_LOGIN_RESULT), std::vector<unsigned int>{0});

    // A token renewal, then a wake-up carrying an invitation with its table password.
    ASSERT_TRUE(manager()->autoRefreshSVToken());
    ASSERT_TRUE(run([&] { return sawCommand(CMD_REFRESH_TOKEN); }));
    SdkStub::wakeup(0, 2, "desk-open-7", "EXT-SECRET-9",
                    "platformdata=70007-0-4-3-TABLEPASS-1&PAIRKEY=PAIR-SECRET");
    deliver();
    EXPECT_TRUE(InviteModel::Get()->hasInviteToGame());

    const std::string token = SdkStub::tokenFor("desk-open-7", "zorodari-local-sdk");
    const std::string secrets[] = {
        token,          SdkStub::tokenFor("refresh:desk-open-7", "zorodari-local-sdk"),
        "desktop_m_1",  SdkStub::tokenFor("pf:desk-open-7", "zorodari-local-sdk"),
        "EXT-SECRET-9", "TABLEPASS",
        "PAIR-SECRET",  "PAIRKEY"};
    std::string text = log.text();
    EXPECT_NE(text.find("desk-open-7"), std::string::npos);  // the log did run
    // The open id may be logged; the tokens, the external text, the table password and the pair
    // key may not, and neither may that key's name.
    for (const std::string& s : secrets) EXPECT_EQ(text.find(s), std::string::npos) << s;
}

}  // namespace

namespace {

// With showDialog unset the manager puts a DialogNewScene into the running scene itself; this
// follows both a notice and a question to that point.
TEST_F(ManageTovikFixture, WithoutScreensOfTheirOwnTheNoticesAreTheFramesDialogs) {
    ManageTovik::Screens lobbyOnly;
    lobbyOnly.showLobby = [this] { ++lobbies; };
    ManageTovik::setScreens(lobbyOnly);
    engine::FileUtils::getInstance()->setSearchPaths(
        {std::string(ZORO_BUILD_RESOURCES) + "/", std::string(ZORO_SOURCE_DIR) + "/resources/"});
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);

    zorotest::HostStub::set("GetAPNType", "-1");  // no network
    EXPECT_EQ(manager()->Logout(), 0);
    frame();
    auto* notice = dynamic_cast<DialogNewScene*>(running->getChildByTag(20151105));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getStyle(), 103);
    EXPECT_EQ(notice->getDialogId(), 214);
    EXPECT_EQ(notice->getLocalZOrder(), 10);
    // Taken away so that the search further down can find only the question.
    running->removeChild(notice);

    zorotest::HostStub::set("GetAPNType", "8");
    facadeLogin();
    WakeupRet w;
    w.flag = 3003;
    w.platform = 2;
    manager()->OnWakeupNotify(w);
    frame();
    DialogNewScene* question = nullptr;
    // The question is asked for with tag 0, so it is looked for by type instead.
    for (engine::Node* child : running->getChildren())
        if (auto* d = dynamic_cast<DialogNewScene*>(child)) question = d;
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getStyle(), 101);
    EXPECT_EQ(question->getDialogId(), 220);
    EXPECT_EQ(question->m_notifyTarget, nullptr);
    EXPECT_EQ(manager()->m_wakeupPlatform, 2);
}

}  // namespace

namespace {

TEST_F(RealLogin, ATokenUnderAnotherSecretIsRefused) {
    SdkStub::set("secret", "not-the-servers");
    SdkStub::storeLogin(1, 0);
    ASSERT_EQ(manager()->autoTovikLogin(), 1);
    // Makes sure a login was really asked for; without it the last check would hold even if
    // nothing had been sent.
    ASSERT_TRUE(run([&] { return sawCommand(CMD_LOGIN); }));
    // The condition never holds, so this is just 200 rounds in which a wrong acceptance could
    // arrive.
    run([] { return false; }, 200);
    EXPECT_FALSE(LoginModel::Get()->isLogined());
}

}  // namespace
