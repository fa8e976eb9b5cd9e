/*
 * Turns session messages into login states, screen changes and notices. The dispatcher calls
 * execute() after the scenes were offered the message; the switch on its id reaches the session
 * and models through FrameServices and the screens through the Director. Paths that use logout()
 * call it before they build the login scene, and a dialog or tip is then put on that scene.
 * Follow-ups to a login result go back into the queue, so scenes see them too.
 */
#include "frame/MsgHandle.h"

#include <ctime>

#include "engine/Director.h"
#include "frame/DialogNewScene.h"
#include "frame/FrameServices.h"
#include "frame/ManageMsg.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"

using engine::Director;

namespace {

// Login states of the login model.
constexpr int kLoggedOut = 0;
constexpr int kConnecting = 1;
constexpr int kLoggedIn = 2;
constexpr int kLoggedInGuest = 3;
constexpr int kGuestLoginType = 102;
constexpr int kReloginVersion = 27;

// The message's own bytes as text; null data or no length gives nothing.
bool msgText(const Msg* msg, std::string& text) {
    if (!msg->data || msg->len <= 0) return false;
    // Copies by length, so the bytes need no terminating zero.
    text.assign(reinterpret_cast<const char*>(msg->data), static_cast<size_t>(msg->len));
    return true;
}

}  // namespace

MsgHandle* MsgHandle::Get() {
    static MsgHandle instance;
    return &instance;
}

// Uses the device's local time zone. tm_mon counts from 0, hence the + 1, and numbers are not
// padded: 0 in a UTC+8 zone reads 1月1日8时0分.
std::string MsgHandle::banText(long long unbanTime) {
    std::time_t t = static_cast<std::time_t>(unbanTime);
    std::tm local{};
    localtime_r(&t, &local);
    return "您因非法游戏行为已被封号。账号将于" + std::to_string(local.tm_mon + 1) + "月" +
           std::to_string(local.tm_mday) + "日" + std::to_string(local.tm_hour) + "时" +
           std::to_string(local.tm_min) + "分解封";
}

void MsgHandle::logout() {
    FrameServices* s = FrameServices::get();
    s->requestLogout();
    s->setLoginStatus(kLoggedOut);
}

BaseScene* MsgHandle::replaceWithLogin() {
    BaseScene* login = FrameServices::get()->createLoginScene();
    if (login) Director::getInstance()->replaceScene(login);
    return login;
}

void MsgHandle::backToLoginWithTips(const std::string& text) {
    FrameServices* s = FrameServices::get();
    BaseScene* login = s->createLoginScene();
    // Without a login scene the current scene stays and the text is not shown, though the caller
    // has already logged out.
    if (!login) return;
    s->loginShowErrorTips(login, text);
    Director::getInstance()->replaceScene(login);
}

void MsgHandle::showNoticeOn(BaseScene* login, const std::string& text) {
    if (!login) return;
    DialogNewScene* dialog = DialogNewScene::create(437, 100, 0, text);
    if (!dialog) return;
    // The login scene is both parent and receiver of the dialog's result.
    dialog->m_notifyTarget = login;
    login->addChild(dialog, 10);
}

void MsgHandle::showNoticeOnRunning(const std::string& text) {
    engine::Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return;
    if (DialogNewScene* dialog = DialogNewScene::create(100, 200, 0, text))
        running->addChild(dialog, 10);
}

void MsgHandle::onLoginResult(unsigned int param) {
    FrameServices* s = FrameServices::get();
    if (param == 0) {
        // Cached player data survives a login by the same player and is dropped when the account
        // differs.
        if (s->myPlayerUin() != s->loginUin()) s->clearPlayerInfoData();
        s->setLoginStatus(s->getLoginType() == kGuestLoginType ? kLoggedInGuest : kLoggedIn);
        return;
    }
    // Any non-zero result first resets to logged out; codes other than 13 and 2 need nothing more.
    s->clearPlayerInfoData();
    s->setLoginStatus(kLoggedOut);
    if (param == 13) {
        logout();
        BaseScene* login = replaceWithLogin();
        // The ban end is read after logout(), so the services must keep it through
        // requestLogout().
        showNoticeOn(login, banText(s->unbanTime()));
    } else if (param == 2) {
        if (s->autoTovikLogin() != 0) {
            s->setLoginStatus(kConnecting);
            // This runs inside a dispatch pass, so the message is delivered on the next frame.
            ManageMsg::Get()->appendMsg(MSG_LOGGING_IN, 0, nullptr, 0);
        } else {
            s->setLoginStatus(kLoggedOut);
            ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
        }
    }
}

void MsgHandle::onAccountKicked(const Msg* msg) {
    if (msg->param == 1) {
        logout();
        backToLoginWithTips("您已下线，帐号在其他设备登录！");
    } else if (msg->param == 2) {
        logout();
        BaseScene* login = replaceWithLogin();
        std::string text;
        // The return to the login screen happens even when the message has no text; only the
        // notice is left out.
        if (msgText(msg, text)) showNoticeOn(login, text);
    }
}

// Returns 0 for handled and unknown ids alike; the dispatcher ignores the result, as nothing comes
// after this handler.
int MsgHandle::execute(Msg* msg) {
    if (!msg) return 0;
    FrameServices* s = FrameServices::get();
    switch (msg->id) {
        case MSG_LOGIN_RESULT:
            onLoginResult(msg->param);
            break;
        case MSG_NETWORK_LOST:
            s->setLoginStatus(kLoggedOut);
            break;
        case MSG_ACCOUNT_KICKED:
            onAccountKicked(msg);
            break;
        case MSG_RELOGIN:
            s->setLoginStatus(kConnecting);
            // Otherwise the connection's own completion sends the login.
            if (s->requestConnSvr() == 0) s->requestLogin(kReloginVersion);
            break;
        case MSG_SERVER_NOTICE: {
            std::string text;
            if (msgText(msg, text)) showNoticeOnRunning(text);
            break;
        }
        case MSG_UPDATE_REQUIRED: {
            engine::Scene* running = Director::getInstance()->getRunningScene();
            // The splash and the lobby get no prompt from here; other scenes get it as a child
            // above the dialogs' z-order of 10.
            if (!running || s->isLogoOrStartScene(running)) break;
            if (engine::Node* update = s->createUpdateScene(s->isForceUpdate()))
                running->addChild(update, 100);
            break;
        }
        case MSG_LOGOUT_CONFIRMED: {
            s->requestLogout();
            BaseScene* login = replaceWithLogin();
            // Set before the automatic login starts, so that a state set by that login is not
            // overwritten.
            s->setLoginStatus(kLoggedOut);
            if (login) s->loginAutoLoginFromWakeupPlatform(login);
            break;
        }
        case MSG_MESSENGER_NOT_INSTALLED:
            showNoticeOnRunning("您当前没有安装Sarvo，请安装后重试！");
            break;
        case MSG_SESSION_EXPIRED: {
            logout();
            // The login attempt needs a scene to act on, so it is skipped when none could be
            // built.
            if (BaseScene* login = replaceWithLogin()) s->loginTryLogin(login);
            break;
        }
        case MSG_SERVER_ERROR:
            logout();
            backToLoginWithTips("服务器错误，请尝试重新登录！");
            break;
        case MSG_REFRESH_TOKEN_DUE:
            s->autoRefreshSVToken();
            break;
        default:
            break;
    }
    return 0;
}
