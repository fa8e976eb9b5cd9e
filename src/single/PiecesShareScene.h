#pragma once
// The endgame-puzzle share: the puzzle's start picture and title, sent as a link to the
// puzzle's web page (asking for help, or boasting of the steps it took).
#include <string>

#include "single/SingleShareBaseScene.h"

class PiecesShareScene : public SingleShareBaseScene {
  public:
    static PiecesShareScene* create();

    ~PiecesShareScene() override;
    using SingleShareBaseScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void updateScreen(bool shareLook) override;

    void SetNewShareInfo(GAMEOVERSTATE state, const std::string& picture, int chapter, int level,
                         int piecesId, int steps, bool help);
    // The older fill, titled by the level alone.
    void SetShareInfo(GAMEOVERSTATE state, const std::string& picture, int level);
    void shareHelpInfoWithH5Url();
    void shareXuanYaoInfoWithH5Url();

  private:
    void showNewGuan(int chapter, int level);
    void showGuan(int level);
    void showResult(GAMEOVERSTATE state, const std::string& picture);
    void shareLink(bool help);

    int m_chapter = 0;
    int m_level = 0;
    int m_piecesId = 0;
    int m_steps = 0;
    bool m_help = false;
};
