#pragma once
// The end-of-game panel of the rating room: the rating level with its bar and the share of
// players below, the level change or the streak title, the board picture.
#include "table/GameOverScene.h"

class QiLiGameOverScene : public GameOverScene {
  public:
    static QiLiGameOverScene* create();

    ~QiLiGameOverScene() override;
    using GameOverScene::init;
    bool init() override;
    int checkGameOverState(int seat, const void* record, int length) override;
    void updateScreenShot() override;
};
