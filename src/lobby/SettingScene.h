#pragma once
// The user settings as the running program holds them (loaded once at start-up; the values
// themselves live low, in SettingValues, so that sound and board code read them downward),
// and the settings dialog over the lobby: music, effects, move hints, vibration, the account
// line with the switch-account button and the version. Every change is saved at once.
#include "env/SettingValues.h"
#include "frame/BaseScene.h"

namespace engine::ui {
class Button;
class CheckBox;
class Text;
}  // namespace engine::ui

class SettingScene : public BaseScene, public SettingValues {
  public:
    // Events to the notify target.
    static constexpr int kBothOn = 600;
    static constexpr int kBothOff = 601;
    static constexpr int kChangeAccount = 307;
    static constexpr int kVersionTouched = 406;
    // Remote focus positions.
    enum Focus {
        FOCUS_CLOSE = 1,
        FOCUS_MUSIC,
        FOCUS_EFFECTS,
        FOCUS_HINTS,
        FOCUS_VIBRATE,
        FOCUS_ACCOUNT
    };

    // Enables the settings dialog's switch-account button; false until the dialog exists.
    static bool isCanchangePim;

    static SettingScene* create(bool canChangeAccount);
    ~SettingScene() override;

    using BaseScene::init;
    bool init() override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void receiveKeyCode(int keyCode) override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    void refreshUI();
    // A box turned: event 0 checked, 1 unchecked.
    void checkedEvent(engine::ui::CheckBox* box, int event);
    int focus() const { return m_focus; }
    engine::ui::Widget* widget(const char* name) { return getNodeByName(name); }

    // Reads the stored settings into the statics and applies the two volumes.
    static void loadSettingData();
    // Writes every static under its key, applies the volumes and flushes the store.
    static void saveSettingData();
    // Music and effects together.
    static void setBgSoundAndEffect(bool on);
    // Shows the "on" or the "off" button by the combined flag, then saves.
    static void updateSoundSet(engine::ui::Button* on, engine::ui::Button* off, bool bg,
                               bool effects);

  private:
    static void applyVolumes();
    void setFocusFrame(int focus, bool on);
    bool accountReachable() const;
    void switchAccount();
    void close();

    int m_focus = FOCUS_CLOSE;
    engine::ui::CheckBox* m_boxes[5] = {};  // 1 music, 2 effects, 3 hints, 4 vibration
    engine::ui::Text* m_nick = nullptr;
    engine::ui::Widget* m_account = nullptr;
    engine::ui::Widget* m_close = nullptr;
    engine::ui::Widget* m_version = nullptr;
    engine::ui::Widget* m_imageBg = nullptr;
};
