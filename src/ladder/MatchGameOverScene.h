#pragma once
// The ladder game-over panel the ladder table lays over its board: the server's end record
// for my seat read once (result, end kind, reason, my streak, both players' level changes),
// the result title with the streak numerals, the win or lose sound, my new ladder level in
// my player record, the last game's MatchGameOverInfo in the table model, and the buttons
// of its three modes (1 close; 2 close and save; 3 close, save and play again after a draw)
// with their focus frames and keys. It reports 503 close, 502 save, 505 play again.
#include <string>

#include "table/GameOverScene.h"

class MatchGameOverScene : public GameOverScene {
  public:
    static constexpr int kEventReplay = 505;
    enum ButtonMode { kModeNone = 0, kModeClose = 1, kModeCloseSave = 2, kModeAll = 3 };

    static MatchGameOverScene* create();
    ~MatchGameOverScene() override;

    using GameOverScene::init;
    bool init() override;
    int checkGameOverState(int seat, const void* record, int length) override;
    void updateScreenShot() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int keyCode) override;

    int buttonMode() const { return m_buttonMode; }
    int focusIndex() const { return m_focusIndex; }
    int winStreak() const { return m_winStreak; }
    const std::string& reasonText() const { return m_reasonText; }

  private:
    void showResult();
    void showShare(int result, bool recordRead);
    // The frame of a focus index in the current mode (null: none).
    engine::ui::Widget* focusFrame(int index) const;
    void TvSetFocus(int index, bool show);
    void press(engine::ui::Widget* button);

    std::string m_reasonText;
    int m_winStreak = 0;
    int m_buttonMode = kModeNone;
    int m_focusIndex = 1;
    engine::ui::Widget* m_btnReplay = nullptr;
    engine::ui::Widget* m_labelResult = nullptr;
    engine::ui::Widget* m_close2Select = nullptr;
    engine::ui::Widget* m_save2Select = nullptr;
    engine::ui::Widget* m_replaySelect = nullptr;
    engine::ui::Widget* m_close3 = nullptr;
};
