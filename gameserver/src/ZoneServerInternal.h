#pragma once
// What the two halves of the zone logic share.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gameserver/RecordBytes.h"
#include "gameserver/ZoneServer.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariPlayProto.h"
#include "wire/ZorOdariZoneProto.h"

namespace gameserver {

namespace zoneinternal {

constexpr int kCmdLogout = 85002;
constexpr int kCmdRelogin = 85003;
constexpr int kCmdKicked = 85004;
constexpr int kCmdEnergyChange = 89001;
constexpr int kCmdGameEvent = 86005;
constexpr int kCmdRoomEvent = 86006;
constexpr int kCmdTalk = 86007;
constexpr int kHeadRelogin = 3001;
constexpr int kFollow = 1;
constexpr int kBlock = 2;
constexpr int kMaxEnergy = 30;
constexpr int kEnergyIntervalSec = 600;
// What a reply body may take so that envelope, cipher and frame still fit 32,767 bytes.
constexpr size_t kReplyBudget = 32000;

// Login results the client knows: 2 asks the platform for a new token, 13 is a ban.
constexpr int kLoginBadToken = 2;
constexpr int kLoginBadRequest = 1;
constexpr int kLoginBanned = 13;
constexpr int kLoginNoStorage = 3002;

// Sit-down results.
constexpr int kSitOk = 0;
constexpr int kSitBadZone = 1;
constexpr int kSitFull = 2;
constexpr int kSitBadPassword = 3;
constexpr int kSitNoTable = 2001;

// Game-over end codes.
constexpr int kEndMoves = 0, kEndQuiet = 1, kEndAgreed = 3, kEndLeft = 4, kEndFled = 5,
              kEndTime = 7, kEndResign = 8, kEndMate = 9;

int64_t WallSeconds();
bool SameSecret(const std::string& a, const std::string& b);

inline nuv::KroInput Input(const ProtoRequest& req) {
    return nuv::KroInput(req.body.data(), static_cast<unsigned>(req.body.size()));
}

// Little-endian writers for the in-table records.
inline void Put32(Bytes& b, size_t at, int32_t v) {
    if (b.size() < at + 4) b.resize(at + 4);
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
inline void Put16(Bytes& b, size_t at, int v) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline void Put64(Bytes& b, size_t at, int64_t v) {
    Put32(b, at, static_cast<int32_t>(v & 0xFFFFFFFF));
    Put32(b, at + 4, static_cast<int32_t>(v >> 32));
}

inline tagPOINT Turn(tagPOINT p) {
    return p.x == 0 ? p : tagPOINT{10 - p.x, 11 - p.y};
}
// A point as seen by a receiver (seat 0 sees the board turned).
inline tagPOINT ForSeat(tagPOINT p, int seat) {
    return seat == 0 ? Turn(p) : p;
}

}  // namespace zoneinternal

struct ZoneServer::Player {
    unsigned int uin = 0;
    int peer = 0;
    std::string openId;
    int accountType = 0;
    int platform = 0;
    int tableId = 0;
    int seat = -1;  // 0 or 1 seated, 100 and above watching
};

struct ZoneServer::Table {
    struct Seat {
        unsigned int uin = 0;
        bool ready = false;
        bool bot = false;
        bool offline = false;
    };
    struct Move {
        int man = 0;
        tagPOINT from{}, to{};
        int captured = CXQGame::NO_MAN;
        int seat = 0;
    };
    int id = 0;
    int zone = 0;
    std::string password;
    Seat seats[2];
    std::vector<unsigned int> viewers;
    bool playing = false;
    CXQGame game;
    int firstSeat = 0;  // the seat that plays red this game
    int rounds = 0;
    std::vector<Move> moves;
    int64_t turnStart = 0;
    int64_t usedMs[2] = {0, 0};
    int regretUsed[2] = {0, 0};
    int drawFrom = -1;
    int regretFrom = -1;
    int64_t aloneSince = 0;
    int64_t botDue = 0;

    int SeatToMove() const { return game.m_sideToMove == 0 ? firstSeat : 1 - firstSeat; }
    bool IsRedSeat(int seat) const { return seat == firstSeat; }
    int Count() const { return (seats[0].uin ? 1 : 0) + (seats[1].uin ? 1 : 0); }
};

}  // namespace gameserver
