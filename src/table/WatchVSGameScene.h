#pragma once
// The spectator table: the live game of another table followed on a board of its own, both
// players' heads, names, levels and time rings, the spectators' chat, the lookers list with
// muting, the switch to the other player's side, the big board and the invitation of a
// messenger friend to watch too. Split over two files: the screen, its messages, dialogs,
// panels and keys (WatchVSGameScene.cpp) and the board following the watched game
// (WatchVSGameScene_board.cpp).
#include <memory>
#include <string>
#include <vector>

#include "table/BaseGame.h"
#include "table/LookersList.h"
#include "table/TableClock.h"
#include "util/DownloadManger.h"

namespace engine::ui {
class Text;
}
namespace ZorOdariCommProto {
struct TPlayerInfo;
}
class DialogNewScene;
class GameMsg;
class NetDataLoader;

class WatchVSGameScene : public BaseGame, public DownloadRespHandler {
  public:
    enum : int {
        TAG_SWITCH_DIALOG = 4096,
        TAG_CHAT_PANEL = 578,
        TAG_RING = 1,
        TAG_LAST_MOVE = 10179,
    };
    // Focus areas of the remote: the left column (return, chat) and the right one (head 1,
    // switch, head 2, lookers).
    enum : int { AREA_LEFT = 0, AREA_RIGHT = 2 };

    static WatchVSGameScene* create();

    WatchVSGameScene();
    ~WatchVSGameScene() override;

    // --- BaseScene
    using BaseGame::init;
    bool init() override;
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int button) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void onNetDataLoader(const char* path, unsigned int uin) override;
    engine::Sprite* getSpriteByID(int tag) override;
    void receiveKeyCode(int key) override;
    void relayoutControls() override;
    engine::Armature* getArmatureByID(int tag) override;

    // --- BaseGame: the watched game (WatchVSGameScene_board.cpp)
    void upDateTime(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10,
                    int a11, int a12) override;
    void startRadialProgress(bool mine, int seconds, bool countdown) override;
    void beginGame(int first, int moveNumber) override;
    void changePoint(opoint* out, opoint* in) override;
    void otherPlyPlayer(int move, int side) override;
    void gameOver(int length, const unsigned char* record) override;
    void otherPlyPeace() override {}
    void denyPeace() override {}
    void otherPlyRegret() override {}
    void regretOneMove(int, int) override {}
    void updateBoard(int side, int manMap[11][12], tagPOINT points[32], tagPOINT lastSource,
                     tagPOINT lastDestination, int moveNumber) override;
    void moveStepRecord(int move) override;
    void gameReplay(int side, int manMap[11][12], tagPOINT points[32], tagPOINT lastSource,
                    tagPOINT lastDestination, int first, int moveNumber) override;
    void playerRegretTimes(int, int) override {}

    // Added: the chat list's selection events (0 started, 1 ended, 2 scrolled).
    virtual void onListViewItemEvent(engine::Ref* list, int event);
    // --- DownloadRespHandler
    void onDownloadFinish(unsigned int id, char* path) override;

    // --- the board's marks and turning
    void setShadowRotate(int move);
    void rotateChessBoard();
    void rotatePlayerInfos();
    void delayRotateChessboard(engine::Node* sender);
    void makeRecordMove(int man, opoint from, opoint to);
    int chessChangeUiMvLast(tagPOINT from, tagPOINT to);

    // --- the screen
    void updatePlayerInfos();
    void resetPlayerInfo();
    void handle() {}
    void resetData();
    void showBigChessBoard();
    void hideBigChessBoard();
    void showViews();
    void hideViews();
    void showPlayerInfoPanel(const ZorOdariCommProto::TPlayerInfo* record);
    void showOtherPlayerInfoPanel(const ZorOdariCommProto::TPlayerInfo* record);
    void AddChatMsg(const std::string& text, const engine::Color3B& colour, int tag);
    void setTVFocus(int area, int index, bool show);
    void removeGameDlg();

    // --- connection results
    void checkNetworkError();
    void checkLogining();
    void checkLogined();
    void checkTovikAuth(int code);

    // The spectator's ring of one side: game time in zones 1, 4 and 6 with fixed 120 s and
    // 180 s stages, step time (or the per-move countdown) in the others.
    static std::vector<tableclock::Stage> ringStages(int zone, bool countdown, int64_t total,
                                                     int64_t used, int64_t seconds);

    // What tests read.
    bool boardTurned() const { return m_boardTurned; }
    bool isBusy() const { return m_busy; }
    bool isReconnecting() const { return m_reconnecting; }
    bool bigBoardShown() const { return m_bigBoard; }
    bool secondSeatView() const { return m_secondSeatView != 0; }
    int lastMove() const { return m_lastMove; }
    int focusArea() const { return m_focusArea; }
    int focusIndex() const { return m_focusIndex; }
    bool muteAll() const { return m_lookers.muteAll(); }
    LookersList& lookers() { return m_lookers; }
    unsigned int headUin(int head) const { return m_headUin[head & 1]; }
    bool plainPanel(int head) const { return m_plainPanel[head & 1]; }
    engine::Sprite* headSprite(int head) const { return m_heads[head & 1]; }
    const std::vector<std::string>& chatHistory() const { return m_history; }
    DialogNewScene* gameDialog() const { return m_gameDlg; }
    BaseScene* playerPanel() const { return m_playerPanel; }
    BaseScene* otherPlayerPanel() const { return m_otherPanel; }
    engine::Node* boardRoot() const { return m_boardRoot; }
    GameMsg* gameMsg() const { return m_gameMsg; }
    CXQGame& rules() { return *m_rules; }
    engine::ui::Widget* widget(const char* name) { return getNodeByName(name); }

  private:
    void showGameDlg(int style, int dialogId, int seconds, const std::string& text, int z = 10);
    void addDialog(int style, int dialogId, int seconds, const std::string& text, int tag = -1);
    void leaveToLobby(bool leave);
    void destroyCodec();
    void systemLine(const Msg* msg, const char* phrase);
    void systemText(const std::string& text);
    void onTableChat(const Msg* msg);
    void clearHead(unsigned int uin);
    void loadDefalutHead(int head);
    void updateSwitchButton();
    void showLookerCount();
    void removePanel(BaseScene*& panel);
    void removeOverlays();
    void fadeFinished();
    void onKeyEnter();
    void pressWidget(const char* name);
    void inviteResult(int eventId, int button);
    void askSwitch();
    void placeBoardRoot(float scale, float x, float y);
    void turnViews();
    const ZorOdariCommProto::TPlayerInfo* seated(int index) const;
    engine::Vec2 headPosition(int head);
    void moveRingTo(int head);

    GameMsg* m_gameMsg = nullptr;
    engine::Node* m_boardRoot = nullptr;
    DialogNewScene* m_gameDlg = nullptr;
    BaseScene* m_playerPanel = nullptr;
    BaseScene* m_otherPanel = nullptr;
    bool m_reconnecting = false;
    bool m_busy = false;
    bool m_boardTurned = false;
    int m_lastMove = 0;
    bool m_bigBoard = false;
    unsigned int m_headUin[2] = {0, 0};
    bool m_plainPanel[2] = {true, true};
    engine::Sprite* m_heads[2] = {nullptr, nullptr};
    NetDataLoader* m_headLoaders[2] = {nullptr, nullptr};
    std::vector<std::string> m_history;
    bool m_chatScrolled = false;
    LookersList m_lookers;
    int m_focusArea = AREA_LEFT;
    int m_focusIndex = 0;
    int m_remembered[3] = {0, 0, 3};
};
