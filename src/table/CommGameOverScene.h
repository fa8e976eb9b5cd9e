#pragma once
// The end-of-game panel of the timed rooms, the quick room and the ladder: the result with its
// reason, the score change, the win streak, the board picture.
#include <string>

#include "table/GameOverScene.h"

class CommGameOverScene : public GameOverScene {
  public:
    static CommGameOverScene* create();

    ~CommGameOverScene() override;
    using GameOverScene::init;
    bool init() override;
    int checkGameOverState(int seat, const void* record, int length) override;
    void updateScreenShot() override;

    void showResult(int score, int result, const std::string& text);

  private:
    engine::ui::Widget* m_labelResult = nullptr;
    engine::ui::Widget* m_labelScore = nullptr;
};
