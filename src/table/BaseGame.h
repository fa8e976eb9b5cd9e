#pragma once
// Base of every scene that shows the board of the point-board rules (the online table, the
// onlookers' table, replay review, the game-over and share panels, the ladder table): the
// rules object and the 32 piece views, board input by touch and by the remote's cursor, the
// last-move and legal-move markers, the full-board armatures, the screenshot for the result
// panels, the two clocks, the game-record storage, and the game events through which the
// in-table codec (GameMsg) drives the scene; the events are empty here.
#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "engine/Armature.h"
#include "engine/Value.h"
#include "frame/BaseScene.h"
#include "session/GameMsgScene.h"
#include "xqengine/CXQGame.h"

namespace engine {
class Touch;
class Event;
class EventListenerTouchOneByOne;
struct Rect;
}  // namespace engine
namespace engine::ui {
class Text;
}
class XqPiece;
class RadialProgress;
class TimeNumCountDown;
class FupanRecordStore;
namespace tableclock {
struct Stage;
}

class BaseGame : public BaseScene, public GameMsgScene, public board::BoardHost {
  public:
    // --- the grid of the board on show (set by each board scene before it builds its views)
    static int LEFTBAR;
    static int TOPBAR;
    static int FILE_LEFT;
    static int RANK_TOP;
    static bool isFlipped;
    // zoneID is GameMsgScene's (BaseGame::zoneID names it).
    static bool isBeginGame;
    static int myChessColor;

    // The statics above as one value.
    static board::BoardGeometry geometry();

    BaseGame();
    ~BaseGame() override;

    using BaseScene::init;
    // Clears the clocks-frozen flag and loads the layout; in the game-time zones the middle
    // labels get their colour and font.
    bool init(const char* layout) override;
    void receiveKeyCode(int keyCode) override;

    // --- virtual slots after BaseScene's, in order
    using BaseScene::onTouchBegan;
    using BaseScene::onTouchCancelled;
    using BaseScene::onTouchEnded;
    using BaseScene::onTouchMoved;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void clickSquare(int file, int rank);
    virtual void xqMoveCallBack(engine::Node* node, XqPiece* view, int code);
    virtual void updateGame(float dt);
    virtual void screenShotCallBack(BaseGame* scene, const std::string& path);
    virtual void SittingDownTimeout(float dt);
    void upDateTime(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10,
                    int a11, int a12) override;
    virtual void animationEnded();
    virtual void startRadialProgress(bool mine, int seconds, bool countdown);
    void beginGame(int notMyFirst, int unused) override;
    void changePoint(opoint* out, opoint* in) override;
    void otherPlyPlayer(int move, int side) override;
    void gameOver(int length, const unsigned char* record) override;
    void otherPlyPeace() override;
    void denyPeace() override;
    void otherPlyRegret() override;
    void regretOneMove(int a, int b) override;
    void updateBoard(int side, int map[11][12], tagPOINT points[32], tagPOINT from, tagPOINT to,
                     int moveNumber) override;
    void moveStepRecord(int move) override;
    void gameReplay(int side, int map[11][12], tagPOINT points[32], tagPOINT from, tagPOINT to,
                    int firstSeat, int moveNumber) override;
    void playerRegretTimes(int mine, int other) override;

    // --- GameMsgScene: the codec's dialogs go on the scene itself
    engine::Node* gameMsgNode() override { return this; }

    // --- board::BoardHost: what the piece views ask of the scene
    engine::Armature* getArmatureByID(int tag) override;
    void setInputEnabled(bool on) override { m_inputEnabled = on; }
    void changePieceZOrder(board::PieceView* view, int mode) override;
    void pieceMoveEnded(engine::Node* node, board::PieceView* view, int code) override;

    // --- board mechanics
    // (10 - x, 11 - y) while the board is shown from the second seat, else a copy.
    void SysPoint(opoint* out, opoint* in) const;
    void relatedXqPiece();
    void related2XqPiece();
    void backUpUcPcSquares();
    void setShadow(int move);
    void initSpotV(int n);
    void delSpotV();
    void setTVFocus(int file, int rank, bool show);
    void playGameAction(int code);
    void gameActionCallBack(engine::Armature* armature, engine::MovementEventType type,
                            const std::string& movement);
    void playAnimation();
    void saveScreenShotImage();
    void saveScreenShotImage(const engine::Rect& rect);
    // The z-order of a view's containers: 4 reset (5, 4, 3), 2 raise by 3, 3 lower by 3.
    static void changeZOrder(XqPiece* view, int mode);

    // The one-second tick.
    void updateGameTime(float dt);

    // --- clocks
    void initAICountTime();
    void initPlayerCountTime();
    void initElapseTime();
    void startPlayerCountTime();
    void startAICountTime();
    void stopPlayerCountTime();
    void stopAICountTime();
    bool isPlayerCountTime() const { return m_me.running; }
    bool isAICountTime() const { return m_other.running; }
    void updateCountTime();
    void setMeStepTimeCountDown(int n);
    void setOtherStepTimeCountDown(int n);
    void cleanMeStepTimeCountDown();
    void cleanOtherStepTimeCountDown();
    void stopRadialProgress();
    void drawElapseTime();
    void drawCurrentTime();
    // Local date and time; the year counted from 0, the month from 1.
    static void getCurDate(int& year, int& month, int& day, int& hour, int& minute, int& second,
                           int64_t t = -1);
    // The seconds modulo an hour as mm:ss.
    static std::string timeToStr(int64_t seconds);
    void showPlayerMidTime();
    void showOtherMidTime();

    // --- game record: the move list
    static void addMoveCmdToQiPuVec(int man, bool side, opoint from, opoint to, int order);
    // Drops the last move (when there is one) and always toggles the rules' side to move.
    void popMoveCmdFromQiPuVec();
    static void initQiPuVec();

    // --- game record: files and the record index
    static std::string getQiPuSaveFileName(int64_t time);
    // The record file names the storage writes and accepts: a bare name ending in
    // "rurivOR.che", without "/", "\\" or "..".
    static bool isRecordName(const std::string& name);
    static engine::ValueMap getQiPuInfo(bool automatic);
    static engine::ValueMap getOldQiPuInfo(bool automatic);
    static bool saveQiPuInfo(bool automatic, const engine::ValueMap& index);
    static bool saveOldQiPuInfo(bool automatic, const engine::ValueMap& index);
    static bool addQiPuInfo(const engine::ValueMap& entry, const std::string& name, bool automatic);
    static bool delQiPuInfo(const std::string& name, bool automatic);
    static bool delOldQiPuInfo(const std::string& name, bool automatic);
    static engine::ValueMap getQiPuSaveValue(const std::string& otherName, int otherLevel,
                                             const std::string& myName, int myLevel, int result,
                                             int colour, int moves, bool automatic, bool single,
                                             int64_t time, const std::string& myHead,
                                             const std::string& otherHead, const std::string& title,
                                             unsigned myUin, int myPlatform);
    // Writes the current record and its index entry; false when the record or the entry could
    // not be written (no entry is added for a record that was not written).
    static bool saveQiPuVecToFile(const std::string& otherName, int otherLevel,
                                  const std::string& myName, int myLevel, int result, int colour,
                                  int moves, bool automatic, bool single, int64_t time,
                                  const std::string& myHead, const std::string& otherHead,
                                  const std::string& title, unsigned myUin, int myPlatform);
    static bool delQiPuFileAndInfo(const std::string& name, bool automatic);
    static engine::ValueMap getOneQiPuInfoWithTime(const std::string& name, bool automatic);
    static engine::ValueMap getOneOldQiPuInfoWithTime(const std::string& name, bool automatic);
    static std::vector<std::string> splitEx(const std::string& text, const std::string& separator);
    // The record storage as the saved-record list model reads it.
    static FupanRecordStore* recordStore();

    static std::string formatNum(int v);
    static std::string intToString(int v);
    static std::string unsigedToString(unsigned v);
    static std::string longToString(long long v);
    static int strToInt(const std::string& text);
    static unsigned strToUint(const std::string& text);
    static long long strToLong(const std::string& text);

    // --- state the subclasses and tests read
    bool inputEnabled() const { return m_inputEnabled; }
    int cursorFile() const { return m_cursorFile; }
    int cursorRank() const { return m_cursorRank; }
    const std::vector<engine::Sprite*>& spots() const { return m_spots; }
    RadialProgress* radialProgress() const { return m_ring; }

    // One side's clock, in whole seconds.
    struct SideClock {
        bool running = false;
        int64_t used = 0;        // game time used
        int64_t base = 0;        // used at the start of the current turn
        int64_t total = 600;     // allowance plus added time
        int64_t stepLeft = 180;  // step time left, or the countdown length
        int64_t countdownLeft = 60;
        int64_t midCounter = 0;  // what the middle label counts up to its total
    };
    const SideClock& meClock() const { return m_me; }
    const SideClock& otherClock() const { return m_other; }

  protected:
    // A started ring of those stages at a place of parent: it becomes the ring of the clocks.
    void showRing(engine::Node* parent, const engine::Vec2& at, int z, int tag,
                  const std::vector<tableclock::Stage>& stages);

    CXQGame* m_rules = nullptr;
    signed char m_squares[256] = {};
    int m_moves[128] = {};
    bool m_inputEnabled = false;
    // The hint panel of the subclasses and the seconds it stays (-1: none).
    engine::Node* m_hintPanel = nullptr;
    int m_hintSeconds = -1;
    // The board is shown from the second seat.
    int m_secondSeatView = 0;
    int m_cursorFile = 0;
    int m_cursorRank = 0;
    int m_selFile = -1;
    int m_selRank = -1;
    engine::Node* m_focusCursor = nullptr;
    engine::Node* m_selectCursor = nullptr;
    // The marker on the last move's source square.
    engine::Node* m_lastMoveFrom = nullptr;
    std::vector<engine::Sprite*> m_spots;
    bool m_clockDisplayOff = false;
    bool m_clocksFrozen = false;

    // --- clocks
    SideClock m_me;
    SideClock m_other;
    int64_t m_clockStart = 0;  // milliseconds when the running clock started
    int64_t m_allowance = 600;
    bool m_oneMinuteWarned = false;
    bool m_threeMinuteWarned = false;
    bool m_tenSecondWarned = false;
    // Set when a clock starts: draw offers and resigning (either clock), take-backs (mine).
    bool m_canPeace = false;
    bool m_canGiveUp = false;
    bool m_canRegret = false;
    RadialProgress* m_ring = nullptr;
    // The step count-down digits, made by the subclasses inside their layout's hosts.
    TimeNumCountDown* m_meStepCountDown = nullptr;
    TimeNumCountDown* m_otherStepCountDown = nullptr;

  private:
    // The clock's layout nodes, found once per layout (the tick redraws them every second).
    struct ClockNodes {
        engine::ui::Widget* root = nullptr;
        engine::ui::Text* game[2] = {};  // [0] the other, [1] me
        engine::ui::Text* mid[2] = {};
        engine::ui::Text* step[2] = {};
        engine::ui::Widget* head[2] = {};
        engine::ui::Text* phone = nullptr;
        engine::ui::Text* timeout = nullptr;
        engine::ui::Widget* river = nullptr;
    };
    const ClockNodes& clockNodes();

    void redrawSide(bool mine);
    void scheduleMidTime(bool mine);
    void showMidTime(bool mine);

    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    ClockNodes m_clockNodes;
};
