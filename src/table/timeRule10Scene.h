#pragma once
// The rules card of a zone's table: four lines of the server's rule text; its button or the
// confirm keys report event 438 to the opener. It swallows touches and the back key.
#include <string>

#include "frame/BaseScene.h"

class timeRule10Scene : public BaseScene {
  public:
    static constexpr int EVENT_CLOSED = 438;

    static timeRule10Scene* create(const std::string& line1, const std::string& line2,
                                   const std::string& line3, const std::string& line4,
                                   bool tenMinutes);

    using BaseScene::init;
    bool init() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    int onKeyBackReleased() override { return 1; }
    void receiveKeyCode(int key) override;
    void layoutAfterVisit(engine::EventCustom*) override {}
    void relayoutControls() override {}

    const std::string& line(int i) const { return m_lines[i]; }

  private:
    std::string m_lines[4];
    bool m_tenMinutes = false;
    engine::ui::Widget* m_sure = nullptr;
};
