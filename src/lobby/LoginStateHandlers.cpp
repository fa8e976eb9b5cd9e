/*
 * Turns login and connection results into a login status, a dialog or a change of scene. Each
 * check method takes one kind of result, and onDialogEvent() feeds the user's answer back into the
 * same cycle by starting a silent login or reporting the loss again. The handlers share one dialog
 * slot and the m_reconnect flag, which checkNetworkError() raises and a successful checkLogined()
 * lowers. An announced game is read from LoginModel by resumeAnnouncedGame(), so callers clear it
 * only afterwards.
 */
#include "lobby/LoginStateHandlers.h"

#include <algorithm>

#include "engine/Director.h"
#include "frame/DialogNewScene.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "lobby/LobbyRequests.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LoginScene.h"
#include "lobby/StartScene.h"
#include "models/LoginModel.h"

namespace {
constexpr int kKindPlaying = 2;
constexpr int kKindWatching = 3;
constexpr int kLadderZone = 7;
constexpr int kLoginTypeNone = 0;
// Login results of the game server the global handler acts on itself.
constexpr unsigned int kLoginOk = 0;
constexpr unsigned int kLoginSilentAgain = 2;
constexpr unsigned int kLoginBanned = 13;
// Platform results.
constexpr unsigned int kAuthOk = 0;
constexpr unsigned int kAuthExpired = 3001;
// Results are handled as unsigned, so -2 appears as 4294967296 - 2 = 4294967294.
constexpr unsigned int kAuthFailed = 4294967294u;  // -2
constexpr unsigned int kAuthCancelled = 1001;
constexpr unsigned int kAuthCancelled2 = 2002;
constexpr unsigned int kAuthRefused = 2003;

void setStatus(LoginStatus status) {
    LoginModel::Get()->setLoginStatus(status);
}

// A null scene, such as a failed create(), leaves the running scene in place.
void replaceWith(BaseScene* next) {
    if (next) engine::Director::getInstance()->replaceScene(next);
}

// Compares addresses and never reads through child, so it can be asked about a dialog that may
// already be destroyed.
bool isChildOf(const engine::Node* parent, const engine::Node* child) {
    if (!parent || !child) return false;
    const auto& children = parent->getChildren();
    return std::find(children.begin(), children.end(), child) != children.end();
}
}  // namespace

// Returns NoGame without sending anything when nothing is announced. For example, kind 2 in zone 7
// opens the ladder table and kind 2 in zone 3 the online table. A maker that yields null falls
// through to the leave request at the end, so a game that cannot be opened is given up on the
// server too.
ResumeOutcome resumeAnnouncedGame() {
    LoginModel* login = LoginModel::Get();
    if (!login->hasGameReplay()) return ResumeOutcome::NoGame;
    int kind = login->getGameReplayState();
    int zone = login->getGameReplay().iReplayZoneID;
    LobbyScreens& screens = LobbyScreens::get();
    if (kind == kKindWatching && screens.spectatorTable) {
        // The zone is set before the replay request and before the table is built; in the playing
        // branch it is set only once a table exists.
        setTableZone(zone);
        LobbyRequests::requestReplay(static_cast<short>(zone));
        if (BaseScene* table = screens.spectatorTable()) {
            replaceWith(table);
            return ResumeOutcome::Resumed;
        }
    } else if (kind == kKindPlaying) {
        bool ladder = zone == kLadderZone;
        BaseScene* table = ladder ? makeScreen(screens.resumeLadderTable, zone)
                                  : makeScreen(screens.resumeOnlineTable, zone);
        if (table) {
            setTableZone(zone);
            replaceWith(table);
            return ResumeOutcome::Resumed;
        }
    }
    // Another kind, or a table this build cannot open: the game is given up.
    LobbyRequests::requestLeaveTable();
    return ResumeOutcome::LeftTable;
}

// NoGame and LeftTable both lead to the start scene. The clearing comes last because the resume
// step reads the announced kind and zone from the model.
void enterAfterLogin() {
    if (resumeAnnouncedGame() != ResumeOutcome::Resumed) replaceWith(StartScene::create());
    LoginModel::Get()->clearGameReplay();
}

// Logout is requested first, so it happens even if the login screen cannot be created; in that
// case the current scene stays. The text is stored before the scene is swapped in.
void backToLoginWithText(const std::string& text) {
    LobbyRequests::requestLogout();
    LoginScene* login = LoginScene::create();
    if (!login) return;
    login->showErrorTips(text);
    engine::Director::getInstance()->replaceScene(login);
}

LoginStateHandlers::LoginStateHandlers(BaseScene* screen, Options options)
    : m_screen(screen), m_options(options) {}

DialogNewScene* LoginStateHandlers::connectionDialog() const {
    // A dialog that closed itself is no longer a child; the pointer is then only compared.
    return isChildOf(m_screen, m_dialog) ? m_dialog : nullptr;
}

void LoginStateHandlers::removeConnectionDialog() {
    if (DialogNewScene* dialog = connectionDialog()) {
        // Cleared first so that the dialog no longer reports to this screen once it is being taken
        // away.
        dialog->m_notifyTarget = nullptr;
        // The extra reference, released by the autorelease pool, keeps the dialog alive past the
        // removal. Without it the dialog could be destroyed while its own event call is still on
        // the stack.
        dialog->retain();
        dialog->autorelease();
        dialog->removeFromParent();
    }
    m_dialog = nullptr;
}

// The old dialog goes even when the new one is null, so a failed create() leaves no connection
// dialog at all.
void LoginStateHandlers::showConnectionDialog(DialogNewScene* dialog, bool notifyScreen) {
    removeConnectionDialog();
    if (!dialog || !m_screen) return;
    if (notifyScreen) dialog->m_notifyTarget = m_screen;
    m_screen->addChild(dialog, 10, m_options.dialogTag);
    m_dialog = dialog;
}

// A return leaves the status at connecting, while a break falls to the last line and ends logged
// out. For example, 3001 with a stored login type retries the authorisation and returns if it
// started; with login type 0, or if the retry does not start, the login screen opens with the
// relogin text.
void LoginStateHandlers::checkTovikAuth(unsigned int code) {
    using namespace LoginStateText;
    switch (code) {
        case kAuthOk:
            setStatus(LOGIN_STATUS_CONNECTING);
            return;
        case kAuthExpired:
        case kAuthFailed:
            if (LobbyRequests::getLoginType() != kLoginTypeNone) {
                setStatus(LOGIN_STATUS_CONNECTING);
                if (LobbyRequests::clickPimAuth() != 0) return;
            }
            backToLoginWithText(kRelogin);
            break;
        case kAuthCancelled:
        case kAuthCancelled2:
            backToLoginWithText(kCancelled);
            break;
        case kAuthRefused:
            backToLoginWithText(kRefused);
            break;
        default:
            backToLoginWithText(kLater);
            break;
    }
    setStatus(LOGIN_STATUS_LOGOUT);
}

void LoginStateHandlers::checkNetworkError() {
    setStatus(LOGIN_STATUS_LOGOUT);
    LobbyRequests::requestDisconnSvr(false);
    showConnectionDialog(DialogNewScene::create(105, kOfflineDialogId, 3, LoginStateText::kOffline),
                         true);
    if (showOffline) showOffline(true);
    // Lets the next checkLogining() show its dialog and the next successful login announce the
    // reconnection.
    m_reconnect = true;
}

// Does nothing for a login that follows no network loss. The dialog uses the same id as the
// offline one, so onDialogEvent() handles both in one place.
void LoginStateHandlers::checkLogining() {
    if (!m_reconnect) return;
    // The connecting dialog reports the end of its countdown here (306).
    showConnectionDialog(
        DialogNewScene::create(103, kOfflineDialogId, 30, LoginStateText::kConnecting), true);
}

void LoginStateHandlers::checkLogined(unsigned int code) {
    // The global handler has already acted on the code: 2 starts the silent login again (the
    // connecting dialog stays), 13 logs out to the login screen.
    if (code == kLoginSilentAgain || code == kLoginBanned) return;
    // Any other failure counts as a lost connection again, which also keeps the reconnect flag
    // raised.
    if (code != kLoginOk) {
        checkNetworkError();
        return;
    }
    if (showOffline) showOffline(false);
    removeConnectionDialog();
    LoginModel* login = LoginModel::Get();
    if (login->hasGameReplay()) {
        ResumeOutcome outcome = resumeAnnouncedGame();
        // Only a game that was given up needs the notice; after Resumed this screen is already
        // being replaced.
        if (outcome == ResumeOutcome::LeftTable) showDissolved();
        m_reconnect = false;
    } else {
        // The hook runs while m_reconnect still has its old value, so reconnecting() can tell it
        // whether this login followed a loss.
        if (reconnectedWithoutGame) reconnectedWithoutGame();
        if (m_reconnect) {
            // Shown without a notify target, and its id 214 is not one onDialogEvent() accepts.
            showConnectionDialog(DialogNewScene::create(103, 214, 2, LoginStateText::kReconnected),
                                 false);
            m_reconnect = false;
        }
    }
    login->clearGameReplay();
}

void LoginStateHandlers::showDissolved() {
    showConnectionDialog(
        DialogNewScene::create(100, kDissolvedDialogId, 0, LoginStateText::kDissolved), true);
}

// Returns false for a foreign id so the screen can handle it itself. For the offline id every
// result is consumed, even one that matches no case and changes nothing.
bool LoginStateHandlers::onDialogEvent(int dialogId, int result) {
    if (dialogId == kDissolvedDialogId) {
        removeConnectionDialog();
        return true;
    }
    if (dialogId != kOfflineDialogId) return false;
    switch (result) {
        case DIALOG_FIRST_BUTTON:
            removeConnectionDialog();
            setStatus(LOGIN_STATUS_LOGOUT);
            replaceWith(LoginScene::create());
            break;
        case DIALOG_SECOND_BUTTON:
            removeConnectionDialog();
            // Non-zero means a login was started, and the posted message lets the screens follow
            // it. Zero takes the failure path, where the option decides between posting the loss
            // and showing the offline dialog directly.
            if (LobbyRequests::autoTovikLogin() != 0) {
                setStatus(LOGIN_STATUS_CONNECTING);
                ManageMsg::Get()->appendMsg(MSG_LOGGING_IN, 0, nullptr, 0);
            } else {
                setStatus(LOGIN_STATUS_LOGOUT);
                if (m_options.postNetworkLost)
                    ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
                else
                    checkNetworkError();
            }
            break;
        case DIALOG_COUNTDOWN_OVER:
            removeConnectionDialog();
            setStatus(LOGIN_STATUS_LOGOUT);
            // Unlike a silent login that did not start, one that ran out of time may still be
            // under way, so a logout is requested before the loss is reported.
            LobbyRequests::requestLogout();
            if (m_options.postNetworkLost)
                ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
            else
                checkNetworkError();
            break;
        default:
            break;
    }
    return true;
}
