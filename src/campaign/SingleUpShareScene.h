#pragma once
// After a level that moved me past friends in the friends' campaign ranking: my card passes
// one overtaken friend's, then I may send that friend a message, share a picture of the screen,
// or close, which shows the next overtaken friend until none is left and the map returns.
// The remote moves along the shown buttons (left, right) and presses the focused one.
#include <string>
#include <vector>

#include "frame/PaiMing.h"
#include "single/SingleShareBaseScene.h"
#include "wire/ZorOdariZoneProto.h"

class SingleUpShareScene : public SingleShareBaseScene, public PaiMingDelegate {
  public:
    static SingleUpShareScene* create();
    ~SingleUpShareScene() override;
    using SingleShareBaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int result) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int key) override;
    void updateScreen(bool shareLook) override;
    void PaiMingAnimationFinish() override;

    void setPlayerMoveCount(int steps) { m_playerMoveCount = steps; }
    void showUpAnimation();
    void talkTo();
    void showAllBtns();
    void hideAllBtns();
    void updateBtn(bool flag);
    void setShareEnable(bool flag);
    void setTalkToEnable(bool flag);

    // The link of a message to the friend (first messenger).
    static std::string inviteLink(unsigned myUin);
    const ZorOdariZoneProto::SingleUpInfo& shownFriend() const { return m_friend; }
    // The button the remote stands on, or null.
    engine::ui::Widget* focusedButton() const;

  private:
    void createUI();
    void showButtonPanel();
    void openShareChoice();
    void press(engine::ui::Widget* button);
    // The buttons the remote reaches now, left to right.
    std::vector<engine::ui::Widget*> reachableButtons() const;
    void showFocus();
    void toMap();

    engine::ui::Widget* m_close = nullptr;
    engine::ui::Widget* m_talk = nullptr;
    engine::ui::Widget* m_share = nullptr;
    engine::ui::Widget* m_light = nullptr;
    engine::ui::Widget* m_title = nullptr;
    engine::ui::Widget* m_focusFrame = nullptr;
    ZorOdariZoneProto::SingleUpInfo m_friend;
    int m_focus = 0;
    bool m_leaving = false;
};
