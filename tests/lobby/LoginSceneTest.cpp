// The splash, the login screen and the user settings.
#include "SingleTestSupport.h"
#include "board/RemoteKey.h"
#include "engine/UserDefault.h"
#include "frame/DialogNewScene.h"
#include "frame/GameApplication.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "lobby/LoginScene.h"
#include "lobby/LoginServices.h"
#include "lobby/LogoScene.h"
#include "lobby/SettingScene.h"
#include "models/LoginModel.h"
#include "single/SingleSelectScene.h"

namespace {

// Stands in for the login screen behind a notice, to hear what the notice reports.
class NoticeTarget : public BaseScene {
  public:
    // The list belongs to the test and must outlive this target, which keeps only a pointer to it.
    explicit NoticeTarget(std::vector<std::pair<int, int>>* heard) : m_heard(heard) {}
    // Each report is appended as (event id, result), so a test can check both the values and how
    // many reports came. The reporting scene is ignored.
    void notifyEvent(BaseScene*, int eventId, int result) override {
        m_heard->push_back({eventId, result});
    }

  private:
    std::vector<std::pair<int, int>>* m_heard;
};

// Replaces the login services with hooks that write to a call log, so a test reads from `calls`
// what the screens asked for. `loginType` and `storedLogin` are the inputs and state behind those
// hooks.
class LoginTest : public SingleFixture {
  protected:
    void SetUp() override {
        SingleFixture::SetUp();
        auto& s = LoginServices::get();
        // LoginServices is one shared object, and assigning a fresh one drops each hook that an
        // earlier test may have set. The hooks below must therefore come after this line.
        s = LoginServices();
        // The log entry holds the login type at the moment of the call. "clickPimAuth(101)" can
        // appear only if the screen set the type before it asked for the authorisation, since
        // `loginType` starts at 0.
        s.clickPimAuth = [this] {
            calls.push_back("clickPimAuth(" + std::to_string(loginType) + ")");
            return 1;
        };
        s.setLoginType = [this](int t) { loginType = t; };
        s.requestLogout = [this] { calls.push_back("requestLogout"); };
        // `storedLogin` is read when the splash calls, not here, so a test may change it between
        // two splashes.
        s.autoTovikLogin = [this] {
            calls.push_back("autoTovikLogin");
            return storedLogin;
        };
        // The model is shared by the tests as well: a status or failure count left by one would
        // change which dialog the next one gets.
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        LoginModel::Get()->reSetLoginCount();
    }
    // The hooks capture this fixture, so they are dropped before it is destroyed; otherwise a
    // later call would reach a dead object.
    void TearDown() override {
        LoginServices::get() = LoginServices();
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        SingleFixture::TearDown();
    }
    // Opens a login screen with the given button order. The order hook is set before the scene is
    // created, and it captures the number by value because it outlives this call. The director
    // needs runWithScene for its first scene and replaceScene afterwards, so a test may call this
    // repeatedly.
    LoginScene* login(int order = 1) {
        LoginServices::get().buttonPosition = [order] { return order; };
        LoginScene* s = LoginScene::create();
        if (!s) return nullptr;
        if (director()->getRunningScene())
            director()->replaceScene(s);
        else
            director()->runWithScene(s);
        run(0.1f);
        return s;
    }
    // Hands the message straight to the screen, so its effects can be checked on the next line.
    // The message lives on the stack and is gone once the call returns.
    static void post(LoginScene* s, int id, unsigned param) {
        Msg m;
        m.id = id;
        m.param = param;
        s->execute(&m);
    }
    // Gives null both when no child has the tag and when the tagged child is no dialog. Notices
    // added without a tag are not found this way.
    static DialogNewScene* dialogOf(LoginScene* s) {
        return dynamic_cast<DialogNewScene*>(s->getChildByTag(kDialogTag));
    }
    std::vector<std::string> calls;
    int loginType = 0;
    // 0 stands for no stored login, 1 for one that the splash can use.
    int storedLogin = 0;
};

// `kinds` lists which button stands at positions 0 to 2. For order 5 it is {2, 1, 0}: button 2 at
// the top and button 0 at the bottom. The unknown values 0 and 9 fall back to the layout of order
// 1.
TEST_F(LoginTest, ButtonOrdersAndTheLitFrameAroundTheButtonConfirmPresses) {
    struct Case {
        int value;
        int kinds[3];
    } cases[] = {{1, {0, 1, 2}}, {2, {0, 2, 1}}, {3, {0, 1, 2}}, {4, {2, 0, 1}}, {5, {2, 1, 0}},
                 {6, {1, 0, 2}}, {7, {1, 2, 0}}, {0, {0, 1, 2}}, {9, {0, 1, 2}}};
    for (const Case& c : cases) {
        LoginScene* s = login(c.value);
        ASSERT_NE(s, nullptr);
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(s->kindAt(p), c.kinds[p]) << c.value;
            // The frame of a position frames the button standing there.
            EXPECT_EQ(s->frame(p)->getPosition(), s->button(c.kinds[p])->getPosition()) << c.value;
        }
        // The focus starts at position 0 whichever button stands there.
        EXPECT_TRUE(s->frame(0)->isVisible());
        // Y grows upwards, so the button at position 0 must have the larger value.
        EXPECT_GT(s->button(c.kinds[0])->getPositionY(), s->button(c.kinds[2])->getPositionY());
    }
    // Order 5: confirm at position 0 presses the second messenger's button.
    LoginScene* s = login(5);
    // No focus key is sent first: the press goes to position 0, where order 5 puts button 2, the
    // one with login type 101.
    s->receiveKeyCode(23);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "clickPimAuth(101)");
}

TEST_F(LoginTest, FocusKeysStopAtTheEndsAndGuestOpensFreePlay) {
    LoginScene* s = login();
    ASSERT_NE(s, nullptr);
    // Key 19 moves the focus up and 20 moves it down. At position 0 a further step up changes
    // nothing.
    s->receiveKeyCode(19);
    EXPECT_EQ(s->focus(), 0);
    // Three steps down from 0 give 1, 2 and again 2: the focus stops at the end and does not wrap
    // round to the top.
    s->receiveKeyCode(20);
    s->receiveKeyCode(20);
    s->receiveKeyCode(20);
    EXPECT_EQ(s->focus(), 2);
    EXPECT_TRUE(s->frame(2)->isVisible());
    EXPECT_FALSE(s->frame(0)->isVisible());
    // Up from 2 gives 1, which in the default order is the button with login type 100.
    s->receiveKeyCode(19);
    s->receiveKeyCode(23);  // first messenger
    EXPECT_EQ(calls.back(), "clickPimAuth(100)");
    s->receiveKeyCode(19);
    s->receiveKeyCode(23);  // guest
    run(0.1f);
    EXPECT_NE(dynamic_cast<SingleSelectScene*>(director()->getRunningScene()), nullptr);
}

TEST_F(LoginTest, TheRemoteReachesTheUntaggedBanNoticeOverTheButtons) {
    // The global handler lays the ban and kick notices (437) over the login screen without a
    // tag; the remote, through the host's key path, answers the notice, not the guest button.
    GameApplication app;
    // Each key gets a login screen of its own, because either one closes the notice.
    for (int key : {RemoteKey::Ok, RemoteKey::Back}) {
        LoginScene* s = login();
        ASSERT_NE(s, nullptr);
        s->receiveKeyCode(RemoteKey::Down);
        s->receiveKeyCode(RemoteKey::Down);  // the guest button is focused behind the notice
        // As the global handler adds it: no tag, z-order 10 (its target stands in for the
        // screen, which would end the application).
        DialogNewScene* notice = DialogNewScene::create(437, 100, 0, "您的帐号已被封停");
        ASSERT_NE(notice, nullptr);
        std::vector<std::pair<int, int>> heard;
        // The target is never added to a scene, so the reference from `new` is what keeps it alive
        // while the notice points to it. It is released at the end of the pass, after the last
        // check.
        auto* target = new NoticeTarget(&heard);
        notice->m_notifyTarget = target;
        s->addChild(notice, 10);
        app.nativeTVReceiveKeyCode(key);
        run(0.1f);
        // A press on the focused guest button would have opened this scene, so its absence shows
        // that the key stopped at the notice.
        EXPECT_EQ(dynamic_cast<SingleSelectScene*>(director()->getRunningScene()), nullptr) << key;
        ASSERT_EQ(heard.size(), 1u) << key;
        // Its button reports under its style, 437; back closes it under its id, 100.
        const std::pair<int, int> expected = key == RemoteKey::Ok
                                                 ? std::pair{437, int{DIALOG_FIRST_BUTTON}}
                                                 : std::pair{100, int{DIALOG_CLOSED}};
        EXPECT_EQ(heard[0], expected) << key;
        target->release();
    }
}

TEST_F(LoginTest, LoggingInStateTimeOutAndBack) {
    LoginScene* s = login();
    ASSERT_NE(s, nullptr);
    // Platform result 0 does not complete the login: the status becomes connecting and the buttons
    // are hidden until the game server answers.
    post(s, MSG_PLATFORM_LOGIN_RESULT, 0);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_CONNECTING);
    EXPECT_TRUE(s->loggingIn());
    EXPECT_FALSE(s->button(LOGIN_BUTTON_GUEST)->isVisible());
    s->receiveKeyCode(23);  // ignored while logging in
    EXPECT_TRUE(calls.empty());
    // The time-out is 30 seconds after the login began; the extra tenth makes sure it has passed.
    run(30.1f);
    EXPECT_FALSE(s->loggingIn());
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT) << "time-out: logged out";
    ASSERT_NE(s->retryDialog(), nullptr);
    EXPECT_EQ(s->retryDialog()->getDialogId(), 431);
    // Keys go to the dialog only; back closes the retry dialog.
    s->receiveKeyCode(4);
    run(0.1f);
    EXPECT_EQ(s->retryDialog(), nullptr);
    EXPECT_EQ(dialogOf(s), nullptr);

    // This time the player ends the attempt with the back key instead of waiting. The screen
    // returns 1 for the key and the status goes back to logged out.
    post(s, MSG_PLATFORM_LOGIN_RESULT, 2005);
    EXPECT_EQ(s->onKeyBackReleased(), 1);
    EXPECT_FALSE(s->loggingIn());
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    EXPECT_EQ(calls.back(), "requestLogout");
}

TEST_F(LoginTest, AFailedConnectionEndsTheLoginAtOnceAndNoTimeOutFollows) {
    LoginScene* s = login();
    ASSERT_NE(s, nullptr);
    post(s, MSG_PLATFORM_LOGIN_RESULT, 0);
    ASSERT_TRUE(s->loggingIn());
    // The login is three seconds old when the connection fails, well before its own time-out.
    run(3.0f);
    post(s, MSG_NETWORK_LOST, 0);  // the game server's connection was refused
    EXPECT_FALSE(s->loggingIn());
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
    // This notice is looked up as the last child added, not by tag.
    auto* notice = dynamic_cast<DialogNewScene*>(s->getChildren().back());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getDialogId(), 214);
    EXPECT_TRUE(s->button(LOGIN_BUTTON_GUEST)->isVisible());
    // That makes 33 seconds since the login began. A time-out still running would have fired at 30
    // and opened the retry dialog.
    run(30.0f);
    EXPECT_EQ(s->retryDialog(), nullptr) << "no late busy-server report";
    // A lost connection is not counted as a failed login, so it does not move the player up the
    // retry ladder.
    EXPECT_EQ(LoginModel::Get()->getLoginCount(), 0);
}

// The dialog depends on the number of failures in a row: the first two give 431, the third to
// fifth 432, and from the sixth on 434.
TEST_F(LoginTest, RetryLadderAndItsResetOnSuccess) {
    LoginScene* s = login();
    ASSERT_NE(s, nullptr);
    struct Step {
        int id;
        int seconds;
    } steps[] = {{431, 0}, {431, 0}, {432, 5}, {432, 5}, {432, 5}, {434, 10}, {434, 10}};
    for (const Step& st : steps) {
        post(s, MSG_LOGIN_RESULT, 7);
        ASSERT_NE(s->retryDialog(), nullptr);
        EXPECT_EQ(s->retryDialog()->getDialogId(), st.id);
        int buttons = 0;
        // The dialogs are counted by type among the children, since a lookup by tag would return
        // one even if several were stacked.
        for (auto* c : s->getChildren()) buttons += dynamic_cast<DialogNewScene*>(c) ? 1 : 0;
        EXPECT_EQ(buttons, 1) << "one retry dialog at a time";
    }
    EXPECT_EQ(LoginModel::Get()->getLoginCount(), 7);
    // Result 0 also takes down the retry dialog that the last failure left open.
    post(s, MSG_LOGIN_RESULT, 0);
    EXPECT_EQ(LoginModel::Get()->getLoginCount(), 0) << "a login that leads on resets the count";
    EXPECT_EQ(s->retryDialog(), nullptr);
    // The same failure that gave 434 a moment ago gives 431 now, because the count starts again
    // from one.
    post(s, MSG_LOGIN_RESULT, 7);
    EXPECT_EQ(s->retryDialog()->getDialogId(), 431);
}

TEST_F(LoginTest, RefusedPlatformLoginsAndNotices) {
    LoginScene* s = login();
    ASSERT_NE(s, nullptr);
    // `count` is the running total over the cases, not the rise in each one. Codes 1001, 2002 and
    // 2003 take it to 1, 2 and 3; code 9 shows no notice and leaves it at 3.
    struct Case {
        unsigned param;
        bool notice;
        int count;
    } cases[] = {{1001, true, 1}, {2002, true, 2}, {2003, true, 3}, {9, false, 3}};
    for (const Case& c : cases) {
        post(s, MSG_PLATFORM_LOGIN_RESULT, c.param);
        EXPECT_EQ(dialogOf(s) != nullptr, c.notice) << c.param;
        EXPECT_EQ(LoginModel::Get()->getLoginCount(), c.count);
        EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);
        // The notice is confirmed before the next case; left open, it would make the check for
        // code 9 find a dialog.
        if (DialogNewScene* d = dialogOf(s)) s->notifyEvent(d, 200, DIALOG_FIRST_BUTTON);
        run(0.05f);
    }
    LoginScene* t = LoginScene::create();
    // The text is given before the scene runs, so the screen has to hold it until it can show the
    // dialog.
    t->showErrorTips("您已下线，帐号在其他设备登录！");
    director()->replaceScene(t);
    run(0.1f);
    ASSERT_NE(dialogOf(t), nullptr) << "the notice shows after the first frame";
    t->notifyEvent(dialogOf(t), 200, DIALOG_FIRST_BUTTON);
    // These further frames would bring the notice up again if its text were not dropped after the
    // first showing.
    run(0.2f);
    EXPECT_EQ(dialogOf(t), nullptr) << "and only once";
}

TEST_F(LoginTest, SplashLoadsSettingsOnceAndDecidesOnTheSecondTick) {
    // The stored value and the one in memory are made to differ, so the change from true to false
    // shows when the settings are loaded.
    engine::UserDefault::getInstance()->setBoolForKey("cs_goTips", false);
    SettingValues::goTips = true;
    LogoScene* logo = LogoScene::create();
    ASSERT_NE(logo, nullptr);
    director()->runWithScene(logo);
    // The splash ticks once a second: 1.05 seconds covers the first tick and not the second.
    run(1.05f);
    EXPECT_FALSE(SettingValues::goTips) << "loaded on the first tick";
    EXPECT_TRUE(calls.empty());
    // Set back to true by hand: a second load would turn it false again.
    SettingValues::goTips = true;
    // At 2.05 seconds the second tick has passed, and with it the choice of the next screen.
    run(1.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"autoTovikLogin"});
    auto* next = dynamic_cast<LoginScene*>(director()->getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->loggingIn()) << "no stored login: idle";
    EXPECT_TRUE(SettingValues::goTips) << "settings are loaded once";

    storedLogin = 1;
    LogoScene* again = LogoScene::create();
    director()->replaceScene(again);
    run(2.2f);
    next = dynamic_cast<LoginScene*>(director()->getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->loggingIn()) << "a stored login: the logging-in state";
}

TEST_F(LoginTest, SettingsDefaultsAndSavingEveryKey) {
    SettingScene::loadSettingData();
    for (bool v : {SettingScene::bgSound, SettingScene::effectSound, SettingScene::goTips,
                   SettingScene::showLine, SettingScene::saveData, SettingScene::consultTime,
                   SettingScene::vibrate, SettingScene::bgSoundAndEffect})
        EXPECT_TRUE(v);
    EXPECT_EQ(SettingScene::sound, 50);
    EXPECT_EQ(SettingScene::effect, 50);
    // Both values differ from their defaults, true and 50, so the checks below can tell a saved
    // value from a default.
    SettingScene::vibrate = false;
    SettingScene::sound = 20;
    SettingScene::saveSettingData();
    // Dropping the instance makes the next one read what was saved, not values still held in
    // memory.
    engine::UserDefault::destroyInstance();
    auto* store = engine::UserDefault::getInstance();
    // "absent" is the fallback for a missing key, so getting it back would mean that the key was
    // never written.
    for (const char* key :
         {"bgSound", "effectSound", "sound", "cs_effect", "cs_goTips", "cs_showLine", "cs_saveData",
          "cs_consultTime", "cs_vibrate", "cs_bgSoundAndEffect"})
        EXPECT_TRUE(store->getStringForKey(key, "absent") != "absent") << key;
    // The fallback is true, so false can come only from the store.
    EXPECT_FALSE(store->getBoolForKey("cs_vibrate", true));
    EXPECT_EQ(store->getFloatForKey("sound", 0), 20);
    // One call switches both the music and the effects flag.
    SettingScene::setBgSoundAndEffect(false);
    EXPECT_FALSE(SettingScene::bgSound);
    EXPECT_FALSE(SettingScene::effectSound);
    // The settings are static and outlive the test, so the flags turned off here are turned on
    // again.
    SettingScene::setBgSoundAndEffect(true);
    SettingScene::vibrate = true;
}

}  // namespace
