#pragma once
// The result panel of free play: win or loss picture, the engine's title, close and save.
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
                           const std::string& name, int difficulty);
    void setFocus(int focus);
    void cancelFocus(int focus);
    // The table's answer to a save: the notice shows only for a record that was written.
    void setSaveOutcome(bool saved) { m_saveOutcome = saved; }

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
    int m_focus = 1;
    int m_result = 1;
    int m_difficulty = 0;
    std::string m_shotPath;
    bool m_shareBusy = false;
    bool m_saveOutcome = false;
};
