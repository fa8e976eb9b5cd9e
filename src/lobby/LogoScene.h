#pragma once
// The splash: loads the settings on its first tick, starts the silent platform login and
// decides on the second.
#include "frame/BaseScene.h"

class LogoScene : public BaseScene {
  public:
    static LogoScene* create();
    ~LogoScene() override;

    void update(float dt) override;
    using BaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    void layoutAfterVisit(engine::EventCustom*) override {}

    int autoLogin();
    void stopShowLogoAndGo();
    int ticks() const { return m_ticks; }

  private:
    engine::Sprite* m_splash = nullptr;
    int m_ticks = 0;
};
