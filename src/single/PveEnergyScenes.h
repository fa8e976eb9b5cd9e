#pragma once
// The campaign's energy notices: the cost of a game as it starts (closes itself after one
// second), a confirmation of the cost with a do-not-ask-again box, and a one-button message.
// Each reports to its opener's notify target; the opener removes it.
#include <string>

#include "frame/BaseScene.h"

namespace engine::ui {
class CheckBox;
}

// What the three share: the centred panel, the full-screen background, touch-ended buttons.
class PveEnergyPanel : public BaseScene {
  public:
    using BaseScene::init;
    void relayoutControls() override;

  protected:
    bool initPanel(const char* layout);
};

class PveEnergyInfoScene : public PveEnergyPanel {
  public:
    static constexpr int kClosedEvent = 446;
    static PveEnergyInfoScene* create(int cost);
    ~PveEnergyInfoScene() override;
    using BaseScene::init;
    bool init() override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void updateDialogTime(float dt);
    int cost() const { return m_cost; }

  private:
    int m_cost = 0;
};

// Opened by nothing yet: the chapter map's confirmation before a game that costs energy.
class PveEnergyTipsScene : public PveEnergyPanel {
  public:
    static constexpr int kBackEvent = 439, kCancelEvent = 440, kSureEvent = 441;
    static constexpr const char* kNeedTipsKey = "energyNeedTips";
    static PveEnergyTipsScene* create(int cost);
    ~PveEnergyTipsScene() override;
    using BaseScene::init;
    bool init() override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

  private:
    int m_cost = 0;
    engine::ui::CheckBox* m_noMoreTips = nullptr;
    engine::ui::Widget* m_boxLabel = nullptr;
    engine::ui::Widget* m_cancel = nullptr;
    engine::ui::Widget* m_sure = nullptr;
};

// Opened by nothing yet: a message with one button.
class PveEnergyDialogScene : public PveEnergyPanel {
  public:
    static constexpr int kClosedEvent = 442;
    static PveEnergyDialogScene* create(const std::string& text);
    ~PveEnergyDialogScene() override;
    using BaseScene::init;
    bool init() override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

  private:
    std::string m_text;
    engine::ui::Widget* m_sure = nullptr;
};
