#pragma once
// The result panel of free play: win, loss or draw picture (a draw with its reason), the
// engine's title, close and save.
#include <string>

#include "single/SingleBaseGame.h"

namespace engine::ui {
class Button;
}

class DanjiGameOverScene : public SingleBaseGame {
  public:
    static DanjiGameOverScene* create();
    static std::string titleFor(int difficulty);

    ~DanjiGameOverScene() override;
    using SingleBaseGame::init;
    bool init() override;
    int execute(Msg* msg) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int keyCode) override;

    void createUI();
    void showButton(engine::ui::Widget* button);
    void hideButton(engine::ui::Widget* button);
    void showGuan(int difficulty);
    void setGameOverResult(GAMEOVERSTATE state, const std::string& picturePath,
                           const std::string& name, int difficulty,
                           const std::string& drawReason = "");
    void setFocus(int focus);
    void cancelFocus(int focus);
    // The table's answer to a save; the panel tells the player each outcome.
    enum class SaveOutcome { Saved, NothingToSave, WriteFailed };
    void setSaveOutcome(SaveOutcome outcome) { m_saveOutcome = outcome; }
    // The text of the notice an outcome brings.
    static const char* saveNotice(SaveOutcome outcome);

    int focus() const { return m_focus; }
    int keptResult() const { return m_result; }
    const std::string& shotPath() const { return m_shotPath; }

  private:
    engine::ui::Widget* m_btnClose = nullptr;
    engine::ui::Widget* m_btnClose2 = nullptr;
    engine::ui::Widget* m_btnClose3 = nullptr;
    engine::ui::Widget* m_btnRechallenge = nullptr;
    engine::ui::Widget* m_btnSave = nullptr;
    engine::ui::Widget* m_btnSave2 = nullptr;
    engine::ui::Widget* m_saveSelect = nullptr;
    engine::ui::Widget* m_closeSelect = nullptr;
    engine::ui::Widget* m_imageResult = nullptr;
    engine::ui::Widget* m_imageLight = nullptr;
    engine::ui::Widget* m_levelName = nullptr;
    engine::ui::Widget* m_reason = nullptr;
    int m_focus = 1;
    int m_result = 1;
    int m_difficulty = 0;
    std::string m_shotPath;
    bool m_shareBusy = false;
    SaveOutcome m_saveOutcome = SaveOutcome::WriteFailed;
};
