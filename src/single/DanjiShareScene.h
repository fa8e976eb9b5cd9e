#pragma once
// The free-play share card: the engine's title and the final board, sent as a screenshot.
#include <string>

#include "single/SingleShareBaseScene.h"

class DanjiShareScene : public SingleShareBaseScene {
  public:
    static DanjiShareScene* create();

    ~DanjiShareScene() override;
    using SingleShareBaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void updateScreen(bool shareLook) override;

    void SetShareInfo(GAMEOVERSTATE state, const std::string& picture, int difficulty);
};
