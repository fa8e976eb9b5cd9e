#pragma once
// Base of every single-player table and of the screens that show its board: the mirror of the
// engine position in the piece views, board input (touches and the remote's cursor), the
// engine's answer-ready flag, the two move clocks, the game actions and the record.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "engine/Armature.h"
#include "engine/Value.h"
#include "frame/BaseScene.h"
#include "xqengine/CXQAI.h"
#include "xqengine/CXQGame.h"

namespace engine {
class Touch;
class Event;
class EventListenerTouchOneByOne;
}  // namespace engine
namespace engine::ui {
class Text;
}
class SingleXqPiece;

// The result of a single-player game.
enum GAMEOVERSTATE { GAMEOVER_WIN = 0, GAMEOVER_LOSE = 1, GAMEOVER_DRAW = 2 };

// Action codes of a piece move.
enum {
    XQ_ACTION_MOVE = 100,
    XQ_ACTION_CAPTURE = 101,
    XQ_ACTION_REFUSED = 102,
    XQ_ACTION_OPENING = 103,
    XQ_ACTION_CHECK_BY_ENGINE = 104,
    XQ_ACTION_CHECK_BY_PLAYER = 105,
};

// Armature tags of the game actions and the last-move marker.
enum {
    TAG_ACTION_KAIJU = 10138,
    TAG_ACTION_CHECK_ENGINE = 10169,
    TAG_ACTION_CHECK_PLAYER = 10170,
    TAG_ACTION_CAPTURE = 10309,
    TAG_ACTION_SPARE = 10310,
    TAG_LAST_MOVE = 10179,
};

class SingleBaseGame : public BaseScene, public SearchResponder, public board::BoardHost {
  public:
    enum Direction { DIRECTION_0 = 0, DIRECTION_1, DIRECTION_UP, DIRECTION_DOWN, DIRECTION_RESET };
    enum AnimationStep { STEP_0 = 0, STEP_1 = 1, STEP_2 = 2, STEP_4 = 4 };

    static bool isFlipped;
    static bool isBeginGame;
    static int FILE_LEFT;
    static int RANK_TOP;
    static int LEFTBAR;
    static int TOPBAR;
    static int zoneID;

    // The grid statics above as one value.
    static board::BoardGeometry geometry();

    SingleBaseGame();
    ~SingleBaseGame() override;
    // Leaving the stage ends the table's interest in a running search, before any subclass
    // begins to come apart.
    void onExit() override;

    using BaseScene::init;
    bool init(const char* layout) override;
    void receiveKeyCode(int keyCode) override;

    // Board touches (the scene's one-by-one listener), beside the scene's own node touches.
    using BaseScene::onTouchBegan;
    using BaseScene::onTouchCancelled;
    using BaseScene::onTouchEnded;
    using BaseScene::onTouchMoved;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void clickSquare(int file, int rank);
    virtual void xqMoveCallBack(engine::Node* node, SingleXqPiece* piece, int code);
    virtual void gameActionCallBack(engine::Armature* armature, engine::MovementEventType type,
                                    const std::string& movement);
    virtual void updateGame(float dt);
    virtual void updateUserInfo();
    virtual void animationEnded();
    // The table's armature of a tag (pieces, actions, marker); null when it has none.
    engine::Armature* getArmatureByID(int tag) override;
    // --- board::BoardHost: what the piece views ask of the table
    void setInputEnabled(bool on) override { m_inputEnabled = on; }
    void changePieceZOrder(board::PieceView* piece, int command) override;
    void pieceMoveEnded(engine::Node* node, board::PieceView* piece, int code) override;

    // Called by the search worker once the engine's move is in CXQAI::Search.
    void setResponseMove(bool response) override;
    bool getResponseMove() const { return m_responseMove.load(std::memory_order_acquire); }

    // The one-second tick.
    void updateGameTime(float dt);

    // --- clocks
    void initAICountTime();
    void initPlayerCountTime();
    void initElapseTime();
    void startAICountTime();
    void startPlayerCountTime();
    void stopAICountTime() { m_aiClockRunning = false; }
    void stopPlayerCountTime() { m_playerClockRunning = false; }
    bool isAICountTime() const { return m_aiClockRunning; }
    bool isPlayerCountTime() const { return m_playerClockRunning; }
    void updateCountTime();
    void drawElapseTime();
    void drawCurrentTime();
    // Local date and time, full year, month from 1.
    static void getCurDate(int& year, int& month, int& day, int& hour, int& minute, int& second,
                           long t = -1);
    static std::string timeToStr(int seconds);

    // --- board
    void backUpUcPcSquares();
    void related2XqPiece();
    void SysPoint(opoint* out, opoint* in) const;
    void setShadow(int move);
    void initSpotV(int n);
    void delSpotV();
    void playGameAction(int code);
    static void changeZOrder(SingleXqPiece* piece, int command);
    void setTVFocus(int file, int rank, bool show);

    // --- record
    static void addMoveCmdToQiPuVec(int man, bool side, opoint from, opoint to, int order);
    static void popMoveCmdFromQiPuVec();
    static void initQiPuVec();
    // False when the record file or its index entry could not be written.
    bool saveQiPuVecToFile(const std::string& otherName, int otherLevel, const std::string& myName,
                           int myLevel, int result, int colour, int steps, bool automatic,
                           bool single, long time, const std::string& myHead,
                           const std::string& otherHead, const std::string& title, unsigned uin,
                           int platform, int piecesId);
    static engine::ValueMap getQiPuSaveValue(long time, const std::string& otherName,
                                             int otherLevel, const std::string& myName, int myLevel,
                                             int result, int colour, int steps, bool single,
                                             const std::string& title, const std::string& myHead,
                                             const std::string& otherHead, unsigned uin,
                                             int platform);
    static std::string getQiPuSaveFileName(long time);
    static std::string getPiecesQiPuSaveFileName(unsigned uin, int platform, int piecesId);
    static engine::ValueMap getQiPuInfo(bool automatic);
    static bool saveQiPuInfo(bool automatic, const engine::ValueMap& map);
    static bool addQiPuInfo(const engine::Value& entry, const std::string& name, bool automatic);
    static std::string qiPuInfoPath(bool automatic);

    static std::string intToString(int v);
    static std::string unsigedToString(unsigned v);
    static std::string longToString(long long v);
    static std::string formatNum(int v);

    // State a test or a subclass reads.
    bool inputEnabled() const { return m_inputEnabled; }
    int cursorFile() const { return m_cursorFile; }
    int cursorRank() const { return m_cursorRank; }
    int64_t aiSeconds() const { return m_aiSeconds; }
    int64_t playerSeconds() const { return m_playerSeconds; }
    const std::vector<engine::Sprite*>& spots() const { return m_spots; }
    engine::Node* focusCursor() const { return m_focusCursor; }
    engine::Node* selectCursor() const { return m_selectCursor; }

  protected:
    CXQGame* m_rules = nullptr;
    signed char m_squares[256] = {};
    int m_moves[128] = {};
    bool m_inputEnabled = false;
    // Written on the worker thread, read and cleared on the scene's one-second tick.
    std::atomic<bool> m_responseMove{false};
    BaseScene* m_dialog = nullptr;
    engine::ui::Widget* m_checkTip = nullptr;
    std::vector<engine::Sprite*> m_spots;
    bool m_spotsMade = false;
    engine::Node* m_focusCursor = nullptr;
    engine::Node* m_selectCursor = nullptr;
    int m_selectedSquare = -1;
    int m_currentMove = 0;
    int m_tipCountdown = -1;
    bool m_mirrorPoints = false;
    int m_undoLeft = 0;
    int m_halfMoveCount = 0;
    int m_engineMoveCount = 0;
    int m_playerMoveCount = 0;
    bool m_playStarted = false;
    bool m_undoAvailable = false;
    int m_cursorFile = 0;
    int m_cursorRank = 0;
    int m_selFile = -1;
    int m_selRank = -1;
    bool m_aiClockRunning = false;
    bool m_playerClockRunning = false;
    int64_t m_clockStamp = 0;
    int64_t m_aiBase = 0;
    int64_t m_playerBase = 0;
    int64_t m_aiSeconds = 0;
    int64_t m_playerSeconds = 0;

  private:
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
};
