// The login-state handlers (platform result, network loss, login under way, game-server login
// result) on the screens that carry them, and the resume rule in every form.
#include "LobbyTestSupport.h"
#include "lobby/ChooseZoneScene.h"
#include "lobby/LoginScene.h"
#include "lobby/LoginStateHandlers.h"
#include "lobby/LogoScene.h"
#include "lobby/StartScene.h"

namespace {

// Runs the handlers on real screens and looks at what the player would see: the dialog on the zone
// chooser, or the notice on a login screen that replaced it.
class LoginStateTest : public LobbyFixture {
  protected:
    ChooseZoneScene* zones() { return show(ChooseZoneScene::create()); }
    // The offline, connecting and reconnected dialogs share this tag, apart from the one for
    // ordinary dialogs. A lookup tells whether one is up; its style or text tells which.
    static DialogNewScene* connection(ChooseZoneScene* s) {
        return dialogTagged(s, ChooseZoneScene::kConnectionTag);
    }
    // The notice the fresh login screen shows after its first frame.
    std::string loginNotice() {
        // The scene change and the notice after it both need frames to pass.
        run(0.1f);
        auto* login = running<LoginScene>();
        // With no login screen running this gives a readable text instead of using a null pointer,
        // so the failed comparison says what went wrong.
        return login ? textOf(dialogTagged(login, kDialogTag)) : "<no login screen>";
    }
};

// Codes 3001 and 4294967294 ask the platform again if a login type is known, and lead to the login
// screen if it is 0 or the authorisation cannot start. The other failures lead there at once, with
// a notice chosen by code.
TEST_F(LoginStateTest, PlatformResultTable) {
    using namespace LoginStateText;
    // The code is unsigned, so -2 appears in the table as 4294967294, which is 2^32 - 2.
    struct Case {
        unsigned int code;
        int loginType;
        int authStarts;
        const char* notice;  // null: the screen stays
        LoginStatus status;
        bool asksPlatform;
    } cases[] = {
        {0, 100, 1, nullptr, LOGIN_STATUS_CONNECTING, false},
        {3001, 0, 1, kRelogin, LOGIN_STATUS_LOGOUT, false},
        {4294967294u, 0, 1, kRelogin, LOGIN_STATUS_LOGOUT, false},
        {3001, 100, 1, nullptr, LOGIN_STATUS_CONNECTING, true},
        {4294967294u, 101, 0, kRelogin, LOGIN_STATUS_LOGOUT, true},
        {1001, 100, 1, kCancelled, LOGIN_STATUS_LOGOUT, false},
        {2002, 100, 1, kCancelled, LOGIN_STATUS_LOGOUT, false},
        {2003, 100, 1, kRefused, LOGIN_STATUS_LOGOUT, false},
        {7, 100, 1, kLater, LOGIN_STATUS_LOGOUT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The log is emptied for each case; a logout recorded by an earlier one would otherwise
        // satisfy the check below.
        calls.clear();
        loginType = c.loginType;
        authStarts = c.authStarts;
        // Starting from logged in means that both expected statuses, connecting and logged out,
        // have to be set by the handler.
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
        ChooseZoneScene* s = zones();
        EXPECT_EQ(post(s, MSG_PLATFORM_LOGIN_RESULT, c.code), 1);
        EXPECT_EQ(LoginModel::Get()->getLoginStatus(), c.status);
        EXPECT_EQ(called("clickPimAuth"), c.asksPlatform);
        if (c.notice) {
            EXPECT_TRUE(called("requestLogout")) << "logged out before the login screen";
            EXPECT_EQ(loginNotice(), c.notice);
        } else {
            // A scene change waiting to happen would take place in these frames. The same screen
            // object must still be running afterwards.
            run(0.1f);
            EXPECT_EQ(running<ChooseZoneScene>(), s);
        }
    }
}

TEST_F(LoginStateTest, ReconnectSequenceOnTheZoneChooser) {
    ChooseZoneScene* s = zones();
    // A loss on this screen shows nothing until the player acts.
    EXPECT_EQ(post(s, MSG_NETWORK_LOST, 0), 1);
    EXPECT_EQ(connection(s), nullptr);
    // A 1301 without a loss before it shows nothing either.
    post(s, MSG_LOGGING_IN, 0);
    EXPECT_EQ(connection(s), nullptr);

    // Entering a zone while logged out is the act that brings the dialog up. It returns 0 and asks
    // for no table.
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    EXPECT_EQ(s->enterGame(1), 0);
    DialogNewScene* offline = connection(s);
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->getStyle(), 105);
    // The offline and connecting dialogs both have the id 213, so the style, 105 or 103, is what
    // tells them apart.
    EXPECT_EQ(offline->getDialogId(), 213);
    EXPECT_EQ(textOf(offline), LoginStateText::kOffline);
    EXPECT_TRUE(called("requestDisconnSvr(false)"));
    EXPECT_FALSE(called("requestSitTable(1)"));

    // Second button: the silent login starts, 1301 shows the connecting dialog.
    s->notifyEvent(offline, 213, DIALOG_SECOND_BUTTON);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_CONNECTING);
    // The status changes within the button press, but the dialog waits for the queued message that
    // is delivered here.
    pump();
    DialogNewScene* connecting = connection(s);
    ASSERT_NE(connecting, nullptr);
    EXPECT_EQ(connecting->getStyle(), 103);
    EXPECT_EQ(textOf(connecting), LoginStateText::kConnecting);
    EXPECT_EQ(connecting->m_notifyTarget, s) << "its countdown's end reaches the screen";
    // The platform's success alone does not end the reconnect: the status stays connecting until
    // the game server's result arrives.
    post(s, MSG_PLATFORM_LOGIN_RESULT, 0);
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_CONNECTING);

    // 2: the global handler logs in silently again; the connecting dialog stays.
    post(s, MSG_LOGIN_RESULT, 2);
    EXPECT_EQ(connection(s), connecting);
    // 13: the global handler logs out to the login screen; nothing here.
    post(s, MSG_LOGIN_RESULT, 13);
    EXPECT_EQ(connection(s), connecting);

    // The status is set before the result is posted, so the handler meets a player who is already
    // logged in.
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
    post(s, MSG_LOGIN_RESULT, 0);
    DialogNewScene* back = connection(s);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(textOf(back), LoginStateText::kReconnected);
    run(2.2f);
    EXPECT_EQ(connection(s), nullptr) << "the notice closes itself";
    // The first success ended the reconnect, so there is nothing left to announce, even though the
    // same message arrives again.
    post(s, MSG_LOGIN_RESULT, 0);
    EXPECT_EQ(connection(s), nullptr) << "a second 1300 shows nothing";
}

TEST_F(LoginStateTest, FailedLoginResultsAndTheConnectingTimeOutShowTheOfflineDialogAgain) {
    ChooseZoneScene* s = zones();
    // Opens the offline dialog directly, without going through a zone entry.
    s->loginHandlers().checkNetworkError();
    s->notifyEvent(connection(s), 213, DIALOG_SECOND_BUTTON);
    pump();
    ASSERT_EQ(connection(s)->getDialogId(), 213);
    ASSERT_EQ(connection(s)->getStyle(), 103);
    // Unlike 2 and 13, which leave the connecting dialog alone, a code such as 9 replaces it.
    post(s, MSG_LOGIN_RESULT, 9);
    ASSERT_NE(connection(s), nullptr);
    EXPECT_EQ(connection(s)->getStyle(), 105) << "any other failure: offline again";

    // The connecting dialog's 30 s end: logout and the offline dialog.
    s->notifyEvent(connection(s), 213, DIALOG_SECOND_BUTTON);
    pump();
    // Emptied here so that a logout found below must come from the time-out.
    calls.clear();
    // Half a second past the end of the countdown.
    run(30.5f);
    ASSERT_NE(connection(s), nullptr);
    EXPECT_EQ(connection(s)->getStyle(), 105);
    EXPECT_TRUE(called("requestLogout"));
    EXPECT_EQ(LoginModel::Get()->getLoginStatus(), LOGIN_STATUS_LOGOUT);

    // A silent login that cannot start goes straight back to the offline dialog.
    silentLoginStarts = 0;
    // Kept only to be compared after the press. Both dialogs have style 105, so the pointer is
    // what shows that a new one was opened.
    DialogNewScene* before = connection(s);
    s->notifyEvent(before, 213, DIALOG_SECOND_BUTTON);
    // No messages are delivered in between: the failed start brings the dialog back within the
    // button press itself.
    ASSERT_NE(connection(s), nullptr);
    EXPECT_NE(connection(s), before);
    EXPECT_EQ(connection(s)->getStyle(), 105);
    // First button: a fresh login screen.
    s->notifyEvent(connection(s), 213, DIALOG_FIRST_BUTTON);
    run(0.1f);
    EXPECT_NE(running<LoginScene>(), nullptr);
}

TEST_F(LoginStateTest, KeysReachTheConnectionDialogAndBackRemovesIt) {
    ChooseZoneScene* s = zones();
    s->loginHandlers().checkNetworkError();
    s->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(s->focus(), 1) << "the dialog takes the keys";
    s->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(connection(s), nullptr);
    // The engine's back key reaches the dialog itself first: it closes too.
    s->loginHandlers().checkNetworkError();
    ASSERT_NE(connection(s), nullptr);
    // Returning 1 marks the key as handled. The check after the next frames shows that it closed
    // only the dialog and did not also leave the zone chooser.
    EXPECT_EQ(connection(s)->onKeyBackReleased(), 1);
    EXPECT_EQ(connection(s), nullptr);
    run(0.1f);
    EXPECT_EQ(running<ChooseZoneScene>(), s);
}

// The resume rule as form x kind x zone.
TEST_F(LoginStateTest, ResumeRuleInEveryForm) {
    // The first two forms are screens on the way to another one; the last two are screens where
    // the player can stay when there is no table to return to.
    enum Form { SPLASH, LOGIN, LOBBY, ZONES };
    // Kind 3 opens the watching table in either zone. Kind 2 resumes a table: the ladder one for
    // zone 7, the online one for zones 1 and 6. Kind 1 has no table left, so the game is left
    // instead.
    struct Case {
        int kind;
        int zone;
        const char* opens;  // the scene that replaces the running one; null: the lobby's or
                            // the zone chooser's "table dissolved"
        bool leaves;
    } cases[] = {
        {3, 1, "watch", false},     {3, 7, "watch", false},     {2, 1, "online(1)", false},
        {2, 6, "online(6)", false}, {2, 7, "ladder(7)", false}, {1, 2, nullptr, true},
    };
    for (Form form : {SPLASH, LOGIN, LOBBY, ZONES}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("form " + std::to_string(form) + " kind " + std::to_string(c.kind) +
                         " zone " + std::to_string(c.zone));
            LobbyScreens& screens = LobbyScreens::get();
            screens.spectatorTable = fake("watch");
            screens.resumeOnlineTable = fakeZone("online");
            screens.resumeLadderTable = fakeZone("ladder");
            // -1 is no zone in the table, so it shows up if the zone is never set. The hook below
            // refers to this variable and is therefore set anew in each pass.
            int zoneSet = -1;
            screens.setZoneID = [&zoneSet](int z) { zoneSet = z; };
            calls.clear();
            opened.clear();
            LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
            BaseScene* start = nullptr;
            if (form == SPLASH) {
                // The splash gets no message. It finds the announced game by itself on its second
                // tick, so the game must be known before the screen runs.
                announceGame(c.kind, c.zone);
                start = show(LogoScene::create());
                run(2.1f);
            } else if (form == LOGIN) {
                // The login screen opens for a player who is logged out; the game and the login
                // status follow, and the result message then sets the rule going.
                LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
                start = show(LoginScene::create());
                announceGame(c.kind, c.zone);
                LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
                post(start, MSG_LOGIN_RESULT, 0);
            } else {
                // The two scene types are unrelated pointers to the conditional operator, so one
                // is cast to the common base and the other converts to it.
                start = form == LOBBY ? static_cast<BaseScene*>(show(StartScene::create()))
                                      : show(ChooseZoneScene::create());
                announceGame(c.kind, c.zone);
                post(start, MSG_LOGIN_RESULT, 0);
            }
            run(0.1f);
            // This holds for each outcome; a game still remembered would be resumed again at the
            // next login.
            EXPECT_FALSE(LoginModel::Get()->hasGameReplay()) << "the game is forgotten";
            EXPECT_EQ(called("requestLeaveTable"), c.leaves);
            if (c.opens) {
                ASSERT_EQ(opened.size(), 1u);
                EXPECT_EQ(opened[0], c.opens);
                EXPECT_EQ(zoneSet, c.zone);
                // Only watching asks for a replay, for example requestReplay(7) for kind 3 in zone
                // 7.
                EXPECT_EQ(called("requestReplay(" + std::to_string(c.zone) + ")"), c.kind == 3);
            } else if (form == SPLASH || form == LOGIN) {
                EXPECT_NE(running<StartScene>(), nullptr) << "left the table, then the lobby";
            } else {
                EXPECT_EQ(director()->getRunningScene(), start) << "the screen stays";
                // The lobby puts the notice under the ordinary dialog tag, the zone chooser under
                // the tag of its connection dialogs.
                int tag = form == LOBBY ? kDialogTag : ChooseZoneScene::kConnectionTag;
                DialogNewScene* d = dialogTagged(start, tag);
                ASSERT_NE(d, nullptr);
                EXPECT_EQ(d->getDialogId(), 410);
                EXPECT_EQ(textOf(d), LoginStateText::kDissolved);
                start->notifyEvent(d, 410, DIALOG_FIRST_BUTTON);
                EXPECT_EQ(dialogTagged(start, tag), nullptr) << "confirmed: the notice goes";
            }
        }
    }
}

TEST_F(LoginStateTest, WithoutTheTablesInThisBuildAnAnnouncedGameIsLeftForTheLobby) {
    // An empty hook means that there is no such table to open. The same game, kind 2 in zone 1,
    // opens "online(1)" when the hook is set.
    LobbyScreens::get().resumeOnlineTable = nullptr;
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    LoginScene* login = show(LoginScene::create());
    announceGame(2, 1);
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGINED);
    post(login, MSG_LOGIN_RESULT, 0);
    run(0.1f);
    // The table is left on the server's side too, not just skipped on the way to the lobby.
    EXPECT_TRUE(called("requestLeaveTable"));
    EXPECT_NE(running<StartScene>(), nullptr);
}

}  // namespace
