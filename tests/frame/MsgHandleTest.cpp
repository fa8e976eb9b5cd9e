/*
 * Checks what the real MsgHandle does with each message: which services it calls and in what
 * order, what it queues, and which scene and dialog result. Most tests call execute() directly
 * through handle() and compare services.calls, the ordered record kept by the fixture's services.
 * Tests that use pump() also cover the way through the queue and the dispatcher. A new login scene
 * starts running only with the next frame, so frame() comes before any look at it.
 */
#include <cstdlib>
#include <ctime>

#include "DialogTestSupport.h"
#include "frame/MsgId.h"

namespace {

class MsgHandleTest : public DialogFixture {
  protected:
    void SetUp() override {
        // The base setup has to come first, since the handler reset below only lasts if nothing
        // installs another one afterwards.
        DialogFixture::SetUp();
        // The real handler, not the recording one.
        MsgDispatcher::getInstance()->setGlobalHandler(nullptr);
    }
    // Builds the message on the stack and runs it at once. The data pointer leads into the
    // caller's string without a copy, so it is good only during the call. An empty string becomes
    // a null pointer with length 0.
    void handle(int id, unsigned param, const std::string& data = {}) {
        Msg m;
        m.id = id;
        m.param = param;
        m.len = static_cast<int>(data.size());
        m.data = data.empty() ? nullptr
                              : reinterpret_cast<unsigned char*>(const_cast<char*>(data.data()));
        MsgHandle::Get()->execute(&m);
    }
    // The dialog on the scene, reporting to it (null when none).
    DialogNewScene* dialogOn(engine::Node* scene) {
        for (engine::Node* c : scene->getChildren())
            if (auto* d = dynamic_cast<DialogNewScene*>(c)) return d;
        return nullptr;
    }
    // Reads the waiting ids in order without removing them, so a test can check follow-up messages
    // before they are delivered.
    std::vector<int> queued() {
        std::vector<int> ids;
        for (int i = 0; i < ManageMsg::Get()->getMsgsCount(); ++i)
            ids.push_back(ManageMsg::Get()->getMsg(i)->id);
        return ids;
    }
    using Calls = std::vector<std::string>;
};

// Pins the local time zone for one test.
class TimeZone {
  public:
    explicit TimeZone(const char* tz) {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        // Copied because the setenv() below may invalidate the text getenv() returned.
        if (old) m_old = old;
        setenv("TZ", tz, 1);
        // Makes the C library read TZ again, so that the local time functions use the new zone.
        tzset();
    }
    // Puts the old setting back, or removes the variable if there was none, so later tests in the
    // process keep their zone.
    ~TimeZone() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    // Tells an unset TZ from one set to an empty string, which m_old alone could not.
    bool m_had = false;
    std::string m_old;
};

}  // namespace

// Param 0 means success. In the row with uins 7 and 8 the player data is cleared before the status
// is set. The row with login type 102 ends in status 3, the others in 2.
TEST_F(MsgHandleTest, LoginSucceeded) {
    struct Case {
        unsigned myUin, loginUin;
        int loginType;
        Calls calls;
    };
    const std::vector<Case> cases = {
        {7, 7, 100, {"setLoginStatus(2)"}},
        {7, 8, 101, {"clearPlayerInfoData", "setLoginStatus(2)"}},
        {7, 7, 102, {"setLoginStatus(3)"}},
    };
    for (const Case& c : cases) {
        services.calls.clear();
        services.myUin = c.myUin;
        services.uin = c.loginUin;
        services.loginType = c.loginType;
        handle(MSG_LOGIN_RESULT, 0);
        EXPECT_EQ(services.calls, c.calls);
    }
}

// A refusal clears the player data and sets status 0. Param 2 then also tries autoTovikLogin,
// whose answer becomes the new status and picks the queued message: 0 gives MSG_NETWORK_LOST, 1
// gives MSG_LOGGING_IN.
TEST_F(MsgHandleTest, LoginRefused) {
    struct Case {
        unsigned param;
        int tovik;
        Calls calls;
        std::vector<int> queued;
    };
    const std::vector<Case> cases = {
        {5, 0, {"clearPlayerInfoData", "setLoginStatus(0)"}, {}},
        {2,
         0,
         {"clearPlayerInfoData", "setLoginStatus(0)", "autoTovikLogin", "setLoginStatus(0)"},
         {MSG_NETWORK_LOST}},
        {2,
         1,
         {"clearPlayerInfoData", "setLoginStatus(0)", "autoTovikLogin", "setLoginStatus(1)"},
         {MSG_LOGGING_IN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        services.calls.clear();
        // Without this, the message queued by one row would show up in the next row's queued().
        ManageMsg::Get()->removeMsgAll();
        services.tovikAnswer = c.tovik;
        handle(MSG_LOGIN_RESULT, c.param);
        EXPECT_EQ(services.calls, c.calls);
        EXPECT_EQ(queued(), c.queued);
    }
    EXPECT_EQ(director()->getRunningScene(), screen);
}

TEST_F(MsgHandleTest, FailedPlatformLoginReachesTheScreensNextFrameThenSetsStatusAgain) {
    services.tovikAnswer = 0;
    handle(MSG_LOGIN_RESULT, 2);
    // Drops what handle() caused directly, so that what follows comes from the queued
    // MSG_NETWORK_LOST alone: first the screen sees it, then the real handler sets the status.
    services.calls.clear();
    log.clear();
    pump();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].who, "screen");
    EXPECT_EQ(log[0].id, MSG_NETWORK_LOST);
    EXPECT_EQ(services.calls, (Calls{"setLoginStatus(0)"}));
}

TEST_F(MsgHandleTest, BanShowsTheUnbanTimeOnAFreshLoginScreen) {
    // Has to be in place before mktime(), which reads the fields as local time; banText() then
    // converts back in the same zone.
    TimeZone tz("Asia/Shanghai");
    std::tm t{};
    t.tm_year = 2026 - 1900;
    // Months count from 0, so 10 appears as 11月 in the text.
    t.tm_mon = 10;
    t.tm_mday = 15;
    t.tm_hour = 6;
    t.tm_min = 13;
    // A negative value leaves it to mktime() to find out whether daylight saving applies.
    t.tm_isdst = -1;
    services.unban = static_cast<long long>(std::mktime(&t));
    EXPECT_EQ(MsgHandle::banText(services.unban),
              "您因非法游戏行为已被封号。账号将于11月15日6时13分解封");
    handle(MSG_LOGIN_RESULT, 13);
    // Status 0 is set twice, once for the refusal and once after the logout request.
    EXPECT_EQ(services.calls, (Calls{"clearPlayerInfoData", "setLoginStatus(0)", "requestLogout",
                                     "setLoginStatus(0)", "createLoginScene"}));
    frame();
    ASSERT_NE(services.login, nullptr);
    EXPECT_EQ(director()->getRunningScene(), services.login);
    DialogNewScene* d = dialogOn(services.login);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getLocalZOrder(), 10);
    EXPECT_EQ(d->getStyle(), 437);
    EXPECT_EQ(d->getDialogId(), 100);
    EXPECT_EQ(d->m_label1->getString(), "您因非法游戏行为已被封号。账号将于11月15日6时13分解封");
    // This key makes the dialog report to the login scene, passing itself, its style 437 and the
    // code 300.
    d->receiveKeyCode(23);
    EXPECT_EQ(services.login->notified, (std::vector<RecordingScene::Notice>{{d, 437, 300}}));
}

TEST_F(MsgHandleTest, BanTextInAnotherZone) {
    // The zone decides the result: in Asia/Shanghai, eight hours ahead, the same instant would
    // read 11时4分. Hours and minutes are not padded with zeros.
    TimeZone tz("UTC");
    // 2026-01-02 03:04 UTC
    EXPECT_EQ(MsgHandle::banText(1767323040), "您因非法游戏行为已被封号。账号将于1月2日3时4分解封");
}

// The param selects the kind: 1 shows a tip on the login scene, 2 opens a dialog with the text
// from the message, and 3 does nothing.
TEST_F(MsgHandleTest, Kicked) {
    handle(MSG_ACCOUNT_KICKED, 1);
    EXPECT_EQ(services.calls, (Calls{"requestLogout", "setLoginStatus(0)", "createLoginScene",
                                     "showErrorTips(login,您已下线，帐号在其他设备登录！)"}));
    frame();
    EXPECT_EQ(director()->getRunningScene(), services.login);
    EXPECT_EQ(dialogOn(services.login), nullptr);

    services.calls.clear();
    // The text is exactly the message's bytes: no terminator in the data.
    std::string withTail = "您的帐号被管理员踢下线XYZ";
    // Filled in by hand because handle() can only pass a whole string. The length stops three
    // bytes short, so code that ignored it would show "XYZ" in the label.
    Msg m;
    m.id = MSG_ACCOUNT_KICKED;
    m.param = 2;
    m.len = static_cast<int>(withTail.size() - 3);
    m.data = reinterpret_cast<unsigned char*>(withTail.data());
    MsgHandle::Get()->execute(&m);
    EXPECT_EQ(services.calls, (Calls{"requestLogout", "setLoginStatus(0)", "createLoginScene"}));
    frame();
    DialogNewScene* d = dialogOn(services.login);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_label1->getString(), "您的帐号被管理员踢下线");
    EXPECT_EQ(d->m_notifyTarget, services.login);

    // Kind 2 without text: the scene change only.
    services.calls.clear();
    handle(MSG_ACCOUNT_KICKED, 2);
    frame();
    EXPECT_EQ(director()->getRunningScene(), services.login);
    EXPECT_EQ(dialogOn(services.login), nullptr);

    services.calls.clear();
    handle(MSG_ACCOUNT_KICKED, 3);
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(MsgHandleTest, Relogin) {
    // Answer 0 lets the login request follow at once; with 1 the handler stops after asking for
    // the connection.
    services.connAnswer = 0;
    handle(MSG_RELOGIN, 0);
    EXPECT_EQ(services.calls, (Calls{"setLoginStatus(1)", "requestConnSvr", "requestLogin(27)"}));
    services.calls.clear();
    services.connAnswer = 1;  // still connecting
    handle(MSG_RELOGIN, 0);
    EXPECT_EQ(services.calls, (Calls{"setLoginStatus(1)", "requestConnSvr"}));
}

TEST_F(MsgHandleTest, NoticesOnTheRunningScene) {
    // A notice without text opens no dialog at all.
    handle(MSG_SERVER_NOTICE, 0);
    EXPECT_EQ(dialogOn(screen), nullptr);
    handle(MSG_SERVER_NOTICE, 0, "维护通知");
    DialogNewScene* d = dialogOn(screen);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getStyle(), 100);
    EXPECT_EQ(d->getDialogId(), 200);
    EXPECT_EQ(d->m_notifyTarget, nullptr);
    EXPECT_EQ(d->m_label1->getString(), "维护通知");
    // With no notify target set, the back key just closes the dialog.
    d->onKeyBackReleased();
    EXPECT_EQ(dialogOn(screen), nullptr);

    handle(MSG_MESSENGER_NOT_INSTALLED, 0);
    // Looked up again, as the earlier dialog has left the scene.
    d = dialogOn(screen);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getLocalZOrder(), 10);
    EXPECT_EQ(d->m_label1->getString(), "您当前没有安装Sarvo，请安装后重试！");
    d->onBtnEventCallBack(d->m_bg2, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(dialogOn(screen), nullptr);
}

TEST_F(MsgHandleTest, UpdateRequiredExceptOnSplashAndLobby) {
    services.force = true;
    handle(MSG_UPDATE_REQUIRED, 0);
    EXPECT_EQ(services.calls, (Calls{"createUpdateScene(true)"}));
    ASSERT_NE(services.update, nullptr);
    // The update scene is added on top of the running screen as a child and does not replace it.
    EXPECT_EQ(services.update->getParent(), screen);
    EXPECT_EQ(services.update->getLocalZOrder(), 100);
    services.calls.clear();
    // Makes the services treat the running screen as one where the update message is ignored, so
    // even createUpdateScene is not called.
    services.startLike = screen;
    handle(MSG_UPDATE_REQUIRED, 0);
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(MsgHandleTest, LogoutSessionAndServerErrors) {
    struct Case {
        int id;
        Calls calls;
    };
    // The order of the calls counts: a confirmed logout creates the login scene before it sets the
    // status, while an expired session and a server error set the status first.
    const std::vector<Case> cases = {
        {MSG_LOGOUT_CONFIRMED,
         {"requestLogout", "createLoginScene", "setLoginStatus(0)",
          "autoLoginFromWakeupPlatform(login)"}},
        {MSG_SESSION_EXPIRED,
         {"requestLogout", "setLoginStatus(0)", "createLoginScene", "tryLogin(login)"}},
        {MSG_SERVER_ERROR,
         {"requestLogout", "setLoginStatus(0)", "createLoginScene",
          "showErrorTips(login,服务器错误，请尝试重新登录！)"}},
        {MSG_NETWORK_LOST, {"setLoginStatus(0)"}},
        {MSG_REFRESH_TOKEN_DUE, {"autoRefreshSVToken"}},
        {MSG_PLAYER_INFO, {}},
        {MSG_ENTER_FOREGROUND, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        services.calls.clear();
        // Reset so that a row which creates no login scene is not checked against the one from an
        // earlier row.
        services.login = nullptr;
        handle(c.id, 0);
        EXPECT_EQ(services.calls, c.calls);
        frame();
        if (services.login) {
            EXPECT_EQ(director()->getRunningScene(), services.login);
        }
    }
    // A null message is accepted and ignored.
    MsgHandle::Get()->execute(nullptr);
}

TEST_F(MsgHandleTest, AScreenTakingServerErrorStillEndsOnTheLoginScreen) {
    // Taking a message keeps it from older scenes only. The global handler still runs, and it is
    // what switches to the login scene.
    screen->takes = {MSG_SERVER_ERROR};
    ManageMsg::Get()->appendMsg(MSG_SERVER_ERROR, 0, nullptr, 0);
    pump();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].who, "screen");
    frame();
    EXPECT_EQ(director()->getRunningScene(), services.login);
}

TEST_F(MsgHandleTest, WithoutServicesNothingHappens) {
    // With no services installed, each of these ids has to return without touching the scene, also
    // for the params that select a ban or a kick.
    FrameServices::install(nullptr);
    for (int id : {MSG_LOGIN_RESULT, MSG_ACCOUNT_KICKED, MSG_SESSION_EXPIRED, MSG_SERVER_ERROR,
                   MSG_LOGOUT_CONFIRMED, MSG_UPDATE_REQUIRED, MSG_RELOGIN})
        for (unsigned p : {0u, 1u, 2u, 13u}) handle(id, p);
    frame();
    EXPECT_EQ(director()->getRunningScene(), screen);
}
