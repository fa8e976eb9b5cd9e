// The spectator table's board: the watched game's events from the in-table codec, the clocks
// and rings of both players, the last-move marks, the end of the game and the turning of the
// board when the viewer switches to the other player.
#include <android/log.h>

#include "engine/Action.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/RadialProgress.h"
#include "models/GameInfoModel.h"
#include "session/MsgSDK.h"
#include "table/ChatScene.h"
#include "table/GameOverRecord.h"
#include "table/WatchVSGameScene.h"
#include "table/XqPiece.h"
#include "util/StringHelper.h"
#include "util/Utils.h"
#include "xqengine/constFunc.h"

// Tag of the log lines below. They record a refused move, a refused board, a resent game and a
// game's end, the places where the local board can part from the watched one.
#define LOG_TAG "WatchVSGameScene"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

using engine::Vec2;
using engine::ui::Widget;
using ZorOdariCommProto::TPlayerInfo;

namespace {

const char* const kRotateKey = "WatchVSGameScene::delayRotateChessboard";

// Files 0 (a captured man) to 9, ranks 0 to 10: what the man map can be indexed with.
bool serverPointOk(const tagPOINT& p) {
    return p.x >= 0 && p.x <= 9 && p.y >= 0 && p.y <= 10;
}

// Stricter than serverPointOk: a captured man's file 0 fails here. otherPlyPlayer relies on it
// before indexing the man map with a point taken from a move.
bool onBoard(const opoint& p) {
    return p.x >= 1 && p.x <= 9 && p.y >= 1 && p.y <= 10;
}

// Half a turn of the board, and its own inverse: (2, 3) becomes (8, 8), and turning (8, 8) gives
// (2, 3) again.
opoint turned(const opoint& p) {
    return opoint(10 - p.x, 11 - p.y);
}

}  // namespace

// --- orientation

void WatchVSGameScene::changePoint(opoint* out, opoint* in) {
    *out = secondSeatView() ? opoint(10 - in->x, 11 - in->y) : *in;
}

// Takes the server's points to the rules object's and packs them as one move. With the second
// seat's view, (2, 3) to (5, 3) becomes (8, 8) to (5, 8); otherwise the points stay as they are.
int WatchVSGameScene::chessChangeUiMvLast(tagPOINT from, tagPOINT to) {
    opoint a(from.x, from.y), b(to.x, to.y), f, t;
    changePoint(&f, &a);
    changePoint(&t, &b);
    return constFunc::MOVE(constFunc::COORD_XY(f.x, f.y), constFunc::COORD_XY(t.x, t.y));
}

// Turns the views where they stand, without asking the rules object, so two calls cancel out. It
// must run once after each relatedXqPiece while the board is turned, since that call places the
// men unturned.
void WatchVSGameScene::turnViews() {
    const board::BoardGeometry g = geometry();
    for (XqPiece* v : XqPiece::XqPieceArray) {
        // A hidden view stands on (0, 0), which would turn into (10, 11), a square off the board.
        if (!v || !v->isPlaced()) continue;
        const int file = 10 - v->getFile(), rank = 11 - v->getRank();
        v->place(file, rank, g.pixelX(file), g.pixelY(rank));
    }
}

// --- game start

void WatchVSGameScene::beginGame(int first, int moveNumber) {
    // The order matters: the record, view side and move number are reset first, then the rules
    // object starts a new game, and only then does relatedXqPiece put the views on its men.
    initQiPuVec();
    m_secondSeatView = first;
    // A new game comes with -1, which must not become the move number, so it counts from 0.
    setMoveNumber(std::max(moveNumber, 0));
    m_lastMove = 0;
    isBeginGame = true;
    rules().OnGameBegin();
    XqPiece::reSet();
    setShadow(0);
    delSpotV();
    backUpUcPcSquares();
    relatedXqPiece();
    if (first == 1)
        startPlayerCountTime();
    else
        startAICountTime();
    // Only a new game is turned and animated here. For a resent game gameReplay does the turning,
    // after updateBoard has placed the men again; turning here as well would be wasted.
    if (moveNumber == -1) {
        if (m_boardTurned) turnViews();
        playAnimation();
    }
}

// --- moves

void WatchVSGameScene::setShadowRotate(int move) {
    // Expects the move in unturned view squares, as m_lastMove keeps it, and applies m_boardTurned
    // itself. That is why the same stored move can be passed again after every turn of the board.
    engine::Armature* marker = getArmatureByID(TAG_LAST_MOVE);
    if (!m_lastMoveFrom || !marker) return;
    // Zero means no last move, so both marks are hidden, as after updateBoard gets no usable last
    // move.
    if (move <= 0) {
        m_lastMoveFrom->setVisible(false);
        marker->setVisible(false);
        return;
    }
    opoint s(constFunc::FILE_X(constFunc::SRC(move)), constFunc::RANK_Y(constFunc::SRC(move)));
    opoint d(constFunc::FILE_X(constFunc::DST(move)), constFunc::RANK_Y(constFunc::DST(move)));
    if (m_boardTurned) {
        s = turned(s);
        d = turned(d);
    }
    m_lastMoveFrom->setPosition(static_cast<float>(XqPiece::getXqPieceX(s.x) - 3),
                                static_cast<float>(XqPiece::getXqPieceY(s.y) + 12));
    marker->setPosition(static_cast<float>(XqPiece::getXqPieceX(d.x)),
                        static_cast<float>(XqPiece::getXqPieceY(d.y) + 17));
    m_lastMoveFrom->setVisible(true);
    marker->setVisible(true);
}

void WatchVSGameScene::otherPlyPlayer(int move, int side) {
    // The codec has turned the server's points into the rules object's.
    const int src = constFunc::SRC(move), dst = constFunc::DST(move);
    const opoint from(constFunc::FILE_X(src), constFunc::RANK_Y(src));
    const opoint to(constFunc::FILE_X(dst), constFunc::RANK_Y(dst));
    CXQGame& game = rules();
    // A point off the board gives -1 without touching the man map, and the range test on the next
    // line then keeps Go from being called with it.
    const int man = onBoard(from) && onBoard(to) ? game.m_manMap[from.x][from.y] : -1;
    int mate = 0;
    if (man < 0 || man > 31 || game.Go(man, tagPOINT{to.x, to.y}, mate) != CXQGame::GO_PLAYED) {
        // Left as it is, the board stays wrong for the rest of the game: ask for it again.
        LOGD("the watched move %d is refused by the local board; asking for the board", move);
        MsgSDK::Get()->requestReplay(static_cast<short>(zoneID));
    } else {
        // Three sets of squares meet here: from and to are the rules object's, va and vb are the
        // view's after SysPoint, and the turned pair is what is really on screen. The record takes
        // the first, m_lastMove the second and the views the third.
        opoint a = from, b = to, va, vb;
        SysPoint(&va, &a);
        SysPoint(&vb, &b);
        m_lastMove =
            constFunc::MOVE(constFunc::COORD_XY(va.x, va.y), constFunc::COORD_XY(vb.x, vb.y));
        setShadowRotate(m_lastMove);
        // setShadowRotate has already turned its own copy, so va and vb are turned only now, for
        // moving the view. Turned earlier, they would put the marks on the opposite squares.
        if (m_boardTurned) {
            va = turned(va);
            vb = turned(vb);
        }
        const int viewMove =
            constFunc::MOVE(constFunc::COORD_XY(va.x, va.y), constFunc::COORD_XY(vb.x, vb.y));
        // The code handed to the moved view: 100 stays for a mate result of 1 or 2. Otherwise
        // danger 3, or danger 1 (2 with the second seat's view), gives 104, and danger 0 gives 101
        // when the quiet count is 0.
        int code = 100;
        if (mate != 1 && mate != 2) {
            const int danger = game.CheckDanger(game.m_men);
            if (danger == 3 || (!secondSeatView() && danger == 1) ||
                (secondSeatView() && danger == 2))
                code = 104;
            else if (danger == 0)
                code = game.m_quietCount == 0 ? 101 : 100;
        }
        const int captured = XqPiece::moveXqPiece(viewMove, code);
        makeRecordMove(captured, from, to);
        LOGD("the watched move shown: (%d, %d) to (%d, %d)", from.x, from.y, to.x, to.y);
    }
    // Runs after a refused move too, so the clock passes to the side named by the server while the
    // board is being asked for again.
    if (side == 1)
        startPlayerCountTime();
    else
        startAICountTime();
}

void WatchVSGameScene::makeRecordMove(int man, opoint from, opoint to) {
    // The move gets the number current at the time of the call, and the points are stored as
    // passed, without turning, so the record does not depend on which way the board is shown.
    addMoveCmdToQiPuVec(man, true, from, to, getMoveNumber());
}

void WatchVSGameScene::moveStepRecord(int move) {
    const int src = constFunc::SRC(move), dst = constFunc::DST(move);
    XqPiece* view = XqPiece::findXqPieceSq(src);
    makeRecordMove(view ? view->getValue() : -1,
                   opoint(constFunc::FILE_X(src), constFunc::RANK_Y(src)),
                   opoint(constFunc::FILE_X(dst), constFunc::RANK_Y(dst)));
}

// --- the board sent whole

void WatchVSGameScene::updateBoard(int, int[11][12], tagPOINT points[32], tagPOINT lastSource,
                                   tagPOINT lastDestination, int) {
    // All 32 points are checked before the first is stored, so a refused board leaves the rules
    // object as it was. The man map sent along is not used: the position is rebuilt from the
    // points alone.
    for (int i = 0; i < 32; ++i)
        if (!serverPointOk(points[i])) {
            LOGD("a board with man %d at (%d, %d) is refused; asking again", i, points[i].x,
                 points[i].y);
            MsgSDK::Get()->requestReplay(static_cast<short>(zoneID));
            return;
        }
    CXQGame& game = rules();
    for (int i = 0; i < 32; ++i) {
        // A captured man must skip changePoint, which with the second seat's view would turn (0,
        // 0) into (10, 11).
        if (points[i].x == 0) {
            game.m_men[i] = tagPOINT{0, 0};
            continue;
        }
        opoint in(points[i].x, points[i].y), out;
        changePoint(&out, &in);
        game.m_men[i] = tagPOINT{out.x, out.y};
    }
    // The onlookers' men of a game seat 0 opened come renumbered, k for k + 16.
    if (secondSeatView())
        for (int i = 0; i < 16; ++i) std::swap(game.m_men[i], game.m_men[i + 16]);
    // Has to follow the renumbering: otherPlyPlayer finds the moving man's number in this map and
    // passes it to Go, so map and men must agree.
    game.FixManMap(game.m_manMap, game.m_men);
    // A zero in any of the four coordinates means there is no last move to show; the marks are
    // then hidden and m_lastMove cleared, so a later turn does not bring them back.
    if (lastSource.x && lastSource.y && lastDestination.x && lastDestination.y &&
        serverPointOk(lastSource) && serverPointOk(lastDestination)) {
        const int move = chessChangeUiMvLast(lastSource, lastDestination);
        opoint s(constFunc::FILE_X(constFunc::SRC(move)), constFunc::RANK_Y(constFunc::SRC(move)));
        opoint d(constFunc::FILE_X(constFunc::DST(move)), constFunc::RANK_Y(constFunc::DST(move)));
        opoint vs, vd;
        SysPoint(&vs, &s);
        SysPoint(&vd, &d);
        m_lastMove =
            constFunc::MOVE(constFunc::COORD_XY(vs.x, vs.y), constFunc::COORD_XY(vd.x, vd.y));
        setShadowRotate(m_lastMove);
    } else {
        m_lastMove = 0;
        setShadowRotate(0);
    }
    // The views are placed from the men just stored, unturned; gameReplay turns them afterwards if
    // needed.
    relatedXqPiece();
    XqPiece::normalEq();
    delSpotV();
}

void WatchVSGameScene::gameReplay(int side, int manMap[11][12], tagPOINT points[32],
                                  tagPOINT lastSource, tagPOINT lastDestination, int first,
                                  int moveNumber) {
    GameInfoModel* table = GameInfoModel::Get();
    const unsigned int watched = table->getMyViewerUin();
    const TPlayerInfo* seat0 =
        table->getPlayerInfos()->empty() ? nullptr : &(*table->getPlayerInfos())[0];
    // When the watched player sits in seat 0 the board is shown turned. The flag is tested because
    // rotatePlayerInfos swaps places, and a second swap on the next resend would undo the first.
    if (watched != 0 && seat0 && seat0->tUserID.uUin == watched && !m_boardTurned) {
        m_boardTurned = true;
        rotatePlayerInfos();
    }
    // Any other value stops before the game is begun, and a pending reconnection stays pending.
    if (first != 0 && first != 1) return;
    // The value is reversed for beginGame, which keeps it as the view side: a game opened by seat
    // 0 gets the second seat's view. updateBoard reads that side, so it has to come after.
    beginGame(first == 1 ? 0 : 1, moveNumber);
    updateBoard(side, manMap, points, lastSource, lastDestination, -1);
    if (m_boardTurned) {
        turnViews();
        setShadowRotate(m_lastMove);
    }
    LOGD("the watched game resent: %d moves, board turned %d", moveNumber, m_boardTurned ? 1 : 0);
    // The board's arrival is what ends a reconnection: the waiting dialog is replaced by a
    // two-second notice that the connection is back.
    if (m_reconnecting) {
        removeGameDlg();
        addDialog(103, 214, 2, "重新连接成功！");
        m_reconnecting = false;
    }
}

// --- clocks

void WatchVSGameScene::upDateTime(int a1, int a2, int a3, int a4, int, int, int a7, int, int, int,
                                  int a11, int a12) {
    m_clockStart = static_cast<int64_t>(Utils::getCurrentTime());
    m_me.used = a1;
    m_other.used = a2;
    const bool second = secondSeatView();
    // The server sends step time already used, by seat, so the two are crossed for the second
    // seat's view. With 45 seconds used, 135 of the 180 are left.
    m_me.stepLeft = 180 - (second ? a4 : a3);
    m_other.stepLeft = 180 - (second ? a3 : a4);
    // The total is a common part plus each seat's own addition, crossed in the same way as the
    // step times.
    m_me.total = static_cast<int64_t>(a7) + (second ? a12 : a11);
    m_other.total = static_cast<int64_t>(a7) + (second ? a11 : a12);
    m_other.base = m_other.used;
    m_me.base = m_me.used;
    // The allowance keeps its start value (600 s) on purpose: the spectator's clocks only show
    // rings, and the countdown switch is the players' tables' concern.
    if (m_me.running)
        startPlayerCountTime();
    else if (m_other.running)
        startAICountTime();
}

std::vector<tableclock::Stage> WatchVSGameScene::ringStages(int zone, bool countdown, int64_t total,
                                                            int64_t used, int64_t seconds) {
    using tableclock::Colour;
    // Other zones use the shared stages; only these three get the game-time ring built below.
    if (zone != 1 && zone != 4 && zone != 6)
        return tableclock::ringStages(false, countdown, total, used, seconds);
    std::vector<tableclock::Stage> stages;
    auto add = [&stages](int64_t from, int64_t to, int64_t s, bool blink, Colour c) {
        stages.push_back(
            {static_cast<int>(from), static_cast<int>(to), static_cast<int>(s), blink, c});
    };
    // r is the time left and p the same as a percentage. With a total of 600 and nothing used, the
    // ring goes green from 100 to 50 in 300 s, yellow to 30 in 120 s and red to 0 in 180 s.
    const int64_t T = total, r = total - used, half = total / 2;
    // Keeps the percentage below from dividing by zero; without a total there are no stages.
    if (T <= 0) return stages;
    const int64_t p = r * 100 / T;
    if (r > half) {
        add(p, 50, r - half, true, Colour::Green);
        add(50, 30, 120, false, Colour::Yellow);
        add(30, 0, 180, true, Colour::Red);
    } else if (r > 180) {
        // Half or less is left: with 200 of 600, p is 33, so yellow runs from 33 to 30 in 20 s
        // before the red stage.
        add(p, 30, r - 180, true, Colour::Yellow);
        add(30, 0, 180, true, Colour::Red);
    } else {
        // At 180 s or less only red remains: 90 of 600 runs from 15 to 0 in 90 s.
        add(p, 0, r, true, Colour::Red);
    }
    return stages;
}

void WatchVSGameScene::startRadialProgress(bool mine, int seconds, bool countdown) {
    // Comes before the widget checks, so the previous side's ring goes even when no new one can be
    // shown.
    stopRadialProgress();
    Widget* head1 = getNodeByName("label_head_player1");
    Widget* head2 = getNodeByName("label_head_player2");
    Widget* panel = getNodeByName("panel_head");
    if (!head1 || !head2 || !panel) return;
    const SideClock& side = mine ? m_me : m_other;
    // The place is read from the head's widget each time, so after rotatePlayerInfos has swapped
    // the widgets the ring still appears at the right player.
    showRing(panel, (mine ? head1 : head2)->getPosition(), 0, TAG_RING,
             ringStages(zoneID, countdown, side.total, side.used, seconds));
}

// --- game over

void WatchVSGameScene::gameOver(int length, const unsigned char* record) {
    if (!isBeginGame) return;
    // The ring and overlays go even when the record is too short to name a result.
    stopRadialProgress();
    removeOverlays();
    std::vector<TPlayerInfo>* players = GameInfoModel::Get()->getPlayerInfos();
    // The winning seat is there only in a record of at least 65 bytes.
    if (players->size() < 2 || !record || length <= GameOverLayout::A_WIN_SEAT) return;
    const std::string names[2] = {(*players)[0].sName, (*players)[1].sName};
    const int win = record[GameOverLayout::A_WIN_SEAT];
    // The winner's name goes first. A seat other than 0 or 1 means a draw, which keeps seat 0
    // first and changes the verb from "beat" to "drew with".
    const std::string& first = win == 1 ? names[1] : names[0];
    const std::string& second = win == 1 ? names[0] : names[1];
    const char* verb = win == 0 || win == 1 ? "战胜了" : "战平了";
    // m_gameDlg holds one dialog, so the old one is removed before the result takes its place.
    removeGameDlg();
    if (DialogNewScene* d = DialogNewScene::createWatch(416, 417, 0, first, verb, second)) {
        d->m_notifyTarget = this;
        addChild(d, 15, kDialogTag);
        m_gameDlg = d;
    }
    LOGD("the watched game is over: winning seat %d", win);
    // Only the chat line gets shortened names; the dialog was given the full ones.
    auto cut = [](const std::string& n) {
        return StringHelper::strWidthFix_UTF8(n, 130, "...", 26, "");
    };
    AddChatMsg("系统提示：" + cut(first) + verb + cut(second), engine::Color3B(0, 0, 0), -1);
}

// --- turning the board

void WatchVSGameScene::delayRotateChessboard(engine::Node*) {
    // The switch dialog stays up until the turn can really happen, since turning in the middle of
    // a move would change the squares under a moving piece.
    if (inputEnabled()) {
        removeChildByTag(TAG_SWITCH_DIALOG);
        rotateChessBoard();
        return;
    }
    // A piece or an armature is moving: try again when it may have ended.
    scheduleOnce([this](float) { delayRotateChessboard(this); }, 0.3f, kRotateKey);
}

void WatchVSGameScene::rotateChessBoard() {
    // The flag changes first because setShadowRotate reads it. m_lastMove itself is left alone,
    // being kept unturned.
    m_boardTurned = !m_boardTurned;
    turnViews();
    setShadowRotate(m_lastMove);
    rotatePlayerInfos();
}

engine::Vec2 WatchVSGameScene::headPosition(int head) {
    Widget* w = getNodeByName(head == 0 ? "label_head_player1" : "label_head_player2");
    return w ? w->getPosition() : Vec2();
}

void WatchVSGameScene::rotatePlayerInfos() {
    // Both places are read before the widgets are swapped at the end; the single head and the ring
    // are matched against these old values.
    const Vec2 p1 = headPosition(0), p2 = headPosition(1);
    if (m_heads[0] && m_heads[1]) {
        const Vec2 a = m_heads[0]->getPosition();
        m_heads[0]->setPosition(m_heads[1]->getPosition());
        m_heads[1]->setPosition(a);
    } else if (m_heads[0] || m_heads[1]) {
        // The one head shown goes to the other place.
        engine::Sprite* only = m_heads[0] ? m_heads[0] : m_heads[1];
        only->setPosition(only->getPosition().y == p1.y ? p2 : p1);
    }
    if (m_ring) {
        // Only the height tells which head the ring is at; a ring at neither height stays where it
        // is.
        if (m_ring->getPosition().y == p1.y)
            m_ring->setPosition(p2);
        else if (m_ring->getPosition().y == p2.y)
            m_ring->setPosition(p1);
    }
    static const char* const pairs[][2] = {
        {"label_head_player1", "label_head_player2"},
        {"label_name_player1", "label_name_player2"},
        {"label_level_player1", "label_level_player2"},
        {"image_head_player1_frame", "image_head_player2_frame"},
        {"image_level_player1", "image_level_player2"},
        {"image_head_player1_frameFocus", "image_head_player2_frameFocus"}};
    for (const auto& pair : pairs) {
        Widget* a = getNodeByName(pair[0]);
        Widget* b = getNodeByName(pair[1]);
        // Without its partner a widget has no place to go to, so it is left where it stands.
        if (!a || !b) continue;
        const Vec2 pa = a->getPosition();
        a->setPosition(b->getPosition());
        b->setPosition(pa);
    }
}
