/*
 * Turns the server's in-table records into calls on the board scene, and the player's moves,
 * offers and answers into records sent through MsgSDK. Incoming bytes enter at executeGameMsg,
 * which drops a record shorter than minimumLength demands before anything is read at a fixed
 * offset. The squares of a move cross changePoint in both directions, so the wire keeps the
 * server's orientation and the scene its own. Sending a move arms a time-out, a move result
 * disarms it, and if it runs out the connection is dropped and opened again.
 */
#include "session/GameMsg.h"

#include <android/log.h>

#include <cstring>

#include "engine/Director.h"
#include "engine/Node.h"
#include "frame/DialogNewScene.h"
#include "models/GameInfoModel.h"
#include "session/MsgSDK.h"
#include "xqengine/constFunc.h"

#define LOG_TAG "GameMsg"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

int GameMsgScene::zoneID = 0;

// A scene without a node, which is what the default gameMsgNode gives, shows no notice; the
// resynchronisation that asked for it goes on all the same.
void GameMsgScene::showSyncDialog(int seconds, const std::string& text) {
    engine::Node* node = gameMsgNode();
    if (!node) return;
    if (DialogNewScene* dialog = DialogNewScene::create(103, 214, seconds, text))
        node->addChild(dialog, 10);
}

namespace {

namespace rec = intable;

// The scheduler entry is found by this key together with the GameMsg pointer, so arming,
// cancelling and asking must all use the same pair.
const char* const kTimeoutKey = "GameMsg::sendCSMsg_MoveTimeout";

// length counts the bytes after the head only, so callers pass the record size minus the head
// size. Bytes 2 and 3 are cleared here because sendBodiless and sendCSMsg_Move hand in
// uninitialised buffers.
void writeHead(unsigned char* msg, unsigned char command, unsigned char seat, uint32_t length) {
    msg[rec::head::kCommand] = command;
    msg[rec::head::kSeat] = seat;
    msg[2] = 0;
    msg[3] = 0;
    rec::put32(msg, rec::head::kLength, length);
}

tagPOINT pointAt(const unsigned char* p, size_t at) {
    return {rec::get32(p, at), rec::get32(p, at + 4)};
}

// Reads without a length check, relying on executeGameMsg having compared the length with the
// type's minimum. The map lies row by row in 4-byte cells, so map[1][0] comes kMapColumns * 4
// bytes after map[0][0]. kMapRows and kMapColumns must stay within the 11 by 12 array.
void readBoard(const unsigned char* p, int map[11][12], tagPOINT points[32], tagPOINT& from,
               tagPOINT& to) {
    size_t at = rec::board::kManMap;
    for (int r = 0; r < rec::board::kMapRows; ++r)
        for (int c = 0; c < rec::board::kMapColumns; ++c, at += 4) map[r][c] = rec::get32(p, at);
    for (int i = 0; i < 32; ++i)
        points[i] = pointAt(p, rec::board::kPoints + rec::board::kPointSize * i);
    from = pointAt(p, rec::board::kLastFrom);
    to = pointAt(p, rec::board::kLastTo);
}

}  // namespace

GameMsg::GameMsg(GameMsgScene* scene) : m_scene(scene) {}

GameMsg::~GameMsg() {
    // The scheduled lambda holds a bare this, so it must be gone before the object is.
    cancelMoveTimeout();
    m_scene = nullptr;
}

// Zero makes executeGameMsg skip the record, so a type added to its switch needs an entry here
// too. For a move list this covers only the fixed part; its entries are checked against the length
// where they are read.
int GameMsg::minimumLength(unsigned char type) {
    switch (type) {
        case rec::kMoveResult:
            return rec::moveresult::kSize;
        case rec::kPeaceDeclined:
        case rec::kPeaceOffered:
        case rec::kRegretAsked:
        case rec::kGameOver:
        case rec::kTableDismissed:
        case rec::kPerpetualCheck:
        case rec::kTableDismissed2:
        case rec::kGameOverRating:
        case rec::kGameOverOther:
        case rec::kPerpetualChase:
            return 1;
        case rec::kGameBegins:
            return rec::gamebegins::kSize;
        case rec::kGameResent:
            return rec::resent::kMinSize;
        case rec::kBoard:
            return rec::board::kSize;
        case rec::kMoveList:
            return rec::movelist::kEntries;
        case rec::kRegretAnswered:
            return rec::regretanswered::kMinSize;
        case rec::kRegretCounts:
            return rec::regretcounts::kSize;
        case rec::kClocks:
            return rec::clocks::kSize;
        default:
            return 0;
    }
}

int GameMsg::moveOf(int fromX, int fromY, int toX, int toY) {
    opoint from(fromX, fromY), to(toX, toY), f, t;
    m_scene->changePoint(&f, &from);
    m_scene->changePoint(&t, &to);
    return constFunc::MOVE(constFunc::COORD_XY(f.x, f.y), constFunc::COORD_XY(t.x, t.y));
}

int GameMsg::executeGameMsg(int, int length, const void* bytes) {
    if (!bytes || !m_scene) return 0;
    if (length < 1) return 1;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    const unsigned char type = p[0];
    const int need = minimumLength(type);
    // An unhandled type returns 1, as does a record dropped for its length, so the result does not
    // tell whether a record was used.
    if (need == 0) return 1;
    if (length < need) {
        LOGD("record %d of %d bytes is too short, dropped", type, length);
        return 1;
    }
    const int ownSeat = GameInfoModel::Get()->getMySeatID();
    switch (type) {
        case rec::kMoveResult: {
            namespace mr = rec::moveresult;
            // A move result ends the wait whichever seat it names.
            cancelMoveTimeout();
            const int moveNo = rec::get32(p, mr::kMoveNumber);
            // With the scene at 12 and a record numbered 10, a replay is requested without a
            // dialog; the number still goes back to 10 and the move is still handled below.
            if (m_scene->getMoveNumber() > moveNo)
                sendCSMsg_ReqReplay(2, "棋局数据出错，数据重新同步", false);
            m_scene->setMoveNumber(moveNo);
            // Read as signed, so a seat byte of 255 becomes -1.
            const int mover = static_cast<signed char>(p[mr::kSeat]);
            if (mover != ownSeat) {
                m_scene->otherPlyPlayer(
                    moveOf(p[mr::kFromX], p[mr::kFromY], p[mr::kToX], p[mr::kToY]), mover);
                m_scene->setLastMoveMine(false);
            } else {
                m_scene->setLastMoveMine(true);
            }
            break;
        }
        case rec::kPeaceDeclined:
            m_scene->denyPeace();
            break;
        case rec::kPeaceOffered:
            m_scene->otherPlyPeace();
            break;
        case rec::kRegretAsked:
            m_scene->otherPlyRegret();
            break;
        case rec::kGameBegins: {
            GameInfoModel::Get()->setCurrentStatus(2);
            const int firstSeat = rec::get32(p, rec::gamebegins::kFirstSeat);
            // An own seat above 99 counts as seat 1. With own seat 100, a first seat of 1 gives
            // the scene 0 and a first seat of 0 gives it 1.
            const int mine = ownSeat > 99 ? 1 : ownSeat;
            m_scene->beginGame(firstSeat != mine ? 1 : 0, -1);
            break;
        }
        case rec::kGameOver:
        case rec::kGameOverRating:
        case rec::kGameOverOther:
            // The minimum for these types is the type byte alone, so the length goes along for the
            // scene to check before it reads further.
            m_scene->gameOver(length, p);
            break;
        case rec::kGameResent:
        case rec::kBoard: {
            int map[11][12];
            tagPOINT points[32];
            tagPOINT from, to;
            readBoard(p, map, points, from, to);
            const int side = static_cast<signed char>(p[rec::board::kSide]);
            if (type == rec::kBoard) {
                m_scene->updateBoard(side, map, points, from, to,
                                     rec::get32(p, rec::board::kMoveNumber));
            } else {
                const int first = static_cast<signed char>(p[rec::resent::kFirstSeat]);
                // Low byte first: bytes 44 and 1 give 44 + 1 * 256 = 300.
                const int count = static_cast<int>(p[rec::resent::kMoveCount]) |
                                  static_cast<int>(p[rec::resent::kMoveCount + 1]) << 8;
                m_scene->gameReplay(side, map, points, from, to, first, count);
            }
            break;
        }
        case rec::kPerpetualCheck:
            sendCSMsg_ReqReplay(2, "长将违例，请变招!", true);
            break;
        case rec::kMoveList: {
            namespace ml = rec::movelist;
            const int32_t count = rec::get32(p, ml::kCount);
            // The count comes from the wire and is compared with the whole entries that fit behind
            // the fixed part. Dividing the length instead of multiplying the count keeps a huge
            // count from overflowing. If three entries fit, a count of 4 or -1 drops the list
            // before a move is recorded.
            if (count < 0 || count > (length - static_cast<int>(ml::kEntries)) /
                                         static_cast<int>(ml::kEntrySize)) {
                LOGD("move list of %d entries in %d bytes, dropped", count, length);
                break;
            }
            for (int i = 0; i < count; ++i) {
                const unsigned char* e = p + ml::kEntries + ml::kEntrySize * i;
                m_scene->moveStepRecord(
                    moveOf(e[ml::kFromX], e[ml::kFromY], e[ml::kToX], e[ml::kToY]));
            }
            break;
        }
        case rec::kRegretAnswered:
            m_scene->regretOneMove(p[rec::regretanswered::kAccepted],
                                   static_cast<signed char>(p[rec::regretanswered::kSeat]));
            break;
        case rec::kRegretCounts:
            m_scene->playerRegretTimes(rec::get32(p, rec::regretcounts::kSeat0),
                                       rec::get32(p, rec::regretcounts::kSeat1));
            break;
        case rec::kClocks: {
            int a[12];
            // kValues lists the offsets in the order of upDateTime's arguments, so the two must
            // change together.
            for (int i = 0; i < 12; ++i) a[i] = rec::get32(p, rec::clocks::kValues[i]);
            m_scene->upDateTime(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                                a[11]);
            break;
        }
        case rec::kPerpetualChase:
            sendCSMsg_ReqReplay(2, "长捉违例，请变招!", true);
            break;
        default:
            break;
    }
    return 1;
}

void GameMsg::sendCSMsg_Move(unsigned char man, unsigned char targetMan, unsigned char fromX,
                             unsigned char fromY, unsigned char toX, unsigned char toY) {
    if (!m_scene) return;
    namespace mv = rec::move;
    unsigned char msg[mv::kSize];
    const short seat = GameInfoModel::Get()->getMySeatID();
    writeHead(msg, CS_MOVE, static_cast<unsigned char>(seat), mv::kSize - rec::head::kSize);
    // The payload length goes in a second time as a low byte and a zero, which works only for
    // payloads of up to 255 bytes.
    msg[mv::kPayloadTag] = mv::kSize - rec::head::kSize;
    msg[mv::kPayloadTag + 1] = 0;
    msg[mv::kMan] = man;
    msg[mv::kTargetMan] = targetMan;
    opoint from(fromX, fromY), to(toX, toY), f, t;
    // The mapping for incoming squares serves here too because it is its own inverse; an override
    // without that property would send wrong squares.
    m_scene->changePoint(&f, &from);
    m_scene->changePoint(&t, &to);
    msg[mv::kFromX] = static_cast<unsigned char>(f.x);
    msg[mv::kFromY] = static_cast<unsigned char>(f.y);
    msg[mv::kToX] = static_cast<unsigned char>(t.x);
    msg[mv::kToY] = static_cast<unsigned char>(t.y);
    MsgSDK::Get()->requestSendGameMsg(CS_MOVE, sizeof msg, msg);
    // A new move re-arms the time-out: it is measured from the last one.
    cancelMoveTimeout();
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { sendCSMsg_MoveTimeout(dt); }, this, kMoveTimeout, false, kTimeoutKey);
}

void GameMsg::sendBodiless(unsigned char command) {
    if (!m_scene) return;
    unsigned char msg[rec::head::kSize];
    writeHead(msg, command, 0, 0);
    MsgSDK::Get()->requestSendGameMsg(command, sizeof msg, msg);
}

void GameMsg::sendAnswer(unsigned char command, bool answer) {
    if (!m_scene) return;
    // Cleared first, so payload bytes other than the answer go out as 0.
    unsigned char msg[rec::answer::kSize] = {};
    writeHead(msg, command, 0, rec::answer::kSize - rec::head::kSize);
    msg[rec::answer::kAnswer] = answer ? 1 : 0;
    MsgSDK::Get()->requestSendGameMsg(command, sizeof msg, msg);
}

void GameMsg::sendCSMsg_GiveUp() {
    sendBodiless(CS_GIVE_UP);
}

void GameMsg::sendCSMsg_ReqPeace() {
    sendBodiless(CS_REQ_PEACE);
}

void GameMsg::sendCSMsg_AnswerPeace(bool answer) {
    sendAnswer(CS_ANSWER_PEACE, answer);
}

void GameMsg::sendCSMsg_ReqRegret() {
    sendBodiless(CS_REQ_REGRET);
}

void GameMsg::sendCSMsg_AnswerRegret(bool answer) {
    sendAnswer(CS_ANSWER_REGRET, answer);
}

void GameMsg::sendCSMsg_ReqReplay(int seconds, const std::string& text, bool showDialog) {
    if (!m_scene) return;
    if (showDialog) m_scene->showSyncDialog(seconds, text);
    MsgSDK::Get()->requestReplay(static_cast<short>(GameMsgScene::zoneID));
}

// The heavier way to resynchronise: unlike sendCSMsg_ReqReplay it gives up the present connection,
// and the drop has to come before the new connect.
void GameMsg::sendCSMsg_ReconnectReplay(int seconds, const std::string& text, bool showDialog) {
    if (!m_scene) return;
    if (showDialog) m_scene->showSyncDialog(seconds, text);
    MsgSDK::Get()->requestDisconnSvr(false);
    MsgSDK::Get()->requestConnSvr();
}

void GameMsg::sendCSMsg_MoveTimeout(float) {
    // Removed before the reconnect, so one sent move leads to at most one time-out.
    cancelMoveTimeout();
    sendCSMsg_ReconnectReplay(2, "走棋超时，需要重新同步走棋数据", true);
}

void GameMsg::cancelMoveTimeout() {
    engine::Director::getInstance()->getScheduler()->unschedule(kTimeoutKey, this);
}

bool GameMsg::isMoveTimeoutPending() const {
    return engine::Director::getInstance()->getScheduler()->isScheduled(kTimeoutKey, this);
}
