/*
 * Checks the 16 by 16 board position used for search, mostly by reaching one result along two
 * routes and demanding that they agree. The move generator is held against LegalMove square by
 * square, and the fast perft against a count that makes and takes back each move. Other tests play
 * moves and undo them, then compare hash, piece values and record count with the state before. The
 * rest pin hand-worked numbers for square arithmetic, fen parsing, check, mate and repetition
 * scores. Most positions come from MakePosition; a position built by hand calls InitZobrist before
 * its start-up method.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "MailboxTestUtil.h"
#include "xqengine/MailboxPerft.h"
#include "xqengine/PositionStruct.h"
#include "xqengine/XqFen.h"

using cf = constFunc;

namespace {

// Returns the generator's raw list. A listed move can still be refused by MakeMove, so the length
// is not in general the number of playable moves.
std::vector<int> Generated(const PositionStruct& pos, bool capturesOnly = false) {
    int mvs[MAX_GEN_MOVES];
    const int n = pos.GenerateMoves(mvs, capturesOnly);
    return std::vector<int>(mvs, mvs + n);
}

// Perft by making every move, independent of the generator: every pair of squares that
// LegalMove accepts and MakeMove takes.
std::uint64_t PerftByPairs(PositionStruct& pos, int depth) {
    // Depth 0 counts the position itself as one leaf, so depth 1 yields the number of moves
    // MakeMove takes.
    if (depth == 0) return 1;
    std::uint64_t total = 0;
    for (int src = 0; src < 256; ++src) {
        // Red codes start at 8 and black ones at 16, so one bit test against the side tag skips
        // empty squares and the other side's men alike.
        if (!cf::IN_BOARD(src) || (pos.m_squares[src] & cf::SIDE_TAG(pos.m_side)) == 0) continue;
        for (int dst = 0; dst < 256; ++dst) {
            if (!cf::IN_BOARD(dst) || !pos.LegalMove(cf::MOVE(src, dst))) continue;
            // A refused move has already been put back by MakeMove. Undoing here as well would
            // take back the move of the level above.
            if (!pos.MakeMove(cf::MOVE(src, dst))) continue;
            total += PerftByPairs(pos, depth - 1);
            pos.UndoMakeMove();
        }
    }
    return total;
}

// Positions that stress each rule: facing kings, cannon screens, knight legs, pawns over the
// river, pinned pieces and checks.
const char* const kTricky[] = {
    "4k4/9/9/9/9/9/9/9/9/4K4 w",                                           // kings face
    "3k5/9/9/9/9/9/9/9/4R4/4K4 b",                                         // rook shields
    "4k4/4a4/9/9/4C4/9/9/4c4/9/3K5 w",                                     // cannon screens
    "2b1k4/4a4/4n4/9/9/2N6/3n5/9/4A4/3AK4 w",                              // knight legs
    "3k5/9/9/2P1P1P2/9/p1p1p4/9/9/9/5K3 w",                                // pawns across
    "3k5/9/9/2P1P1P2/9/p1p1p4/9/9/9/5K3 b",                                //
    "r1bakab1r/9/1cn3nc1/p1p1p1p1p/9/2P6/P3P1P1P/1CN1C1N2/9/R1BAKAB1R b",  // middle game
    "2bakab2/9/2n1c1n2/p3p3p/2p3R2/9/P1r1P3P/2N1C1N2/4A4/2BAK1B2 w",       //
    "4k4/9/4c4/9/9/9/9/4R4/4A4/4K4 b",                                     // pinned screen
};

}  // namespace

// Squares are x + 16 * y with files 3 to 11 and rows 3 to 12, and a move is source + 256 *
// destination. So 0x37 to 0xc7 packs to 0xc737, mirroring turns file 3 into 14 - 3 = 11, and
// flipping gives 254 - 0x33 = 0xcb.
TEST(ConstFunc, SquareAndMoveArithmetic) {
    EXPECT_EQ(cf::MOVE(0x37, 0xc7), 0xc737);
    EXPECT_EQ(cf::SRC(0xc737), 0x37);
    EXPECT_EQ(cf::DST(0xc737), 0xc7);
    EXPECT_EQ(cf::SQUARE_FLIP(0x33), 0xcb);
    EXPECT_EQ(cf::MIRROR_SQUARE(cf::COORD_XY(3, 9)), cf::COORD_XY(11, 9));
    // Red moves towards lower rows and black towards higher ones. The river lies between rows 7
    // and 8, so row 8 is home for red and row 7 is home for black.
    EXPECT_EQ(cf::SQUARE_FORWARD(0x97, 0), 0x87);
    EXPECT_EQ(cf::SQUARE_FORWARD(0x67, 1), 0x77);
    EXPECT_TRUE(cf::HOME_HALF(0x87, 0));
    EXPECT_TRUE(cf::AWAY_HALF(0x77, 0));
    EXPECT_TRUE(cf::HOME_HALF(0x77, 1));
    // The leg is the neighbour of the source along the longer part of the jump. An offset of -33
    // is two rows up and one file left, so the leg is at -16; +14 is one row down and two files
    // left, so it is at -1.
    EXPECT_EQ(cf::KNIGHT_PIN(0x97, 0x97 - 33), 0x97 - 16);
    EXPECT_EQ(cf::KNIGHT_PIN(0x97, 0x97 + 14), 0x97 - 1);
    EXPECT_EQ(cf::KNIGHT_PIN(0x97, 0x97 + 16), 0x97);  // not a knight step
    int board = 0;
    int fort = 0;
    for (int sq = 0; sq < 256; ++sq) {
        board += cf::IN_BOARD(sq);
        fort += cf::IN_FORT(sq);
    }
    // 9 files by 10 rows make 90 squares, and two palaces of 3 by 3 make 18.
    EXPECT_EQ(board, 90);
    EXPECT_EQ(fort, 18);
}

// The tables are written from red's point of view, with row 12 as the home rank. Off-board entries
// must be zero and each row must read the same from both ends, so that mirroring a position leaves
// its value unchanged.
TEST(PiecePosValue, SymmetricZeroOffBoardAndAnchored) {
    for (int k = 0; k < 7; ++k) {
        for (int sq = 0; sq < 256; ++sq) {
            if (!cf::IN_BOARD(sq)) {
                EXPECT_EQ(cucvlPiecePos[k][sq], 0) << k << " " << sq;
            } else {
                EXPECT_EQ(cucvlPiecePos[k][sq], cucvlPiecePos[k][cf::MIRROR_SQUARE(sq)])
                    << k << " " << sq;
            }
        }
    }
    EXPECT_EQ(cucvlPiecePos[PIECE_KING][cf::COORD_XY(7, 12)], 15);
    EXPECT_EQ(cucvlPiecePos[PIECE_ADVISOR][cf::COORD_XY(7, 11)], 23);
    EXPECT_EQ(cucvlPiecePos[PIECE_BISHOP][cf::COORD_XY(7, 10)], 23);
    EXPECT_EQ(cucvlPiecePos[PIECE_ROOK][cf::COORD_XY(7, 4)], 233);
    EXPECT_EQ(cucvlPiecePos[PIECE_KNIGHT][cf::COORD_XY(5, 12)], 90);
    EXPECT_EQ(cucvlPiecePos[PIECE_CANNON][cf::COORD_XY(6, 12)], 99);
    EXPECT_EQ(cucvlPiecePos[PIECE_PAWN][cf::COORD_XY(7, 4)], 44);
    EXPECT_EQ(cucvlPiecePos[PIECE_PAWN][cf::COORD_XY(7, 9)], 15);
    // File 4 on row 9 lies between two pawn starting points. A red pawn cannot reach it, because
    // it steps sideways only after crossing the river.
    EXPECT_EQ(cucvlPiecePos[PIECE_PAWN][cf::COORD_XY(4, 9)], 0);
}

TEST(Fen, ParsesAndRejects) {
    XqFenBoard board;
    ASSERT_TRUE(ParseXqFen("startpos", board));
    // Row 0 of the cells is the first fen field, black's back rank, so red's pieces are found in
    // rows 7 and 9.
    EXPECT_EQ(board.cells[0][4], 'k');
    EXPECT_EQ(board.cells[9][0], 'R');
    EXPECT_EQ(board.cells[7][1], 'C');
    EXPECT_FALSE(board.blackToMove);
    ASSERT_TRUE(ParseXqFen("4k4/9/9/9/9/9/9/9/9/4K4 b - - 0 1", board));
    EXPECT_TRUE(board.blackToMove);
    std::string error;
    // In order: an empty string, nine ranks, a rank ten files wide, eleven ranks, an unknown piece
    // letter and an unknown side letter.
    for (const char* bad :
         {"", "4k4/9/9/9/9/9/9/9/9 w", "4k5/9/9/9/9/9/9/9/9/4K4 w", "4k4/9/9/9/9/9/9/9/9/4K4/9 w",
          "4x4/9/9/9/9/9/9/9/9/4K4 w", "4k4/9/9/9/9/9/9/9/9/4K4 x"}) {
        EXPECT_FALSE(ParseXqFen(bad, board, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Position, StartPositionMoves) {
    auto pos = MakePosition("startpos");
    EXPECT_EQ(pos->Evaluate(), 3);
    // By hand: 5 pawn moves, 12 for each cannon, 2 for each rook, knight and bishop, 1 for each
    // advisor and 1 for the king, so 5 + 24 + 12 + 2 + 1 = 44.
    EXPECT_EQ(Generated(*pos).size(), 44u);
    // The only captures are by the cannons, each jumping the enemy cannon on its file to take the
    // knight behind it.
    const std::vector<int> caps = Generated(*pos, true);
    EXPECT_EQ(std::set<int>(caps.begin(), caps.end()),
              (std::set<int>{Mv("b2", "b9"), Mv("h2", "h9")}));
    pos->ChangeSide();
    EXPECT_EQ(Generated(*pos).size(), 44u);
    EXPECT_EQ(Generated(*pos, true).size(), 2u);
}

TEST(Position, MoveValuesWiderThanSixteenBitsAreNeverLegal) {
    auto pos = MakePosition("startpos");
    const int knight = Mv("b0", "c2");
    ASSERT_TRUE(pos->LegalMove(knight));
    // The low sixteen bits name a legal move; the rest would point MakeMove past the board.
    for (int mv : {0x133c3, knight | 0x10000, knight | (1 << 30), -1, -knight, INT_MIN})
        EXPECT_FALSE(pos->LegalMove(mv)) << std::hex << mv;
}

TEST(Position, PerftFromStart) {
    auto pos = MakePosition("startpos");
    const std::uint64_t key = pos->m_zobrist.key;
    EXPECT_EQ(MailboxPerft(*pos, 1), 44u);
    EXPECT_EQ(MailboxPerft(*pos, 2), 1920u);
    EXPECT_EQ(MailboxPerft(*pos, 3), 79666u);
    EXPECT_EQ(MailboxPerft(*pos, 4), 3290240u);
    EXPECT_EQ(pos->m_zobrist.key, key);
    // The count is 1 and not 0 at the root because record 0 is a start marker.
    EXPECT_EQ(pos->m_moveCount, 1);
}

// Each expected count is the sum of the moves of the single men. In the fourth case the knight has
// d1, the pawn one step and the king d1, while e0 would face the black king: 1 + 1 + 1. In the
// first case the king taking its opposite along the open file is not counted as a move.
TEST(Position, TrickyPositionsByHand) {
    struct Case {
        const char* fen;
        std::uint64_t leaves;
    };
    const Case cases[] = {
        // Facing kings: e1-e2 stays on the open file; d1 and f1 only.
        {"4k4/9/9/9/9/9/9/9/9/4K4 w", 2},
        // The pawn on e6 is over the river (forward, left, right); the king d1-e1 is screened.
        {"4k4/9/9/9/4P4/9/9/9/9/3K5 w", 5},
        // An unmoved pawn only goes forward; it still screens d0-e0.
        {"4k4/9/9/9/9/9/4P4/9/9/3K5 w", 1 + 2},
        // Knight on b1 with its b2 leg blocked: a3 and c3 are gone, only d2 is left.
        {"4k4/9/9/9/9/9/9/9/1P7/1N1K5 w", 1 + 1 + 1},
        // The rook on e1 is pinned on the e-file: it can only take the pinning rook; the
        // advisor is stuck, the king goes to f0.
        {"4k4/9/9/9/9/9/9/4r4/4R4/3AK4 w", 1 + 1},
    };
    for (const Case& c : cases) {
        auto pos = MakePosition(c.fen);
        EXPECT_EQ(MailboxPerft(*pos, 1), c.leaves) << c.fen;
        EXPECT_EQ(PerftByPairs(*pos, 1), c.leaves) << c.fen;
    }
}

TEST(Position, GeneratorAgreesWithMoveRules) {
    for (const char* fen : kTricky) {
        // Every position is tried with both sides to move, whatever side its fen names, so each
        // rule is exercised for red and for black.
        for (int side = 0; side < 2; ++side) {
            auto pos = MakePosition(fen);
            if (pos->m_side != side) {
                pos->ChangeSide();
                pos->SetIrrev();
            }
            std::set<int> generated;
            for (int mv : Generated(*pos)) {
                EXPECT_TRUE(pos->LegalMove(mv)) << fen << " " << std::hex << mv;
                // The insert fails on a move already in the set, which catches duplicates that the
                // set comparison below would hide.
                EXPECT_TRUE(generated.insert(mv).second)
                    << fen << " listed twice " << std::hex << mv;
            }
            std::set<int> captures;
            for (int mv : Generated(*pos, true)) captures.insert(mv);
            for (int src = 0; src < 256; ++src) {
                if (!cf::IN_BOARD(src)) continue;
                for (int dst = 0; dst < 256; ++dst) {
                    const int mv = cf::MOVE(src, dst);
                    if (!cf::IN_BOARD(dst)) {
                        // Targets off the board are only sampled, at each index divisible by
                        // seven.
                        if (dst % 7 == 0) {
                            EXPECT_FALSE(pos->LegalMove(mv));
                        }
                        continue;
                    }
                    const bool legal = pos->LegalMove(mv);
                    // Comparing for equality works in both directions: a legal move missing from
                    // the list fails, and so does a listed move that LegalMove rejects.
                    EXPECT_EQ(legal, generated.count(mv) == 1) << fen << " " << std::hex << mv;
                    const bool capture = legal && pos->m_squares[dst] != 0;
                    EXPECT_EQ(capture, captures.count(mv) == 1) << fen << " " << std::hex << mv;
                }
                // The per-square generator lists the same moves of one piece, for either side.
                int one[MAX_GEN_MOVES];
                // For an empty square or a man of the other side both counts must be 0.
                const int n = pos->GenerateMoves(one, src, side);
                for (int i = 0; i < n; ++i) EXPECT_EQ(cf::SRC(one[i]), src);
                const auto count = std::count_if(generated.begin(), generated.end(),
                                                 [src](int mv) { return cf::SRC(mv) == src; });
                EXPECT_EQ(n, count) << fen << " square " << src;
            }
        }
    }
}

// Both counts run on one object, so the second is right only if MailboxPerft leaves the position
// as it found it.
TEST(Position, FastLeafCountMatchesMakeMove) {
    for (const char* fen : kTricky) {
        auto pos = MakePosition(fen);
        const std::uint64_t fast = MailboxPerft(*pos, 3);
        EXPECT_EQ(fast, PerftByPairs(*pos, 3)) << fen;
    }
}

TEST(Position, PerSquareGenerator) {
    auto pos = MakePosition("4k4/9/9/9/4P4/9/2P6/9/9/3K5 b");
    int mvs[MAX_GEN_MOVES];
    // Red pieces, asked for while black is to move.
    EXPECT_EQ(pos->GenerateMoves(mvs, Sq("e5"), 0), 3);
    EXPECT_EQ(pos->GenerateMoves(mvs, Sq("c3"), 0), 1);
    EXPECT_EQ(mvs[0], Mv("c3", "c4"));
    EXPECT_EQ(pos->GenerateMoves(mvs, Sq("e5"), 1), 0);  // not black's piece
    EXPECT_EQ(pos->GenerateMoves(mvs, Sq("e4"), 0), 0);  // empty
    EXPECT_EQ(pos->m_side, 1);
}

TEST(Position, KnightLegAndMoveRules) {
    auto pos = MakePosition("4k4/9/9/9/9/9/9/9/1P7/1N1K5 w");
    // The pawn on b1 is the leg for a2 and c2. The jump to d1 uses c0 instead, which is empty.
    EXPECT_FALSE(pos->LegalMove(Mv("b0", "a2")));
    EXPECT_FALSE(pos->LegalMove(Mv("b0", "c2")));
    EXPECT_TRUE(pos->LegalMove(Mv("b0", "d1")));
    EXPECT_FALSE(pos->LegalMove(Mv("d0", "c0")));  // out of the palace
    EXPECT_FALSE(pos->LegalMove(Mv("b1", "b0")));  // own piece
    EXPECT_FALSE(pos->LegalMove(Mv("e9", "e8")));  // not the side to move
}

// Checked answers for the side to move, and facing kings count as a check on either. A knight's
// leg lies beside the knight, not beside the king: from c2 to d0 it is c1, so a man on e1 does not
// matter and one on c1 ends the check.
TEST(Position, CheckDetection) {
    struct Case {
        const char* fen;
        bool checked;
    };
    const Case cases[] = {
        {"4k4/9/9/9/9/9/9/9/9/4K4 w", true},         // kings face
        {"4k4/9/9/9/9/9/9/9/9/4K4 b", true},         //
        {"4k4/9/9/9/9/9/9/9/4A4/4K4 w", false},      // screened
        {"4k4/9/9/9/9/9/9/9/4p4/3K5 w", false},      // pawn beside, not ahead
        {"4k4/9/9/9/9/9/9/9/3p5/3K5 w", true},       // pawn ahead
        {"4k4/9/9/9/9/9/9/9/9/2pK5 w", true},        // pawn beside
        {"4k4/9/9/9/9/9/9/2n6/9/3K5 w", true},       // knight
        {"4k4/9/9/9/9/9/9/2n6/4P4/3K5 w", true},     // a piece off the leg changes nothing
        {"4k4/9/9/9/9/9/9/2n6/2P6/3K5 w", false},    // the leg c1 is blocked
        {"4k4/9/9/9/9/9/9/3c5/3P5/3K5 w", true},     // cannon over a screen
        {"4k4/9/9/9/9/9/3c5/3P5/3P5/3K5 w", false},  // two screens
    };
    for (const Case& c : cases) {
        auto pos = MakePosition(c.fen);
        EXPECT_EQ(pos->Checked(), c.checked) << c.fen;
    }
}

TEST(Position, MateDetection) {
    // The king on d9 cannot take on d8, which the rook on d7 guards, and e9 would face the red
    // king on e0. In the second position the red king stands on f0, so e9 is a way out.
    auto mated = MakePosition("3k5/3R5/3R5/9/9/9/9/9/9/4K4 b");
    EXPECT_TRUE(mated->IsMate());
    auto free = MakePosition("3k5/9/3R5/9/9/9/9/9/9/5K3 b");
    EXPECT_FALSE(free->IsMate());
}

TEST(Position, MakeUndoRestoresEverything) {
    for (const char* fen : kTricky) {
        auto pos = MakePosition(fen);
        const ZobristStruct zobrist = pos->m_zobrist;
        const int red = pos->m_redValue;
        const int black = pos->m_blackValue;
        for (int mv : Generated(*pos)) {
            if (!pos->MakeMove(mv)) {
                // A refused move has to leave the hash as if it had never been tried, since the
                // loop goes straight on to the next move without an undo.
                EXPECT_EQ(pos->m_zobrist, zobrist);
                continue;
            }
            EXPECT_NE(pos->m_zobrist.key, zobrist.key);
            // Two records: the start marker and the move just made.
            EXPECT_EQ(pos->m_moveCount, 2);
            EXPECT_EQ(pos->m_distance, 1);
            pos->UndoMakeMove();
            EXPECT_EQ(pos->m_zobrist, zobrist);
            EXPECT_EQ(pos->m_redValue, red);
            EXPECT_EQ(pos->m_blackValue, black);
            EXPECT_EQ(pos->m_moveCount, 1);
        }
        // A null move changes only the side to move, yet it must alter the hash, or the same men
        // with the other side to move would share one key.
        pos->NullMove();
        EXPECT_NE(pos->m_zobrist, zobrist);
        pos->UndoNullMove();
        EXPECT_EQ(pos->m_zobrist, zobrist);
    }
}

// The two red moves are swapped around the same black reply, so both paths end in one position.
// The fen gives that position a third time without any moves, which proves the incremental updates
// against a hash built from nothing.
TEST(Position, HashDependsOnPositionNotOnPath) {
    auto a = MakePosition("startpos");
    auto b = MakePosition("startpos");
    ASSERT_TRUE(a->MakeMove(Mv("b2", "e2")));
    ASSERT_TRUE(a->MakeMove(Mv("h9", "g7")));
    ASSERT_TRUE(a->MakeMove(Mv("b0", "c2")));
    ASSERT_TRUE(b->MakeMove(Mv("b0", "c2")));
    ASSERT_TRUE(b->MakeMove(Mv("h9", "g7")));
    ASSERT_TRUE(b->MakeMove(Mv("b2", "e2")));
    EXPECT_EQ(a->m_zobrist, b->m_zobrist);
    EXPECT_EQ(a->m_redValue, b->m_redValue);
    auto c = MakePosition("rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/2N1C2C1/9/R1BAKABNR b");
    EXPECT_EQ(a->m_zobrist, c->m_zobrist);
}

// The side key is drawn first, then the table row by row. After the side key and entry [0][0], the
// loop discards 14 * 256 - 2 = 3582 draws so that the next is the last entry. A change in the
// order or number of draws shifts the later keys and shows here.
TEST(Position, ZobristTablesFollowTheRc4Stream) {
    PositionStruct pos;
    pos.InitZobrist();
    RC4Struct rc4;
    rc4.InitZero();
    ZobristStruct side;
    side.InitRC4(rc4);
    EXPECT_EQ(pos.m_zobristSide, side);
    ZobristStruct first;
    first.InitRC4(rc4);
    EXPECT_EQ(pos.m_zobristTable[0][0], first);
    for (int i = 1; i < 14 * 256 - 1; ++i) first.InitRC4(rc4);
    ZobristStruct last;
    last.InitRC4(rc4);
    EXPECT_EQ(pos.m_zobristTable[13][255], last);
}

TEST(Position, MirrorKeepsSideAndFlipsFiles) {
    auto pos = MakePosition("rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/2N1C2C1/9/R1BAKABNR b");
    // InitZobrist is not called on this object, so Mirror itself has to leave it with a hash equal
    // to that of a position set up from the reflected fen.
    PositionStruct mirrored;
    pos->Mirror(mirrored);
    auto expected =
        MakePosition("r1bakabnr/9/1cn4c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C1N2/9/RNBAKAB1R b");
    EXPECT_EQ(mirrored.m_zobrist, expected->m_zobrist);
    EXPECT_EQ(mirrored.m_side, 1);
    EXPECT_EQ(mirrored.m_moveCount, 1);
}

// Valid codes are 8 to 14 for red and 16 to 22 for black, so 15 and 23 fall just past each range.
// The entry at 0x00 has a valid code and is dropped for its square alone.
TEST(Position, StartupByDataDropsWhatIsNotAPiece) {
    unsigned char squares[256] = {};
    squares[0x00] = 8;       // off the board
    squares[Sq("e0")] = 8;   // red king
    squares[Sq("e9")] = 16;  // black king
    squares[Sq("a0")] = 15;  // not a piece code
    squares[Sq("a9")] = 23;  // not a piece code
    PositionStruct pos;
    pos.InitZobrist();
    pos.StartupByData(squares);
    EXPECT_EQ(pos.m_squares[0x00], 0);
    EXPECT_EQ(pos.m_squares[Sq("a0")], 0);
    EXPECT_EQ(pos.m_squares[Sq("a9")], 0);
    EXPECT_EQ(pos.m_squares[Sq("e0")], 8);
    EXPECT_TRUE(pos.Checked());  // kings facing
    EXPECT_TRUE(pos.InCheck());
}

TEST(Position, MirroredStart) {
    PositionStruct pos;
    pos.InitZobrist();
    // With true, red is set up on the low rows, where black normally stands: its king (8) is on
    // row 3 and a cannon (13) on row 5, while black's king (16) and pawn (22) take red's usual
    // squares.
    pos.StartupNetGmae(true);
    EXPECT_EQ(pos.m_squares[cf::COORD_XY(7, 3)], 8);
    EXPECT_EQ(pos.m_squares[cf::COORD_XY(7, 12)], 16);
    EXPECT_EQ(pos.m_squares[cf::COORD_XY(4, 5)], 13);
    EXPECT_EQ(pos.m_squares[cf::COORD_XY(3, 9)], 22);
}

// A red rook chases the black king between e9 and e8: every red move checks.
class Repetition : public ::testing::Test {
  protected:
    void SetUp() override {
        pos = MakePosition("9/4k4/R8/9/9/9/9/9/9/3K5 w");
        // P0 (red to move) -> check -> flee -> check -> flee: P0 again.
        cycle = {Mv("a7", "a8"), Mv("e8", "e7"), Mv("a8", "a7"), Mv("e7", "e8")};
    }
    // The counter runs on between calls, so Play(4), Play(1) and Play(3) together make two full
    // cycles of the chase. A failed assertion leaves only this helper, not the test that called
    // it.
    void Play(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(pos->MakeMove(cycle[played++ % 4]));
    }
    std::unique_ptr<PositionStruct> pos;
    std::vector<int> cycle;
    int played = 0;
};

TEST_F(Repetition, PerpetualCheckIsSeen) {
    // The argument is how many earlier occurrences are needed. In the result, 1 marks a
    // repetition, 2 is added when the side to move gave check throughout and 4 when its opponent
    // did.
    EXPECT_EQ(pos->RepStatus(1), 0);
    Play(4);  // second occurrence of P0, the checking side to move
    EXPECT_EQ(pos->RepStatus(1), 3);
    EXPECT_EQ(pos->RepStatus(2), 0);
    // The checking side is to move and loses by the ban: 4 plies from the root gives 4 - 9900 =
    // -9896. Counting the distance makes a later loss slightly better than an earlier one.
    EXPECT_EQ(pos->RepValue(3), pos->m_distance - BAN_VALUE);
    EXPECT_EQ(pos->RepValue(3), 4 - 9900);
    Play(1);  // black to move: red checked all the way
    // One ply later the same chase is seen from the checked side, so the status is 1 + 4 and the
    // score turns positive: 9900 - 5 = 9895.
    EXPECT_EQ(pos->RepStatus(1), 5);
    EXPECT_EQ(pos->RepValue(5), BAN_VALUE - 5);
    Play(3);  // third occurrence of P0
    EXPECT_EQ(pos->RepStatus(2), 3);
}

TEST(RepetitionAfterCapture, CaptureCutsTheHistory) {
    // The same chase, but the rook takes a pawn on its way.
    auto pos = MakePosition("9/4k4/R8/9/p8/9/9/9/9/3K5 w");
    ASSERT_TRUE(pos->MakeMove(Mv("a7", "a5")));
    ASSERT_TRUE(pos->MakeMove(Mv("e8", "e7")));
    ASSERT_TRUE(pos->MakeMove(Mv("a5", "a7")));
    ASSERT_TRUE(pos->MakeMove(Mv("e7", "e8")));
    // Rook and king are back where they began, but the pawn on a5 is gone, so no earlier position
    // is the same.
    EXPECT_EQ(pos->RepStatus(1), 0);
}

TEST(Position, RepValueAndDrawValue) {
    PositionStruct pos;
    pos.InitZobrist();
    pos.Startup();
    // The distance is set by hand because its parity picks the sign: -20 at even plies, when the
    // root side moves, and +20 at odd ones. Seen from the root, a draw therefore costs 20 at every
    // depth.
    pos.m_distance = 6;
    EXPECT_EQ(pos.DrawValue(), -20);
    EXPECT_EQ(pos.RepValue(1), -20);
    // Status 7 combines both bans: (6 - 9900) + (9900 - 6) = 0, and the score falls back to the
    // draw value.
    EXPECT_EQ(pos.RepValue(7), -20);  // both sides checking cancel out
    pos.m_distance = 7;
    EXPECT_EQ(pos.DrawValue(), 20);
    EXPECT_EQ(pos.RepValue(3), 7 - 9900);
    EXPECT_TRUE(pos.NullOkay());
    auto bare = MakePosition("4k4/9/9/9/9/9/9/9/9/3K5 w");
    // Null moves are ruled out for a side with a bare king, where having to move can itself be a
    // disadvantage.
    EXPECT_FALSE(bare->NullOkay());
}

TEST(Position, LongGameNeverOverrunsTheMoveList) {
    // 300 plies of knights going back and forth: the list stays within its 256 records,
    // keeps recognising the repetitions and can take back the recent moves.
    auto pos = MakePosition("startpos");
    const int shuffle[4] = {Mv("b0", "c2"), Mv("b9", "c7"), Mv("c2", "b0"), Mv("c7", "b9")};
    const ZobristStruct start = pos->m_zobrist;
    for (int ply = 0; ply < 300; ++ply) {
        ASSERT_TRUE(pos->MakeMove(shuffle[ply % 4])) << ply;
        ASSERT_LE(pos->m_moveCount, MAX_MOVES);
        ASSERT_GE(pos->m_moveCount, 2);
        // Record 0 must stay the empty start marker even after older records have been dropped to
        // make room.
        EXPECT_EQ(pos->m_moves[0].move, 0);
        if (ply % 4 == 3) {
            // Four plies bring the knights home again. No move gives check, so the status is a
            // plain 1.
            EXPECT_EQ(pos->RepStatus(1), 1) << ply;
        }
    }
    // The distance counts all 300 plies although the list cannot hold them. Both 300 and the 200
    // left after the undos are multiples of 4, so the hash is that of the start each time.
    EXPECT_EQ(pos->m_distance, 300);
    EXPECT_EQ(pos->m_zobrist, start);
    for (int i = 0; i < 100; ++i) pos->UndoMakeMove();
    EXPECT_EQ(pos->m_zobrist, start);
    EXPECT_EQ(pos->m_distance, 200);
    ASSERT_TRUE(pos->MakeMove(shuffle[0]));
    const ZobristStruct afterMove = pos->m_zobrist;
    for (int i = 0; i < 300; ++i) {
        pos->NullMove();
        ASSERT_LE(pos->m_moveCount, MAX_MOVES);
    }
    // 300 null moves and 100 undos are both even, so black is still to move, as after the single
    // knight move.
    for (int i = 0; i < 100; ++i) pos->UndoNullMove();
    EXPECT_EQ(pos->m_side, 1);
    EXPECT_EQ(pos->m_zobrist, afterMove);

    auto fresh = MakePosition("startpos");
    const ZobristStruct initial = fresh->m_zobrist;
    // With only the marker left, both undo methods must do nothing; the count stays at 1.
    fresh->UndoMakeMove();  // nothing but the start marker
    fresh->UndoNullMove();
    EXPECT_EQ(fresh->m_zobrist, initial);
    EXPECT_EQ(fresh->m_moveCount, 1);
}

// One step is a move by each side, so a single ply is not enough. The refused call must leave
// b2-e2 in place, because h9-g7 is then played as black's reply. After the exchange on h9 two
// plies have been made again, but captures cannot be taken back this way.
TEST(Position, ResetOneStep) {
    auto pos = MakePosition("startpos");
    const ZobristStruct start = pos->m_zobrist;
    ASSERT_TRUE(pos->MakeMove(Mv("b2", "e2")));
    EXPECT_FALSE(pos->ResetOneStep());
    ASSERT_TRUE(pos->MakeMove(Mv("h9", "g7")));
    EXPECT_TRUE(pos->ResetOneStep());
    EXPECT_EQ(pos->m_zobrist, start);
    ASSERT_TRUE(pos->MakeMove(Mv("h2", "h9")));  // takes the knight
    ASSERT_TRUE(pos->MakeMove(Mv("i9", "h9")));
    EXPECT_FALSE(pos->ResetOneStep());
}
