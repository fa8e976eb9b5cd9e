#pragma once
// What the two halves of the zone logic share.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gameserver/RecordBytes.h"
#include "gameserver/ZoneServer.h"
#include "wire/InTableRecord.h"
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
// An energy gift: what it gives, and how many a player may give and receive a day.
constexpr int kGiftEnergy = 10;
constexpr int kGiftsPerDay = 10;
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

// How a game ended, as the server decides it; the game-over record says it in its own end
// reasons and per-seat sub-reasons (EndFields).
enum class GameEnd {
    kMoveLimit,    // a draw: 300 moves each
    kQuiet,        // a draw: 60 moves each without a capture
    kNoAttackers,  // a draw: neither side can attack any more
    kAgreed,       // a draw offer taken
    kFled,         // the loser left the table during the game
    kTime,         // the loser's clock ran out
    kResign,
    kMate,       // the loser is checkmated
    kStalemate,  // the loser has no legal move, not in check
    kKingTaken,
};

// The end code kept with a stored game: the game-over panel's own codes (0 move limit, 1 quiet,
// 2 no attackers, 3 agreed, 5 fled, 6 king taken, 7 time, 8 resign, 9 mate or no move).
inline int EndCodeOf(GameEnd end) {
    switch (end) {
        case GameEnd::kMoveLimit:
            return 0;
        case GameEnd::kQuiet:
            return 1;
        case GameEnd::kNoAttackers:
            return 2;
        case GameEnd::kAgreed:
            return 3;
        case GameEnd::kFled:
            return 5;
        case GameEnd::kKingTaken:
            return 6;
        case GameEnd::kTime:
            return 7;
        case GameEnd::kResign:
            return 8;
        case GameEnd::kMate:
        case GameEnd::kStalemate:
            return 9;
    }
    return -1;
}

// The end reason of the record and the sub-reason both seats carry (0: none).
struct EndFields {
    int reason = 0;
    int subReason = 0;
};
inline EndFields FieldsOf(GameEnd end) {
    switch (end) {
        case GameEnd::kMoveLimit:
            return {intable::kEndMoveLimit, 0};
        case GameEnd::kQuiet:
            return {intable::kEndQuiet, 0};
        case GameEnd::kNoAttackers:
            return {intable::kEndNoAttackers, 0};
        case GameEnd::kAgreed:
            return {intable::kEndAgreed, 0};
        case GameEnd::kFled:
            return {intable::kEndFled, 0};
        case GameEnd::kTime:
            return {intable::kEndDecided, intable::kSubTime};
        case GameEnd::kResign:
            return {intable::kEndDecided, intable::kSubResign};
        case GameEnd::kMate:
            return {intable::kEndDecided, intable::kSubMate};
        case GameEnd::kStalemate:
            return {intable::kEndDecided, intable::kSubStalemate};
        case GameEnd::kKingTaken:
            return {intable::kEndDecided, intable::kSubKingTaken};
    }
    return {};
}

int64_t WallSeconds();
bool SameSecret(const std::string& a, const std::string& b);

inline nuv::KroInput Input(const ProtoRequest& req) {
    return nuv::KroInput(req.body.data(), static_cast<unsigned>(req.body.size()));
}

// Little-endian writers for the in-table records.
inline void Put32(Bytes& b, size_t at, int32_t v) {
    if (b.size() < at + 4) b.resize(at + 4);
    intable::put32(b.data(), at, static_cast<uint32_t>(v));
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
// How one receiver gets the board. A player, in its seat's own frame: seat 1 as the rules
// object keeps it (red on ranks 1 to 4), seat 0 turned, (x, y) -> (10 - x, 11 - y). An onlooker,
// in the frame the watching table reads by who moved first: as kept in a game seat 1 opened;
// turned, with men k and k + 16 renumbered, in one seat 0 opened. Each mapping is its own
// inverse.
struct View {
    bool turned = false;
    bool swapMen = false;
    bool operator==(const View&) const = default;
};
inline tagPOINT Sent(tagPOINT p, View v) {
    return v.turned ? Turn(p) : p;
}
inline int SentMan(int man, View v) {
    return v.swapMen && man >= 0 && man < 32 ? (man + 16) % 32 : man;
}

}  // namespace zoneinternal

struct ZoneServer::Player {
    unsigned int uin = 0;
    int peer = 0;
    std::string openId;
    int accountType = 0;
    int platform = 0;
    int tableId = 0;
    int seat = -1;              // 0 or 1 seated, 100 and above watching
    unsigned int watching = 0;  // the seated player an onlooker watches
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

    // The frame of a receiver at seat (0, 1, or 100 and above watching), see View.
    zoneinternal::View ViewOf(int seat) const {
        if (seat == 0) return {true, false};
        if (seat == 1) return {false, false};
        return {firstSeat == 0, firstSeat == 0};
    }
    int SeatToMove() const { return game.m_sideToMove == 0 ? firstSeat : 1 - firstSeat; }
    bool IsRedSeat(int seat) const { return seat == firstSeat; }
    int Count() const { return (seats[0].uin ? 1 : 0) + (seats[1].uin ? 1 : 0); }
};

}  // namespace gameserver
