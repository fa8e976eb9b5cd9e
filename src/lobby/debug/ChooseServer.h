#pragma once
// The debug screen that switches every server environment setting to one of four
// environments (dev, test, pre, ok) and starts the login again. Built in debug builds only;
// no screen opens it.
#include "frame/BaseScene.h"

class ChooseServer : public BaseScene {
  public:
    static ChooseServer* create();

    using BaseScene::init;
    bool init() override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    // Sets the environment of button 1 to 4; nothing for another number.
    static void applyEnvironment(int button);

  private:
    engine::ui::Widget* m_buttons[5] = {};
    engine::ui::Widget* m_back = nullptr;
};
