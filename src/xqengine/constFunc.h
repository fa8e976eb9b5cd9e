#pragma once
// Square, move and piece arithmetic of the 16 x 16 mailbox board.
//
// A square is x + 16 * y; the playing area is files 3..11 and ranks 3..12. Black sits at the
// top (back rank 3), red at the bottom (back rank 12). A move is src + 256 * dst.
#include <array>
#include <atomic>
#include <cstdint>

// Piece codes: side tag (8 red, 16 black) plus kind.
enum : int {
    PIECE_KING = 0,
    PIECE_ADVISOR = 1,
    PIECE_BISHOP = 2,
    PIECE_KNIGHT = 3,
    PIECE_ROOK = 4,
    PIECE_CANNON = 5,
    PIECE_PAWN = 6,
};

// Callers of the generators provide room for this many moves.
constexpr int MAX_GEN_MOVES = 128;

namespace xqtables {
constexpr std::array<std::int8_t, 256> makeInBoard() {
    std::array<std::int8_t, 256> t{};
    for (int y = 3; y <= 12; ++y)
        for (int x = 3; x <= 11; ++x) t[x + 16 * y] = 1;
    return t;
}
constexpr std::array<std::int8_t, 256> makeInFort() {
    std::array<std::int8_t, 256> t{};
    for (int x = 6; x <= 8; ++x) {
        for (int y = 3; y <= 5; ++y) t[x + 16 * y] = 1;
        for (int y = 10; y <= 12; ++y) t[x + 16 * y] = 1;
    }
    return t;
}
// Indexed by dst - src + 256: 1 king step, 2 advisor step, 3 bishop step.
constexpr std::array<std::int8_t, 512> makeLegalSpan() {
    std::array<std::int8_t, 512> t{};
    for (int d : {-16, -1, 1, 16}) t[256 + d] = 1;
    for (int d : {-17, -15, 15, 17}) t[256 + d] = 2;
    for (int d : {-34, -30, 30, 34}) t[256 + d] = 3;
    return t;
}
// Indexed by dst - src + 256: the offset of a knight's leg square, 0 when not a knight step.
constexpr std::array<std::int8_t, 512> makeKnightPin() {
    std::array<std::int8_t, 512> t{};
    t[256 - 33] = t[256 - 31] = -16;
    t[256 - 18] = t[256 + 14] = -1;
    t[256 - 14] = t[256 + 18] = 1;
    t[256 + 31] = t[256 + 33] = 16;
    return t;
}
inline constexpr std::array<std::int8_t, 256> inBoard = makeInBoard();
inline constexpr std::array<std::int8_t, 256> inFort = makeInFort();
inline constexpr std::array<std::int8_t, 512> legalSpan = makeLegalSpan();
inline constexpr std::array<std::int8_t, 512> knightPin = makeKnightPin();
}  // namespace xqtables

class constFunc {
  public:
    static constexpr int ccKingDelta[4] = {-16, -1, 1, 16};
    static constexpr int ccAdvisorDelta[4] = {-17, -15, 15, 17};
    // The two knight squares reached through each king-step leg.
    static constexpr int ccKnightDelta[4][2] = {{-33, -31}, {-18, 14}, {-14, 18}, {31, 33}};
    // The two knight squares that attack the king through each of its diagonal neighbours.
    static constexpr int ccKnightCheckDelta[4][2] = {{-33, -18}, {-31, -14}, {14, 31}, {18, 33}};

    static int SRC(int mv) { return mv & 255; }
    static int DST(int mv) { return mv >> 8; }
    static int MOVE(int src, int dst) { return src + dst * 256; }

    static int COORD_XY(int x, int y) { return x + (y << 4); }
    static int FILE_X(int sq) { return sq & 15; }
    static int RANK_Y(int sq) { return sq >> 4; }
    static int SQUARE_FLIP(int sq) { return 254 - sq; }
    static int FILE_FLIP(int x) { return 14 - x; }
    static int RANK_FLIP(int y) { return 15 - y; }
    static int MIRROR_SQUARE(int sq) { return COORD_XY(FILE_FLIP(FILE_X(sq)), RANK_Y(sq)); }
    static int MIRROR_MOVE(int mv) { return MOVE(MIRROR_SQUARE(SRC(mv)), MIRROR_SQUARE(DST(mv))); }
    static int SQUARE_FORWARD(int sq, int side) { return sq - 16 + (side << 5); }

    static int SIDE_TAG(int side) { return 8 + (side << 3); }
    static int OPP_SIDE_TAG(int side) { return 16 - (side << 3); }

    static bool HOME_HALF(int sq, int side) { return (sq & 0x80) != (side << 7); }
    static bool AWAY_HALF(int sq, int side) { return (sq & 0x80) == (side << 7); }
    static bool SAME_HALF(int a, int b) { return ((a ^ b) & 0x80) == 0; }
    static bool SAME_RANK(int a, int b) { return ((a ^ b) & 0xf0) == 0; }
    static bool SAME_FILE(int a, int b) { return ((a ^ b) & 0x0f) == 0; }

    static bool IN_BOARD(int sq) { return xqtables::inBoard[sq & 255] != 0; }
    static bool IN_FORT(int sq) { return xqtables::inFort[sq & 255] != 0; }

    static bool KING_SPAN(int src, int dst) { return xqtables::legalSpan[dst - src + 256] == 1; }
    static bool ADVISOR_SPAN(int src, int dst) { return xqtables::legalSpan[dst - src + 256] == 2; }
    static bool BISHOP_SPAN(int src, int dst) { return xqtables::legalSpan[dst - src + 256] == 3; }
    static int BISHOP_PIN(int src, int dst) { return (src + dst) >> 1; }
    static int KNIGHT_PIN(int src, int dst) { return src + xqtables::knightPin[dst - src + 256]; }

    // Highest history value first; a strict weak order for std::sort.
    static bool CompareHistory(int a, int b);

    // A process-wide flag that nothing reads; the move maker resets it.
    static void SETRESET(int flag) { s_reset.store(flag, std::memory_order_relaxed); }
    static int GETRESET() { return s_reset.load(std::memory_order_relaxed); }

  private:
    static std::atomic<int> s_reset;
};
