#pragma once
// The ladder table: a timed game in zone 7 against an opponent the server pairs the player
// with. It plays as the online table does (same board, clocks, menu, chat, keys and game
// events) and differs where the ladder differs: it waits for a match instead of a seat, a
// short ladder keeps it waiting, leaving a running game costs a ladder level, every way out
// goes back to the ladder map, and the end of a game opens the ladder's game-over panel whose
// close leads to the level-change screen, the top-of-ladder share or the map.
#include <string>

#include "table/NetGameScene.h"

class MatchGameScene : public NetGameScene {
  public:
    // Tags and ids the ladder adds.
    enum : int {
        DIALOG_MATCHING = 229,
        DIALOG_SHORT_LADDER = 211,
        DIALOG_FORCED_EXIT = 212,
        EVENT_PLAY_AGAIN = 505,
    };

    // A new ladder table (zone 7); null when its layout cannot be built.
    static MatchGameScene* create();

    // Leaves for the ladder map once (first the leave request when asked).
    void gotoMatchMapScene(bool leaveTable);

    // --- NetGameScene
    using NetGameScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int button) override;
    void SittingDownTimeout(float dt) override;
    void gotoChooseZoneScene(bool leave) override { gotoMatchMapScene(leave); }
    bool checkGameReplay() override;
    // Every refusal of a ladder seat reads as a short ladder: the player waits on.
    void showFindError(int dialogId, int code, const std::string& text = "",
                       bool flag = false) override;

  protected:
    TableServices* gameOverServices() override;
    void showForcedExitDialog() override;

  private:
    void showMatchingDialog();
    // The game-over panel's close: the next screen by the result; its play again: matching.
    void gameOverPanelClosedToNext(BaseScene* sender);
    void playAgain(BaseScene* sender);
    bool replaceWith(BaseScene* next);

    // Set while the table base builds the layout: a seat it finds in the table model is an
    // old one (the ladder map asked for a new seat).
    bool m_building = false;
};
