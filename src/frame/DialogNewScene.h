#pragma once
// The one modal dialog: questions, confirmations, errors, timed toasts and countdowns. The
// opener sets m_notifyTarget and adds it (z-order 10); outcomes come back as
// notifyEvent(dialog, dialogId, result).
#include <cstdint>
#include <string>

#include "frame/BaseScene.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// Results reported to the opener.
enum DialogResult {
    DIALOG_FIRST_BUTTON = 300,
    DIALOG_SECOND_BUTTON = 301,
    DIALOG_FIRST_BACKGROUND = 304,
    DIALOG_CLOSED = 305,
    DIALOG_COUNTDOWN_OVER = 306,
    DIALOG_BACK = 435,
};

// The tag openers give dialogs on the table scenes.
constexpr int kDialogTag = 20151105;

class DialogNewScene : public BaseScene {
  public:
    static DialogNewScene* create(int style, int dialogId, int seconds, const std::string& text);
    static DialogNewScene* createWatch(int style, int dialogId, int seconds,
                                       const std::string& winner, const std::string& middle,
                                       const std::string& loser);
    static DialogNewScene* createUpdate(int style, int dialogId, int seconds,
                                        const std::string& text, const std::string& text2,
                                        const std::string& text3);
    // "chess_gameui_common/<folder>/<folder>.ExportJson" of the style; empty when it has none.
    static std::string layoutPath(int style);
    // mm:ss of the seconds modulo one hour.
    static std::string timeToStr(int seconds);

    ~DialogNewScene() override;

    using BaseScene::init;
    bool init() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    int onKeyBackReleased() override;
    void receiveKeyCode(int keyCode) override;
    void layoutAfterVisit(engine::EventCustom* event) override;

    void updateDialogTime(float dt);
    void updateWritLabel(int seconds);
    void setFocus(int focus);
    void cancelFocus(int focus);

    int getStyle() const { return m_style; }
    // The tips without buttons (styles 103 and 427) answer no key.
    bool takesKeys() const { return m_style != 103 && m_style != 427; }
    int getDialogId() const { return m_dialogId; }
    int getFocus() const { return m_focus; }

    engine::ui::Button* m_btn1 = nullptr;
    engine::ui::Button* m_btn2 = nullptr;
    engine::ui::Button* m_btn3 = nullptr;
    engine::ui::Button* m_btn4 = nullptr;
    engine::ui::Widget* m_bg1 = nullptr;
    engine::ui::Widget* m_bg2 = nullptr;
    engine::ui::Text* m_label1 = nullptr;
    engine::ui::Text* m_label2 = nullptr;
    engine::ui::Text* m_label3 = nullptr;
    engine::ui::Text* m_label4 = nullptr;
    engine::ui::Text* m_timeLabel = nullptr;
    engine::ui::Text* m_extraLabel = nullptr;
    engine::ui::Widget* m_close = nullptr;
    engine::ui::Widget* m_select1 = nullptr;
    engine::ui::Widget* m_select2 = nullptr;

  private:
    DialogNewScene(int style, int dialogId, int seconds, const std::string& text);
    static DialogNewScene* build(DialogNewScene* dialog);

    void findWidgets();
    void applyIdSettings();
    void routeTouches();
    void layoutTexts();
    void wrapFirstLabel();
    void layoutWatchRow();
    void onFirstButton();
    void onSecondButton();
    void onSecondBackground();
    void report(int eventId, int result);
    // Leaves the parent; the object lives on until the end of the frame, so a caller on its
    // stack is safe.
    void removeSelf();
    void pressFocused();

    int m_focus = 1;
    int m_style;
    int m_dialogId;
    int m_seconds;
    std::string m_text;
    std::string m_winText;
    std::string m_middleText;
    std::string m_loseText;
    std::string m_text2;
    std::string m_text3;
    uint64_t m_startTime = 0;
};
