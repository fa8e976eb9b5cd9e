#pragma once
// The difficulty screen of free play: five difficulty buttons in a column and a back button.
#include "frame/BaseScene.h"

class SingleSelectScene : public BaseScene {
  public:
    static SingleSelectScene* create();
    // Difficulty (and think time in seconds) of items 1 to 5.
    static int difficultyOf(int item);

    ~SingleSelectScene() override;
    using BaseScene::init;
    bool init() override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int keyCode) override;
    void relayoutControls() override;

    void setTVFocus(int item, bool on);
    void enterDanji(int difficulty);

    int focusedItem() const { return m_item; }
    int focusColumn() const { return m_column; }

  private:
    engine::ui::Widget* m_buttons[7] = {};  // 1..5 difficulties, 6 back
    int m_item = 1;
    int m_column = 1;
};
