/*
 * Tests the rule that limits chasing: a man that keeps attacking the same fleeing target is
 * refused on the seventh such move. The tests place a few men, play through Go, and read
 * m_catchRecords, where each side to move has a record with the chaser and, per target slot, a
 * count and the point last attacked. The first tests follow one rook and cannon through several
 * moves. The later ones run tables of single attacking moves, each on a new board, to settle which
 * attacks count at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "PointBoard.h"
#include "xqengine/CXQGame.h"

namespace {

// Red rook 23 shuttles (1,2)/(2,2) and attacks the black cannon 9, which flees (1,8)/(2,8).
void setUpRookAndCannon(CXQGame& g) {
    // The kings stand on files 5 and 4, so they do not face each other. The rook begins on (2,2)
    // and the cannon on (1,8), so the rook's first move to (1,2) already attacks.
    placeMen(g, {{0, {5, 10}}, {16, {4, 1}}, {9, {1, 8}}, {23, {2, 2}}, {21, {5, 5}}});
}
const tagPOINT kRook[2] = {{1, 2}, {2, 2}};
const tagPOINT kCannon[2] = {{2, 8}, {1, 8}};

// Plays `n` attacking rook moves, each answered by the fleeing cannon.
void chase(CXQGame& g, int n) {
    // Both arrays alternate in step: the rook goes to (1,2), the cannon leaves file 1 for (2,8),
    // the rook follows to (2,2), the cannon returns to (1,8). An even n ends on the starting
    // layout.
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(play(g, 23, kRook[i % 2]), 0) << "rook move " << i + 1;
        ASSERT_EQ(play(g, 9, kCannon[i % 2]), 0) << "cannon move " << i + 1;
    }
}

// The index of cannon 9 in a record's six slots. The tables below use slot 0 for knights 5 and 21
// and slot 2 for rooks 7 and 23.
constexpr int kCannonSlot = 4;

TEST(PointChase, RookChasingAFleeingCannonIsRefusedOnTheSeventhMove) {
    CXQGame g;
    setUpRookAndCannon(g);
    chase(g, 6);
    EXPECT_EQ(g.m_catchRecords[0].chaser, 23);
    EXPECT_EQ(g.m_catchRecords[0].count[kCannonSlot], 6);
    // The point is where the cannon stood when it was attacked, not where it is now: the sixth
    // rook move hit it on (2,8), and it has since gone back to (1,8).
    EXPECT_EQ(g.m_catchRecords[0].targetPoint[kCannonSlot], kCannon[0]);
    EXPECT_EQ(g.m_catchRecords[1].chaser, -1);  // black's chases are counted apart

    const Snapshot before(g);
    int result = -1;
    // The seventh attack would be (2,2) to (1,2). Go answers 4, and the snapshot shows that men,
    // map, side to move, lists and records are as they were.
    EXPECT_EQ(g.Go(23, kRook[0], result), 4);
    EXPECT_TRUE(Snapshot(g) == before);

    // Another move is fine and clears red's record, since it attacks nothing.
    EXPECT_EQ(play(g, 16, {4, 2}), 0);
    EXPECT_EQ(g.m_catchRecords[0].chaser, -1);
    EXPECT_EQ(g.m_catchRecords[0].count[kCannonSlot], 0);
}

TEST(PointChase, ATargetThatStaysPutClearsTheRecord) {
    CXQGame g;
    setUpRookAndCannon(g);
    ASSERT_EQ(play(g, 23, {1, 2}), 0);
    EXPECT_EQ(g.m_catchRecords[0].count[kCannonSlot], 1);
    ASSERT_EQ(play(g, 0, {5, 9}), 0);  // the cannon stays on (1,8)
    // From (1,3) the rook still attacks along file 1, but the cannon is on the same point as last
    // time. It did not flee, so the record is emptied instead of going to 2.
    ASSERT_EQ(play(g, 23, {1, 3}), 0);
    EXPECT_EQ(g.m_catchRecords[0].chaser, -1);
    EXPECT_EQ(g.m_catchRecords[0].count[kCannonSlot], 0);
    // (-1,-1) marks a slot without a target; it cannot be mistaken for a point of the board.
    EXPECT_EQ(g.m_catchRecords[0].targetPoint[kCannonSlot], (tagPOINT{-1, -1}));
}

TEST(PointChase, ANewChaserRestartsTheCount) {
    CXQGame g;
    setUpRookAndCannon(g);
    // Three rounds are an odd number, so the cannon ends on (2,8), within the knight's reach from
    // (4,7).
    chase(g, 3);
    EXPECT_EQ(g.m_catchRecords[0].count[kCannonSlot], 3);
    // The red knight (5,5) -> (4,7) now attacks the cannon on (2,8).
    ASSERT_EQ(play(g, 21, {4, 7}), 0);
    EXPECT_EQ(g.m_catchRecords[0].chaser, 21);
    // One, not four: the count belongs to a chaser and its target together, so the rook's three
    // attacks are dropped when the knight takes over.
    EXPECT_EQ(g.m_catchRecords[0].count[kCannonSlot], 1);
    EXPECT_EQ(g.m_catchRecords[0].targetPoint[kCannonSlot], (tagPOINT{2, 8}));
}

TEST(PointChase, ANewGameStartsWithoutChaseRecords) {
    CXQGame g;
    setUpRookAndCannon(g);
    chase(g, 5);
    ASSERT_EQ(g.m_catchRecords[0].count[kCannonSlot], 5);
    // Called directly so that the records can be read straight after it, before placeMen sets up
    // the next board.
    g.InitGame();
    for (const CatchRecord& r : g.m_catchRecords) {
        EXPECT_EQ(r.chaser, -1);
        for (int s = 0; s < 6; ++s) {
            EXPECT_EQ(r.count[s], 0);
            EXPECT_EQ(r.targetPoint[s], (tagPOINT{-1, -1}));
        }
    }
    // The same chase in the new game may run its six moves again.
    setUpRookAndCannon(g);
    chase(g, 6);
    EXPECT_EQ(g.m_catchRecords[0].count[kCannonSlot], 6);
}

TEST(PointChase, ARefusedChaseKeepsTheCheckListsAndTheQuietCount) {
    CXQGame g;
    setUpRookAndCannon(g);
    chase(g, 6);
    // Planted by hand so that any change by the refused move would show. The count is set to 2
    // because Snapshot compares only the check entries below it.
    g.m_redCheckCount = 2;
    g.m_redChecks[0] = 21;
    g.m_redChecks[1] = 23;
    g.m_quietCount = 9;
    const Snapshot before(g);
    int result = -1;
    ASSERT_EQ(g.Go(23, kRook[0], result), 4);
    EXPECT_TRUE(Snapshot(g) == before);
    EXPECT_EQ(g.m_redCheckCount, 2);
    EXPECT_EQ(g.m_quietCount, 9);
}

TEST(PointChase, TheOtherColourMovingIsKeptInTheRecordOfTheSideToMove) {
    CXQGame g;
    // Red to move, yet a black rook moves and attacks the red cannon: the twin family counts
    // it in red's record.
    placeMen(g, {{0, {5, 10}}, {16, {4, 1}}, {7, {9, 9}}, {25, {8, 3}}});
    // The black rook comes to file 8 and attacks the cannon on (8,3). The record is picked by
    // m_sideToMove, still red here, and not by the colour of the man that moved.
    ASSERT_EQ(play(g, 7, {8, 9}), 0);
    EXPECT_EQ(g.m_catchRecords[0].chaser, 7);
    EXPECT_EQ(g.m_catchRecords[0].count[kCannonSlot], 1);
    EXPECT_EQ(g.m_catchRecords[1].chaser, -1);
}

// One attacking move on a prepared board, and whether it counts as a chase.
struct AttackCase {
    const char* name;
    std::vector<PlacedMan> men;  // kings are added
    int mover;
    tagPOINT to;
    int side;  // side to move
    int slot;  // slot of the target
    bool counted;
};

void runAttackCases(const std::vector<AttackCase>& cases) {
    for (const AttackCase& c : cases) {
        CXQGame g;
        // The empty list clears the board and sets the side to move; the men follow below, since
        // the kings depend on what the case lists.
        placeMen(g, {}, c.side);
        bool hasBlackKing = false, hasRedKing = false;
        for (const PlacedMan& m : c.men) {
            g.m_men[m.man] = m.at;
            hasBlackKing |= m.man == 0;
            hasRedKing |= m.man == 16;
        }
        // Default kings go on files 6 and 4: they do not face each other, and file 5, where many
        // cases have their attack, stays free.
        if (!hasBlackKing) g.m_men[0] = {6, 10};
        if (!hasRedKing) g.m_men[16] = {4, 1};
        // placeMen built the map before these men were set, so it has to be built again.
        g.FixManMap(g.m_manMap, g.m_men);
        ASSERT_EQ(play(g, c.mover, c.to), 0) << c.name;
        const CatchRecord& r = g.m_catchRecords[c.side];
        if (c.counted) {
            EXPECT_EQ(r.chaser, c.mover) << c.name;
            EXPECT_EQ(r.count[c.slot], 1) << c.name;
        } else {
            // A chaser of -1 covers the whole record, which matters for targets such as advisors
            // and pawns that have no slot of their own in these cases.
            EXPECT_EQ(r.chaser, -1) << c.name;
            EXPECT_EQ(r.count[c.slot], 0) << c.name;
        }
    }
}

// A target counts as protected when a man of its own side could take back on its point. Most cases
// come in pairs that differ by one man, so that a guard is shown both working and blocked.
TEST(PointChase, ProtectedTargetsDoNotCount) {
    // The red rook 23 comes (1,2) -> (5,2) and attacks the black knight 5 up file 5.
    const PlacedMan rook{23, {1, 2}};
    const tagPOINT attack{5, 2};
    // The cannon on (5,9) guards (5,5) only with the pawn on (5,7) as its screen. A black pawn
    // guards sideways from (4,5), past the river, but not from (5,7). The knight on (4,7) loses
    // its guard when (4,6) is occupied, and the bishop on (3,6) when its eye (4,7) is.
    runAttackCases({
        {"unprotected", {rook, {5, {5, 5}}}, 23, attack, 0, 0, true},
        {"own rook behind", {rook, {5, {5, 5}}, {7, {5, 8}}}, 23, attack, 0, 0, false},
        {"own cannon over a screen",
         {rook, {5, {5, 5}}, {13, {5, 7}}, {9, {5, 9}}},
         23,
         attack,
         0,
         0,
         false},
        {"own cannon without a screen", {rook, {5, {5, 5}}, {9, {5, 9}}}, 23, attack, 0, 0, true},
        {"crossed pawn beside", {rook, {5, {5, 5}}, {13, {4, 5}}}, 23, attack, 0, 0, false},
        {"pawn behind on the file", {rook, {5, {5, 5}}, {13, {5, 6}}}, 23, attack, 0, 0, false},
        {"pawn beside before the river", {rook, {5, {4, 7}}, {13, {5, 7}}}, 23, {4, 2}, 0, 0, true},
        {"own knight", {rook, {5, {5, 5}}, {6, {4, 7}}}, 23, attack, 0, 0, false},
        {"own knight with its leg blocked",
         {rook, {5, {5, 5}}, {6, {4, 7}}, {27, {4, 6}}},
         23,
         attack,
         0,
         0,
         true},
        {"own bishop", {rook, {5, {5, 8}}, {3, {3, 6}}}, 23, attack, 0, 0, false},
        {"own bishop with its eye blocked",
         {rook, {5, {5, 8}}, {3, {3, 6}}, {27, {4, 7}}},
         23,
         attack,
         0,
         0,
         true},
        {"own advisor", {rook, {5, {5, 9}}, {1, {4, 10}}}, 23, attack, 0, 0, false},
        {"own king", {rook, {5, {5, 9}}, {0, {6, 9}}}, 23, attack, 0, 0, false},
        // Black rook (9,5) -> (6,5) attacks the red knight on (6,1) beside the red king.
        {"red palace point beside the red king",
         {{7, {9, 5}}, {21, {6, 1}}, {16, {5, 1}}, {0, {4, 10}}},
         7,
         {6, 5},
         1,
         0,
         false},
        {"red knight away from the palace",
         {{7, {9, 5}}, {21, {6, 4}}, {16, {5, 1}}, {0, {4, 10}}},
         7,
         {6, 5},
         1,
         0,
         true},
    });
}

TEST(PointChase, OnlyKnightsRooksAndCannonsChaseAndAreChased) {
    // Rook against rook and cannon against cannon do not count, nor does knight against knight,
    // while attacks between different kinds of these three do. The knight moving to (4,5) attacks
    // (5,7) with its leg point (4,6) free; the cannon on (5,2) needs the pawn on (5,4) as its
    // screen. Pawns neither chase nor are chased here, and an advisor is no target. The last case
    // has black to move, so it is read from record 1.
    runAttackCases({
        {"rook on a cannon", {{23, {1, 2}}, {9, {5, 5}}}, 23, {5, 2}, 0, 4, true},
        {"rook on a rook", {{23, {1, 2}}, {7, {5, 5}}}, 23, {5, 2}, 0, 2, false},
        {"knight on a rook", {{21, {3, 3}}, {7, {5, 7}}}, 21, {4, 5}, 0, 2, true},
        {"knight on a knight", {{21, {3, 3}}, {5, {5, 7}}}, 21, {4, 5}, 0, 0, false},
        {"cannon on a rook over a screen",
         {{25, {2, 2}}, {27, {5, 4}}, {7, {5, 7}}},
         25,
         {5, 2},
         0,
         2,
         true},
        {"cannon on a cannon", {{25, {2, 2}}, {27, {5, 4}}, {9, {5, 7}}}, 25, {5, 2}, 0, 4, false},
        {"pawn on a cannon", {{29, {5, 6}}, {9, {5, 8}}}, 29, {5, 7}, 0, 4, false},
        {"rook on an advisor", {{23, {1, 2}}, {1, {5, 8}}}, 23, {1, 8}, 0, 0, false},
        {"rook on a pawn", {{23, {1, 2}}, {13, {5, 5}}}, 23, {5, 2}, 0, 0, false},
        {"black knight on a red rook", {{5, {3, 8}}, {23, {5, 4}}}, 5, {4, 6}, 1, 2, true},
    });
}

}  // namespace
