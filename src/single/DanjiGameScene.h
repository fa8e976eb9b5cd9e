#pragma once
// Free play against the built-in engine: the player is red and moves first, the engine answers
// on its worker; a local score file keeps points, wins and games.
#include <deque>
#include <memory>
#include <string>

#include "single/SingleBaseGame.h"
#include "single/SingleRules.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class NetDataLoader;

class DanjiGameScene : public SingleBaseGame {
  public:
    static DanjiGameScene* create();
    // The score file of free play, in the engine's writable folder.
    static std::string scoreFilePath();
    static constexpr int kPanelTag = 409;
    static constexpr int kStartFocusTag = 101910;

    ~DanjiGameScene() override;
    using SingleBaseGame::init;
    bool init() override;
    void notifyEvent(BaseScene* sender, int eventId, int result) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void onNetDataLoader(const char* path, unsigned int tag) override;
    engine::Armature* getArmatureByID(int tag) override;
    void receiveKeyCode(int keyCode) override;
    void relayoutControls() override {}
    void clickSquare(int file, int rank) override;
    void gameActionCallBack(engine::Armature* armature, engine::MovementEventType type,
                            const std::string& movement) override;
    void updateGame(float dt) override;
    void updateUserInfo() override;
    void animationEnded() override;

    void responseAiMove();
    void responseFromAI();
    virtual void gameOver(GAMEOVERSTATE state, GameEndReason reason = GameEndReason::None);
    virtual void ayncGameOver();
    virtual void resetUI(GAMEOVERSTATE state);
    virtual void beginGame();
    void beginGame2();
    void regretOneMove();
    void regretRecordMove() { popMoveCmdFromQiPuVec(); }
    void makeRecordMove(int capturedCode, int move);
    static void InitZobrist();
    // False when the file could not be written.
    bool saveUserInfo();
    void readUserInfo();
    void readOldUserInfo();
    // The score file and the one an earlier version kept, read when the first is missing.
    virtual std::string scoreFile() const { return scoreFilePath(); }
    virtual std::string legacyScoreFile() const;
    void showGameMenuUI();
    void hideGameMenuUI();
    void menuSetFocus(int focus);
    void menuCancelFocus(int focus);
    void menuReceiveKeyCode(int keyCode);
    virtual void setTVFocus(int group, bool on);
    using SingleBaseGame::setTVFocus;
    void showMe();
    virtual void showAI();
    void loadDefalutHead(const char* widgetName, int slot);
    // Puts a head picture on a widget's place, 100 px square whatever its size.
    void placeHead(engine::Sprite* head, const char* widgetName, int slot);
    virtual void initUI();
    void initNodeSceneInfo();
    virtual void screenShotCallBack(SingleBaseGame* table, const std::string& path);
    void saveScreenShotImage(const engine::Rect& rect, const std::string& name);
    void touchedEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    int GetShengLv() const;
    static void GetLevel(std::string& out, int score);
    // Engine title on the table, and the record's opponent title and level, by difficulty.
    static std::string tableTitle(int difficulty);
    static std::string recordTitle(int difficulty, int& level);
    static int scoreChange(GAMEOVERSTATE state, int difficulty);

    // What tests read.
    int score() const { return m_score; }
    int wins() const { return m_wins; }
    int games() const { return m_games; }
    void setScore(int score, int wins, int games) {
        m_score = score;
        m_wins = wins;
        m_games = games;
    }
    int undoLeft() const { return m_undoLeft; }
    int halfMoves() const { return m_halfMoveCount; }
    int playerMoves() const { return m_playerMoveCount; }
    int engineMoves() const { return m_engineMoveCount; }
    int focusGroup() const { return m_focusGroup; }
    int menuFocus() const { return m_menuFocus; }
    bool keysEnabled() const { return m_keysEnabled; }
    bool menuOpen() const { return m_menu != nullptr; }
    BaseScene* dialog() const { return m_dialog; }
    int selectedSquare() const { return m_selectedSquare; }
    int currentMove() const { return m_currentMove; }
    GAMEOVERSTATE gameOverState() const { return m_gameOverState; }
    GameEndReason gameEndReason() const { return m_endReason; }
    // Shown while the engine has been thinking for more than half a second.
    engine::ui::Widget* thinkingLabel() const { return m_thinking; }
    engine::ui::Widget* startCopy() const { return m_beginBtn; }
    engine::ui::Widget* againCopy() const { return m_new2Btn; }
    engine::ui::Widget* checkTip() const { return m_checkTip; }
    engine::ui::Widget* menuWidget(const char* name) const;
    engine::Node* boardRoot() const { return m_boardRoot; }
    // The head picture of a slot (0 mine, 1 the engine's), null when none.
    engine::Node* headSprite(int slot) const { return m_heads[slot]; }
    engine::Node* overlayRoot() const { return m_overlayRoot; }
    engine::ui::Widget* startFocus() const { return m_beginFocus; }
    // Starts the worker's search (tests replace it to answer at once).
    static void (*s_requestSearch)(SearchResponder* table);

  protected:
    // The table as both tables build it, before the parts of their own.
    bool initTable();
    // A new game's common start: lists emptied, buttons hidden, counters zeroed.
    void prepareNewGame();
    // The engine's position into the square mirror and the piece views.
    void bindStartPosition();
    virtual const char* menuLayout() const {
        return "chess_danjiGameScene_new/danjigamemenu.ExportJson";
    }
    void setMenuButton(bool on);
    // The board widget's screen rectangle: the area of the board pictures.
    engine::Rect boardRect() const;
    void openDialog(int style, int id, const std::string& text);
    void removeDialog();
    void hideActionArmatures();
    void setButton(engine::ui::Widget* w, bool bright, bool visible, bool touch);
    engine::ui::Widget* copyToOverlay(const char* name, int z = 0, int tag = -1);
    // Places the overlay copies and the check tip over the board panel.
    void placeOverlays();
    // The frame of the focus group comes back once no menu, dialog or panel covers the table.
    void restoreFocusFrame();
    virtual void hideFocusFrames();
    // The first bright menu entry from `from` in steps of `step`; 0 when there is none.
    int brightMenuEntry(int from, int step) const;
    void closeMenu();
    void showThinking(bool on);

    int m_score = 0, m_wins = 0, m_games = 0;
    std::deque<int> m_moveHistory;
    GAMEOVERSTATE m_gameOverState = GAMEOVER_LOSE;
    GameEndReason m_endReason = GameEndReason::None;
    long m_gameEndTime = 0;
    bool m_keysEnabled = false;
    int m_focusGroup = 2;
    int m_menuFocus = 1;
    engine::Node* m_boardRoot = nullptr;
    engine::Node* m_overlayRoot = nullptr;
    engine::ui::Widget* m_menu = nullptr;
    engine::ui::Widget* m_menuBg = nullptr;
    engine::Node* m_heads[2] = {nullptr, nullptr};
    engine::ui::Text* m_scoreLabel = nullptr;
    engine::ui::Text* m_rateLabel = nullptr;
    engine::ui::Widget* m_beginBtn = nullptr;
    engine::ui::Widget* m_newBtn = nullptr;
    engine::ui::Widget* m_new2Btn = nullptr;
    engine::ui::Widget* m_nextBtn = nullptr;
    engine::ui::Widget* m_beginFocus = nullptr;
    engine::ui::Widget* m_menuBtn = nullptr;
    engine::ui::Widget* m_board = nullptr;
    engine::ui::Widget* m_thinking = nullptr;
    // The first fetches my head picture; the second is never used.
    NetDataLoader* m_loaders[2] = {nullptr, nullptr};
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
