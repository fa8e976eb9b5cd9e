// The piece views' pixel grid, the build table, the cursor keys and the move clocks.
#include "SingleTestSupport.h"
#include "board/RemoteKey.h"

namespace {

// Tests the single-player board from its pixel arithmetic up to a played move. The first two tests
// call static functions and need no table; the rest take one from table() or playing() and drive
// it with remote keys or clicked squares. Files run from 3 to 11 and ranks from 3 to 12, and
// square 0 or index 0 means off the board. The margins, the flip flag and the array of piece views
// are static, so they are shared by whatever board is in use.
class SingleBoardTest : public SingleFixture {};

TEST_F(SingleBoardTest, FileAndRankWindowsOverlapByFourPixelsAndTheLowerIndexWins) {
    SingleBaseGame::LEFTBAR = 384;
    SingleBaseGame::TOPBAR = 50;
    SingleBaseGame::FILE_LEFT = 3;
    SingleBaseGame::RANK_TOP = 3;
    // Points lie 68 pixels apart and the first is 44 in, so file 3 is centred on 428 and file 4 on
    // 496. File 3 answers from 394 to 466 and file 4's window opens at 462; from 462 to 466 the
    // lower file wins.
    const int centre3 = 384 + 44;  // file 3's centre
    struct Case {
        int x;
        int file;
    } cases[] = {
        {centre3, 3},
        {centre3 - 34, 3},
        {centre3 - 35, 0},
        {centre3 + 33, 3},
        {centre3 + 34, 3},
        {centre3 + 38, 3},
        {centre3 + 39, 4},
        {centre3 + 68, 4},
        {centre3 + 68 * 12, 15},
        {centre3 + 68 * 12 + 39, 0},
        {0, 0},
        {1400, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SingleXqPiece::getXqPieceIndexX(c.x), c.file) << "x " << c.x;
    // 50 + 44 + 136 = 230 is two steps below the first rank, so 3 + 2 = 5.
    EXPECT_EQ(SingleXqPiece::getXqPieceIndexY(50 + 44 + 68 * 2), 5);

    SingleBaseGame::isFlipped = false;
    EXPECT_EQ(SingleXqPiece::getXqPieceX(3), centre3);
    EXPECT_EQ(SingleXqPiece::getXqPieceY(12), 50 + 44 + 68 * 9);
    // Flipping mirrors both axes: file 3 moves eight steps right to 428 + 544 = 972, and rank 12
    // moves from 706 up to 94.
    SingleBaseGame::isFlipped = true;
    EXPECT_EQ(SingleXqPiece::getXqPieceX(3), centre3 + 68 * 8);
    EXPECT_EQ(SingleXqPiece::getXqPieceY(12), 50 + 44);
}

TEST_F(SingleBoardTest, BuildTableNamesAndTags) {
    struct Case {
        const char* name;
        int tag;
    } cases[] = {{"xq14_1", 10014}, {"xq12_2", 10103}, {"xq8_1", 10019}, {"xq22_5", 10102},
                 {"xq16_1", 10006}, {"xq12_3", 0},     {"xq15_1", 0},    {"", 0}};
    // A name that is not in the table gives 0, even when it looks close to a real one, such as
    // xq12_3.
    for (const Case& c : cases) EXPECT_EQ(SingleXqPiece::nameStr2Id(c.name), c.tag) << c.name;
    // Indexes 0 and 31 are the two ends of a set of 32 pieces. The tags follow no fixed step
    // between them, so they have to come from the table.
    EXPECT_EQ(SingleXqPiece::shadowTag(0), 10021);
    EXPECT_EQ(SingleXqPiece::effectTag(0), 10013);
    EXPECT_EQ(SingleXqPiece::shadowTag(31), 10101);
    EXPECT_EQ(SingleXqPiece::effectTag(31), 10070);
}

TEST_F(SingleBoardTest, ViewsAreBuiltFromTheBoardFileAndFoundByCodeAndSquare) {
    DanjiGameScene* t = table();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->boardRoot(), nullptr);
    for (auto* v : SingleXqPiece::SingleXqPieceArray) {
        ASSERT_NE(v, nullptr);
        EXPECT_NE(v->pieceArmature(), nullptr);
        EXPECT_NE(v->shadowArmature(), nullptr);
        EXPECT_NE(v->effectArmature(), nullptr);
        EXPECT_FALSE(v->isPlaced());
    }
    // A hidden view stands at square 0.
    EXPECT_EQ(SingleXqPiece::findXqPieceSq(0), SingleXqPiece::SingleXqPieceArray[0]);
    t->receiveKeyCode(23);
    run(1.2f);
    // The search by code looks for a view that is not yet placed, so null is the right answer once
    // both rooks stand on the board.
    EXPECT_EQ(SingleXqPiece::findXqPieceValue(12), nullptr) << "both red rooks are placed";
    SingleXqPiece* king = SingleXqPiece::findXqPieceSq(sq(7, 12));
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->getCode(), 8);
    // Rebuilding deletes the old views first.
    SingleXqPiece* before = SingleXqPiece::SingleXqPieceArray[5];
    SingleXqPiece::initXqPiece(t);
    EXPECT_NE(SingleXqPiece::SingleXqPieceArray[5], nullptr);
    (void)before;
}

TEST_F(SingleBoardTest, MovingViewsReturnsTheCapturedCodeAndLandsAfterAFrameTenth) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    // An empty target: -1; onto the enemy: its code.
    EXPECT_EQ(SingleXqPiece::moveXqPiece(constFunc::MOVE(sq(4, 12), sq(4, 11)), 100), -1);
    run(0.2f);
    EXPECT_EQ(SingleXqPiece::findXqPieceSq(sq(4, 11))->getX(), SingleXqPiece::getXqPieceX(4));
    // 20 is the black rook, 8 above the red rook's 12.
    EXPECT_EQ(SingleXqPiece::moveXqPiece(constFunc::MOVE(sq(3, 12), sq(3, 3)), 101), 20);
}

TEST_F(SingleBoardTest, CursorKeysStopAtTheGridAndConfirmClicksTheMirroredSquare) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cursorFile(), 11);
    EXPECT_EQ(t->cursorRank(), 12);
    // The rows follow on from one another without a reset. The cursor begins at the screen's left,
    // and Right lowers the file: 11 - 8 = 3. Twelve presses of Up from rank 12 would pass the edge
    // and are held at 3.
    struct Case {
        int key;
        int times;
        int file, rank;
    } cases[] = {
        {20, 3, 11, 12},  // down stops at RANK_TOP + 9
        {19, 12, 11, 3},  // up stops at RANK_TOP
        {22, 8, 3, 3},    // right reaches FILE_LEFT (once more leaves the board)
        {20, 9, 3, 12},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.times; ++i) t->receiveKeyCode(c.key);
        EXPECT_EQ(t->cursorFile(), c.file) << c.key;
        EXPECT_EQ(t->cursorRank(), c.rank) << c.key;
    }
    // The cursor stands on the screen's rightmost bottom point, red's right rook: confirm picks
    // click square (14 - 3, 15 - 12) = engine square (3, 12).
    t->receiveKeyCode(23);
    EXPECT_EQ(t->selectedSquare(), sq(3, 12));
    ASSERT_NE(t->selectCursor(), nullptr);
    EXPECT_TRUE(t->selectCursor()->isVisible()) << "the cursor over the selected piece";
    EXPECT_FALSE(t->focusCursor()->isVisible());
}

TEST_F(SingleBoardTest, TheSelectedStyleFollowsTheCursorOnTheKeyThatMovesIt) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->selectCursor(), nullptr);
    ASSERT_NE(t->focusCursor(), nullptr);
    // Select red's right rook (cursor at the bottom right), then step off it and back.
    for (int i = 0; i < 8; ++i) t->receiveKeyCode(RemoteKey::Right);
    t->receiveKeyCode(RemoteKey::Ok);
    ASSERT_EQ(t->selectedSquare(), sq(3, 12));
    // Only the cursor moves; the rook stays selected, which is why one step back shows the
    // selected style again. No frames are run in between, so the change must happen in the key
    // handler.
    t->receiveKeyCode(RemoteKey::Up);
    EXPECT_FALSE(t->selectCursor()->isVisible()) << "off the selection at once";
    EXPECT_TRUE(t->focusCursor()->isVisible());
    t->receiveKeyCode(RemoteKey::Down);
    EXPECT_TRUE(t->selectCursor()->isVisible()) << "back on it with the same key press";
    EXPECT_FALSE(t->focusCursor()->isVisible());
}

TEST_F(SingleBoardTest, ClocksAdvanceOnTheTickOnlyWithTheSideToMove) {
    DanjiGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlayerCountTime());
    EXPECT_FALSE(t->isAICountTime());
    run(3.0f);
    // Three seconds are run but only two demanded, since the clock counts whole ticks and may lag
    // behind.
    EXPECT_GE(t->playerSeconds(), 2);
    int64_t player = t->playerSeconds();
    press(t, sq(10, 10));  // a red cannon ...
    press(t, sq(7, 10));   // ... to the centre
    // The clock changes sides as soon as the move is made, and exactly one search is requested for
    // the reply.
    EXPECT_TRUE(t->isAICountTime());
    EXPECT_FALSE(t->isPlayerCountTime());
    EXPECT_EQ(g_searchRequests, 1);
    run(2.5f);
    // The player's time must stand still exactly, not just slow down, while the other clock runs.
    EXPECT_EQ(t->playerSeconds(), player);
    EXPECT_GE(t->aiSeconds(), 1);
}

TEST_F(SingleBoardTest, TimeTextsAndNumbers) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the text shows minutes and seconds only
    // and drops the full hour.
    EXPECT_EQ(SingleBaseGame::timeToStr(3725), "02:05");
    EXPECT_EQ(SingleBaseGame::formatNum(7), "07");
    EXPECT_EQ(SingleBaseGame::formatNum(12), "12");
    // The value is above 2147483647, so a conversion through a signed 32-bit int would print a
    // negative number.
    EXPECT_EQ(SingleBaseGame::unsigedToString(4000000000u), "4000000000");
}

}  // namespace
