#pragma once
// The result of an ordinary campaign level: won with one to three stars by the number of
// moves (shown one after another), or lost; share, keep the record, play again, close. It
// takes the remote's keys while it lies over the table, with a focus frame on its buttons.
#include <string>
#include <vector>

#include "single/DanjiGameOverScene.h"
#include "single/SingleBaseGame.h"

class SingleGameOverScene : public SingleBaseGame {
  public:
    static constexpr int kShareTag = 10087;
    static constexpr float kStarStep = 1.1f;
    static SingleGameOverScene* create();
    // Stars of a won game: 3 up to 30 moves, 2 up to 60, 1 above.
    static int starsFor(int moves);
    // "第N关：" and the level's name after its first blank (the whole name without one).
    static std::string titleFor(int levelId, const std::string& levelName);

    ~SingleGameOverScene() override;
    using SingleBaseGame::init;
    bool init() override;
    int execute(Msg* msg) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int keyCode) override;

    void showButton(engine::ui::Widget* button);
    void hideButton(engine::ui::Widget* button);
    void setGameOverResult(GAMEOVERSTATE state, int levelId, int moves, bool showRole);
    void starAnimationFinish(float dt);
    void showJieSuanRolePassResult();
    void setSaveOutcome(DanjiGameOverScene::SaveOutcome outcome) { m_saveOutcome = outcome; }

    // What tests read.
    int result() const { return m_result; }
    int stars() const { return m_stars; }
    int starStep() const { return m_starStep; }
    bool shareOpen() const { return m_shareOpen; }
    // The focused button, null when none is shown.
    engine::ui::Widget* focused() const;
    std::string rolePicture() const { return m_rolePicture; }

  private:
    // The shown buttons in the remote's order: close, play again, keep, share.
    std::vector<engine::ui::Widget*> focusOrder() const;
    void moveFocus(int step);
    void placeFocus();
    void close();

    engine::ui::Widget* m_share = nullptr;
    engine::ui::Widget* m_save[3] = {nullptr, nullptr, nullptr};
    engine::ui::Widget* m_close[2] = {nullptr, nullptr};
    engine::ui::Widget* m_rechallenge = nullptr;
    engine::ui::Widget* m_star[3] = {nullptr, nullptr, nullptr};
    engine::ui::Widget* m_focusFrame = nullptr;
    bool m_showRole = false;
    int m_levelId = 0;
    int m_moves = 0;
    int m_result = 1;
    int m_stars = 1;
    int m_starStep = 0;
    int m_focus = 0;
    bool m_shareOpen = false;
    std::string m_rolePicture;
    DanjiGameOverScene::SaveOutcome m_saveOutcome = DanjiGameOverScene::SaveOutcome::WriteFailed;
};
