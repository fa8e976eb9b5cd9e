#pragma once
// The hint notice of a puzzle level: its title and details, and either the time until the
// hint opens (counting down each second) or the hint itself.
#include "frame/BaseScene.h"

class PiecesNoticeScene : public BaseScene {
  public:
    static PiecesNoticeScene* create();
    ~PiecesNoticeScene() override;
    using BaseScene::init;
    bool init() override;
    void layoutAfterVisit(engine::EventCustom*) override {}
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void relayoutControls() override;

    // Fills the notice for a level and starts its countdown while the hint is locked.
    void generateInfo(int levelId);
    void generatePassTips(int levelId);
    void passTipsStartTimeOut(float dt);
    // "hh:mm:ss" (three or more hour digits from 100 hours on) and the waiting words.
    static std::string waitText(int seconds);
    int levelId() const { return m_levelId; }
    bool counting() const { return m_counting; }

  private:
    void close();
    void stopTimer();
    int m_levelId = 0;
    bool m_counting = false;
    engine::ui::Widget* m_close = nullptr;
};
