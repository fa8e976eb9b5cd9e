/*
 * Declares a screen that keeps its login buttons by kind but its focus frames by position, with
 * m_order translating between the two. From a position, kindAt() gives the kind, and button()
 * takes that kind to reach the widget, while frame() takes the position itself. Whether a login is
 * under way has no flag of its own and is read from the m_loading pointer. A caller can hand over
 * a notice right after create(), before the scene is made running.
 */
#pragma once
// The login screen: the first-messenger, second-messenger and guest buttons, the logging-in
// state, the platform and game-server login results, the busy-server retry and the notices.
#include <string>

#include "frame/BaseScene.h"

class DialogNewScene;
class Loading;

// The values double as indices into m_buttons, so they must stay within 0 to 2.
enum LoginButtonKind { LOGIN_BUTTON_GUEST = 0, LOGIN_BUTTON_PIM = 1, LOGIN_BUTTON_SV = 2 };
// Numbered differently from LoginButtonKind: SV is 1 here and 2 there, so the two must not be cast
// into each other.
enum LoginChangeState { LOGIN_CHANGE_NONE = 0, LOGIN_CHANGE_SV = 1, LOGIN_CHANGE_PIM = 2 };

class LoginScene : public BaseScene {
  public:
    static LoginScene* create();
    // The button kinds at positions 0, 1, 2 for a host order value.
    static void buttonOrder(int value, int (&kinds)[3]);

    ~LoginScene() override;
    void onEnter() override;
    using BaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int result) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int keyCode) override;

    // Only stores the text; this call itself displays nothing.
    void showErrorTips(const std::string& text) { m_notice = text; }
    void setLoginChangeStatus(LoginChangeState state) { m_change = state; }
    void tryLogin();
    void autoLoginFromWakeupPlatform();
    void beginLogin();

    static void getAppUpdate();
    static int getButtonPosition();
    static void reportClick(int what);
    static int getAppVersion(const char* package);

    void showLogining();
    void hideLogining();
    void loginTimeOut(float dt);
    void delayStart();

    int focus() const { return m_focus; }
    // The array is indexed directly, so position must be 0, 1 or 2.
    int kindAt(int position) const { return m_order[position]; }
    bool loggingIn() const { return m_loading != nullptr; }
    DialogNewScene* retryDialog() const { return m_retryDialog; }
    engine::ui::Widget* button(int kind) const { return m_buttons[kind]; }
    engine::ui::Widget* frame(int position) const { return m_frames[position]; }

  private:
    void createUI();
    void createAnimUI();
    void initLoginButton();
    void closeRetryDialog();
    void showNotice(int style, int id, const std::string& text, bool target = true);
    void OnKeyOk();
    void DefineClickButton(engine::ui::Widget* button);
    void startLoginTimeOut();
    void cancelLoginTimeOut();

    engine::ui::Widget* m_buttons[3] = {};  // by kind: guest, first messenger, second messenger
    engine::ui::Widget* m_frames[3] = {};   // by position
    engine::ui::Widget* m_selectPanel = nullptr;
    engine::ui::Widget* m_bgPanel = nullptr;
    engine::ui::Widget* m_label = nullptr;
    // Starts with position equal to kind.
    int m_order[3] = {LOGIN_BUTTON_GUEST, LOGIN_BUTTON_PIM, LOGIN_BUTTON_SV};
    int m_focus = 0;
    std::string m_notice;
    LoginChangeState m_change = LOGIN_CHANGE_NONE;
    // Non-null exactly while loggingIn() is to answer true.
    Loading* m_loading = nullptr;
    DialogNewScene* m_retryDialog = nullptr;
};
