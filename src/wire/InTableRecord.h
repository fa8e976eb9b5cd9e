#pragma once
// The small binary messages of an online game, inside the play request (86004, the client's
// commands) and the game-event push (86005, the server's records): their type bytes and the
// byte offsets of their fields, named once for the client's codec (GameMsg) and for the local
// game server, which writes the same records. Numbers are little-endian.
#include <cstddef>
#include <cstdint>

namespace intable {

// --- the client's commands: an 8-byte head, then the payload
enum Command : uint8_t {
    kMove = 17,
    kGiveUp = 18,
    kReqPeace = 19,
    kAnswerPeace = 20,
    kReqRegret = 23,
    kAnswerRegret = 24,
};

namespace head {
constexpr size_t kCommand = 0;
constexpr size_t kSeat = 1;    // the own seat in the move command, 0 in the others
constexpr size_t kLength = 4;  // 32-bit length of the payload after the head
constexpr size_t kSize = 8;
}  // namespace head

namespace move {
constexpr size_t kPayloadTag = 8;  // 16-bit 8
constexpr size_t kMan = 10;
constexpr size_t kTargetMan = 11;  // 255: the target point was empty
constexpr size_t kFromX = 12, kFromY = 13, kToX = 14, kToY = 15;
constexpr size_t kSize = 16;
}  // namespace move

namespace answer {
constexpr size_t kAnswer = 8;
constexpr size_t kSize = 12;
}  // namespace answer

// --- the server's records, by their first byte
enum Record : uint8_t {
    kMoveResult = 49,
    kPeaceDeclined = 52,
    kPeaceOffered = 53,
    kRegretAsked = 54,
    kGameBegins = 63,
    kGameOver = 65,  // layout A
    kTableDismissed = 67,
    kGameResent = 68,
    kBoard = 72,
    kPerpetualCheck = 73,
    kTableDismissed2 = 74,
    kMoveList = 80,
    kRegretAnswered = 81,
    kRegretCounts = 99,
    kGameOverRating = 109,  // layout B
    kClocks = 114,
    kGameOverOther = 117,  // layout L: the ladder
    kPerpetualChase = 118,
};

namespace moveresult {
constexpr size_t kSeat = 1;  // the mover, signed
constexpr size_t kFromX = 10, kFromY = 11, kToX = 12, kToY = 13;
constexpr size_t kMoveNumber = 16;  // 32-bit
constexpr size_t kSize = 20;
}  // namespace moveresult

namespace gamebegins {
constexpr size_t kFirstSeat = 12;  // 32-bit: the seat that moves first
constexpr size_t kSize = 16;
}  // namespace gamebegins

// Record 72, and record 68 up to byte 811.
namespace board {
constexpr size_t kSide = 8;     // signed: the seat to move
constexpr size_t kManMap = 12;  // 11 rows of twelve 32-bit men
constexpr int kMapRows = 11, kMapColumns = 12;
constexpr size_t kPoints = 540;  // 32 points of two 32-bit values
constexpr size_t kPointSize = 8;
constexpr size_t kLastFrom = 796;  // point
constexpr size_t kLastTo = 804;    // point
constexpr size_t kMoveNumber = 812;
constexpr size_t kSize = 816;
}  // namespace board

namespace resent {
constexpr size_t kFirstSeat = 820;  // signed byte
constexpr size_t kMoveCount = 824;  // 16-bit unsigned
constexpr size_t kMinSize = 826;
constexpr size_t kSize = 828;  // what the server sends
}  // namespace resent

namespace movelist {
constexpr size_t kCount = 8;  // 32-bit
constexpr size_t kEntries = 12;
constexpr size_t kEntrySize = 12;
// Inside one entry:
constexpr size_t kMan = 0, kSeat = 1, kFromX = 2, kFromY = 3, kToX = 4, kToY = 5;
}  // namespace movelist

namespace regretanswered {
constexpr size_t kSeat = 1;  // the seat that asked, signed
constexpr size_t kAccepted = 8;
constexpr size_t kMinSize = 9;
constexpr size_t kSize = 12;
}  // namespace regretanswered

namespace regretcounts {
constexpr size_t kSeat0 = 8, kSeat1 = 12;  // 32-bit take-backs used
constexpr size_t kSize = 16;
}  // namespace regretcounts

namespace clocks {
// The twelve 32-bit values a1 ... a12, in order.
constexpr size_t kValues[12] = {8, 16, 24, 32, 40, 48, 56, 60, 64, 68, 72, 76};
constexpr size_t kSize = 80;
}  // namespace clocks

// A record that carries nothing but its type.
constexpr size_t kBareSize = 8;

// --- the end of a game
// End reasons of both game-over layouts.
enum EndReason : int32_t {
    kEndMoveLimit = 1,    // draw: the game passed 300 moves
    kEndAgreed = 2,       // draw by agreement
    kEndDecided = 4,      // won and lost; the seats' sub-reasons say how
    kEndLeft = 5,         // the opponent left and the table broke up
    kEndFled = 6,         // a player fled
    kEndNoAttackers = 7,  // draw: neither side has attacking men
    kEndQuiet = 8,        // draw: 60 moves without a capture
};
// Sub-reasons of end reason 4, per seat.
enum SubReason : int32_t {
    kSubKingTaken = 1,
    kSubStalemate = 2,  // no legal move, not in check
    kSubTime = 3,
    kSubResign = 4,
    kSubMate = 8,
};
// The winning seat of a draw.
constexpr uint8_t kNoWinner = 2;

// Layout A (record 65): the timed, quick and friend rooms.
namespace overa {
constexpr size_t kEndReason = 12;  // 32-bit
constexpr size_t score(int seat) {
    return 24 + 8 * static_cast<size_t>(seat);
}
constexpr size_t subReason(int seat) {
    return 40 + 4 * static_cast<size_t>(seat);
}
constexpr size_t kWinner = 64;  // byte
constexpr size_t streak(int seat) {
    return 80 + 4 * static_cast<size_t>(seat);
}
constexpr size_t kSize = 88;
}  // namespace overa

// Layout B (record 109): the rating room.
namespace overb {
constexpr size_t kEndReason = 8;  // 32-bit
constexpr size_t kWinner = 12;    // signed byte, kNoWinner for a draw
constexpr size_t level(int seat) {
    return 68 + 4 * static_cast<size_t>(seat);
}
constexpr size_t rankResult(int seat) {
    return 76 + static_cast<size_t>(seat);
}
constexpr size_t points(int seat) {
    return 80 + 8 * static_cast<size_t>(seat);
}  // 64-bit
constexpr size_t subReason(int seat) {
    return 96 + 4 * static_cast<size_t>(seat);
}
constexpr size_t streak(int seat) {
    return 104 + 4 * static_cast<size_t>(seat);
}
constexpr size_t kSize = 112;
// The rank result of a seat.
constexpr int8_t kLevelGained = 1, kLevelLost = 2, kLevelKept = 0;
}  // namespace overb

// Layout L (record 117): the ladder. Levels are 0-based (0 is level 1).
namespace overladder {
constexpr size_t kEndReason = 12;  // 32-bit
constexpr size_t kWinner = 16;     // byte, kNoWinner for a draw
constexpr size_t level(int seat) {
    return 17 + 4 * static_cast<size_t>(seat);
}  // 32-bit: the level before the game
constexpr size_t change(int seat) {
    return 25 + 4 * static_cast<size_t>(seat);
}  // 32-bit
constexpr size_t subReason(int seat) {
    return 49 + 4 * static_cast<size_t>(seat);
}  // 32-bit (end reason 4)
constexpr size_t streak(int seat) {
    return 57 + 4 * static_cast<size_t>(seat);
}  // 32-bit
constexpr size_t kSize = 65;
}  // namespace overladder

// --- little-endian fields
inline int32_t get32(const uint8_t* p, size_t at) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(p[at]) | static_cast<uint32_t>(p[at + 1]) << 8 |
        static_cast<uint32_t>(p[at + 2]) << 16 | static_cast<uint32_t>(p[at + 3]) << 24);
}
inline int64_t get64(const uint8_t* p, size_t at) {
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(get32(p, at))) |
                                static_cast<uint64_t>(static_cast<uint32_t>(get32(p, at + 4)))
                                    << 32);
}
inline void put32(uint8_t* p, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) p[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace intable
