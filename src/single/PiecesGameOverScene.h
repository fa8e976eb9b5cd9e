#pragma once
// The result of a puzzle level: passed or failed, the chapter and level title, close and play
// again; it takes the remote's keys while the table forwards them.
#include <string>

#include "single/SingleBaseGame.h"

class PiecesGameOverScene : public SingleBaseGame {
  public:
    static constexpr int kShareTag = 10089;
    static PiecesGameOverScene* create();
    // The title of a level of the chapter last chosen on the map.
    static std::string levelTitle(int levelId);

    ~PiecesGameOverScene() override;
    using SingleBaseGame::init;
    bool init() override;
    int execute(Msg* msg) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int keyCode) override;

    void showButton(engine::ui::Widget* button);
    void hideButton(engine::ui::Widget* button);
    void setGameOverResult(GAMEOVERSTATE state, const std::string& screenshot,
                           const std::string& picture, int levelId, int moves);
    void TvSetFocus(int focus, bool show);

    int focus() const { return m_focus; }
    int result() const { return m_result; }
    const std::string& picturePath() const { return m_picture; }

  private:
    void close();
    engine::ui::Widget* m_close = nullptr;
    engine::ui::Widget* m_close2 = nullptr;
    engine::ui::Widget* m_close3 = nullptr;
    engine::ui::Widget* m_rechallenge = nullptr;
    engine::ui::Widget* m_closeSelect = nullptr;
    engine::ui::Widget* m_saveSelect = nullptr;
    engine::ui::Widget* m_close3Select = nullptr;
    engine::ui::Widget* m_imageResult = nullptr;
    engine::ui::Widget* m_imageLight = nullptr;
    int m_focus = 1;
    int m_result = 1;
    int m_levelId = 0;
    int m_moves = 0;
    bool m_shareOpen = false;
    std::string m_picture;
};
