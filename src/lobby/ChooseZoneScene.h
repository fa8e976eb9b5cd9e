#pragma once
// The zone choice of online play: the player counts of the zones, the four zone buttons, free
// play and back, the remote's focus column, and the login-state handlers while it is open.
#include "frame/BaseScene.h"
#include "lobby/LoginStateHandlers.h"

class ChooseZoneScene : public BaseScene {
  public:
    static constexpr int kConnectionTag = 1024;

    static ChooseZoneScene* create();
    ChooseZoneScene();
    ~ChooseZoneScene() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override {}
    using BaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int result) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int keyCode) override;
    void relayoutControls() override;

    // Seats the player in the zone and opens the online table: 1 when opened, else 0.
    int enterGame(int zone);
    void updatePlayerCounts();

    int focus() const { return m_focus; }
    int column() const { return m_column; }
    bool busy() const { return m_busy; }
    bool entered() const { return m_entered; }
    LoginStateHandlers& loginHandlers() { return m_login; }
    engine::ui::Widget* widget(const char* name) { return getNodeByName(name); }

  private:
    void showFrame(bool on);
    void closeFriendPanel();
    void leaveFor(BaseScene* next);

    LoginStateHandlers m_login;
    engine::ui::Widget* m_zoneButtons[5] = {};  // by focus: rating, quick, ten, twenty
    engine::ui::Widget* m_single = nullptr;
    engine::ui::Widget* m_back = nullptr;
    int m_focus = 1;
    int m_column = 1;
    bool m_busy = false;
    bool m_entered = false;
    engine::ui::Widget* m_friendPanel = nullptr;
};
