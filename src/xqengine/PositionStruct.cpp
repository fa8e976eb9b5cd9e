/*
 * Keeps a Chinese chess position in step across several views: the square array, occupancy bits
 * per rank and file, cached king squares, a value sum per side and an incremental hash. QuickMove
 * and QuickUndo change only squares, bits and king squares, enough for check tests; MoveValueHash
 * brings values and hash up to date once a move stands. Move generation and LegalMove judge piece
 * movement, while MakeMove rejects moves that leave the mover's king attacked and logs accepted
 * ones for undo and RepStatus. ClearBoard empties the history, so each setup path ends with
 * SetIrrev.
 */
#include "xqengine/PositionStruct.h"

#include <algorithm>
#include <bit>
#include <cstring>

using cf = constFunc;

std::atomic<int> constFunc::s_reset{0};

namespace {

// Closes the gap between the two piece ranges: 8..14 become rows 0..6 and 16..22 become rows
// 7..13.
inline int zobristIndex(int pc) {
    return pc < 16 ? pc - 8 : pc - 9;
}

// Both rows carry their side tag (16 here, 8 below), which StartupNetGmae subtracts before adding
// the tag it wants.
constexpr std::uint8_t kStartRank3[9] = {20, 19, 18, 17, 16, 17, 18, 19, 20};
constexpr std::uint8_t kStartRank12[9] = {12, 11, 10, 9, 8, 9, 10, 11, 12};

// 15 and 23 lie between or past the ranges and name no piece. The value and hash tables are
// indexed by piece without a further test, so this check guards them too.
bool validPiece(int pc) {
    return (pc >= 8 && pc <= 14) || (pc >= 16 && pc <= 22);
}

// The palace squares where a king of either side can stand, scanned before the whole board.
constexpr int kFortSquares[18] = {
    0xa6, 0xa7, 0xa8, 0xb6, 0xb7, 0xb8, 0xc6, 0xc7, 0xc8,  // ranks 10..12
    0x36, 0x37, 0x38, 0x46, 0x47, 0x48, 0x56, 0x57, 0x58,  // ranks 3..5
};

// The pieces met along a rank or a file, looked up by a coordinate and the line's occupancy
// (coordinates 3 and up, shifted down by 3): for each way (0 towards lower coordinates, 1
// towards higher) the first piece (what a rook takes, or a facing king) and the second one
// (what a cannon takes over its screen). 0 means none: a coordinate is never below 3.
struct SlideHit {
    std::uint8_t first[2];
    std::uint8_t second[2];
};

// Rows are indexed by the raw coordinate, so rows 0..2 and those above kLast stay zero.
template <int kLast, int kPatterns>
struct SlideLine {
    SlideHit hit[16][kPatterns];
};

// Walks outward from each coordinate for every occupancy pattern. With pieces on 4, 5 and 9 the
// pattern is 2 + 4 + 64 = 70; seen from 7, first is {5, 9} and second is {4, 0}. The bit of the
// starting coordinate itself is never read, so it may be set or clear.
template <int kLast, int kPatterns>
constexpr SlideLine<kLast, kPatterns> makeSlideLine() {
    SlideLine<kLast, kPatterns> t{};
    for (int at = 3; at <= kLast; ++at) {
        for (int pattern = 0; pattern < kPatterns; ++pattern) {
            auto occupied = [pattern](int c) { return ((pattern >> (c - 3)) & 1) != 0; };
            SlideHit& h = t.hit[at][pattern];
            for (int way = 0; way < 2; ++way) {
                const int step = way == 0 ? -1 : 1;
                int found = 0;
                for (int c = at + step; c >= 3 && c <= kLast; c += step) {
                    if (!occupied(c)) continue;
                    if (found == 0) {
                        h.first[way] = static_cast<std::uint8_t>(c);
                        found = 1;
                    } else {
                        h.second[way] = static_cast<std::uint8_t>(c);
                        break;
                    }
                }
            }
        }
    }
    return t;
}

// Ranks hold files 3..11 (9 bits), files hold ranks 3..12 (10 bits).
constexpr SlideLine<11, 512> kRankSlide = makeSlideLine<11, 512>();
constexpr SlideLine<12, 1024> kFileSlide = makeSlideLine<12, 1024>();

// The shift by 3 drops the unused low files, so file 3 becomes pattern bit 0. The hits are files,
// and the caller must add the rank to get a square.
inline const SlideHit& rankHit(const std::uint16_t* bitRank, int sq) {
    return kRankSlide.hit[sq & 15][(bitRank[sq >> 4] >> 3) & 511];
}
// Same lookup turned by 90 degrees: the hits are ranks, to be shifted left by 4 and joined with
// the file.
inline const SlideHit& fileHit(const std::uint16_t* bitFile, int sq) {
    return kFileSlide.hit[sq >> 4][(bitFile[sq & 15] >> 3) & 1023];
}

}  // namespace

// All keys are drawn from one generator, the side key first, so another order would give different
// hashes. Run it before placing pieces: the running hash is not recomputed when the keys change.
void PositionStruct::InitZobrist() {
    RC4Struct rc4;
    rc4.InitZero();
    m_zobristSide.InitRC4(rc4);
    for (auto& piece : m_zobristTable)
        for (auto& entry : piece) entry.InitRC4(rc4);
}

// Leaves side 0 to move and the hash keys untouched. The move count of 0 lacks even the start
// marker, which SetIrrev writes afterwards.
void PositionStruct::ClearBoard() {
    m_side = 0;
    std::memset(m_squares, 0, sizeof(m_squares));
    m_redValue = m_blackValue = 0;
    m_distance = 0;
    m_moveCount = 0;
    m_zobrist.InitZero();
    std::memset(m_bitRank, 0, sizeof(m_bitRank));
    std::memset(m_bitFile, 0, sizeof(m_bitFile));
    m_kingSq[0] = m_kingSq[1] = 0;
}

// The square must be empty: the bits are toggled, so adding onto a piece would clear them, and the
// old piece's value and hash would remain. For 0xc7 the toggled bits are bit 7 of m_bitRank[12]
// and bit 12 of m_bitFile[7].
void PositionStruct::AddPiece(int sq, int pc) {
    m_squares[sq] = static_cast<std::uint8_t>(pc);
    m_bitRank[sq >> 4] ^= static_cast<std::uint16_t>(1u << (sq & 15));
    m_bitFile[sq & 15] ^= static_cast<std::uint16_t>(1u << (sq >> 4));
    // The shift turns the tag into a side: 8 gives 0, 16 gives 1. With two kings of a side, the
    // one added last is remembered.
    if ((pc & 7) == PIECE_KING) m_kingSq[pc >> 4] = static_cast<std::uint8_t>(sq);
    AddValueHash(sq, pc);
}

// pc must be the piece standing on sq, since value and hash are reduced by pc and not by what the
// board holds.
void PositionStruct::DelPiece(int sq, int pc) {
    m_squares[sq] = 0;
    m_bitRank[sq >> 4] ^= static_cast<std::uint16_t>(1u << (sq & 15));
    m_bitFile[sq & 15] ^= static_cast<std::uint16_t>(1u << (sq >> 4));
    if ((pc & 7) == PIECE_KING && m_kingSq[pc >> 4] == sq) m_kingSq[pc >> 4] = 0;
    SubValueHash(sq, pc);
}

// Starts a new history from the current position. Entry 0 holds move 0, at which RepStatus stops
// and below which UndoMakeMove does not go. Board and side must be final by now, as both the check
// flag and the key are taken from them.
void PositionStruct::SetIrrev() {
    m_moves[0].Set(0, 0, Checked(), m_zobrist.key);
    m_moveCount = 1;
}

void PositionStruct::Startup() {
    StartupNetGmae(false);
}

// mirrored swaps which side stands at the top, not who moves first: side 0 is to move in both
// cases.
void PositionStruct::StartupNetGmae(bool mirrored) {
    ClearBoard();
    const int top = mirrored ? 8 : 16;  // side tag of the side at the top
    // The tags 8 and 16 add up to 24, so this yields the other one. When mirrored, the top rook
    // becomes 20 - 16 + 8 = 12.
    const int bottom = 24 - top;
    for (int f = 0; f < 9; ++f) {
        AddPiece(cf::COORD_XY(3 + f, 3), kStartRank3[f] - 16 + top);
        AddPiece(cf::COORD_XY(3 + f, 12), kStartRank12[f] - 8 + bottom);
    }
    for (int x : {4, 10}) {
        AddPiece(cf::COORD_XY(x, 5), top + PIECE_CANNON);
        AddPiece(cf::COORD_XY(x, 10), bottom + PIECE_CANNON);
    }
    for (int x = 3; x <= 11; x += 2) {
        AddPiece(cf::COORD_XY(x, 6), top + PIECE_PAWN);
        AddPiece(cf::COORD_XY(x, 9), bottom + PIECE_PAWN);
    }
    SetIrrev();
}

// Side 0 is to move afterwards. A missing king is accepted, and then Checked reports false for
// that side.
void PositionStruct::StartupByData(const unsigned char squares[256]) {
    ClearBoard();
    // Boards come from level files: anything off the playing area or not a piece is dropped.
    for (int sq = 0; sq < 256; ++sq) {
        if (cf::IN_BOARD(sq) && validPiece(squares[sq])) AddPiece(sq, squares[sq]);
    }
    SetIrrev();
}

void PositionStruct::Mirror(PositionStruct& out) const {
    // Clearing out would wipe the source if both were the same object.
    if (&out == this) return;
    // The keys go first, because AddPiece below hashes with out's own tables. The history is not
    // copied; out begins a new one.
    std::memcpy(&out.m_zobristSide, &m_zobristSide, sizeof(m_zobristSide));
    std::memcpy(out.m_zobristTable, m_zobristTable, sizeof(m_zobristTable));
    out.ClearBoard();
    for (int sq = 0; sq < 256; ++sq) {
        if (m_squares[sq] != 0) out.AddPiece(cf::MIRROR_SQUARE(sq), m_squares[sq]);
    }
    // The side must be set before SetIrrev, which tests the side to move for check.
    if (m_side == 1) out.ChangeSide();
    out.SetIrrev();
}

// Values are stored from red's point of view, so black reads the flipped square: a black rook on
// its own back-rank corner gets 194, just as a red one does on rank 12.
void PositionStruct::AddValueHash(int sq, int pc) {
    if (pc < 16) {
        m_redValue += cucvlPiecePos[pc - 8][sq];
    } else {
        m_blackValue += cucvlPiecePos[pc - 16][cf::SQUARE_FLIP(sq)];
    }
    m_zobrist.Xor(m_zobristTable[zobristIndex(pc)][sq]);
}

void PositionStruct::SubValueHash(int sq, int pc) {
    if (pc < 16) {
        m_redValue -= cucvlPiecePos[pc - 8][sq];
    } else {
        m_blackValue -= cucvlPiecePos[pc - 16][cf::SQUARE_FLIP(sq)];
    }
    m_zobrist.Xor(m_zobristTable[zobristIndex(pc)][sq]);
}

// Works from its arguments alone and never reads the board, so it may run after QuickMove has
// already changed the squares. The side to move is not hashed here.
void PositionStruct::MoveValueHash(int src, int dst, int pc, int captured) {
    if (captured != 0) SubValueHash(dst, captured);
    SubValueHash(src, pc);
    AddValueHash(dst, pc);
}

// Moves without a check test, a side change or a history record. The caller must keep the returned
// piece, because UndoMovePiece needs it.
int PositionStruct::MovePiece(int mv) {
    const int src = cf::SRC(mv);
    const int dst = cf::DST(mv);
    const int pc = m_squares[src];
    const int captured = QuickMove(src, dst);
    MoveValueHash(src, dst, pc, captured);
    return captured;
}

void PositionStruct::UndoMovePiece(int mv, int pcCaptured) {
    const int src = cf::SRC(mv);
    const int dst = cf::DST(mv);
    // Must be read before QuickUndo puts the captured piece, or 0, back on dst.
    const int pc = m_squares[dst];
    QuickUndo(src, dst, pcCaptured);
    // Xor and sums undo themselves in any order.
    SubValueHash(dst, pc);
    AddValueHash(src, pc);
    if (pcCaptured != 0) AddValueHash(dst, pcCaptured);
}

void PositionStruct::CompactMoves() {
    // Keep the newest half behind a fresh start marker: repetitions older than that are
    // forgotten, but every recent move can still be taken back.
    constexpr int kKeep = MAX_MOVES / 2 - 1;
    // If MAX_MOVES were 256 and the list full, kKeep would be 127 and first 129: records 129..255
    // move to 1..127 and the count becomes 128.
    const int first = m_moveCount - kKeep;
    std::memmove(&m_moves[1], &m_moves[first], kKeep * sizeof(MoveRecord));
    // Record first - 1 lies just above the slots overwritten by the copy, so it is still intact.
    // Its check flag and the key before the oldest kept move describe the position the new marker
    // stands for.
    m_moves[0].Set(0, 0, m_moves[first - 1].check != 0, m_moves[1].key);
    m_moveCount = kKeep + 1;
}

// Expects a move the piece can make, since only the king's safety is tested. On false the position
// is as before; on true one UndoMakeMove takes the move back.
bool PositionStruct::MakeMove(int mv) {
    cf::SETRESET(0);
    // Each record keeps the hash from before its move, which RepStatus relies on when it compares
    // positions.
    const std::uint32_t key = m_zobrist.key;
    // The check test needs only the squares: values and hash follow once the move stands.
    const int src = cf::SRC(mv);
    const int dst = cf::DST(mv);
    const int pc = m_squares[src];
    const int captured = QuickMove(src, dst);
    // m_side has not changed yet, so this tests the mover's own king.
    if (Checked()) {
        QuickUndo(src, dst, captured);
        return false;
    }
    MoveValueHash(src, dst, pc, captured);
    ChangeSide();
    // Room must be made before the write below. The Checked call there runs after ChangeSide, so
    // it records whether the move gives check.
    if (m_moveCount >= MAX_MOVES) CompactMoves();
    m_moves[m_moveCount].Set(mv, captured, Checked(), key);
    ++m_moveCount;
    ++m_distance;
    return true;
}

// Lowering the count first makes it the index of the record to undo. The record was written last,
// so its squares match the board.
void PositionStruct::UndoMakeMove() {
    if (m_moveCount <= 1) return;  // nothing but the start marker
    --m_distance;
    --m_moveCount;
    ChangeSide();
    const MoveRecord& r = m_moves[m_moveCount];
    if (r.move != 0) UndoMovePiece(r.move, r.captured);  // a null move has nothing to undo
}

// Passes the turn. The stored move 0 ends the backward scan in RepStatus, so no repetition is
// found across a pass.
void PositionStruct::NullMove() {
    const std::uint32_t key = m_zobrist.key;
    ChangeSide();
    if (m_moveCount >= MAX_MOVES) CompactMoves();
    m_moves[m_moveCount].Set(0, 0, false, key);
    ++m_moveCount;
    ++m_distance;
}

// Does not look at the record, so the latest entry must be a null move; after a real move the
// piece would stay where it went.
void PositionStruct::UndoNullMove() {
    if (m_moveCount <= 1) return;
    --m_distance;
    --m_moveCount;
    ChangeSide();
}

// Takes back one move of each side, so the same side is to move again. That needs the marker plus
// two records, hence 3. If either move captured, nothing changes and the result is false.
bool PositionStruct::ResetOneStep() {
    if (m_moveCount < 3) return false;
    if (m_moves[m_moveCount - 1].captured != 0 || m_moves[m_moveCount - 2].captured != 0)
        return false;
    UndoMakeMove();
    UndoMakeMove();
    return true;
}

int PositionStruct::FindKing(int side) const {
    const int king = cf::SIDE_TAG(side) + PIECE_KING;
    const int kept = m_kingSq[side];
    // The remembered square is checked against the board because capturing a king leaves it
    // pointing at the capturing piece. QuickUndo puts the king back and the entry holds again.
    if (kept != 0 && m_squares[kept] == king) return kept;
    // A board with a second king of a side (level files are not checked for it): the first
    // one in palace order, as a scan finds it.
    for (int sq : kFortSquares)
        if (m_squares[sq] == king) return sq;
    for (int sq = 0; sq < 256; ++sq)
        if (m_squares[sq] == king) return sq;
    return -1;
}

// sqKing must be on the playing area, so that the neighbour offsets stay inside the array.
bool PositionStruct::SquareAttacked(int sqKing, int side) const {
    const int opp = cf::OPP_SIDE_TAG(side);
    const std::uint8_t* b = m_squares;
    // Pawns: ahead of the king or beside it.
    if (b[cf::SQUARE_FORWARD(sqKing, side)] == opp + PIECE_PAWN) return true;
    if (b[sqKing - 1] == opp + PIECE_PAWN || b[sqKing + 1] == opp + PIECE_PAWN) return true;
    // Knights through an empty diagonal neighbour.
    for (int i = 0; i < 4; ++i) {
        // The knight's leg lies next to the knight, hence diagonal to the king: a knight on 0xa6
        // reaches a king on 0xc7 only if 0xb6 is empty. Row i of ccKnightCheckDelta must belong to
        // entry i of ccAdvisorDelta.
        if (b[sqKing + cf::ccAdvisorDelta[i]] != 0) continue;
        for (int j = 0; j < 2; ++j) {
            if (b[sqKing + cf::ccKnightCheckDelta[i][j]] == opp + PIECE_KNIGHT) return true;
        }
    }
    return FileAttacked(sqKing, opp) || RankAttacked(sqKing, opp);
}

// opp is the side tag, 8 or 16, not the side number. A cannon attacks only as the second piece
// met, with the first as its screen.
bool PositionStruct::RankAttacked(int sqKing, int opp) const {
    const SlideHit& h = rankHit(m_bitRank, sqKing);
    const int base = sqKing & 0xf0;
    for (int way = 0; way < 2; ++way) {
        if (h.first[way] != 0) {
            const int pc = m_squares[base + h.first[way]];
            if (pc == opp + PIECE_ROOK || pc == opp + PIECE_KING) return true;
        }
        if (h.second[way] != 0 && m_squares[base + h.second[way]] == opp + PIECE_CANNON)
            return true;
    }
    return false;
}

// Counting the enemy king as an attacker enforces the facing-kings rule: with kings on 0xc7 and
// 0x37 and nothing between, first[0] is 3, giving 7 + 0x30 = 0x37. A single piece between them
// ends the attack.
bool PositionStruct::FileAttacked(int sqKing, int opp) const {
    const SlideHit& h = fileHit(m_bitFile, sqKing);
    const int x = sqKing & 15;
    for (int way = 0; way < 2; ++way) {
        if (h.first[way] != 0) {
            const int pc = m_squares[x + (h.first[way] << 4)];
            if (pc == opp + PIECE_ROOK || pc == opp + PIECE_KING) return true;
        }
        if (h.second[way] != 0 && m_squares[x + (h.second[way] << 4)] == opp + PIECE_CANNON)
            return true;
    }
    return false;
}

// Leaves values and hash behind. Follow it with MoveValueHash to keep the move, or with QuickUndo
// to drop it.
int PositionStruct::QuickMove(int src, int dst) {
    const int captured = m_squares[dst];
    const int pc = m_squares[src];
    m_squares[dst] = static_cast<std::uint8_t>(pc);
    m_squares[src] = 0;
    m_bitRank[src >> 4] ^= static_cast<std::uint16_t>(1u << (src & 15));
    m_bitFile[src & 15] ^= static_cast<std::uint16_t>(1u << (src >> 4));
    // On a capture dst was occupied and stays so; toggling its bits would mark it empty.
    if (captured == 0) {
        m_bitRank[dst >> 4] ^= static_cast<std::uint16_t>(1u << (dst & 15));
        m_bitFile[dst & 15] ^= static_cast<std::uint16_t>(1u << (dst >> 4));
    }
    if ((pc & 7) == PIECE_KING && m_kingSq[pc >> 4] == src)
        m_kingSq[pc >> 4] = static_cast<std::uint8_t>(dst);
    return captured;
}

// captured must be what QuickMove returned for this move: it restores the square and also tells
// whether the bits of dst have to be cleared.
void PositionStruct::QuickUndo(int src, int dst, int captured) {
    const int pc = m_squares[dst];
    m_squares[src] = static_cast<std::uint8_t>(pc);
    m_squares[dst] = static_cast<std::uint8_t>(captured);
    m_bitRank[src >> 4] ^= static_cast<std::uint16_t>(1u << (src & 15));
    m_bitFile[src & 15] ^= static_cast<std::uint16_t>(1u << (src >> 4));
    if (captured == 0) {
        m_bitRank[dst >> 4] ^= static_cast<std::uint16_t>(1u << (dst & 15));
        m_bitFile[dst & 15] ^= static_cast<std::uint16_t>(1u << (dst >> 4));
    }
    if ((pc & 7) == PIECE_KING && m_kingSq[pc >> 4] == dst)
        m_kingSq[pc >> 4] = static_cast<std::uint8_t>(src);
}

bool PositionStruct::Checked() const {
    const int sqKing = FindKing(m_side);
    return sqKing >= 0 && SquareAttacked(sqKing, m_side);
}

// Tries the move on the board and restores it, leaving the side, values, hash and history alone.
// The king tested is that of the side to move.
bool PositionStruct::MoveKeepsKingSafe(int mv) {
    const int src = cf::SRC(mv);
    const int dst = cf::DST(mv);
    const int captured = QuickMove(src, dst);
    const bool safe = !Checked();
    QuickUndo(src, dst, captured);
    return safe;
}

// Gives the number of generated moves that MakeMove would accept, but runs the full check test
// only where the king could be affected.
int PositionStruct::CountLegalMoves() {
    int mvs[MAX_GEN_MOVES];
    const int n = GenerateMoves(mvs, false);
    const int sqKing = FindKing(m_side);
    // Without a king no move can fail the check test, so all of them count.
    if (sqKing < 0) return n;
    // When already in check, a move must also answer the attack, so the shortcuts below do not
    // hold.
    if (SquareAttacked(sqKing, m_side)) {
        int count = 0;
        for (int i = 0; i < n; ++i) count += MoveKeepsKingSafe(mvs[i]) ? 1 : 0;
        return count;
    }
    // Not in check: a move other than the king's can only expose the king by emptying its
    // source (a line or a knight's leg) or by filling its destination (a cannon's screen).
    // Pawn attacks do not depend on the other pieces.
    const int opp = cf::OPP_SIDE_TAG(m_side);
    const int king = cf::SIDE_TAG(m_side) + PIECE_KING;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const int mv = mvs[i];
        const int src = cf::SRC(mv);
        const int dst = cf::DST(mv);
        if (m_squares[src] == king) {
            count += MoveKeepsKingSafe(mv) ? 1 : 0;
            continue;
        }
        // Say the king is on 0xc7, its rook on 0xb7 and an enemy rook on 0x67. Moving 0xb7 to 0xb3
        // starts on the king's file and opens it, so it is not counted; 0xb7 to 0x97 still blocks
        // and is.
        const bool srcLine = cf::SAME_RANK(src, sqKing) || cf::SAME_FILE(src, sqKing);
        const bool dstLine = cf::SAME_RANK(dst, sqKing) || cf::SAME_FILE(dst, sqKing);
        bool srcLeg = false;
        for (int j = 0; j < 4; ++j) srcLeg = srcLeg || src == sqKing + cf::ccAdvisorDelta[j];
        if (!srcLine && !dstLine && !srcLeg) {
            ++count;
            continue;
        }
        const int captured = QuickMove(src, dst);
        bool attacked =
            (srcLine || dstLine) && (RankAttacked(sqKing, opp) || FileAttacked(sqKing, opp));
        // Only the leg that was just emptied can open a new knight attack, so the two knight
        // squares behind it are enough.
        if (!attacked && srcLeg) {
            for (int j = 0; j < 4; ++j) {
                if (src != sqKing + cf::ccAdvisorDelta[j]) continue;
                attacked = m_squares[sqKing + cf::ccKnightCheckDelta[j][0]] == opp + PIECE_KNIGHT ||
                           m_squares[sqKing + cf::ccKnightCheckDelta[j][1]] == opp + PIECE_KNIGHT;
            }
        }
        QuickUndo(src, dst, captured);
        count += attacked ? 0 : 1;
    }
    return count;
}

// Tests how the piece moves, not whether the own king is left attacked; MakeMove does that.
bool PositionStruct::LegalMove(int mv) const {
    // A move is a source and a destination byte; anything wider names no square.
    if (mv < 0 || mv > 0xFFFF) return false;
    const int src = cf::SRC(mv);
    const int dst = cf::DST(mv);
    if (!cf::IN_BOARD(src) || !cf::IN_BOARD(dst)) return false;
    const int self = cf::SIDE_TAG(m_side);
    const int pcSrc = m_squares[src];
    // An empty square has neither tag bit and a piece carries only its own side's, so this rejects
    // empty and enemy sources together.
    if ((pcSrc & self) == 0) return false;
    const int pcDst = m_squares[dst];
    if ((pcDst & self) != 0) return false;

    switch (pcSrc - self) {
        case PIECE_KING:
            return cf::IN_FORT(dst) && cf::KING_SPAN(src, dst);
        case PIECE_ADVISOR:
            return cf::IN_FORT(dst) && cf::ADVISOR_SPAN(src, dst);
        case PIECE_BISHOP: {
            if (!cf::BISHOP_SPAN(src, dst)) return false;
            const int eye = cf::BISHOP_PIN(src, dst);
            return cf::HOME_HALF(dst, m_side) && cf::HOME_HALF(eye, m_side) && m_squares[eye] == 0;
        }
        case PIECE_KNIGHT: {
            // A leg equal to src is taken to mean that the two squares are not a knight's step
            // apart.
            const int leg = cf::KNIGHT_PIN(src, dst);
            return leg != src && m_squares[leg] == 0;
        }
        case PIECE_ROOK:
        case PIECE_CANNON: {
            int d;
            if (cf::SAME_RANK(src, dst)) {
                d = dst < src ? -1 : 1;
            } else if (cf::SAME_FILE(src, dst)) {
                d = dst < src ? -16 : 16;
            } else {
                return false;
            }
            // Walks to dst or the first piece, whichever comes first. Both squares share a line,
            // so the walk cannot miss dst.
            int sq = src + d;
            while (sq != dst && m_squares[sq] == 0) sq += d;
            if (sq == dst) return pcDst == 0 || pcSrc - self == PIECE_ROOK;
            // Here sq is a screen before dst. In the start position the cannon on 0xa4 takes the
            // knight on 0x34: the walk stops at 0x54, steps over it and reaches 0x34 with nothing
            // else between.
            if (pcDst == 0 || pcSrc - self != PIECE_CANNON) return false;
            sq += d;
            while (sq != dst && m_squares[sq] == 0) sq += d;
            return sq == dst;
        }
        case PIECE_PAWN:
            // A sideways step stays on its rank, so testing dst gives the same half as testing
            // src.
            if (cf::AWAY_HALF(dst, m_side) && (dst == src - 1 || dst == src + 1)) return true;
            return dst == cf::SQUARE_FORWARD(src, m_side);
        default:
            return false;
    }
}

int PositionStruct::GenerateMoves(int* mvs, bool capturesOnly) const {
    return Generate(m_side, mvs, capturesOnly, 0, 255);
}

// Lists the moves of one square for the given side, whoever is to move. Equal bounds select the
// single-square path in GenerateT.
int PositionStruct::GenerateMoves(int* mvs, int sq, int side) const {
    if (sq < 0 || sq > 255 || side < 0 || side > 1) return 0;
    return Generate(side, mvs, false, sq, sq);
}

int PositionStruct::Generate(int side, int* mvs, bool capturesOnly, int from, int to) const {
    return capturesOnly ? GenerateT<true>(side, mvs, from, to)
                        : GenerateT<false>(side, mvs, from, to);
}

// Lists moves without regard to the king's safety. mvs needs room for MAX_GEN_MOVES entries;
// further moves are dropped.
template <bool capturesOnly>
int PositionStruct::GenerateT(int side, int* mvs, int from, int to) const {
    const int self = cf::SIDE_TAG(side);
    const int opp = cf::OPP_SIDE_TAG(side);
    const std::uint8_t* b = m_squares;
    int n = 0;
    // Plain steps: an empty square (unless captures only) or an opponent's piece.
    auto step = [&](int src, int dst) {
        // Squares off the playing area hold 0 and look empty, so callers must check dst first.
        const int pc = b[dst];
        if (capturesOnly ? (pc & opp) != 0 : (pc & self) == 0) {
            if (n < MAX_GEN_MOVES) mvs[n++] = cf::MOVE(src, dst);
        }
    };
    auto add = [&](int src, int dst) {
        if (n < MAX_GEN_MOVES) mvs[n++] = cf::MOVE(src, dst);
    };
    // What a rook (the first piece) or a cannon (the second) takes along its lines, in the
    // order of the king steps: up the file, left, right, down the file.
    auto slideCaptures = [&](int src, bool cannon) {
        const SlideHit& f = fileHit(m_bitFile, src);
        const SlideHit& r = rankHit(m_bitRank, src);
        const int x = src & 15;
        const int rankBase = src & 0xf0;
        const int targets[4] = {
            cannon ? f.second[0] : f.first[0],
            cannon ? r.second[0] : r.first[0],
            cannon ? r.second[1] : r.first[1],
            cannon ? f.second[1] : f.first[1],
        };
        for (int i = 0; i < 4; ++i) {
            if (targets[i] == 0) continue;
            // Entries 0 and 3 are ranks on the file, entries 1 and 2 are files on the rank. For a
            // cannon on 0xa4 with a second hit at rank 3, dst is 4 + 0x30 = 0x34.
            const int dst = i == 0 || i == 3 ? x + (targets[i] << 4) : rankBase + targets[i];
            if ((b[dst] & opp) != 0) add(src, dst);
        }
    };

    auto piece = [&](int src) {
        const int pc = b[src];
        switch (pc - self) {
            case PIECE_KING:
                for (int d : cf::ccKingDelta)
                    if (cf::IN_FORT(src + d)) step(src, src + d);
                break;
            case PIECE_ADVISOR:
                for (int d : cf::ccAdvisorDelta)
                    if (cf::IN_FORT(src + d)) step(src, src + d);
                break;
            case PIECE_BISHOP:
                for (int d : cf::ccAdvisorDelta) {
                    const int eye = src + d;
                    const int dst = eye + d;
                    // The midpoint must be empty, and the home-half tests keep the bishop on its
                    // side of the river.
                    if (cf::IN_BOARD(eye) && cf::HOME_HALF(eye, side) && b[eye] == 0 &&
                        cf::IN_BOARD(dst) && cf::HOME_HALF(dst, side))
                        step(src, dst);
                }
                break;
            case PIECE_KNIGHT:
                for (int i = 0; i < 4; ++i) {
                    // A blocked leg rules out both jumps through it. Row i of ccKnightDelta must
                    // therefore belong to direction i of ccKingDelta.
                    if (b[src + cf::ccKingDelta[i]] != 0) continue;
                    for (int j = 0; j < 2; ++j) {
                        const int dst = src + cf::ccKnightDelta[i][j];
                        if (cf::IN_BOARD(dst)) step(src, dst);
                    }
                }
                break;
            case PIECE_ROOK:
                if constexpr (capturesOnly) {
                    slideCaptures(src, false);
                    break;
                }
                for (int d : cf::ccKingDelta) {
                    int dst = src + d;
                    for (; cf::IN_BOARD(dst) && b[dst] == 0; dst += d)
                        if (!capturesOnly) add(src, dst);
                    if (cf::IN_BOARD(dst) && (b[dst] & opp) != 0) add(src, dst);
                }
                break;
            case PIECE_CANNON:
                if constexpr (capturesOnly) {
                    slideCaptures(src, true);
                    break;
                }
                for (int d : cf::ccKingDelta) {
                    int dst = src + d;
                    for (; cf::IN_BOARD(dst) && b[dst] == 0; dst += d)
                        if (!capturesOnly) add(src, dst);
                    // The line ended without a screen, so there is nothing to capture this way.
                    if (!cf::IN_BOARD(dst)) continue;
                    dst += d;  // over the screen
                    while (cf::IN_BOARD(dst) && b[dst] == 0) dst += d;
                    if (cf::IN_BOARD(dst) && (b[dst] & opp) != 0) add(src, dst);
                }
                break;
            case PIECE_PAWN: {
                const int fwd = cf::SQUARE_FORWARD(src, side);
                // On the last rank the forward square is off the board, and only the sideways
                // steps remain.
                if (cf::IN_BOARD(fwd)) step(src, fwd);
                if (cf::AWAY_HALF(src, side)) {
                    if (cf::IN_BOARD(src - 1)) step(src, src - 1);
                    if (cf::IN_BOARD(src + 1)) step(src, src + 1);
                }
                break;
            }
            default:
                break;
        }
    };

    if (from == to) {
        if ((b[from] & self) != 0) piece(from);
        return n;
    }
    // Eight squares at a time: the side tag bit of each byte picks out the own pieces, in
    // square order. Pieces stand only on the playing area (0x33..0xcb).
    static_assert(std::endian::native == std::endian::little);
    // With self 8 each byte is masked by 0x08, so an own piece leaves exactly one bit while empty
    // squares and enemy pieces leave none.
    const std::uint64_t tagBits = 0x0101010101010101ULL * static_cast<std::uint64_t>(self);
    for (int base = std::max(from, 0x30) & ~7; base <= std::min(to, 0xcf); base += 8) {
        std::uint64_t word;
        std::memcpy(&word, b + base, sizeof(word));
        word &= tagBits;
        while (word != 0) {
            const int bit = std::countr_zero(word);
            word &= word - 1;
            // Dividing the bit number by 8 gives the byte: an own piece at base + 3 with tag 8
            // sets bit 27, and 27 >> 3 is 3. This depends on little-endian order.
            const int src = base + (bit >> 3);
            if (src >= from && src <= to) piece(src);
        }
    }
    return n;
}

// True when the side to move has no legal move, whether or not it is in check. It stops at the
// first move that keeps the king safe.
bool PositionStruct::IsMate() {
    int mvs[MAX_GEN_MOVES];
    const int n = GenerateMoves(mvs, false);
    for (int i = 0; i < n; ++i)
        if (MoveKeepsKingSafe(mvs[i])) return false;
    return true;
}

// Returns 0 if the position did not recur, else 1, plus 2 if all scanned own moves gave check,
// plus 4 if all the opponent's did. recur is how many earlier occurrences to find; 0 or less finds
// none.
int PositionStruct::RepStatus(int recur) const {
    bool ownSide = false;  // the last record is the opponent's move
    bool ownPerpCheck = true;
    bool oppPerpCheck = true;
    for (int i = m_moveCount - 1; i >= 0; --i) {
        const MoveRecord& r = m_moves[i];
        // A capture cannot be reversed by later moves, so no older position can match. Move 0 is a
        // null move or the start marker.
        if (r.move == 0 || r.captured != 0) break;
        if (ownSide) {
            ownPerpCheck = ownPerpCheck && r.check != 0;
            // Keys date from before the move, so only own records describe positions with the same
            // side to move. If both sides step out and back, the fourth record from the end
            // matches; with recur 1 and only the opponent checking throughout, the result is 1 + 4
            // = 5.
            if (r.key == m_zobrist.key && --recur == 0)
                return 1 + (ownPerpCheck ? 2 : 0) + (oppPerpCheck ? 4 : 0);
        } else {
            oppPerpCheck = oppPerpCheck && r.check != 0;
        }
        ownSide = !ownSide;
    }
    return 0;
}
