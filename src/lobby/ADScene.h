#pragma once
// The promotion panel over the lobby: another game of ours, started when it is installed,
// otherwise its package fetched by the host. It holds the remote while it shows: the arrows
// move between the action button and the close button, OK presses the one in focus, back
// closes. Closing reports 311 to the opener, which removes the panel.
#include "frame/BaseScene.h"

class ADScene : public BaseScene {
  public:
    static constexpr int kClosed = 311;
    enum Focus { FOCUS_ACTION = 1, FOCUS_CLOSE = 2 };

    static ADScene* create();

    using BaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void receiveKeyCode(int keyCode) override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void relayoutControls() override;

    // The action button: the usage counter, then the host starts the app or fetches it.
    void onAction();
    bool appInstalled() const { return m_installed; }
    int focus() const { return m_focus; }
    engine::ui::Widget* widget(const char* name) { return getNodeByName(name); }

  private:
    void close();
    void setFocus(int focus);

    engine::ui::Widget* m_background = nullptr;
    engine::ui::Widget* m_close = nullptr;
    engine::ui::Widget* m_action = nullptr;
    bool m_installed = false;
    int m_focus = FOCUS_ACTION;
};
