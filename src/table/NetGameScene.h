#pragma once
#include <memory>
// The online table: the local player sits at a table of a zone of the game server, gets ready,
// plays a timed game against one opponent while lookers watch, and plays again, changes table
// or goes back to the zone list. Split over three files: the life cycle, messages, dialogs and
// connection handling (NetGameScene.cpp), the game on the board (NetGameScene_moves.cpp) and
// the panels, menu, lookers and remote focus (NetGameScene_panels.cpp).
#include <string>
#include <vector>

#include "table/BaseGame.h"
#include "table/LookersList.h"
#include "table/TableChatTraffic.h"
#include "util/DownloadManger.h"

namespace engine {
class Vector;
}
namespace engine::ui {
class Button;
class Text;
class Layout;
}  // namespace engine::ui
namespace ZorOdariCommProto {
struct TPlayerInfo;
}
class DialogNewScene;
class GameMsg;
class NetDataLoader;
class timeRule10Scene;

class NetGameScene : public BaseGame, public DownloadRespHandler, public TableChatHost {
  public:
    // Tags of the children the table finds again.
    enum : int {
        TAG_RESUME_DIALOG = 4096,
        TAG_LOOKERS = 1025,
        TAG_FOCUS_FRAME = 101910,
        TAG_CHAT_PANEL = 578,
        TAG_LOOKER_TALK = 9527,
        TAG_CURSOR = 100,
        TAG_HINT_TEXT = 228,
    };
    // Focus areas of the remote.
    enum : int { AREA_TOP_LEFT = 0, AREA_MIDDLE = 1, AREA_MY_HEAD = 2 };

    static NetGameScene* create();

    NetGameScene();
    ~NetGameScene() override;

    // The scene was opened to resume a running game of that zone.
    void setCurGameState(int zone);
    void gotoChooseZoneScene(bool leave);
    void removeGameDlg();
    void showFindError(int dialogId, int code, const std::string& text = "", bool flag = false);

    // --- BaseScene
    void onEnterTransitionDidFinish() override;
    using BaseGame::init;
    bool init() override;
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int button) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    using BaseGame::onTouchBegan;
    using BaseGame::onTouchCancelled;
    using BaseGame::onTouchEnded;
    using BaseGame::onTouchMoved;
    bool onTouchBegan(engine::Node* node) override;
    void onTouchMoved(engine::Node* node) override;
    void onTouchEnded(engine::Node* node) override;
    void onTouchCancelled(engine::Node* node) override;
    void onNetDataLoader(const char* path, unsigned int tag) override;
    engine::Armature* getArmatureByID(int tag) override;
    void receiveKeyCode(int key) override;
    void relayoutControls() override {}

    // --- BaseGame
    void clickSquare(int file, int rank) override;
    void updateGame(float dt) override;
    void screenShotCallBack(BaseGame* scene, const std::string& path) override;
    void SittingDownTimeout(float dt) override;
    void animationEnded() override;
    void beginGame(int second, int moveNumber) override;
    void changePoint(opoint* out, opoint* in) override;
    void otherPlyPlayer(int move, int seat) override;
    void gameOver(int length, const unsigned char* record) override;
    void otherPlyPeace() override;
    void denyPeace() override;
    void otherPlyRegret() override;
    void regretOneMove(int accepted, int seat) override;
    void updateBoard(int side, int manMap[11][12], tagPOINT points[32], tagPOINT lastSource,
                     tagPOINT lastDestination, int moveNumber) override;
    void moveStepRecord(int move) override;
    void gameReplay(int side, int manMap[11][12], tagPOINT points[32], tagPOINT lastSource,
                    tagPOINT lastDestination, int firstSeat, int moveNumber) override;
    void playerRegretTimes(int seat0Used, int seat1Used) override;

    // --- DownloadRespHandler
    void onDownloadFinish(unsigned int id, char* path) override;

    // --- connection results (shared with the other tables)
    void checkNetworkError();
    void checkLogining();
    void checkLogined();
    bool checkGameReplay();
    void checkTovikAuth(int code);

    // --- game flow
    void initNodeSceneInfo(float dt);
    void replayTimeout(float dt);
    void ayncGameOver(float dt);
    void resetData();
    void resetUI();
    // The man number on a scene point; -1 when it is empty.
    int getChess(int file, int rank);
    void makeRecordMove(int man, opoint from, opoint to);
    void regretRecordMove();
    int getMvLast() const { return m_lastMove; }
    void showChessManPos() {}
    static std::string strCountFix(const std::string& text, size_t maxBytes,
                                   const std::string& suffix);
    void readyTimeOut();

    // Menu items (the menu's and the remote's presses).
    void onMenuLeave();
    void onMenuPeace();
    void onMenuLose();
    void onMenuRegret();

    // --- panels (NetGameScene_panels.cpp)
    void initPlayersInfo();
    void updateMyPlayerInfo();
    void updateOtherPlayerInfo();
    void hideBoardLabel();
    void loadDefalutHead(const char* nodeName, engine::Sprite*& sprite, bool gameDefault);
    void upUserHeader(unsigned int uin, const std::string& url);
    void updateMyControlView(bool resetClocks);
    void updateMyControlViewEx(bool resetClocks);
    void resetMyControlView();
    void updateOtherControlView(bool resetClocks);
    void resetOtherPlayerControlView();
    static void showButton(engine::ui::Widget* button);
    static void hideButton(engine::ui::Widget* button);
    void disableButtons();
    void enableButtons();
    void showGameMenuUI();
    void hideGameMenuUI();
    void menuReceiveKeyCode(int key);
    void menuSetFocus(int row, int column);
    void menuCancelFocus(int row, int column);
    void touchedEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void showViews();
    void hideViews();
    void lookerViewsReceiveKeyCode(int key);
    void showPlayerInfoPanel(const ZorOdariCommProto::TPlayerInfo* record);
    void showOtherPlayerInfoPanel(const ZorOdariCommProto::TPlayerInfo* record);
    void setTVFocus(int area, int item, bool show);
    void initTimeCountDown();

    // The picture cache's name of a URL (the 32 hex characters of its MD5).
    static std::string md5Name(const std::string& text);
    // The rules object of the board on show.
    CXQGame& rules() { return *m_rules; }
    bool secondSeatView() const { return m_secondSeatView != 0; }
    engine::Node* hintPanel() const { return m_hintPanel; }
    bool mayOfferDraw() const { return m_canPeace; }
    bool mayResign() const { return m_canGiveUp; }
    bool mayTakeBack() const { return m_canRegret; }

    // What tests and the other tables read.
    bool isLayoutReady() const { return m_layoutReady; }
    bool isReconnecting() const { return m_reconnecting; }
    bool isLeaving() const { return m_leaving; }
    int focusArea() const { return m_focusArea; }
    int focusItem() const { return m_focusItem; }
    int regretLeft() const { return m_regretLeft; }
    bool inCheck() const { return m_inCheck; }
    int waitingTicks() const { return m_waitingTicks; }
    int selectedSquare() const { return m_selectedSquare; }
    int lastMove() const { return m_lastMove; }
    DialogNewScene* gameDialog() const { return m_gameDlg; }
    BaseScene* ruleCard() const { return reinterpret_cast<BaseScene*>(m_ruleCard); }
    BaseScene* gameOverPanel() const { return m_gameOverPanel; }
    engine::ui::Widget* gameMenu() const { return m_menu; }
    engine::ui::Widget* beginButton() const { return m_beginBtn; }
    engine::ui::Widget* changeTableButton() const { return m_changeTableBtn; }
    engine::ui::Widget* continueButton() const { return m_continueBtn; }
    engine::Node* boardLayer() const { return m_boardLayer; }
    engine::Node* controlLayer() const { return m_controlLayer; }
    GameMsg* gameMsg() const { return m_gameMsg; }
    bool muteAll() const { return m_lookers.muteAll(); }
    int lookerIndex() const { return m_lookers.row(); }
    bool lookerOnMute() const { return m_lookers.onMuteColumn(); }
    int menuRow() const { return m_menuRow; }
    int menuColumn() const { return m_menuColumn; }

    bool m_enteredSeated = false;

  private:
    friend class NetGameSceneProbe;

    void showGameDlg(int style, int dialogId, int seconds, const std::string& text);
    void onSitDownResult(int result);
    void showRuleCard();
    void showLookonNum();
    void relationRequestForOpponent();
    void removeProfilePanels();
    void closeRuleCard();
    void closeOverlays();
    void boardReset();
    void moveFocusToItem4IfMiddle();
    void savePlayedRecord();
    void gameOverPanelClosed(BaseScene* sender);
    bool myTurn();
    int ownSide() const { return secondSeatView() ? 0 : 1; }
    bool myKingAttacked(int danger) const;
    bool otherKingAttacked(int danger) const;
    void showHint(const std::string& text);
    void bounceBack(int file, int rank);
    void placeClone(engine::ui::Widget* clone, const char* layoutName);
    engine::ui::Widget* cloneInto(const char* layoutName, int z, int tag = -1);
    void showClockLabels(bool mine);
    void setWidgetVisible(const char* name, bool visible);
    bool changeTableUsable() const;
    bool chatUsable();
    void pressFocused();
    void pressMenuItem(int row, int column);
    bool serverPointOk(const tagPOINT& p) const;
    // BaseGame's state under the names of the game.
    void setSecondSeatView(bool on) { m_secondSeatView = on ? 1 : 0; }
    int* generatedMoves() { return m_moves; }
    void setSelected(int file, int rank) {
        m_selFile = file;
        m_selRank = rank;
    }
    void setHintSeconds(int seconds) { m_hintSeconds = seconds; }
    void setMayOfferDraw(bool on) { m_canPeace = on; }
    void setMayResign(bool on) { m_canGiveUp = on; }
    void setMayTakeBack(bool on) { m_canRegret = on; }
    bool clocksFrozen() const { return m_clocksFrozen; }
    void setClocksFrozen(bool on) { m_clocksFrozen = on; }
    void resetMidLabelCounters() { m_me.midCounter = m_other.midCounter = 0; }
    void setMyStepLeft(int seconds) { m_me.stepLeft = seconds; }
    int myStepLeft() const { return static_cast<int>(m_me.stepLeft); }
    int otherStepLeft() const { return static_cast<int>(m_other.stepLeft); }
    int64_t myUsedTime() const { return m_me.used; }
    int64_t otherUsedTime() const { return m_other.used; }
    int64_t gameTimeAllowance() const { return m_allowance; }
    uint64_t clockStartTime() const { return static_cast<uint64_t>(m_clockStart); }
    static int qiPuMoveCount();
    void setStepCountDown(bool mine, TimeNumCountDown* widget) {
        (mine ? m_meStepCountDown : m_otherStepCountDown) = widget;
    }
    void makeCursorSprites();
    bool showChatMsgHandled(Msg* msg);

  public:
    // --- TableChatHost: what the chat traffic asks of the table
    BaseScene* chatScene() override { return this; }
    unsigned int chatMyUin() const override;
    long long chatOpponentUin() const override;
    bool chatLookerMuted(long long uin) const override;
    std::string chatLookerName(long long uin) const override;
    engine::Vec2 chatHeadPosition(int side) const override;
    int chatZone() const override { return zoneID; }

  private:
    void resyncRingOnForeground();
    void exchangeDialogResult(BaseScene* sender, int eventId, int button);
    void inviteResult(BaseScene* sender, int eventId, int button);
    void reloginGaveUp();

    GameMsg* m_gameMsg = nullptr;
    DialogNewScene* m_gameDlg = nullptr;
    timeRule10Scene* m_ruleCard = nullptr;
    BaseScene* m_gameOverPanel = nullptr;
    // The log line of the opponent's last move, written once the frame showing it is drawn
    // (what a latency measurement on the other host waits for), and the turn's first drawn
    // frame with the board taking my input (what a scripted player waits for).
    std::string m_drawnMoveLog;
    bool m_turnLogged = false;
    engine::EventListenerCustom* m_drawnListener = nullptr;
    BaseScene* m_myInfoPanel = nullptr;
    BaseScene* m_otherInfoPanel = nullptr;
    bool m_layoutReady = false;
    bool m_resumeGame = false;
    bool m_backKeyOn = false;
    bool m_leaveAfterPanel = false;
    bool m_reconnecting = false;
    bool m_leaving = false;
    bool m_backLeaving = false;
    bool m_relationFlag = false;
    // The board build shows begin (not continue) at a friend table's first seat.
    bool m_friendFirstBegin = false;
    std::string m_otherName;
    long long m_gameStartTime = 0;

    engine::Node* m_boardLayer = nullptr;
    engine::Node* m_controlLayer = nullptr;
    engine::ui::Widget* m_beginBtn = nullptr;
    engine::ui::Widget* m_changeTableBtn = nullptr;
    engine::ui::Widget* m_continueBtn = nullptr;
    engine::ui::Widget* m_chatBtn = nullptr;
    engine::ui::Widget* m_menuBtn = nullptr;
    engine::ui::Widget* m_headOther = nullptr;
    engine::ui::Widget* m_headMe = nullptr;
    engine::ui::Widget* m_lookon = nullptr;
    engine::ui::Text* m_lookonNum = nullptr;
    engine::ui::Widget* m_invite = nullptr;
    engine::ui::Widget* m_readyMe = nullptr;
    engine::ui::Widget* m_readyOther = nullptr;
    engine::ui::Widget* m_focusFrame = nullptr;
    engine::ui::Widget* m_qipan = nullptr;
    engine::Vec2 m_beginHome;
    engine::Sprite* m_myHead = nullptr;
    engine::Sprite* m_otherHead = nullptr;
    NetDataLoader* m_myHeadLoader = nullptr;
    NetDataLoader* m_otherHeadLoader = nullptr;

    // The lookers list with its mute state and head downloads.
    LookersList m_lookers;
    // Players' lines as bubbles, lookers' lines one after another.
    std::unique_ptr<TableChatTraffic> m_chat;

    int m_focusArea = AREA_MIDDLE;
    int m_focusItem = 4;

    // Game menu.
    engine::ui::Widget* m_menu = nullptr;
    engine::ui::Widget* m_menuItems[3][3] = {};
    engine::ui::Widget* m_menuFrames[3][3] = {};
    int m_menuRow = 1;
    int m_menuColumn = 1;

    // The game on the board.
    int m_selectedSquare = -1;
    int m_lastMove = 0;
    int m_regretLeft = 3;
    bool m_inCheck = false;
    int m_waitingTicks = 0;
};
