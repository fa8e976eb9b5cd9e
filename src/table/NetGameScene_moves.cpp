// The game on the online table's board: the local player's clicks checked by the rules, the
// opponent's moves, board refresh and restore, the draw, take-back and resign exchanges, the
// end of the game with its panel and record, and the two resynchronisations.
#include <android/log.h>

#include <ctime>

#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/MsgId.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "session/GameMsg.h"
#include "session/MsgSDK.h"
#include "table/ChatScene.h"
#include "table/NetGameScene.h"
#include "table/TableServices.h"
#include "table/XqPiece.h"
#include "util/Utils.h"
#include "xqengine/constFunc.h"

#define LOG_TAG "NetGameScene"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

using engine::ui::Text;
using engine::ui::Widget;

namespace {

const char* const kGameOverKey = "NetGameScene::ayncGameOver";
const int kActionArmatures[] = {10138, 10169, 10170, 10309, 10310};

// Titles of the zones in the record index.
const char* zoneTitle(int zone) {
    switch (zone) {
        case 1:
            return "10分钟场";
        case 2:
            return "20分钟场";
        case 3:
            return "棋力评测";
        case 4:
            return "好友对战10分钟场";
        case 5:
            return "好友对战20分钟场";
        case 6:
            return "快棋场";
        case 7:
            return "过关赛";
        default:
            return "人机对战";
    }
}

std::string headFile(const ZorOdariCommProto::TPlayerInfo* record) {
    return record ? NetGameScene::md5Name(record->sHeadUrl) : std::string("defaultHead.png");
}

}  // namespace

// --- orientation and sides

void NetGameScene::changePoint(opoint* out, opoint* in) {
    const int seat = GameInfoModel::Get()->getMySeatID();
    const bool second = secondSeatView();
    if ((!second && seat == 1) || (second && seat == 0))
        *out = *in;
    else
        *out = opoint(10 - in->x, 11 - in->y);
}

bool NetGameScene::myKingAttacked(int danger) const {
    if (danger == 3) return true;
    return secondSeatView() ? danger == 2 : danger == 1;
}

bool NetGameScene::otherKingAttacked(int danger) const {
    if (danger == 3) return true;
    return secondSeatView() ? danger == 1 : danger == 2;
}

int NetGameScene::getChess(int file, int rank) {
    opoint in(file, rank), p;
    SysPoint(&p, &in);
    if (p.x < 1 || p.x > 9 || p.y < 1 || p.y > 10) return -1;
    const int man = rules().m_manMap[p.x][p.y];
    return man >= 0 && man <= 31 ? man : -1;
}

void NetGameScene::showHint(const std::string& text) {
    if (!m_hintPanel) return;
    if (auto* label = dynamic_cast<Text*>(m_hintPanel->getChildByTag(TAG_HINT_TEXT)))
        label->setString(text);
    setHintSeconds(2);
    m_hintPanel->setVisible(true);
}

void NetGameScene::bounceBack(int file, int rank) {
    XqPiece* piece = XqPiece::findXqPieceSq(m_selectedSquare);
    if (!piece) return;
    piece->setPosition(XqPiece::getXqPieceX(file), XqPiece::getXqPieceY(rank));
    const int from = m_selectedSquare;
    piece->moveTo(XqPiece::getXqPieceX(constFunc::FILE_X(from)),
                  XqPiece::getXqPieceY(constFunc::RANK_Y(from)), 102);
}

// --- a click

void NetGameScene::clickSquare(int file, int rank) {
    if (file < 1 || file > 9 || rank < 1 || rank > 10) return;
    CXQGame& game = rules();
    const int side = ownSide();
    int man = getChess(file, rank);
    opoint scenePoint(file, rank), point;
    SysPoint(&point, &scenePoint);
    const tagPOINT clicked{point.x, point.y};
    if (man >= 0 && game.IsMyChess(clicked, side)) {
        m_selectedSquare = constFunc::COORD_XY(file, rank);
        XqPiece::chooseEq(m_selectedSquare);
        initSpotV(game.GenerateMoves(generatedMoves(), man, side));
        setSelected(file, rank);
        BaseGame::setTVFocus(cursorFile(), cursorRank(), true);
        return;
    }
    if (m_selectedSquare < 0) return;
    const int selFile = constFunc::FILE_X(m_selectedSquare);
    const int selRank = constFunc::RANK_Y(m_selectedSquare);
    opoint selScene(selFile, selRank), sel;
    SysPoint(&sel, &selScene);
    const tagPOINT from{sel.x, sel.y};
    const int mover = game.m_manMap[from.x][from.y];
    if (mover < 0 || mover > 31) return;
    const bool red = CXQGame::s_manColour[mover] == CXQGame::RED;
    if (game.CanGo(mover, from, clicked) && game.isMyCheck(mover, clicked, red)) {
        showHint(m_inCheck ? "您可能正在被将军，请应将！" : "您会送将，请变招！");
        return;
    }
    const int before = game.m_manMap[clicked.x][clicked.y];
    const bool facing = game.KingsFacingRefusal(mover, from, clicked);
    int result = 0;
    const int go = game.Go(mover, clicked, result);
    if (go == CXQGame::GO_PERPETUAL_CHASE || go == CXQGame::GO_PERPETUAL_CHECK) {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (DialogNewScene* d = DialogNewScene::create(
                103, 214, 2,
                go == CXQGame::GO_PERPETUAL_CHASE ? "长捉违例，请变招!" : "长将违例，请变招!")) {
            d->m_notifyTarget = this;
            if (running) running->removeChildByTag(kDialogTag);
            (running ? running : static_cast<engine::Node*>(this))->addChild(d, 10, kDialogTag);
            if (!running || running == this) m_gameDlg = d;
        }
        return;
    }
    if (go == CXQGame::GO_ILLEGAL) {
        if (facing)
            showHint("您会送将，请变招！");
        else
            bounceBack(file, rank);
        return;
    }
    m_lastMove = constFunc::MOVE(m_selectedSquare, constFunc::COORD_XY(file, rank));
    setShadow(m_lastMove);
    delSpotV();
    backUpUcPcSquares();
    int code = 100;
    if (result == 0) {
        const int danger = game.CheckDanger(game.m_men);
        if (otherKingAttacked(danger))
            code = 105;
        else if (danger == 0)
            code = game.m_quietCount == 0 ? 101 : 100;
    }
    startAICountTime();
    setMoveNumber(getMoveNumber() + 1);
    const int captured = XqPiece::moveXqPiece(m_lastMove, code);
    makeRecordMove(captured, opoint(from.x, from.y), opoint(clicked.x, clicked.y));
    if (m_gameMsg) {
        // In scene points: the codec turns them into the server's view.
        const int now = game.m_manMap[clicked.x][clicked.y];
        m_gameMsg->sendCSMsg_Move(
            static_cast<unsigned char>(now),
            static_cast<unsigned char>(before >= 0 && before <= 31 ? before : 255),
            static_cast<unsigned char>(selFile), static_cast<unsigned char>(selRank),
            static_cast<unsigned char>(file), static_cast<unsigned char>(rank));
    }
    LOGD("my move sent: (%d, %d) to (%d, %d)", from.x, from.y, clicked.x, clicked.y);
    m_selectedSquare = -1;
    setSelected(-1, -1);
    BaseGame::setTVFocus(cursorFile(), cursorRank(), true);
}

// --- the opponent's move

void NetGameScene::otherPlyPlayer(int move, int) {
    m_inCheck = false;
    const int src = constFunc::SRC(move), dst = constFunc::DST(move);
    opoint a(constFunc::FILE_X(src), constFunc::RANK_Y(src));
    opoint b(constFunc::FILE_X(dst), constFunc::RANK_Y(dst));
    opoint from, to;
    SysPoint(&from, &a);
    SysPoint(&to, &b);
    CXQGame& game = rules();
    const tagPOINT f{from.x, from.y}, t{to.x, to.y};
    const bool onBoard = f.x >= 1 && f.x <= 9 && f.y >= 1 && f.y <= 10 && t.x >= 1 && t.x <= 9 &&
                         t.y >= 1 && t.y <= 10;
    const int man = onBoard ? game.m_manMap[f.x][f.y] : -1;
    int result = 0;
    if (man < 0 || man > 31 || game.Go(man, t, result) != CXQGame::GO_PLAYED) {
        // The board here and the server's differ: without a restore my clock never starts.
        LOGD("the opponent's move %d is refused by the local board; asking for the board", move);
        MsgSDK::Get()->requestReplay(static_cast<short>(zoneID));
        return;
    }
    startPlayerCountTime();
    m_lastMove = constFunc::MOVE(constFunc::COORD_XY(a.x, a.y), constFunc::COORD_XY(b.x, b.y));
    setShadow(m_lastMove);
    int code = 100;
    if (result == 0) {
        const int danger = game.CheckDanger(game.m_men);
        if (danger == 3) {
            code = 104;
        } else if (myKingAttacked(danger)) {
            code = 104;
            m_inCheck = true;
        } else if (danger == 0) {
            code = game.m_quietCount == 0 ? 101 : 100;
        }
    }
    const int captured = XqPiece::moveXqPiece(m_lastMove, code);
    makeRecordMove(captured, from, to);
    m_drawnMoveLog = "the opponent's move drawn: (" + std::to_string(f.x) + ", " +
                     std::to_string(f.y) + ") to (" + std::to_string(t.x) + ", " +
                     std::to_string(t.y) + ")";
}

// --- record

void NetGameScene::makeRecordMove(int man, opoint from, opoint to) {
    addMoveCmdToQiPuVec(man, true, from, to, getMoveNumber());
}

void NetGameScene::moveStepRecord(int move) {
    const int src = constFunc::SRC(move), dst = constFunc::DST(move);
    XqPiece* piece = XqPiece::findXqPieceSq(src);
    makeRecordMove(piece ? piece->getValue() : -1,
                   opoint(constFunc::FILE_X(src), constFunc::RANK_Y(src)),
                   opoint(constFunc::FILE_X(dst), constFunc::RANK_Y(dst)));
}

void NetGameScene::regretRecordMove() {
    popMoveCmdFromQiPuVec();
}

// --- game start, board refresh and restore

void NetGameScene::beginGame(int second, int moveNumber) {
    if (moveNumber < 0) GameInfoModel::Get()->addRoundNumber();
    initQiPuVec();
    setTVFocus(m_focusArea, m_focusItem, false);
    isBeginGame = true;
    setSecondSeatView(second != 0);
    updateMyControlView(true);
    updateOtherControlView(true);
    rules().OnGameBegin();
    setMoveNumber(std::max(moveNumber, 0));
    m_lastMove = 0;
    myChessColor = second != 0 ? 1 : 0;
    setLastMoveMine(myChessColor != 0);
    XqPiece::reSet();
    setShadow(0);
    delSpotV();
    backUpUcPcSquares();
    relatedXqPiece();
    if (m_chatBtn) m_chatBtn->setBright(true);
    if (second)
        startAICountTime();
    else
        startPlayerCountTime();
    if (moveNumber == -1) {
        playAnimation();
    } else {
        XqPiece::normalEq();
        setInputEnabled(true);
    }
    m_regretLeft = 3;
    m_cursorFile = FILE_LEFT;
    m_cursorRank = RANK_TOP;
    m_focusArea = AREA_MIDDLE;
    m_focusItem = 4;
    setTVFocus(m_focusArea, m_focusItem, true);
    LOGD("game begins: seat %d, %s", GameInfoModel::Get()->getMySeatID(),
         second ? "the opponent opens" : "I open");
}

void NetGameScene::animationEnded() {
    m_regretLeft = 3;
    playGameAction(103);
}

bool NetGameScene::serverPointOk(const tagPOINT& p) const {
    // Files 0 (a captured man) to 9, ranks 0 to 10: what the man map can be indexed with.
    return p.x >= 0 && p.x <= 9 && p.y >= 0 && p.y <= 10;
}

void NetGameScene::updateBoard(int, int[11][12], tagPOINT points[32], tagPOINT lastSource,
                               tagPOINT lastDestination, int) {
    for (int i = 0; i < 32; ++i)
        if (!serverPointOk(points[i])) {
            LOGD("a board with man %d at (%d, %d) is refused; asking again", i, points[i].x,
                 points[i].y);
            MsgSDK::Get()->requestReplay(static_cast<short>(zoneID));
            return;
        }
    // Server points turn into scene points, and those into the rules object's (red on ranks
    // 1 to 4, whichever seat I have): the same mapping as every move takes.
    CXQGame& game = rules();
    for (int i = 0; i < 32; ++i) {
        if (points[i].x == 0) {
            game.m_men[i] = tagPOINT{0, 0};
            continue;
        }
        opoint in(points[i].x, points[i].y), scene, own;
        changePoint(&scene, &in);
        SysPoint(&own, &scene);
        game.m_men[i] = tagPOINT{own.x, own.y};
    }
    game.FixManMap(game.m_manMap, game.m_men);
    if (lastSource.x && lastSource.y && lastDestination.x && lastDestination.y &&
        serverPointOk(lastSource) && serverPointOk(lastDestination)) {
        opoint s(lastSource.x, lastSource.y), d(lastDestination.x, lastDestination.y), s2, d2;
        changePoint(&s2, &s);
        changePoint(&d2, &d);
        m_lastMove =
            constFunc::MOVE(constFunc::COORD_XY(s2.x, s2.y), constFunc::COORD_XY(d2.x, d2.y));
        setShadow(m_lastMove);
    } else {
        setShadow(0);
    }
    relatedXqPiece();
    XqPiece::normalEq();
    delSpotV();
}

void NetGameScene::gameReplay(int side, int manMap[11][12], tagPOINT points[32],
                              tagPOINT lastSource, tagPOINT lastDestination, int firstSeat,
                              int moveNumber) {
    initNodeSceneInfo(0);
    if (engine::Node* wait = getChildByTag(TAG_RESUME_DIALOG)) {
        if (auto* s = dynamic_cast<BaseScene*>(wait)) s->m_notifyTarget = nullptr;
        wait->removeFromParentAndCleanup(true);
    }
    GameInfoModel* table = GameInfoModel::Get();
    table->setCurrentStatus(2);
    const int seat = table->getMySeatID();
    beginGame(firstSeat != seat ? 1 : 0, moveNumber & 0xFFFF);
    updateBoard(side, manMap, points, lastSource, lastDestination, -1);
    if (side == seat) {
        startPlayerCountTime();
        setInputEnabled(true);
        rules().m_sideToMove = myChessColor;
    } else {
        startAICountTime();
        rules().m_sideToMove = myChessColor ? 0 : 1;
    }
    if (m_reconnecting) {
        showGameDlg(103, 214, 2, "重新连接成功！");
        m_reconnecting = false;
    }
}

// --- draw, take-back and resign

void NetGameScene::onMenuPeace() {
    if (!isPlayerCountTime() || !mayOfferDraw()) return;
    showGameDlg(101, 201, 0, "您确定要求和吗？");
}

void NetGameScene::onMenuLose() {
    if (getMoveNumber() <= 9 || !mayResign() || !isPlayerCountTime()) return;
    showGameDlg(101, 202, 0, "您确定要认输吗？");
}

void NetGameScene::onMenuRegret() {
    if (!m_gameMsg || !isAICountTime() || m_regretLeft <= 0) return;
    --m_regretLeft;
    showGameDlg(103, 203, 15, "对方正考虑是否同意，请稍等...");
    m_gameMsg->sendCSMsg_ReqRegret();
    setMayTakeBack(false);
}

void NetGameScene::onMenuLeave() {
    if (!isBeginGame || (zoneID != 3 && getMoveNumber() <= 1)) {
        gotoChooseZoneScene(true);
        return;
    }
    showGameDlg(101, 212, 0, "强退加倍扣分，确定要强退吗？");
}

void NetGameScene::otherPlyPeace() {
    if (clocksFrozen()) return;
    showGameDlg(101, 204, 10, "对方请求和棋");
}

void NetGameScene::denyPeace() {
    if (clocksFrozen() || !isPlayerCountTime()) return;
    showGameDlg(100, 200, 0, "对方拒绝和棋");
}

void NetGameScene::otherPlyRegret() {
    if (clocksFrozen() || !isPlayerCountTime()) return;
    showGameDlg(101, 205, 10, "对方请求悔棋");
}

void NetGameScene::regretOneMove(int accepted, int) {
    removeGameDlg();
    if (!isPlayerCountTime()) {
        if (accepted == 1) {
            regretRecordMove();
            startPlayerCountTime();
            setInputEnabled(true);
        } else if (clocksFrozen()) {
            return;
        } else {
            showGameDlg(100, 200, 0, "对方拒绝悔棋");
        }
    } else if (accepted == 1) {
        regretRecordMove();
        startAICountTime();
    }
    setMayTakeBack(false);
}

void NetGameScene::playerRegretTimes(int seat0Used, int seat1Used) {
    const int used = GameInfoModel::Get()->getMySeatID() != 0 ? seat1Used : seat0Used;
    m_regretLeft = 3 - used;
}

void NetGameScene::exchangeDialogResult(BaseScene* sender, int eventId, int button) {
    const bool own = sender != nullptr && sender == m_gameDlg;
    switch (eventId) {
        case 201:
            if (button == DIALOG_SECOND_BUTTON && m_gameMsg) {
                showGameDlg(103, 203, 15, "对方正考虑是否同意，请稍等...");
                m_gameMsg->sendCSMsg_ReqPeace();
                setMayOfferDraw(false);
            } else if (button != DIALOG_SECOND_BUTTON) {
                removeGameDlg();
            }
            break;
        case 203:
            if (button == DIALOG_COUNTDOWN_OVER && own) removeGameDlg();
            break;
        case 204:
        case 205: {
            const bool draw = eventId == 204;
            if (button == DIALOG_SECOND_BUTTON || button == DIALOG_FIRST_BUTTON) {
                const bool yes = button == DIALOG_SECOND_BUTTON;
                if (m_gameMsg) {
                    if (draw)
                        m_gameMsg->sendCSMsg_AnswerPeace(yes);
                    else
                        m_gameMsg->sendCSMsg_AnswerRegret(yes);
                }
                removeGameDlg();
            } else if (button == DIALOG_COUNTDOWN_OVER) {
                removeGameDlg();
            }
            break;
        }
        case 202:
            if (button == DIALOG_SECOND_BUTTON && m_gameMsg) {
                removeGameDlg();
                m_gameMsg->sendCSMsg_GiveUp();
                setMayResign(false);
            } else if (button == DIALOG_FIRST_BUTTON || button == DIALOG_CLOSED) {
                removeGameDlg();
            }
            break;
        default:
            break;
    }
}

// --- game over

void NetGameScene::gameOver(int length, const unsigned char* record) {
    if (!isBeginGame) return;
    ChatScene::hideChatPanel(this);
    removeGameDlg();
    removeProfilePanels();
    closeRuleCard();
    disableButtons();
    hideGameMenuUI();
    hideViews();
    hideBoardLabel();
    m_backKeyOn = false;
    resetMidLabelCounters();
    stopAllActions();
    if (auto* name = dynamic_cast<Text*>(getNodeByName("userInfo_other_name")))
        m_otherName = name->getString();

    TableServices* services = TableServices::get();
    if (m_gameOverPanel) {
        m_gameOverPanel->m_notifyTarget = nullptr;
        m_gameOverPanel->removeFromParent();
        m_gameOverPanel->release();
        m_gameOverPanel = nullptr;
    }
    float delay = 0.5f;
    m_gameOverPanel = services->createGameOverPanel(zoneID);
    if (m_gameOverPanel) {
        setClocksFrozen(true);
        m_gameOverPanel->retain();
        m_gameOverPanel->m_notifyTarget = this;
        services->setGameOverResult(m_gameOverPanel, record, length, "");
        const int end = services->gameOverEndCode(m_gameOverPanel);
        const int result = services->gameOverResult(m_gameOverPanel);
        if (end == 7) {
            engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            if (DialogNewScene* d = DialogNewScene::create(
                    103, 214, 1, result == 0 ? "对方已超时，您自动判胜" : "您已超时，自动判负"))
                (running ? running : static_cast<engine::Node*>(this))->addChild(d, 10);
            delay = 1.5f;
        } else if (end == 9) {
            playGameAction(106);
            delay = 2.5f;
        }
    }
    GameInfoModel* table = GameInfoModel::Get();
    table->friendShared = 0;
    table->circleShared = 0;
    table->setCurrentStatus(0);
    stopPlayerCountTime();
    stopAICountTime();
    setWidgetVisible("timeoutLabel", false);
    if (zoneID == 2 || zoneID == 3 || zoneID == 5) setWidgetVisible("game_other_TimeMid", false);
    scheduleOnce([this](float dt) { ayncGameOver(dt); }, delay, kGameOverKey);
    BaseGame::setTVFocus(cursorFile(), cursorRank(), false);
    showChessManPos();
}

void NetGameScene::ayncGameOver(float) {
    ChatScene::hideChatPanel(this);
    removeGameDlg();
    for (int tag : kActionArmatures)
        if (engine::Armature* a = getArmatureByID(tag)) a->setVisible(false);
    if (m_qipan) {
        engine::Vec2 pos = m_qipan->getWorldPosition();
        engine::Size size = m_qipan->getContentSize();
        if (m_rootWidget) {
            size.width *= m_rootWidget->getScaleX();
            size.height *= m_rootWidget->getScaleY();
        }
        saveScreenShotImage(engine::Rect(pos.x, pos.y, size.width, size.height));
    } else {
        // Without the board rectangle there is no picture: the panel comes without one.
        screenShotCallBack(this, "");
    }
}

void NetGameScene::screenShotCallBack(BaseGame* scene, const std::string& path) {
    if (scene != this || !m_gameOverPanel) return;
    TableServices::get()->setGameOverResult(m_gameOverPanel, nullptr, 0, path);
    // The table keeps its own reference as long as it holds the panel.
    addChild(m_gameOverPanel, 20);
    LOGD("game-over panel shown: result %d, end code %d",
         TableServices::get()->gameOverResult(m_gameOverPanel),
         TableServices::get()->gameOverEndCode(m_gameOverPanel));
}

void NetGameScene::savePlayedRecord() {
    TableServices* services = TableServices::get();
    auto* myName = dynamic_cast<Text*>(getNodeByName("userInfo_me_name"));
    if (qiPuMoveCount() < 1 || !myName || !m_gameOverPanel) return;
    GameInfoModel* table = GameInfoModel::Get();
    const ZorOdariCommProto::TPlayerInfo* account = PlayerInfoModel::Get()->getMyInfo();
    const bool hasAccount = account && account->tUserID.uUin != 0;
    const ZorOdariCommProto::TPlayerInfo* mine = table->getMyPlayerInfo();
    const ZorOdariCommProto::TPlayerInfo* other = table->getOtherPlayerInfo();
    if (!other && table->getKickedPlayerInfo()->tUserID.uUin != 0)
        other = table->getKickedPlayerInfo();
    m_gameStartTime = static_cast<long long>(std::time(nullptr));
    const bool saved = saveQiPuVecToFile(
        m_otherName, services->gameOverOtherLevel(m_gameOverPanel), myName->getString(),
        services->gameOverMyLevel(m_gameOverPanel), services->gameOverResult(m_gameOverPanel),
        secondSeatView() ? 1 : 0, qiPuMoveCount(), false, false, m_gameStartTime,
        headFile(mine ? mine : (hasAccount ? account : nullptr)), headFile(other),
        zoneTitle(zoneID), hasAccount ? account->tUserID.uUin : 0,
        hasAccount ? account->tUserID.iOpenPlatType : 0);
    // A record that was not written is told on the panel, which then offers the save again.
    services->setSaveOutcome(m_gameOverPanel, saved);
}

void NetGameScene::gameOverPanelClosed(BaseScene* sender) {
    if (m_gameOverPanel && sender == m_gameOverPanel) {
        m_gameOverPanel->m_notifyTarget = nullptr;
        m_gameOverPanel->removeFromParent();
        // The panel may be the caller: it goes at the end of the frame.
        m_gameOverPanel->autorelease();
        m_gameOverPanel = nullptr;
    }
    setClocksFrozen(false);
    m_backKeyOn = true;
    enableButtons();
    resetUI();
    if (zoneID == 3) {
        hideButton(m_beginBtn);
        hideButton(m_changeTableBtn);
        showButton(m_continueBtn);
        moveFocusToItem4IfMiddle();
        if (m_chatBtn) m_chatBtn->setBright(false);
    }
    if (m_leaveAfterPanel) {
        m_leaveAfterPanel = false;
        gotoChooseZoneScene(true);
        return;
    }
    if (!LoginModel::Get()->isLogined()) checkNetworkError();
}

void NetGameScene::resetUI() {
    setInputEnabled(false);
    setMayOfferDraw(false);
    setMayResign(false);
    isBeginGame = false;
    setMyStepLeft(0);
    if (m_hintPanel) m_hintPanel->setVisible(false);
    for (int tag : kActionArmatures)
        if (engine::Armature* a = getArmatureByID(tag)) a->setVisible(false);
    updateMyControlView(false);
    updateOtherControlView(false);
    stopPlayerCountTime();
    stopAICountTime();
}

void NetGameScene::resetData() {
    XqPiece::reSet();
    setInputEnabled(false);
    setMayOfferDraw(false);
    setMayResign(false);
    setMyStepLeft(0);
    delSpotV();
    for (int tag : kActionArmatures)
        if (engine::Armature* a = getArmatureByID(tag)) a->setVisible(false);
    setShadow(-1);
    stopPlayerCountTime();
    stopAICountTime();
}

// --- resynchronisation

void NetGameScene::updateGame(float) {
    if (isBeginGame && isLastMoveMine()) {
        if (++m_waitingTicks >= 10) {
            MsgSDK::Get()->requestGetMoveSeq();
            m_waitingTicks = 0;
        }
    } else {
        m_waitingTicks = 0;
    }
}

void NetGameScene::resyncRingOnForeground() {
    const uint64_t seconds = (Utils::getCurrentTime() - clockStartTime()) / 1000;
    if (isPlayerCountTime()) {
        startRadialProgress(true, myStepLeft() - static_cast<int>(seconds),
                            myUsedTime() >= gameTimeAllowance());
        cleanMeStepTimeCountDown();
    } else if (isAICountTime()) {
        startRadialProgress(false, otherStepLeft() - static_cast<int>(seconds),
                            otherUsedTime() >= gameTimeAllowance());
        cleanOtherStepTimeCountDown();
    }
}
