// The point-board rules and the mailbox rules must agree on what is legal.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "MailboxTestUtil.h"
#include "xqengine/CXQGame.h"
#include "xqengine/MailboxPerft.h"
#include "xqengine/PositionStruct.h"
#include "xqengine/XqFen.h"

namespace {

// GenerateMoves may offer moves that MakeMove then refuses, so each one is tried. A refused move
// is skipped without UndoMakeMove; only an accepted one has to be taken back.
std::vector<int> mailboxLegal(PositionStruct& pos) {
    int mvs[MAX_GEN_MOVES];
    const int n = pos.GenerateMoves(mvs, false);
    std::vector<int> legal;
    for (int i = 0; i < n; ++i) {
        if (!pos.MakeMove(mvs[i])) continue;
        pos.UndoMakeMove();
        legal.push_back(mvs[i]);
    }
    // Sorted here and in pointLegal, because the two generators need not list their moves in the
    // same order.
    std::sort(legal.begin(), legal.end());
    return legal;
}

std::vector<int> pointLegal(CXQGame& game) {
    int mvs[128];
    const int n = xqpoint::LegalMailboxMoves(game, mvs);
    std::vector<int> legal(mvs, mvs + n);
    std::sort(legal.begin(), legal.end());
    return legal;
}

// Plays a mailbox move on the point board; the perpetual rules are not part of the mailbox
// rules, so their lists start empty each time.
int playOnPoints(CXQGame& game, int mv) {
    // A move holds its source in the low byte and its target in the high byte; in a square, the
    // low half is the column and the high half the row. Square c7 hex is column 7, row 12, which
    // becomes point (7 - 2, 13 - 12) = (5,1).
    const int src = mv & 255, dst = mv >> 8;
    const int man = game.m_manMap[(src & 15) - 2][13 - (src >> 4)];
    game.m_redCheckCount = 0;
    game.m_blackCheckCount = 0;
    game.ResetLongCatchRecord();
    int result = 0;
    return game.Go(man, tagPOINT{(dst & 15) - 2, 13 - (dst >> 4)}, result);
}

bool pointFrom(const XqFenBoard& board, CXQGame& game) {
    unsigned char squares[256];
    board.ToMailbox(squares);
    return xqpoint::SetupFromMailbox(game, squares, board.blackToMove ? 1 : 0);
}

TEST(PointMailboxDiff, RandomGamesAgreeMoveForMove) {
    // A fixed seed makes mt19937 repeat the same games, so the game and ply in a failure message
    // can be reached again.
    std::mt19937 rng(4242);
    int positions = 0;
    for (int g = 0; g < 40; ++g) {
        auto pos = std::make_unique<PositionStruct>();
        pos->InitZobrist();
        pos->Startup();
        CXQGame game;
        game.InitGame();
        for (int ply = 0; ply < 160; ++ply) {
            const std::vector<int> mailbox = mailboxLegal(*pos);
            const std::vector<int> point = pointLegal(game);
            // The full move lists are compared before a move is chosen, so a difference is
            // reported at the first position where it appears.
            ASSERT_EQ(point, mailbox) << "game " << g << " ply " << ply;
            ++positions;
            // No legal move ends the game, and it also keeps the remainder below from dividing by
            // zero.
            if (mailbox.empty()) break;
            const int mv = mailbox[rng() % mailbox.size()];
            ASSERT_TRUE(pos->MakeMove(mv));
            ASSERT_EQ(playOnPoints(game, mv), 0) << "game " << g << " ply " << ply;
            ASSERT_EQ(game.m_sideToMove, pos->m_side);
            if (pos->m_moveCount > 200) pos->SetIrrev();
        }
    }
    // Games can end early, out of at most 40 * 160 = 6400 positions; this makes sure that enough
    // were really compared.
    EXPECT_GT(positions, 1000);
}

TEST(PointMailboxDiff, PerftCountsAgree) {
    const struct {
        const char* fen;
        int depth;
    } cases[] = {
        {"startpos", 3},
        // Kings on one file with a single man between, checks and pins.
        {"3k5/4a4/9/9/4R4/9/9/9/4C4/4K4 b", 3},
        {"r1bakab1r/9/1cn3nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C1N2/9/RNBAKAB1R b", 3},
        {"4k4/9/9/9/9/9/9/9/9/3K5 w", 3},
        {"3akab2/9/4b4/p3p1p1p/2c6/9/P1n1P1P1P/2C1B4/4A4/2BK1A3 w", 3},
        // A cannon over a screen, a cannon with none, a knight behind its leg.
        {"4k4/9/4c4/9/9/9/4P4/9/9/4K4 w", 3},
        {"4k4/9/4c4/9/9/9/9/9/9/3AK4 w", 3},
        {"3k5/9/9/9/9/9/9/4n4/4A4/3K5 w", 3},
    };
    for (const auto& c : cases) {
        XqFenBoard board;
        std::string error;
        ASSERT_TRUE(ParseXqFen(c.fen, board, &error)) << c.fen << ": " << error;
        // Both boards are built from the same FEN: this one through MakePosition, the point board
        // from the parsed squares.
        auto pos = MakePosition(c.fen);
        CXQGame game;
        ASSERT_TRUE(pointFrom(board, game)) << c.fen;
        // Each smaller depth is checked as well, so a difference shows at the shallowest depth.
        // The same two boards serve all depths, which relies on both counts leaving the position
        // as they found it.
        for (int d = 1; d <= c.depth; ++d)
            EXPECT_EQ(xqpoint::Perft(game, d), MailboxPerft(*pos, d)) << c.fen << " depth " << d;
    }
}

}  // namespace
