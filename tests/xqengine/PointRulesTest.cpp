#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "PointBoard.h"
#include "xqengine/CXQGame.h"

namespace {

int code(tagPOINT from, tagPOINT to) {
    return (from.x + 16 * from.y) + 256 * (to.x + 16 * to.y);
}

// The offset table of a man's kind, as the rules list it.
std::vector<tagPOINT> offsetsOf(int man) {
    switch (CXQGame::s_manKind[man] % 7) {
        case 1:
            return {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        case 2:
            return {{2, 2}, {-2, 2}, {2, -2}, {-2, -2}};
        case 3:
            return {{-1, 2}, {1, 2}, {-1, -2}, {1, -2}, {-2, 1}, {2, 1}, {-2, -1}, {2, -1}};
        case 4:
        case 5: {
            std::vector<tagPOINT> t;
            for (int i = 1; i <= 9; ++i) t.push_back({0, i});
            for (int i = 1; i <= 9; ++i) t.push_back({0, -i});
            for (int i = 1; i <= 8; ++i) t.push_back({i, 0});
            for (int i = 1; i <= 8; ++i) t.push_back({-i, 0});
            return t;
        }
        default:
            return {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    }
}

std::vector<int> movesOf(CXQGame& g, int man) {
    int out[64];
    const int n = g.GenerateMoves(out, man, 0);
    return std::vector<int>(out, out + n);
}

TEST(PointRules, StartPositionLayout) {
    CXQGame g;
    g.InitGame();
    EXPECT_EQ(g.m_manMap[5][10], 0);
    EXPECT_EQ(g.m_manMap[5][1], 16);
    EXPECT_EQ(g.m_manMap[2][3], 25);
    EXPECT_EQ(g.m_manMap[9][7], 15);
    EXPECT_EQ(g.m_manMap[0][0], 32);
    EXPECT_EQ(g.m_manMap[10][11], 32);
    int men = 0;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 10; ++y) men += g.m_manMap[x][y] != 32;
    EXPECT_EQ(men, 32);
    EXPECT_EQ(g.m_sideToMove, 0);
    EXPECT_EQ(g.OnGameBegin(), 1);
}

TEST(PointRules, RookInTheCornerListsTwoPointsInTableOrder) {
    CXQGame g;
    g.InitGame();
    EXPECT_EQ(movesOf(g, 23), (std::vector<int>{code({1, 1}, {1, 2}), code({1, 1}, {1, 3})}));
}

TEST(PointRules, CannonNeedsExactlyOneScreenToTake) {
    CXQGame g;
    g.InitGame();
    struct Case {
        tagPOINT to;
        bool allowed;
    } cases[] = {{{2, 4}, true},  {{2, 5}, true},  {{2, 6}, true},  {{2, 7}, true},
                 {{2, 8}, false}, {{2, 9}, false}, {{2, 10}, true}, {{1, 3}, true},
                 {{7, 3}, true},  {{8, 3}, false}, {{2, 2}, true},  {{2, 1}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(g.CanGo(25, {2, 3}, c.to), c.allowed) << c.to.x << "," << c.to.y;
    const std::vector<int> listed = movesOf(g, 25);
    EXPECT_NE(std::find(listed.begin(), listed.end(), code({2, 3}, {2, 10})), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), code({2, 3}, {2, 8})), listed.end());
}

TEST(PointRules, PawnStepsForwardAndSidewaysOnlyAcrossTheRiver) {
    CXQGame g;
    placeMen(g, {{0, {4, 10}}, {16, {6, 1}}, {13, {5, 7}}, {29, {5, 6}}}, 1);
    EXPECT_TRUE(g.CanGo(13, {5, 7}, {5, 6}));  // a pawn takes straight ahead
    placeMen(g, {{0, {4, 10}}, {16, {6, 1}}, {13, {5, 7}}}, 1);
    EXPECT_TRUE(g.CanGo(13, {5, 7}, {5, 6}));
    EXPECT_FALSE(g.CanGo(13, {5, 7}, {4, 7}));
    EXPECT_FALSE(g.CanGo(13, {5, 7}, {6, 7}));
    EXPECT_FALSE(g.CanGo(13, {5, 7}, {5, 8}));

    placeMen(g, {{0, {4, 10}}, {16, {6, 1}}, {13, {5, 5}}}, 1);
    EXPECT_TRUE(g.CanGo(13, {5, 5}, {4, 5}));
    EXPECT_TRUE(g.CanGo(13, {5, 5}, {6, 5}));
    EXPECT_TRUE(g.CanGo(13, {5, 5}, {5, 4}));
    EXPECT_FALSE(g.CanGo(13, {5, 5}, {5, 6}));
    EXPECT_FALSE(g.CanGo(13, {5, 5}, {5, 3}));

    // A red pawn on its last rank can only step sideways.
    placeMen(g, {{0, {4, 10}}, {16, {6, 1}}, {27, {2, 10}}});
    EXPECT_EQ(movesOf(g, 27), (std::vector<int>{code({2, 10}, {3, 10}), code({2, 10}, {1, 10})}));
}

TEST(PointRules, PieceRulesOfKnightBishopAdvisorKing) {
    CXQGame g;
    g.InitGame();
    // Knight (2,1): its leg (2,2) is empty, so (1,3) and (3,3); (4,2) is blocked by nothing
    // but its leg (3,1) holds the bishop.
    EXPECT_EQ(movesOf(g, 21), (std::vector<int>{code({2, 1}, {1, 3}), code({2, 1}, {3, 3})}));
    EXPECT_FALSE(g.CanGo(21, {2, 1}, {4, 2}));
    // Bishop (3,1) to (1,3) and (5,3); never across the river.
    EXPECT_EQ(movesOf(g, 19), (std::vector<int>{code({3, 1}, {5, 3}), code({3, 1}, {1, 3})}));
    placeMen(g, {{0, {4, 10}}, {16, {6, 1}}, {19, {3, 5}}, {28, {4, 6}}});
    EXPECT_FALSE(g.CanGo(19, {3, 5}, {5, 7}));
    // Bishop eye blocked.
    placeMen(g, {{0, {4, 10}}, {16, {6, 1}}, {19, {3, 1}}, {17, {4, 2}}});
    EXPECT_FALSE(g.CanGo(19, {3, 1}, {5, 3}));
    // Advisor and king stay in the palace.
    g.InitGame();
    EXPECT_EQ(movesOf(g, 17), (std::vector<int>{code({4, 1}, {5, 2})}));
    EXPECT_EQ(movesOf(g, 16), (std::vector<int>{code({5, 1}, {5, 2})}));
    placeMen(g, {{0, {4, 10}}, {16, {6, 3}}});
    EXPECT_FALSE(g.CanGo(16, {6, 3}, {7, 3}));
    EXPECT_FALSE(g.CanGo(16, {6, 3}, {6, 4}));
    EXPECT_FALSE(g.CanGo(16, {0, 3}, {1, 3}));  // a source off the board
}

TEST(PointRules, KingsMayNotFaceEachOther) {
    CXQGame g;
    // The only man between the kings may not leave the file.
    placeMen(g, {{0, {5, 10}}, {16, {5, 1}}, {21, {5, 5}}});
    EXPECT_FALSE(g.CanGo(21, {5, 5}, {4, 7}));
    EXPECT_FALSE(g.CanGo(21, {5, 5}, {3, 4}));
    EXPECT_TRUE(movesOf(g, 21).empty());
    // A rook there keeps to the file; with a second man between it may leave.
    placeMen(g, {{0, {5, 10}}, {16, {5, 1}}, {23, {5, 5}}});
    std::vector<int> alongFile;
    for (int y = 6; y <= 10; ++y) alongFile.push_back(code({5, 5}, {5, y}));  // up to the king
    for (int y = 4; y >= 2; --y) alongFile.push_back(code({5, 5}, {5, y}));
    EXPECT_EQ(movesOf(g, 23), alongFile);
    placeMen(g, {{0, {5, 10}}, {16, {5, 1}}, {23, {5, 5}}, {13, {5, 7}}});
    EXPECT_EQ(movesOf(g, 23).size(), 2u + 3u + 4u + 4u);
    // A king may not step onto an open file facing the other.
    placeMen(g, {{0, {5, 10}}, {16, {4, 1}}});
    EXPECT_FALSE(g.CanGo(16, {4, 1}, {5, 1}));
    EXPECT_TRUE(g.CanGo(16, {4, 1}, {4, 2}));
    // Across an open file a king may take the other.
    placeMen(g, {{0, {5, 10}}, {16, {5, 1}}});
    EXPECT_TRUE(g.CanGo(16, {5, 1}, {5, 10}));
    EXPECT_TRUE(g.CanGo(0, {5, 10}, {5, 1}));
    EXPECT_EQ(g.CheckDanger(g.m_men), 3);
}

TEST(PointRules, CalaDiffManCountsTheWindowOnly) {
    CXQGame g;
    int list[20] = {1, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    EXPECT_EQ(g.CalaDiffMan(list, 10, 7), 1);
    EXPECT_EQ(g.CalaDiffMan(list, 10, 9), 2);
    EXPECT_EQ(g.CalaDiffMan(list, 10, 10), 3);
    EXPECT_EQ(g.CalaDiffMan(list, 3, 7), 3);
    EXPECT_EQ(g.CalaDiffMan(list, 0, 7), 0);
}

// Red gives check after check with the first `checkers` of: rook 23 on file 5, rook 24 on
// rank 10 from the left, cannon 25 on rank 10 from the right over a black bishop; black only
// shuttles a pawn (the rules object leaves answering a check to the table). Returns the number
// of the first refused check and its code.
struct CheckRun {
    int refusedAt = 0;
    int code = 0;
};
CheckRun runChecks(CXQGame& g, int checkers, int checks) {
    placeMen(g, {{0, {5, 10}},
                 {16, {4, 1}},
                 {4, {7, 10}},
                 {15, {9, 5}},
                 {23, {5, 5}},
                 {24, {1, 10}},
                 {25, {9, 10}}});
    const int man[3] = {23, 24, 25};
    const tagPOINT to[3][2] = {{{5, 4}, {5, 5}}, {{2, 10}, {1, 10}}, {{8, 10}, {9, 10}}};
    const tagPOINT pawn[2] = {{8, 5}, {9, 5}};
    int used[3] = {0, 0, 0};
    CheckRun run;
    for (int i = 1; i <= checks; ++i) {
        const int k = (i - 1) % checkers;
        int result = 0;
        const int rc = g.Go(man[k], to[k][used[k] % 2], result);
        if (rc != 0) {
            run.refusedAt = i;
            run.code = rc;
            return run;
        }
        ++used[k];
        EXPECT_EQ(play(g, 15, pawn[i % 2 == 1 ? 0 : 1]), 0) << "black reply " << i;
    }
    return run;
}

TEST(PointRules, PerpetualCheckByOneManIsRefusedOnTheSeventh) {
    CXQGame g;
    // Black king shuttles (4,10)/(5,10); the red rook follows it between files 4 and 5.
    placeMen(g, {{0, {4, 10}}, {16, {6, 1}}, {23, {5, 5}}});
    const tagPOINT rook[2] = {{4, 5}, {5, 5}};
    const tagPOINT king[2] = {{5, 10}, {4, 10}};
    for (int i = 0; i < 6; ++i) {
        int result = -1;
        ASSERT_EQ(g.Go(23, rook[i % 2], result), 0) << "check " << i + 1;
        EXPECT_EQ(result, 0);  // the king can step aside
        ASSERT_EQ(play(g, 0, king[i % 2]), 0);
    }
    EXPECT_EQ(g.m_redCheckCount, 6);
    const Snapshot before(g);
    int result = -1;
    EXPECT_EQ(g.Go(23, rook[0], result), 3);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Snapshot(g) == before);

    // A quiet move in between starts the count again.
    ASSERT_EQ(play(g, 16, {6, 2}), 0);
    EXPECT_EQ(g.m_redCheckCount, 0);
    ASSERT_EQ(play(g, 0, {4, 9}), 0);
    ASSERT_EQ(play(g, 23, {4, 5}), 0);
    EXPECT_EQ(g.m_redCheckCount, 1);
}

TEST(PointRules, BlacksPerpetualCheckIsCountedInBlacksList) {
    CXQGame g;
    // The black rook follows the red king between files 4 and 5.
    placeMen(g, {{0, {6, 10}}, {16, {5, 1}}, {7, {4, 5}}}, 1);
    const tagPOINT rook[2] = {{5, 5}, {4, 5}};
    const tagPOINT king[2] = {{4, 1}, {5, 1}};
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(play(g, 7, rook[i % 2]), 0) << "check " << i + 1;
        ASSERT_EQ(play(g, 16, king[i % 2]), 0);
    }
    EXPECT_EQ(g.m_blackCheckCount, 6);
    EXPECT_EQ(g.m_redCheckCount, 0);
    const Snapshot before(g);
    int result = -1;
    EXPECT_EQ(g.Go(7, rook[0], result), 3);
    EXPECT_TRUE(Snapshot(g) == before);
    // A black move that gives no check empties black's list only.
    g.m_redCheckCount = 2;
    ASSERT_EQ(play(g, 0, {6, 9}), 0);
    EXPECT_EQ(g.m_blackCheckCount, 0);
    EXPECT_EQ(g.m_redCheckCount, 2);
}

TEST(PointRules, PerpetualCheckWindowsForTwoAndThreeMen) {
    // One checker: the seventh; two in turn: the thirteenth; three in turn: the eighteenth.
    struct Case {
        int men;
        int refusedAt;
    } cases[] = {{1, 7}, {2, 13}, {3, 18}};
    for (const Case& c : cases) {
        CXQGame g;
        const CheckRun run = runChecks(g, c.men, 30);
        EXPECT_EQ(run.refusedAt, c.refusedAt) << c.men << " men";
        EXPECT_EQ(run.code, 3) << c.men << " men";
        EXPECT_EQ(g.m_redCheckCount, c.refusedAt - 1);
    }
}

TEST(PointRules, RefusedCheckingCaptureRestoresBothMenAndTheCounters) {
    CXQGame g;
    // Six checks by rook 23 already stand in red's list; its next check takes a black pawn.
    placeMen(g, {{0, {4, 10}}, {16, {6, 1}}, {23, {1, 5}}, {13, {4, 5}}, {14, {8, 6}}});
    g.m_redCheckCount = 6;
    for (int i = 0; i < 6; ++i) g.m_redChecks[i] = 23;
    g.m_quietCount = 9;
    const Snapshot before(g);
    int result = -1;
    EXPECT_EQ(g.Go(23, {4, 5}, result), 3);
    EXPECT_TRUE(Snapshot(g) == before);
    EXPECT_EQ(g.m_men[23], (tagPOINT{1, 5}));
    EXPECT_EQ(g.m_men[13], (tagPOINT{4, 5}));
    EXPECT_EQ(g.m_manMap[4][5], 13);
    EXPECT_EQ(g.m_quietCount, 9);  // the refused capture must not reset it
    EXPECT_EQ(g.m_redCheckCount, 6);
}

TEST(PointRules, QuietCountAndIllegalMoves) {
    CXQGame g;
    g.InitGame();
    EXPECT_EQ(play(g, 25, {2, 7}), 0);
    EXPECT_EQ(g.m_quietCount, 1);
    EXPECT_EQ(g.m_sideToMove, 1);
    EXPECT_EQ(play(g, 11, {1, 6}), 0);
    EXPECT_EQ(g.m_quietCount, 2);
    // Red cannon (8,3) takes the knight (8,10) over the cannon (8,8).
    EXPECT_EQ(play(g, 26, {8, 10}), 0);
    EXPECT_EQ(g.m_quietCount, 0);
    EXPECT_EQ(g.m_men[6].x, 0);
    EXPECT_EQ(g.m_manMap[8][10], 26);
    const Snapshot before(g);
    int result = 7;
    EXPECT_EQ(g.Go(7, {1, 5}, result), 2);  // a rook may not jump the pawn
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Snapshot(g) == before);
}

TEST(PointRules, MateIsReportedForTheMatingSide) {
    CXQGame g;
    // Red rook 24 to rank 10 while rook 23 holds rank 9: mate.
    placeMen(g, {{0, {4, 10}}, {16, {6, 1}}, {23, {1, 9}}, {24, {9, 5}}});
    int result = -1;
    EXPECT_EQ(g.Go(24, {9, 10}, result), 0);
    EXPECT_EQ(result, 1);
    // Without the rank-9 rook the king escapes.
    placeMen(g, {{0, {4, 10}}, {16, {6, 1}}, {24, {9, 5}}});
    EXPECT_EQ(g.Go(24, {9, 10}, result), 0);
    EXPECT_EQ(result, 0);
    // Black mates the same way.
    placeMen(g, {{0, {6, 10}}, {16, {4, 1}}, {7, {1, 2}}, {8, {9, 5}}}, 1);
    EXPECT_EQ(g.Go(8, {9, 1}, result), 0);
    EXPECT_EQ(result, 2);
}

TEST(PointRules, IsMyCheckFindsSelfCheckAndRestores) {
    CXQGame g;
    // Red knight pinned on file 5 by the black rook.
    placeMen(g, {{0, {6, 10}}, {16, {5, 1}}, {21, {5, 3}}, {7, {5, 8}}});
    Snapshot before(g);
    EXPECT_TRUE(g.isMyCheck(21, {4, 5}, true));
    EXPECT_TRUE(Snapshot(g) == before);
    EXPECT_FALSE(g.isMyCheck(16, {4, 1}, true));
    // Taking the opposing king is never self-check, even when the own king is attacked.
    placeMen(g, {{0, {5, 10}}, {16, {4, 1}}, {23, {5, 5}}, {8, {4, 6}}});
    before = Snapshot(g);
    EXPECT_FALSE(g.isMyCheck(23, {5, 10}, true));
    EXPECT_TRUE(g.isMyCheck(23, {5, 9}, true));
    EXPECT_TRUE(Snapshot(g) == before);
    // Test4Check answers for the king named by the flag.
    EXPECT_TRUE(g.Test4Check(23, {5, 5}, {5, 6}, true));
    EXPECT_FALSE(g.Test4Check(23, {5, 5}, {6, 5}, true));
    EXPECT_TRUE(Snapshot(g) == before);
}

TEST(PointRules, PerftFromTheStartPosition) {
    CXQGame g;
    g.InitGame();
    EXPECT_EQ(xqpoint::Perft(g, 1), 44u);
    EXPECT_EQ(xqpoint::Perft(g, 2), 1920u);
    EXPECT_EQ(xqpoint::Perft(g, 3), 79666u);
}

// The direct attack test must agree with trying every opposing man with CanGo, and isMyCheck
// (and its shortcut for a king not in check) with playing the move and asking CheckDanger,
// over many random positions.
TEST(PointRules, AttackTestAgreesWithCheckDangerOnRandomGames) {
    std::mt19937 rng(20261227);
    for (int game = 0; game < 60; ++game) {
        CXQGame g;
        g.InitGame();
        for (int ply = 0; ply < 120; ++ply) {
            // CheckDanger as every man of one colour trying to reach the other king.
            int danger = 0;
            for (int m = 0; m < 32; ++m) {
                const int king = m < 16 ? 16 : 0;
                if (g.m_men[m].x != 0 && g.m_men[king].x != 0 &&
                    g.CanGo(m, g.m_men[m], g.m_men[king]))
                    danger |= m < 16 ? 1 : 2;
            }
            ASSERT_EQ(g.CheckDanger(g.m_men), danger);
            tagPOINT copy[32];
            std::copy(g.m_men, g.m_men + 32, copy);
            ASSERT_EQ(g.CheckDanger(copy), danger);  // other men are tried one by one
            ASSERT_EQ(g.IsKingAttacked(16), (danger & 1) != 0);
            ASSERT_EQ(g.IsKingAttacked(0), (danger & 2) != 0);
            const int ownKing = g.m_sideToMove == 0 ? 16 : 0;
            const unsigned lines = g.KingExposureLines(ownKing);

            const bool red = g.m_sideToMove == 0;
            const int first = red ? 16 : 0;
            std::vector<std::pair<int, tagPOINT>> legal;
            for (int man = 0; man < 32; ++man) {
                // The listing is CanGo over every point, in the order of the offset table.
                int out[64];
                const int n = g.GenerateMoves(out, man, 0);
                std::vector<int> listed(out, out + n), allowed;
                const tagPOINT from = g.m_men[man];
                if (from.x != 0) {
                    for (const tagPOINT& to : offsetsOf(man)) {
                        const tagPOINT p{from.x + to.x, from.y + to.y};
                        if (g.IsValidPos(p) && g.CanGo(man, from, p))
                            allowed.push_back(code(from, p));
                    }
                }
                ASSERT_EQ(listed, allowed) << "man " << man;
            }
            for (int man = first; man < first + 16; ++man) {
                int out[64];
                const int n = g.GenerateMoves(out, man, 0);
                for (int i = 0; i < n; ++i) {
                    const int dst = out[i] >> 8;
                    const tagPOINT to{dst & 15, dst >> 4};
                    CXQGame trial = g;
                    const int taken = trial.m_manMap[to.x][to.y];
                    if (taken != 32) trial.m_men[taken].x = 0;
                    trial.m_men[man] = to;
                    trial.FixManMap(trial.m_manMap, trial.m_men);
                    const bool self = (trial.CheckDanger(trial.m_men) & (red ? 1 : 2)) != 0;
                    ASSERT_EQ(g.isMyCheck(man, to, red), self);
                    if (man != first && !g.IsKingAttacked(first)) {
                        ASSERT_EQ(g.ExposesKing(man, to, first), self);
                        ASSERT_EQ(g.ExposesKing(man, to, first, lines), self);
                    }
                    if (!self) legal.push_back({man, to});
                }
            }
            if (legal.empty()) break;
            const auto& [man, to] = legal[rng() % legal.size()];
            int result = 0;
            const int rc = g.Go(man, to, result);
            if (rc != 0) break;  // a perpetual refusal ends this game
            if (result != 0) break;
        }
    }
}

}  // namespace
