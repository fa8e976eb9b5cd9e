// The board grid, the build table and the 32 piece views of an online board.
#include <utility>
#include <vector>

#include "TableTestSupport.h"
#include "board/BoardGeometry.h"
#include "board/RemoteKey.h"
#include "board/TwoButtonFocus.h"
#include "xqengine/constFunc.h"

namespace {

using board::BoardGeometry;

// A geometry holds the left and bottom margins, the first file and rank, and the flip. The first
// square's centre is 44 in from the margins and the pitch is 68, so file 9 is at 44 + 68 * 8 =
// 588. Flipping mirrors both axes within the nine files and ten ranks: with a first file of 3,
// file 11 takes column 0 and file 3 takes column 8.
TEST(BoardGeometryTest, PixelOfAFileOrRankFlippedAndUnflipped) {
    struct Case {
        BoardGeometry g;
        int file, rank;
        int x, y;
    } cases[] = {
        // point board at the origin: file 1 at 44, file 9 at 588, rank 10 at 656
        {{0, 0, 1, 1, false}, 1, 1, 44, 44},
        {{0, 0, 1, 1, false}, 9, 10, 588, 656},
        // mailbox board: unflipped file 3 at the first column; flipped file 11 takes its place
        {{400, 50, 3, 3, false}, 3, 12, 400 + 44, 50 + 44 + 68 * 9},
        {{400, 50, 3, 3, true}, 11, 12, 400 + 44, 50 + 44},
        {{400, 50, 3, 3, true}, 3, 3, 400 + 44 + 68 * 8, 50 + 44 + 68 * 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.g.pixelX(c.file), c.x) << c.file << " flipped " << c.g.flipped;
        EXPECT_EQ(c.g.pixelY(c.rank), c.y) << c.rank << " flipped " << c.g.flipped;
    }
}

// Neighbouring windows overlap, since the next one opens at 34 + 68k while this one lasts to 38 +
// 68k, and the lower index wins: 36 and 38 still give 1, and 39 is the first to give 2. Fifteen
// windows are tried, more than the board has files or ranks, so an index may lie off the board;
// outside them all the answer is 0.
TEST(BoardGeometryTest, TouchOffsetToIndexAtTheWindowEdges) {
    // d is the offset from the first square's centre; windows -34 + 68k .. 38 + 68k.
    struct Case {
        int d;
        int index;
    } cases[] = {
        {-35, 0},          {-34, 1}, {0, 1},   {36, 1},  {38, 1},
        {39, 2},           {68, 2},  {106, 2}, {107, 3}, {68 * 14 + 38, 15},
        {68 * 14 + 39, 0},
    };
    // The flip has no part in reading a touch: both geometries must return the same index, and
    // turning it into a board square is left to the caller.
    for (bool flipped : {false, true}) {
        BoardGeometry g{10, 20, 1, 1, flipped};
        for (const Case& c : cases) {
            EXPECT_EQ(g.indexX(10 + 44 + c.d), c.index) << "x offset " << c.d;
            EXPECT_EQ(g.indexY(20 + 44 + c.d), c.index) << "y offset " << c.d;
        }
    }
    // The index counts from the geometry's first file, so the first window gives 3 here and the
    // thirteenth gives 3 + 12 = 15.
    BoardGeometry mailbox{0, 0, 3, 3, false};
    EXPECT_EQ(mailbox.indexX(44), 3);
    EXPECT_EQ(mailbox.indexX(44 + 68 * 12), 15);
}

// stepCursor changes the file and rank in place and returns whether it moved. A step over an edge,
// or a key that is no arrow, must return false and leave both as they were. Turned swaps every
// direction, so Up lowers the rank and Left raises the file, and the edges swap with them: turned
// Up stops at rank 1.
TEST(BoardGeometryTest, CursorStepsStayOnTheNineFilesAndTenRanks) {
    BoardGeometry g{0, 0, 1, 1, false};
    struct Case {
        int key;
        bool turned;
        int file, rank;
        bool moves;
        int toFile, toRank;
    } cases[] = {
        {RemoteKey::Up, false, 5, 9, true, 5, 10},
        {RemoteKey::Up, false, 5, 10, false, 5, 10},
        {RemoteKey::Down, false, 5, 2, true, 5, 1},
        {RemoteKey::Down, false, 5, 1, false, 5, 1},
        {RemoteKey::Left, false, 2, 4, true, 1, 4},
        {RemoteKey::Left, false, 1, 4, false, 1, 4},
        {RemoteKey::Right, false, 8, 4, true, 9, 4},
        {RemoteKey::Right, false, 9, 4, false, 9, 4},
        // the single-player cursor runs turned
        {RemoteKey::Up, true, 5, 2, true, 5, 1},
        {RemoteKey::Up, true, 5, 1, false, 5, 1},
        {RemoteKey::Left, true, 8, 4, true, 9, 4},
        {RemoteKey::Right, true, 1, 4, false, 1, 4},
        {RemoteKey::Ok, false, 5, 5, false, 5, 5},
        {RemoteKey::Back, false, 5, 5, false, 5, 5},
    };
    for (const Case& c : cases) {
        // Copies are passed because the call writes to them and the case table is const here.
        int f = c.file, r = c.rank;
        EXPECT_EQ(board::stepCursor(g, c.key, c.turned, f, r), c.moves) << c.key << " " << c.file;
        EXPECT_EQ(f, c.toFile);
        EXPECT_EQ(r, c.toRank);
    }
}

// The tags follow no formula from the names (xq12_1 is 10015 but xq12_2 is 10103), so every pair
// is listed. A change to a tag in the layout has to be made in the lookup and here.
TEST(BoardGeometryTest, NameToTagOverTheThirtyTwoNamesAndAnUnknownOne) {
    const std::pair<const char*, int> table[] = {
        {"xq8_1", 10019},  {"xq9_1", 10018},  {"xq9_2", 10022},  {"xq10_1", 10020},
        {"xq10_2", 10023}, {"xq11_1", 10016}, {"xq11_2", 10025}, {"xq12_1", 10015},
        {"xq12_2", 10103}, {"xq13_1", 10017}, {"xq13_2", 10026}, {"xq14_1", 10014},
        {"xq14_2", 10027}, {"xq14_3", 10028}, {"xq14_4", 10029}, {"xq14_5", 10030},
        {"xq16_1", 10006}, {"xq17_1", 10010}, {"xq17_2", 10032}, {"xq18_1", 10011},
        {"xq18_2", 10031}, {"xq19_1", 10008}, {"xq19_2", 10033}, {"xq20_1", 10007},
        {"xq20_2", 10034}, {"xq21_1", 10009}, {"xq21_2", 10035}, {"xq22_1", 10012},
        {"xq22_2", 10036}, {"xq22_3", 10037}, {"xq22_4", 10038}, {"xq22_5", 10102},
    };
    for (const auto& [name, tag] : table) EXPECT_EQ(XqPiece::nameStr2Id(name), tag) << name;
    // Near misses must give 0 rather than a neighbour's tag: a number past the last of its kind, a
    // kind that is not listed, and a known name in capitals. The match is exact.
    for (const char* unknown : {"xq12_3", "xq15_1", "xq8_2", "", "XQ8_1"})
        EXPECT_EQ(XqPiece::nameStr2Id(unknown), 0) << unknown;
}

// These tests share the static XqPieceArray, which each init call fills for the table it is given,
// so every test builds its views before it reads a slot.
class BoardViewsTest : public TableFixture {};

// An unusable right button only blocks the way onto it. If the focus is already there, Left still
// brings it back to button 1. Keys other than Left and Right change nothing.
TEST(TwoButtonFocusTest, LeftAndRightMoveWithoutWrappingAndSkipAnUnusableRightButton) {
    struct Case {
        int focus;
        int key;
        bool rightUsable;
        int expected;
    };
    const Case cases[] = {
        {1, RemoteKey::Right, true, 2}, {1, RemoteKey::Right, false, 1},
        {2, RemoteKey::Left, true, 1},  {2, RemoteKey::Left, false, 1},
        {1, RemoteKey::Left, true, 1},  {2, RemoteKey::Right, true, 2},
        {1, RemoteKey::Up, true, 1},    {2, RemoteKey::Ok, true, 2},
    };
    for (const Case& c : cases) {
        int focus = c.focus;
        std::vector<std::pair<int, bool>> drawn;
        // The callback gets a button and whether its frame shows; recording the calls lets the
        // test check their order as well as their number.
        const bool moved = moveTwoButtonFocus(focus, c.key, c.rightUsable,
                                              [&](int b, bool v) { drawn.emplace_back(b, v); });
        EXPECT_EQ(focus, c.expected) << c.focus << " key " << c.key;
        EXPECT_EQ(moved, c.expected != c.focus);
        if (moved) {
            // The old frame is hidden before the new one shows.
            ASSERT_EQ(drawn.size(), 2u);
            EXPECT_EQ(drawn[0], std::make_pair(c.focus, false));
            EXPECT_EQ(drawn[1], std::make_pair(c.expected, true));
        } else {
            EXPECT_TRUE(drawn.empty());
        }
    }
}

// All three variants fill the same 32 slots but differ in the value, or in the art, that a slot
// gets. Code that looks up a view by slot therefore depends on which variant ran last.
TEST_F(BoardViewsTest, TheThreeVariantsBuildTheirValuesOverTheBoardArmatures) {
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->board(), nullptr);
    XqPiece::initXqPiece2(t);
    for (int slot = 0; slot < 32; ++slot) {
        XqPiece* v = XqPiece::XqPieceArray[slot];
        ASSERT_NE(v, nullptr);
        // Values run down as slots run up: slot 0 holds 31 and slot 31 holds 0.
        EXPECT_EQ(v->getValue(), 31 - slot);
        EXPECT_TRUE(v->complete()) << "slot " << slot;
        EXPECT_FALSE(v->isPlaced());
    }
    EXPECT_EQ(XqPiece::XqPieceArray[0]->pieceArmature(), t->getArmatureByID(10014));

    // The views are rebuilt over the same layout, now with another order of values: 14 in the
    // first slot, 8 in slot 15 and 16 in the last.
    XqPiece::initXqPiece(t);
    EXPECT_EQ(XqPiece::XqPieceArray[0]->getValue(), 14);
    EXPECT_EQ(XqPiece::XqPieceArray[15]->getValue(), 8);
    EXPECT_EQ(XqPiece::XqPieceArray[31]->getValue(), 16);

    // The first and last values equal those of the variant before, so here it is the armatures
    // that tell the two apart.
    XqPiece::initXqPiece1(t);
    EXPECT_EQ(XqPiece::XqPieceArray[0]->getValue(), 14);
    EXPECT_EQ(XqPiece::XqPieceArray[0]->pieceArmature(), t->getArmatureByID(10012))
        << "slot 0 takes the black pawn's art";
    EXPECT_EQ(XqPiece::XqPieceArray[31]->pieceArmature(), t->getArmatureByID(10019));
    EXPECT_EQ(XqPiece::XqPieceArray[31]->getValue(), 16);

    // The array keeps the views of the last good call instead of being emptied.
    XqPiece::initXqPiece2(nullptr);
    EXPECT_NE(XqPiece::XqPieceArray[0], nullptr) << "no owner: nothing happens";
}

// A view is still created for a slot whose armatures are not in the layout, so callers need no
// null check on the slot, but complete() is false. moveTo must then return before it switches
// input off, as no slide would end to switch it on again. The other calls only have to leave the
// view harmless, on square 0.
TEST_F(BoardViewsTest, ALayoutWithoutTheTagsStillGetsViewsThatDoNothing) {
    TestTable* t = table(false);
    ASSERT_NE(t, nullptr);
    XqPiece::initXqPiece2(t);
    XqPiece* v = XqPiece::XqPieceArray[3];
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->complete());
    t->setInputEnabled(true);
    v->moveTo(10, 10, 100);
    EXPECT_TRUE(t->inputEnabled()) << "moveTo needs all three armatures";
    v->choose();
    v->hideXqPiece();
    EXPECT_EQ(v->getSquare(), 0);
}

// Parking hides all three armatures of a view and moves them to 100, -1200, below the board. Every
// view then shares square 0, and the search returns the first match, so a caller must not take a
// hit on square 0 for a man on the board.
TEST_F(BoardViewsTest, ResetParksEveryViewAndSquareZeroFindsTheFirstSlot) {
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    XqPiece::initXqPiece2(t);
    XqPiece::reSet();
    for (XqPiece* v : XqPiece::XqPieceArray) {
        for (engine::Armature* a : {v->pieceArmature(), v->shadowArmature(), v->effectArmature()}) {
            EXPECT_FALSE(a->isVisible());
            EXPECT_EQ(a->getPosition(), engine::Vec2(100, -1200));
        }
    }
    // The stated quirk: a hidden view stands on square 0.
    EXPECT_EQ(XqPiece::findXqPieceSq(0), XqPiece::XqPieceArray[0]);
}

// relatedXqPiece copies the men's squares from the rules to the views. A man at 0,0 in the rules
// is off the board, so his view must be neither placed nor visible.
TEST_F(BoardViewsTest, RelatedViewsFollowTheRulesAndCapturedMenStayHidden) {
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    XqPiece::initXqPiece2(t);
    t->rules()->InitGame();
    t->rules()->m_men[5] = {0, 0};  // captured
    t->relatedXqPiece();
    XqPiece* captured = XqPiece::findXqPiecePc(5);
    ASSERT_NE(captured, nullptr);
    EXPECT_FALSE(captured->isPlaced());
    EXPECT_FALSE(captured->pieceArmature()->isVisible());
    for (int man : {0, 16, 31}) {
        XqPiece* v = XqPiece::findXqPiecePc(man);
        const tagPOINT& p = t->rules()->m_men[man];
        ASSERT_TRUE(v && v->isPlaced()) << man;
        EXPECT_TRUE(v->pieceArmature()->isVisible()) << man;
        EXPECT_EQ(v->getFile(), p.x);
        EXPECT_EQ(v->getRank(), p.y);
        // The expected pixels have no bar offset: a man on file 1 is at 44 and each further file
        // adds 68.
        EXPECT_EQ(v->getX(), 44 + (p.x - 1) * 68);
        EXPECT_EQ(v->getY(), 44 + (p.y - 1) * 68);
    }
    // Only the views are mirrored for the second seat; the rules keep their own coordinates, which
    // is why the expected file and rank are worked out from m_men.
    t->setSecondSeat(true);
    t->relatedXqPiece();
    XqPiece* king = XqPiece::findXqPiecePc(0);
    EXPECT_EQ(king->getFile(), 10 - t->rules()->m_men[0].x);
    EXPECT_EQ(king->getRank(), 11 - t->rules()->m_men[0].y);
}

// moveXqPiece returns the value of the man taken, or -1 when the target was empty, and the landing
// animation differs between the two. The cases run in order: the second starts from 2,4, where the
// first one left the man.
TEST_F(BoardViewsTest, MoveOnAnEmptyOrAnOccupiedSquare) {
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    XqPiece::initXqPiece2(t);
    // The views are parked first so that only the two men set up below stand on real squares.
    XqPiece::reSet();
    XqPiece* mover = XqPiece::XqPieceArray[3];
    XqPiece* victim = XqPiece::XqPieceArray[20];
    mover->setIndex(2, 3);
    mover->setPlaced(true);
    victim->setIndex(2, 5);
    victim->setPlaced(true);
    struct Case {
        int from, to;
        int captured;
        const char* landing;
    } cases[] = {
        {constFunc::COORD_XY(2, 3), constFunc::COORD_XY(2, 4), -1, "luozi"},
        {constFunc::COORD_XY(2, 4), constFunc::COORD_XY(2, 5), victim->getValue(), "chizi"},
    };
    for (const Case& c : cases) {
        t->setInputEnabled(true);
        int got = XqPiece::moveXqPiece(c.from + 256 * c.to, 100);
        EXPECT_EQ(got, c.captured);
        // The square changes at once, while the pixel position is checked only after the slide.
        // Code that asks for a man's square during the slide already gets the target.
        EXPECT_EQ(mover->getSquare(), c.to);
        EXPECT_EQ(mover->pieceArmature()->getAnimation()->getCurrentMovementID(), c.landing);
        EXPECT_FALSE(t->inputEnabled()) << "input is off while the man slides";
        run(0.2f);
        EXPECT_TRUE(t->inputEnabled()) << "code 100 brings input back";
        EXPECT_EQ(mover->getX(), XqPiece::getXqPieceX(constFunc::FILE_X(c.to)));
    }
    EXPECT_FALSE(victim->isPlaced());
    EXPECT_FALSE(victim->pieceArmature()->isVisible());
    // An empty source only hides the captured view.
    mover->setIndex(7, 7);
    // The return value is still that of the man on 7,7, here the former mover, although no man
    // travelled.
    EXPECT_EQ(
        XqPiece::moveXqPiece(constFunc::COORD_XY(1, 1) + 256 * constFunc::COORD_XY(7, 7), 100),
        mover->getValue());
}

// The cases build on each other. Mode 4 sets the base order of 5, 4 and 3, and mode 2 adds 3 to
// each every time it is used, giving 8 and then 11. Mode 3 brings that back to 8, 7 and 6 instead
// of adding. In every mode the man stays above his effect and the effect above the shadow.
TEST_F(BoardViewsTest, ZOrderModesOnTheThreeContainers) {
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    XqPiece::initXqPiece2(t);
    XqPiece* v = XqPiece::XqPieceArray[7];
    // The order here is piece, effect, shadow, the same as the columns of the cases.
    engine::Node* containers[3] = {v->pieceArmature()->getParent(),
                                   v->effectArmature()->getParent(),
                                   v->shadowArmature()->getParent()};
    for (engine::Node* c : containers) ASSERT_NE(c, nullptr);
    struct Case {
        int mode;
        int piece, effect, shadow;
    } cases[] = {{4, 5, 4, 3}, {2, 8, 7, 6}, {2, 11, 10, 9}, {3, 8, 7, 6},
                 {1, 8, 7, 6}, {0, 8, 7, 6}, {4, 5, 4, 3}};
    for (const Case& c : cases) {
        BaseGame::changeZOrder(v, c.mode);
        EXPECT_EQ(containers[0]->getLocalZOrder(), c.piece) << "mode " << c.mode;
        EXPECT_EQ(containers[1]->getLocalZOrder(), c.effect);
        EXPECT_EQ(containers[2]->getLocalZOrder(), c.shadow);
    }
    BaseGame::changeZOrder(static_cast<XqPiece*>(nullptr), 2);  // ignored
    // The last case left the man at 5, so choosing him raises him to 8, and normal() has to undo
    // exactly that.
    v->choose();
    EXPECT_EQ(containers[0]->getLocalZOrder(), 8) << "the selected pose raises";
    XqPiece::chooseEq(v->getSquare());
    v->normal();
    EXPECT_EQ(containers[0]->getLocalZOrder(), 5);
}

}  // namespace
