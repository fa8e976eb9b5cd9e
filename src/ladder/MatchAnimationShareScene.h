#pragma once
// The level-change screen after a ladder game that moved me: the two players' cards pass each
// other (the ranking animation) under the title of my new level ("【荣升】第" or "【降级】第", the
// level in Chinese numerals, "关"), with the skip hint after a winning streak; once the cards
// have played, back (or OK) returns to the ladder map.
#include "frame/PaiMing.h"
#include "models/GameInfoModel.h"
#include "table/ShareBaseScene.h"

class MatchAnimationShareScene : public ShareBaseScene, public PaiMingDelegate {
  public:
    static MatchAnimationShareScene* create();
    ~MatchAnimationShareScene() override;

    using ShareBaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int keyCode) override;
    void updateScreen(bool capturing) override;
    void PaiMingAnimationFinish() override;

    // Must be called before the screen runs.
    void showUpAnimation(const MatchGameOverInfo& info);

    const MatchGameOverInfo& info() const { return m_info; }
    engine::ui::Widget* backButton() const { return m_back; }

  private:
    void showSharePanel();
    void updateMatchInfo(int lastSkipLevel);
    void toMap();

    MatchGameOverInfo m_info;
    engine::ui::Widget* m_title = nullptr;
    engine::ui::Widget* m_hint = nullptr;
    engine::ui::Widget* m_back = nullptr;
    engine::ui::Widget* m_backFocus = nullptr;
    engine::ui::Widget* m_friends = nullptr;
    engine::ui::Widget* m_circle = nullptr;
};
