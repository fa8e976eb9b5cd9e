/*
 * Runs the login screen, from choosing an account type to entering the game. A button, a pending
 * account change or a wake-up from a platform app sets the login type and starts the
 * authorisation. The answers come back as messages to execute(): an accepted authorisation shows
 * the spinner and starts a 30-second time-out, and the game server's result then ends the wait.
 * Failures bring the buttons back, and some open a retry dialog chosen by the login count. Dialogs
 * report to notifyEvent, which also carries the logout signal the scene sends to itself.
 */
#include "lobby/LoginScene.h"

#include <android/JniHelper.h>
#include <android/log.h>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "frame/DialogNewScene.h"
#include "frame/FrameServices.h"
#include "frame/Loading.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "lobby/LoginServices.h"
#include "lobby/LoginStateHandlers.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "sdkbridge/ManageTovik.h"
#include "single/SingleSelectScene.h"

using engine::Director;
using engine::ui::Widget;

namespace {
// JNI finds the class and its static methods by these strings at run time, so a rename on the Java
// side is not caught when this file is compiled.
constexpr const char* kActivity = "com/corvane/zidovaz/xq/tv/ActivityMain";
constexpr const char* kTimeOutKey = "LoginScene::loginTimeOut";
// The index here is the button's kind, the number that m_order stores.
constexpr const char* kButtonNames[3] = {"login_guest", "login_pim", "login_sv"};
// Frames, unlike buttons, are used by position: m_frames[0] lights the first place whichever
// button stands there.
constexpr const char* kFrameNames[3] = {"login_guest_select", "login_pim_select",
                                        "login_sv_select"};
constexpr int kLoginTypePim = 100;
constexpr int kLoginTypeSv = 101;
// Passed as the result of notifyEvent to run the logout there, so a failed login, a lost network
// and the back key share one path.
constexpr int kLogoutSignal = 308;

// Removes a node whose own callback may still be running. The retain paired with autorelease keeps
// it alive past removeFromParent, which would otherwise drop what may be the last reference at
// once.
void dropNode(engine::Node* node) {
    if (!node) return;
    node->retain();
    node->autorelease();
    node->removeFromParent();
}

// Without an installed check the app counts as present.
bool canOpenSv() {
    auto& s = LoginServices::get();
    return s.isCanOpenSV ? s.isCanOpenSV() : true;
}

// Falls back to the platform manager when no service is installed, whereas requestLogout and
// beginLogin then do nothing.
void setLoginType(int type) {
    auto& s = LoginServices::get();
    if (s.setLoginType)
        s.setLoginType(type);
    else
        ManageTovik::Get()->setLoginType(type);
}

void requestLogout() {
    if (LoginServices::get().requestLogout) LoginServices::get().requestLogout();
}
}  // namespace

LoginScene* LoginScene::create() {
    return createScene<LoginScene>();
}

// Fills kinds[position] with the kind of button to stand there. Values outside 2 to 7 take row 1,
// the layout's own order. For example, 6 picks {1, 0, 2}: pim first, then guest, then sv. Each row
// must name all three kinds once, or two buttons would share a place.
void LoginScene::buttonOrder(int value, int (&kinds)[3]) {
    static constexpr int kOrders[8][3] = {
        {0, 1, 2}, {0, 1, 2}, {0, 2, 1}, {0, 1, 2}, {2, 0, 1}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0},
    };
    int v = value >= 2 && value <= 7 ? value : 1;
    for (int i = 0; i < 3; ++i) kinds[i] = kOrders[v][i];
}

// The timer's callback and the retry dialog both hold a raw pointer to this scene, so both are cut
// off before it goes.
LoginScene::~LoginScene() {
    unschedule(kTimeOutKey);
    if (m_retryDialog) m_retryDialog->m_notifyTarget = nullptr;
}

void LoginScene::onEnter() {
    BaseScene::onEnter();
}

void LoginScene::getAppUpdate() {
    androidjni::JniHelper::callStaticVoidMethod(kActivity, "getUpdate", "()V");
}

// An installed service wins over the Java call. If that call yields no value, 1 gives the default
// order.
int LoginScene::getButtonPosition() {
    if (LoginServices::get().buttonPosition) return LoginServices::get().buttonPosition();
    return androidjni::JniHelper::callStaticIntMethod(kActivity, "getButtonPosition", "()I")
        .value_or(1);
}

void LoginScene::reportClick(int what) {
    androidjni::JniHelper::callStaticVoidMethod(kActivity, "TVLogReport", "(I)V", what);
}

// Returns 0 when the call yields no value.
int LoginScene::getAppVersion(const char* package) {
    return androidjni::JniHelper::callStaticIntMethod(kActivity, "getAppVersion",
                                                      "(Ljava/lang/String;)I", package)
        .value_or(0);
}

// The button order must be known before createUI, which places the buttons by m_order. A login may
// already be under way when the screen opens, and then the spinner shows from the start.
bool LoginScene::init() {
    if (!BaseScene::init("chess_loginscene_new/chess_loginscene_new.ExportJson")) return false;
    if (LoginServices::get().clearRankInfoData) LoginServices::get().clearRankInfoData();
    getAppUpdate();
    buttonOrder(getButtonPosition(), m_order);
    createUI();
    createAnimUI();
    if (LoginModel::Get()->getLoginStatus() == LOGIN_STATUS_CONNECTING) showLogining();
    return true;
}

void LoginScene::createUI() {
    for (int k = 0; k < 3; ++k) m_buttons[k] = getNodeByName(kButtonNames[k]);
    for (int p = 0; p < 3; ++p) m_frames[p] = getNodeByName(kFrameNames[p]);
    m_selectPanel = getNodeByName("login_select_panel");
    m_bgPanel = getNodeByName("login_bg_panel");
    if (m_bgPanel) {
        addFullScreenBackground("chess_loginscene_new/image_bg.png");
    }
    scaleToFitScene(true);
    // The layout's places of the three buttons are positions 0, 1 and 2.
    float slotY[3] = {0, 0, 0};
    // All three heights are read before any button moves; doing both in one loop would read places
    // already changed. With the order {2, 0, 1}, button 2 takes slotY[0], button 0 takes slotY[1]
    // and button 1 takes slotY[2].
    for (int p = 0; p < 3; ++p)
        if (m_buttons[p]) slotY[p] = m_buttons[p]->getPositionY();
    for (int p = 0; p < 3; ++p) {
        if (Widget* b = m_buttons[m_order[p]]) b->setPositionY(slotY[p]);
        // The lit frame always stands around the button that confirm presses.
        if (m_frames[p] && m_buttons[m_order[p]])
            m_frames[p]->setPosition(m_buttons[m_order[p]]->getPosition());
    }
    // The focus counts positions, not kinds; m_order translates it when confirm is pressed.
    m_focus = 0;
}

void LoginScene::createAnimUI() {
    m_label = getNodeByName("loginLabel");
    if (m_label) {
        m_label->setVisible(false);
        m_label->setPositionY(Director::getInstance()->getVisibleSize().height / 2 - 150);
    }
}

// Also the way back from showLogining: it shows the buttons, accepts touches again and lights only
// the frame at the focus, which keeps its place across a failed login.
void LoginScene::initLoginButton() {
    for (Widget* b : m_buttons) {
        if (!b) continue;
        b->setVisible(true);
        b->setTouchEnabled(true);
        addBtnEventListener(b);
    }
    for (int p = 0; p < 3; ++p)
        if (m_frames[p]) m_frames[p]->setVisible(p == m_focus);
}

void LoginScene::layoutAfterVisit(engine::EventCustom*) {
    initLoginButton();
    __android_log_print(ANDROID_LOG_INFO, "LoginScene", "login screen drawn");
    // initLoginButton has just made the buttons visible, so a running login has to hide them
    // again.
    if (LoginModel::Get()->getLoginStatus() == LOGIN_STATUS_CONNECTING) showLogining();
    // Cleared once shown, so that another call does not repeat the notice.
    if (!m_notice.empty()) {
        showNotice(100, 200, m_notice);
        m_notice.clear();
    }
    // An account change requested beforehand starts its login here without a button press. It is
    // set back to none afterwards, even when the app is missing, so it is acted on once.
    if (m_change == LOGIN_CHANGE_SV) {
        if (canOpenSv()) {
            setLoginType(kLoginTypeSv);
            beginLogin();
        } else {
            showNotice(100, 200, "您未安装Sarvo！");
        }
    } else if (m_change == LOGIN_CHANGE_PIM) {
        setLoginType(kLoginTypePim);
        beginLogin();
    }
    m_change = LOGIN_CHANGE_NONE;
}

// The id comes back as eventId in notifyEvent when target is true. The shared tag is how
// receiveKeyCode finds the dialog and passes keys to it.
void LoginScene::showNotice(int style, int id, const std::string& text, bool target) {
    DialogNewScene* dialog = DialogNewScene::create(style, id, 0, text);
    if (!dialog) return;
    if (target) dialog->m_notifyTarget = this;
    addChild(dialog, 10, kDialogTag);
}

void LoginScene::showLogining() {
    for (Widget* b : m_buttons) {
        if (!b) continue;
        b->setVisible(false);
        b->setTouchEnabled(false);
    }
    for (Widget* f : m_frames)
        if (f) f->setVisible(false);
    // init, layoutAfterVisit and execute can each call this during the same login, so an existing
    // spinner is kept.
    if (!m_loading) {
        engine::Size visible = Director::getInstance()->getVisibleSize();
        m_loading =
            Loading::showLoading(this, engine::Vec2(visible.width / 2, visible.height / 2 - 81));
    }
    if (m_label) m_label->setVisible(false);
}

// Stops the time-out as well, so whoever ends the waiting display need not do so separately.
void LoginScene::hideLogining() {
    initLoginButton();
    Loading::delLoading(m_loading);
    if (m_label) m_label->setVisible(false);
    cancelLoginTimeOut();
}

// Removing the old timer first makes a second accepted authorisation start the full 30 seconds
// again.
void LoginScene::startLoginTimeOut() {
    unschedule(kTimeOutKey);
    schedule([this](float dt) { loginTimeOut(dt); }, 30.0f, kTimeOutKey);
}

void LoginScene::cancelLoginTimeOut() {
    unschedule(kTimeOutKey);
}

// Treats silence from the server as a failed login. The timer is cancelled first so that it
// reports once, and the status is reset so that the back key no longer sees a login to cancel.
void LoginScene::loginTimeOut(float) {
    cancelLoginTimeOut();
    hideLogining();
    closeRetryDialog();
    // Nothing is logging in any more.
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    tryLogin();
}

// The target is cleared before the dialog is dropped, so it cannot report to the scene while
// closing. Calling this from the dialog's own notification works because dropNode delays the
// release, and calling it with no dialog open does nothing.
void LoginScene::closeRetryDialog() {
    if (!m_retryDialog) return;
    m_retryDialog->m_notifyTarget = nullptr;
    dropNode(m_retryDialog);
    m_retryDialog = nullptr;
}

// The wait grows with the login count: up to 2 there is none, from 3 to 5 it is 5 seconds, and
// above that 10. A count of 4 therefore opens dialog 432. Any earlier retry dialog is closed
// first, so m_retryDialog refers to the newest one.
void LoginScene::tryLogin() {
    LoginModel* login = LoginModel::Get();
    login->setLoginCount();
    int n = login->getLoginCount();
    closeRetryDialog();
    DialogNewScene* dialog;
    if (n <= 2)
        dialog = DialogNewScene::create(433, 431, 0, "服务器繁忙,请重试!");
    else if (n <= 5)
        dialog = DialogNewScene::create(433, 432, 5, "服务器繁忙,请5秒后重试!");
    else
        dialog = DialogNewScene::create(433, 434, 10, "服务器繁忙,请10秒后重试!");
    if (!dialog) return;
    dialog->m_notifyTarget = this;
    m_retryDialog = dialog;
    addChild(dialog, 10, kDialogTag);
}

// Platform 1 means sv and 2 means pim; anything else, or no service, starts nothing. When the sv
// app cannot be opened this stays silent, while the button shows a notice.
void LoginScene::autoLoginFromWakeupPlatform() {
    int platform =
        LoginServices::get().getWakeupPlatform ? LoginServices::get().getWakeupPlatform() : 0;
    if (platform == 1) {
        if (canOpenSv()) {
            setLoginType(kLoginTypeSv);
            beginLogin();
        }
    } else if (platform == 2) {
        setLoginType(kLoginTypePim);
        beginLogin();
    }
}

// Only starts the authorisation. The spinner and time-out wait until execute() gets an accepting
// MSG_PLATFORM_LOGIN_RESULT. The login type must be set before this call.
void LoginScene::beginLogin() {
    if (LoginServices::get().clickPimAuth) LoginServices::get().clickPimAuth();
}

// Runs at once despite its name. The count is reset so that a later failure begins again with the
// shortest wait.
void LoginScene::delayStart() {
    cancelLoginTimeOut();
    closeRetryDialog();
    LoginModel* login = LoginModel::Get();
    __android_log_print(ANDROID_LOG_INFO, "LoginScene", "logged in to the game server");
    enterAfterLogin();
    login->reSetLoginCount();
}

// Returns 1 for a message it has dealt with, and 0 for null or an unknown id.
int LoginScene::execute(Msg* msg) {
    if (!msg) return 0;
    switch (msg->id) {
        case MSG_PLATFORM_LOGIN_RESULT:
            // Both codes mean the platform has accepted the player, which is only half of the
            // login: the game server's answer is still to come, hence the connecting status and
            // the time-out.
            if (msg->param == 0 || msg->param == 2005) {
                closeRetryDialog();
                LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
                showLogining();
                startLoginTimeOut();
            } else {
                // These codes explain themselves to the player; other failures go straight to the
                // clean-up below without a notice.
                if (msg->param == 1001 || msg->param == 2002) {
                    LoginModel::Get()->setLoginCount();
                    showNotice(100, 200, "授权被取消，请重新登录！");
                } else if (msg->param == 2003) {
                    LoginModel::Get()->setLoginCount();
                    showNotice(100, 200, "您禁止了登陆授权，要授权才可以登录！");
                }
                LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
                hideLogining();
                notifyEvent(this, 0, kLogoutSignal);
            }
            return 1;
        case MSG_LOGIN_RESULT:
            // 0 enters the game and 12 explains that the day's places are gone. 13 is consumed
            // without any effect, so the spinner and time-out carry on. Other codes log out and
            // offer a retry.
            if (msg->param == 0) {
                cancelLoginTimeOut();
                delayStart();
            } else if (msg->param == 12) {
                hideLogining();
                std::string group =
                    LoginServices::get().officialGroup ? LoginServices::get().officialGroup() : "";
                showNotice(436, 100,
                           "敬爱的棋友，Velmo暂处测试阶段，每天仅发放4000个优先体验名额，今天名额"
                           "已被抢完，请明天早点来抢！官方群： " +
                               group + "，欢迎一起来交流！");
            } else if (msg->param != 13) {
                requestLogout();
                hideLogining();
                tryLogin();
            }
            return 1;
        case MSG_NETWORK_LOST:
            // The connection failed: that is the login's answer, and nothing is logging in any
            // more for the time-out to report a second time.
            cancelLoginTimeOut();
            // Shown without a target because there is no answer to wait for; the clean-up follows
            // at once.
            showNotice(103, 214, "您已断线，请检查网络设置！", false);
            hideLogining();
            notifyEvent(this, 0, kLogoutSignal);
            return 1;
        case MSG_ENTER_FOREGROUND:
            return 1;
        default:
            return 0;
    }
}

// The logout signal is tested before the dialog ids because it arrives with event id 0. It clears
// the player's data along with the session, so nothing of the failed account remains in
// PlayerInfoModel for the next login.
void LoginScene::notifyEvent(BaseScene* sender, int eventId, int result) {
    BaseScene::notifyEvent(sender, eventId, result);
    if (result == kLogoutSignal) {
        requestLogout();
        PlayerInfoModel::Get()->clearPlayerInfoData();
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        return;
    }
    if ((eventId == 436 || eventId == 437) && result == DIALOG_FIRST_BUTTON) {
        Director::getInstance()->end();
        return;
    }
    if (eventId == 431 || eventId == 432 || eventId == 434) {
        // Confirmed, or closed with the back key.
        if (result == DIALOG_FIRST_BUTTON || result == DIALOG_CLOSED) closeRetryDialog();
        return;
    }
    // The dialog is looked up by tag, as showNotice keeps no pointer to it. dropNode is used
    // because this call can come from that very dialog.
    if (eventId == 200 && result == DIALOG_FIRST_BUTTON) {
        if (engine::Node* dialog = getChildByTag(kDialogTag)) dropNode(dialog);
    }
}

// During a login, back cancels the attempt instead of leaving. Otherwise it asks Java for the exit
// dialog, except while an update is being forced. The key counts as handled in each case.
int LoginScene::onKeyBackReleased() {
    if (LoginModel::Get()->getLoginStatus() == LOGIN_STATUS_CONNECTING) {
        hideLogining();
        notifyEvent(this, 0, kLogoutSignal);
    } else if (!FrameServices::get()->isForceUpdate()) {
        androidjni::JniHelper::callStaticVoidMethod(kActivity, "showExitDialog", "()V");
    }
    return 1;
}

// Sends a key press down the same path as a finished touch, so both behave alike.
void LoginScene::DefineClickButton(Widget* button) {
    onBtnEventCallBack(button, Widget::TouchEventType::ENDED);
}

// With the order {2, 0, 1} and the focus at 1 this presses button 0, guest. A missing button
// arrives as null and is ignored by the callback.
void LoginScene::OnKeyOk() {
    DefineClickButton(m_buttons[m_order[m_focus]]);
}

// Acts only when the touch ends, so one tap starts one login. The click is reported as 0 for pim,
// 1 for sv and 2 for guest, and sv is reported even if its app turns out to be missing. Guest
// needs no authorisation and goes straight to the single-player selection.
void LoginScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !sender) return;
    if (sender == m_buttons[LOGIN_BUTTON_PIM]) {
        __android_log_print(ANDROID_LOG_INFO, "LoginScene", "first messenger login confirmed");
        reportClick(0);
        setLoginType(kLoginTypePim);
        beginLogin();
    } else if (sender == m_buttons[LOGIN_BUTTON_SV]) {
        reportClick(1);
        if (canOpenSv()) {
            setLoginType(kLoginTypeSv);
            beginLogin();
        } else {
            showNotice(100, 200, "您未安装Sarvo！");
        }
    } else if (sender == m_buttons[LOGIN_BUTTON_GUEST]) {
        if (SingleSelectScene* next = SingleSelectScene::create())
            Director::getInstance()->replaceScene(next);
        reportClick(2);
    }
}

// An open dialog takes all the keys, so the buttons behind it cannot be moved or pressed.
void LoginScene::receiveKeyCode(int keyCode) {
    if (auto* dialog = dynamic_cast<BaseScene*>(getChildByTag(kDialogTag))) {
        dialog->receiveKeyCode(keyCode);
        return;
    }
    Widget* pim = m_buttons[LOGIN_BUTTON_PIM];
    Widget* guest = m_buttons[LOGIN_BUTTON_GUEST];
    // Hidden buttons mean that showLogining is in force; ignoring keys here prevents a second
    // login from starting.
    if ((pim && !pim->isVisible()) || (guest && !guest->isVisible())) return;
    switch (keyCode) {
        case RemoteKey::Up:
            // The focus stops at the first and last place instead of wrapping round, which keeps
            // it a valid index from 0 to 2. The old frame goes dark before the new one lights, so
            // one is lit at a time.
            if (m_focus > 0) {
                if (m_frames[m_focus]) m_frames[m_focus]->setVisible(false);
                --m_focus;
                if (m_frames[m_focus]) m_frames[m_focus]->setVisible(true);
            }
            break;
        case RemoteKey::Down:
            if (m_focus < 2) {
                if (m_frames[m_focus]) m_frames[m_focus]->setVisible(false);
                ++m_focus;
                if (m_frames[m_focus]) m_frames[m_focus]->setVisible(true);
            }
            break;
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            OnKeyOk();
            break;
        default:
            break;
    }
}
