#pragma once
// The application-update prompt, added on top of the running scene (z-order 100): the update
// button asks the host to download and install the new package (or the patch for this
// version); the mandatory prompt's other button ends the application, the optional one's
// dismisses it.
#include "frame/BaseScene.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

class UpdateScene : public BaseScene {
  public:
    static UpdateScene* create(bool isMust);

    using BaseScene::init;
    bool init() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    // The optional prompt is dismissed; the mandatory one stays.
    int onKeyBackReleased() override;
    // Left and right move the focus between the two buttons, OK presses the focused one.
    void receiveKeyCode(int keyCode) override;

    bool isMust() const { return m_isMust; }
    int getFocus() const { return m_focus; }
    engine::ui::Widget* getUpdateButton() const { return m_updateBtn; }
    // Exit (mandatory) or dismiss (optional).
    engine::ui::Widget* getOtherButton() const { return m_otherBtn; }
    engine::ui::Widget* getCloseButton() const { return m_close; }
    engine::ui::Text* getTextLabel() const { return m_label; }

  private:
    explicit UpdateScene(bool isMust) : m_isMust(isMust) {}
    void onUpdate();
    void onOther();
    void dismiss();
    void moveFocus(int focus);

    bool m_isMust;
    int m_focus = 1;
    engine::ui::Widget* m_updateBtn = nullptr;
    engine::ui::Widget* m_otherBtn = nullptr;
    engine::ui::Widget* m_close = nullptr;
    engine::ui::Widget* m_select1 = nullptr;
    engine::ui::Widget* m_select2 = nullptr;
    engine::ui::Text* m_label = nullptr;
};
