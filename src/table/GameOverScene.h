#pragma once
// Base of the end-of-game panels an online table lays over itself: the end code and result
// the table reads, the levels it stores with the record, the board picture, the close and
// save buttons with their focus frames, and the keys.
//
// The table creates the panel of its zone, makes itself the notify target, calls
// setGameOverResult(record, length, "") with the game-over record as the in-table codec
// delivered it, reads m_endCode and m_result, and once the board picture is written calls
// setGameOverResult(nullptr, 0, path) and adds the panel at z-order 20. The panel reports
// kEventSave (keep the record; the table may answer setSaveOutcome) and kEventClose.
#include <string>

#include "table/BaseGame.h"
#include "table/GameOverRecord.h"

namespace ZorOdariCommProto {
struct TPlayerInfo;
}

class GameOverScene : public BaseGame {
  public:
    static constexpr int kEventSave = 502;
    static constexpr int kEventClose = 503;
    // The tag of a share panel laid over a game-over panel.
    static constexpr int kShareTag = 10086;

    ~GameOverScene() override;

    // Reads the record for the seat and fills the panel; -1 (and nothing) here.
    virtual int checkGameOverState(int seat, const void* record, int length);
    // Shows the kept board picture; nothing here.
    virtual void updateScreenShot();

    // With a record: m_result = checkGameOverState(my seat at the table, record, length).
    // With a path: kept and shown. Either part is skipped when null or empty.
    void setGameOverResult(const void* record, int length, const std::string& path);
    // The table's answer to kEventSave, given while it handles the event: the notice tells
    // whether the record was kept (a record that was not kept can be saved again).
    void setSaveOutcome(bool saved) { m_saved = saved; }

    void showButton(engine::ui::Widget* button);
    void hideButton(engine::ui::Widget* button);

    int execute(Msg* msg) override;
    int onKeyBackReleased() override;
    void receiveKeyCode(int keyCode) override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    int focus() const { return m_focus; }

    // What the panels and their share cards draw alike, found by widget name in the scene:
    // the result title ("image_result", with the streak numerals in "image_num" on a win)
    // centred in "Panel_title"; a round head with its win or loss frame at (40, 40) of a
    // slot; the rating level's names, bar and share of players below (returns the level);
    // "业余", the level and "级" in a row centred on the visible width.
    static void showStreakTitle(BaseScene* scene, int streak, int result, bool dissolvedPicture);
    static void showHead(engine::ui::Widget* slot, const std::string& url, bool winner);
    static int showRating(BaseScene* scene, int64_t points);
    static void showRankLevel(BaseScene* scene, int level);

    int m_endCode = END_CODE_NONE;
    int m_result = GAME_RESULT_NONE;
    int m_myLevel = 0;
    int m_otherLevel = 0;
    std::string m_screenShotPath;
    bool m_shareOpen = false;

  protected:
    // Finds the close and save buttons (all hidden), the focus frames and the board picture;
    // focus on close.
    void findButtons();
    // The close and save buttons; with no move in the game record only "btn_close3" (when
    // withClose3) or only "btn_close".
    void showShare(bool withClose3);
    // The board picture reloaded (its file name is reused) into "image_chessboard".
    void showBoardPicture();
    void setFocus(int focus);
    // The own and the other player's records at the table (the other: whoever left last when
    // nobody sits there any more).
    static const ZorOdariCommProto::TPlayerInfo* myPlayer();
    static const ZorOdariCommProto::TPlayerInfo* otherPlayer();

    engine::ui::Widget* m_btnClose = nullptr;
    engine::ui::Widget* m_btnClose2 = nullptr;
    engine::ui::Widget* m_btnClose3 = nullptr;
    engine::ui::Widget* m_btnSave = nullptr;
    engine::ui::Widget* m_btnSave2 = nullptr;
    engine::ui::Widget* m_saveSelect = nullptr;
    engine::ui::Widget* m_closeSelect = nullptr;
    engine::ui::Widget* m_close3Select = nullptr;
    engine::ui::Widget* m_chessboard = nullptr;
    engine::ui::Widget* m_light = nullptr;
    int m_focus = 1;
    bool m_saved = true;
};
