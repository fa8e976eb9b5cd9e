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

void GameMsgScene::showSyncDialog(int seconds, const std::string& text) {
    engine::Node* node = gameMsgNode();
    if (!node) return;
    if (DialogNewScene* dialog = DialogNewScene::create(103, 214, seconds, text))
        node->addChild(dialog, 10);
}

namespace {

const char* const kTimeoutKey = "GameMsg::sendCSMsg_MoveTimeout";

int32_t int32At(const unsigned char* p, int offset) {
    uint32_t v = static_cast<uint32_t>(p[offset]) | static_cast<uint32_t>(p[offset + 1]) << 8 |
                 static_cast<uint32_t>(p[offset + 2]) << 16 |
                 static_cast<uint32_t>(p[offset + 3]) << 24;
    return static_cast<int32_t>(v);
}

void putInt32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

void writeHead(unsigned char* msg, unsigned char command, unsigned char seat, uint32_t length) {
    msg[0] = command;
    msg[1] = seat;
    msg[2] = 0;
    msg[3] = 0;
    putInt32(msg + 4, length);
}

void readBoard(const unsigned char* p, int map[11][12], tagPOINT points[32], tagPOINT& from,
               tagPOINT& to) {
    int at = 12;
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 12; ++c, at += 4) map[r][c] = int32At(p, at);
    for (int i = 0; i < 32; ++i, at += 8) points[i] = {int32At(p, at), int32At(p, at + 4)};
    from = {int32At(p, 796), int32At(p, 800)};
    to = {int32At(p, 804), int32At(p, 808)};
}

}  // namespace

GameMsg::GameMsg(GameMsgScene* scene) : m_scene(scene) {}

GameMsg::~GameMsg() {
    cancelMoveTimeout();
    m_scene = nullptr;
}

int GameMsg::minimumLength(unsigned char type) {
    switch (type) {
        case 49:
            return 20;
        case 52:
        case 53:
        case 54:
        case 65:
        case 67:
        case 73:
        case 74:
        case 109:
        case 117:
        case 118:
            return 1;
        case 63:
            return 16;
        case 68:
            return 826;
        case 72:
            return 816;
        case 80:
            return 12;
        case 81:
            return 9;
        case 99:
            return 16;
        case 114:
            return 80;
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
    if (need == 0) return 1;
    if (length < need) {
        LOGD("record %d of %d bytes is too short, dropped", type, length);
        return 1;
    }
    const int ownSeat = GameInfoModel::Get()->getMySeatID();
    switch (type) {
        case 49: {
            cancelMoveTimeout();
            const int moveNo = int32At(p, 16);
            if (m_scene->getMoveNumber() > moveNo)
                sendCSMsg_ReqReplay(2, "棋局数据出错，数据重新同步", false);
            m_scene->setMoveNumber(moveNo);
            const int mover = static_cast<signed char>(p[1]);
            if (mover != ownSeat) {
                m_scene->otherPlyPlayer(moveOf(p[10], p[11], p[12], p[13]), mover);
                m_scene->setLastMoveMine(false);
            } else {
                m_scene->setLastMoveMine(true);
            }
            break;
        }
        case 52:
            m_scene->denyPeace();
            break;
        case 53:
            m_scene->otherPlyPeace();
            break;
        case 54:
            m_scene->otherPlyRegret();
            break;
        case 63: {
            GameInfoModel::Get()->setCurrentStatus(2);
            const int firstSeat = int32At(p, 12);
            const int mine = ownSeat > 99 ? 1 : ownSeat;
            m_scene->beginGame(firstSeat != mine ? 1 : 0, -1);
            break;
        }
        case 65:
        case 109:
        case 117:
            m_scene->gameOver(length, p);
            break;
        case 68:
        case 72: {
            int map[11][12];
            tagPOINT points[32];
            tagPOINT from, to;
            readBoard(p, map, points, from, to);
            const int side = static_cast<signed char>(p[8]);
            if (type == 72) {
                m_scene->updateBoard(side, map, points, from, to, int32At(p, 812));
            } else {
                const int first = static_cast<signed char>(p[820]);
                const int count = static_cast<int>(p[824]) | static_cast<int>(p[825]) << 8;
                m_scene->gameReplay(side, map, points, from, to, first, count);
            }
            break;
        }
        case 73:
            sendCSMsg_ReqReplay(2, "长将违例，请变招!", true);
            break;
        case 80: {
            const int32_t count = int32At(p, 8);
            if (count < 0 || count > (length - 12) / 12) {
                LOGD("move list of %d entries in %d bytes, dropped", count, length);
                break;
            }
            for (int i = 0; i < count; ++i) {
                const unsigned char* e = p + 12 + 12 * i;
                m_scene->moveStepRecord(moveOf(e[2], e[3], e[4], e[5]));
            }
            break;
        }
        case 81:
            m_scene->regretOneMove(p[8], static_cast<signed char>(p[1]));
            break;
        case 99:
            m_scene->playerRegretTimes(int32At(p, 8), int32At(p, 12));
            break;
        case 114:
            m_scene->upDateTime(int32At(p, 8), int32At(p, 16), int32At(p, 24), int32At(p, 32),
                                int32At(p, 40), int32At(p, 48), int32At(p, 56), int32At(p, 60),
                                int32At(p, 64), int32At(p, 68), int32At(p, 72), int32At(p, 76));
            break;
        case 118:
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
    unsigned char msg[16];
    const short seat = GameInfoModel::Get()->getMySeatID();
    writeHead(msg, CS_MOVE, static_cast<unsigned char>(seat), 8);
    msg[8] = 8;
    msg[9] = 0;
    msg[10] = man;
    msg[11] = targetMan;
    opoint from(fromX, fromY), to(toX, toY), f, t;
    m_scene->changePoint(&f, &from);
    m_scene->changePoint(&t, &to);
    msg[12] = static_cast<unsigned char>(f.x);
    msg[13] = static_cast<unsigned char>(f.y);
    msg[14] = static_cast<unsigned char>(t.x);
    msg[15] = static_cast<unsigned char>(t.y);
    MsgSDK::Get()->requestSendGameMsg(CS_MOVE, sizeof msg, msg);
    // A new move re-arms the time-out: it is measured from the last one.
    cancelMoveTimeout();
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { sendCSMsg_MoveTimeout(dt); }, this, kMoveTimeout, false, kTimeoutKey);
}

void GameMsg::sendBodiless(unsigned char command) {
    if (!m_scene) return;
    unsigned char msg[8];
    writeHead(msg, command, 0, 0);
    MsgSDK::Get()->requestSendGameMsg(command, sizeof msg, msg);
}

void GameMsg::sendAnswer(unsigned char command, bool answer) {
    if (!m_scene) return;
    unsigned char msg[12] = {};
    writeHead(msg, command, 0, 4);
    msg[8] = answer ? 1 : 0;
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

void GameMsg::sendCSMsg_ReconnectReplay(int seconds, const std::string& text, bool showDialog) {
    if (!m_scene) return;
    if (showDialog) m_scene->showSyncDialog(seconds, text);
    MsgSDK::Get()->requestDisconnSvr(false);
    MsgSDK::Get()->requestConnSvr();
}

void GameMsg::sendCSMsg_MoveTimeout(float) {
    cancelMoveTimeout();
    sendCSMsg_ReconnectReplay(2, "走棋超时，需要重新同步走棋数据", true);
}

void GameMsg::cancelMoveTimeout() {
    engine::Director::getInstance()->getScheduler()->unschedule(kTimeoutKey, this);
}

bool GameMsg::isMoveTimeoutPending() const {
    return engine::Director::getInstance()->getScheduler()->isScheduled(kTimeoutKey, this);
}
