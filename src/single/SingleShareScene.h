#pragma once
// The campaign result share: the level's title, stars and role picture over the share
// background, sent as a screenshot of itself.
#include "single/SingleShareBaseScene.h"

class SingleShareScene : public SingleShareBaseScene {
  public:
    static SingleShareScene* create();

    ~SingleShareScene() override;
    using SingleShareBaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void updateScreen(bool shareLook) override;

    void SetShareInfo(GAMEOVERSTATE state, int level, int steps);

  private:
    void createUI();

    engine::ui::Widget* m_light = nullptr;
    engine::ui::Widget* m_title = nullptr;
    engine::ui::Widget* m_labelTitle = nullptr;
    engine::ui::Widget* m_stars[3] = {};
    engine::ui::Widget* m_role = nullptr;
    engine::ui::Widget* m_pass = nullptr;
};
