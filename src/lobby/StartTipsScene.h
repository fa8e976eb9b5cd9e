#pragma once
// The small pieces no flow opens: the login-kind tips dialog, the service-suspended notice
// that ends the application, and the remapping of old face ids.
#include <string>

#include "frame/BaseScene.h"

namespace engine::ui {
class CheckBox;
}

// The login-kind tips: a button and a "do not show again" check box; the box's state is kept
// under the key of the login kind when the button is pressed.
class StartTipsScene : public BaseScene {
  public:
    static StartTipsScene* create();

    using BaseScene::init;
    bool init() override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int key) override;
    void relayoutControls() override;
    // Focus 1 the button, 2 the check box.
    void setTVFocus(int focus, bool on);

    int focus() const { return m_focus; }
    bool checked() const;

  private:
    void close();

    int m_focus = 1;
    engine::ui::CheckBox* m_box = nullptr;
    engine::ui::Widget* m_button = nullptr;
    engine::ui::Widget* m_label = nullptr;
};

// The notice that the service is suspended: its text, and any touch or the back key ends the
// application.
class PauseServiceNoticeBoardScene : public BaseScene {
  public:
    static PauseServiceNoticeBoardScene* create(std::string title, std::string text);

    using BaseScene::init;
    bool init(std::string title, std::string text);
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
};

// Face ids of the old numbering (3000 and below) in the new one; 0 when there is none.
int OriginalFaceID2AmendedFaceID(int id);
