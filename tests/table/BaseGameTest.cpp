// The table base scene's board mechanics: sit-down time-out, cursor keys, touches, the end of
// a piece move, markers, the full-board armatures and the codec's dialog.
#include <algorithm>

#include "TableTestSupport.h"
#include "board/RemoteKey.h"
#include "engine/EventDispatcher.h"
#include "frame/DialogNewScene.h"
#include "frame/GameCtr.h"
#include "xqengine/constFunc.h"

namespace {

// Each test drives a TestTable straight through its key, touch, clock and move calls, then reads
// back what the scene recorded: clicks, back keys, time-outs, sounds, vibrations and node
// positions. Values such as zoneID, LEFTBAR, TOPBAR and goTips are static, so a test sets them
// before the step that depends on them. Time passes only when a test runs it or updates the
// scheduler. Tests with a table of cases reuse one table, except the sit-down test, so they clear
// the recorded state between cases.
class BaseGameTest : public TableFixture {};

// The scheduler is stepped by whole seconds: one tick short of the interval nothing may have
// fired, and the 700 ticks after it would show a repeat. For zone 3 that is 299 ticks, then 999 in
// all, where a repeating timer would have fired three times.
TEST_F(BaseGameTest, SittingDownTimeOutFiresOnceAfterTheZonesInterval) {
    struct Case {
        int zone;
        int seconds;  // 0: never
    } cases[] = {{3, 300}, {5, 60}, {1, 60}, {7, 60}, {0, 0}, {8, 0}};
    for (const Case& c : cases) {
        // The zone is set before the table is made, so each case needs a table of its own.
        BaseGame::zoneID = c.zone;
        TestTable* t = TestTable::make();
        ASSERT_NE(t, nullptr);
        // The retain, paired with the release at the end of the case, keeps the table alive
        // through all the ticks.
        t->retain();
        engine::Scheduler* s = director()->getScheduler();
        // A zone without a time-out has no edge to stop short of, so 400 stands in and the case
        // covers 399 + 700 ticks.
        int last = c.seconds ? c.seconds : 400;
        for (int i = 1; i < last; ++i) s->update(1.0f);
        EXPECT_EQ(t->sitDownTimeouts, 0) << "zone " << c.zone;
        for (int i = 0; i < 700; ++i) s->update(1.0f);
        EXPECT_EQ(t->sitDownTimeouts, c.seconds ? 1 : 0) << "zone " << c.zone;
        t->release();
    }
}

// Each edge is tried from the last square, where the key must do nothing, and from the square
// before it, where the key must still step. Up raises the rank and Right raises the file.
TEST_F(BaseGameTest, CursorKeysStopAtTheBoardsEdges) {
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    struct Case {
        int file, rank, key;
        int toFile, toRank;
    } cases[] = {
        {5, 10, RemoteKey::Up, 5, 10},  {5, 9, RemoteKey::Up, 5, 10},
        {5, 1, RemoteKey::Down, 5, 1},  {5, 2, RemoteKey::Down, 5, 1},
        {1, 4, RemoteKey::Left, 1, 4},  {2, 4, RemoteKey::Left, 1, 4},
        {9, 4, RemoteKey::Right, 9, 4}, {8, 4, RemoteKey::Right, 9, 4},
    };
    for (const Case& c : cases) {
        t->setTVFocus(c.file, c.rank, true);
        t->receiveKeyCode(c.key);
        EXPECT_EQ(t->cursorFile(), c.toFile) << c.file << "," << c.rank << " key " << c.key;
        EXPECT_EQ(t->cursorRank(), c.toRank) << c.file << "," << c.rank << " key " << c.key;
        // The frame must follow the logical cursor, and it stands 12 above the centre of a man on
        // the same square.
        EXPECT_EQ(t->focusCursorNode()->getPosition(),
                  engine::Vec2(static_cast<float>(XqPiece::getXqPieceX(c.toFile)),
                               static_cast<float>(XqPiece::getXqPieceY(c.toRank) + 12)));
    }
}

// The cursor starts at 4,4 and the selection is at 4,5, so the first Up lands on it and the second
// leaves it for 4,6. Just one of the two frames shows after either key, already within the call
// that moved the cursor.
TEST_F(BaseGameTest, TheSelectedStyleFollowsTheCursorWithoutLag) {
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    t->setTVFocus(4, 4, true);
    t->setSelected(4, 5);
    t->receiveKeyCode(RemoteKey::Up);  // onto the selection
    EXPECT_TRUE(t->selectCursorNode()->isVisible());
    EXPECT_FALSE(t->focusCursorNode()->isVisible());
    t->receiveKeyCode(RemoteKey::Up);  // off it again
    EXPECT_FALSE(t->selectCursorNode()->isVisible());
    EXPECT_TRUE(t->focusCursorNode()->isVisible());
}

// All four combinations of the two switches are tried, and only both together let a click through.
// Ok and Enter are both sent, so the passing case expects the same square twice.
TEST_F(BaseGameTest, ConfirmClicksTheCursorSquareOnlyWithInputOnAndMyClockRunning) {
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    t->setTVFocus(3, 7, true);
    struct Case {
        bool input, myClock;
        bool clicks;
    } cases[] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        t->clicks.clear();
        // Starting one side's clock is how a case says whose turn it is.
        if (c.myClock)
            t->startPlayerCountTime();
        else
            t->startAICountTime();
        t->setInputEnabled(c.input);
        for (int key : {RemoteKey::Ok, RemoteKey::Enter}) t->receiveKeyCode(key);
        std::vector<TestTable::Click> want;
        if (c.clicks) want = {{3, 7}, {3, 7}};
        EXPECT_EQ(t->clicks, want) << "input " << c.input << " my clock " << c.myClock;
    }
}

TEST_F(BaseGameTest, BothBackRoutesReachTheScenesBackHandler) {
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    t->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(t->backKeys, 1);
    // The host's back as the engine's key event goes through the frame's key listener.
    GameCtr ctr(director());
    ctr.onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    EXPECT_EQ(t->backKeys, 2);
}

// With these bars the centre of square 1,1 is at 344, 84. The second touch, at 918, 696, is 30
// right of file 9's centre and still counts as file 9. The third is 35 left of file 1 and arrives
// as file 0, so clickSquare has to cope with squares outside the board.
TEST_F(BaseGameTest, ATouchReachesClickSquareAsItsGridSquare) {
    BaseGame::LEFTBAR = 300;
    BaseGame::TOPBAR = 40;
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    t->startPlayerCountTime();
    t->setInputEnabled(true);
    struct Case {
        float x, y;
        TestTable::Click click;
    } cases[] = {
        {300 + 44, 40 + 44, {1, 1}},
        {300 + 44 + 68 * 8 + 30, 40 + 44 + 68 * 9, {9, 10}},
        {300 + 44 - 35, 40 + 44, {0, 1}},  // left of the first column
    };
    for (const Case& c : cases) {
        t->clicks.clear();
        engine::Touch touch(0, engine::Vec2(c.x, c.y));
        ASSERT_TRUE(t->onTouchBegan(&touch, nullptr));
        t->onTouchEnded(&touch, nullptr);
        EXPECT_EQ(t->clicks, std::vector<TestTable::Click>{c.click}) << c.x << "," << c.y;
    }
    // The touch is on the centre of 1,1, which gave a click above, so only the clock can be what
    // stops it.
    t->startAICountTime();
    t->clicks.clear();
    engine::Touch touch(0, engine::Vec2(344, 84));
    t->onTouchEnded(&touch, nullptr);
    EXPECT_TRUE(t->clicks.empty()) << "not while the other's clock runs";
}

// The code passed to moveTo decides what happens when the slide ends: which sounds play, which
// armature shows and whether input returns. Codes 103 and 0 do nothing to bring input back, so it
// stays off after the slide.
TEST_F(BaseGameTest, EndOfAPieceMoveByCode) {
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    XqPiece::initXqPiece2(t);
    struct Case {
        int code;
        std::vector<std::string> sounds;
        bool inputAfter;
        int actionTag;  // 0: none
    } cases[] = {
        {100, {"go.wav"}, true, 0},
        {101, {"go.wav", "eat.wav"}, true, 10309},
        {102, {"goerror.wav"}, true, 0},
        {104, {"Man_jiangjun.wav"}, false, 10169},
        {105, {"Man_jiangjun.wav"}, false, 10170},
        {103, {}, false, 0},
        {0, {}, false, 0},
    };
    for (const Case& c : cases) {
        XqPiece* v = XqPiece::XqPieceArray[2];
        // Every case starts from 3,3 again, as the previous one left the man at 5,6.
        v->setIndex(3, 3);
        t->setInputEnabled(true);
        // An armature left visible by an earlier case would satisfy the check below without having
        // been played.
        for (int tag : {10309, 10169, 10170}) t->getArmatureByID(tag)->setVisible(false);
        // The history is cleared so that the comparison covers this case's sounds alone, in their
        // order.
        engine::AudioService::getInstance()->clearHistory();
        v->moveTo(XqPiece::getXqPieceX(5), XqPiece::getXqPieceY(6), c.code);
        run(0.2f);
        EXPECT_EQ(effectsPlayed(), c.sounds) << "code " << c.code;
        if (c.actionTag) {
            EXPECT_TRUE(t->getArmatureByID(c.actionTag)->isVisible()) << "code " << c.code;
        }
        if (c.code == 100 || c.code == 101 || c.code == 102 || c.code == 104 || c.code == 105) {
            EXPECT_EQ(v->getX(), XqPiece::getXqPieceX(5)) << "the view is put at its target";
        }
        EXPECT_EQ(v->pieceArmature()->getParent()->getLocalZOrder(), 5) << "z-order reset";
        if (c.code == 101) {
            // the capture armature ran and switched input on again when it ended
            run(3.0f);
        }
        // The two check codes are left out here because their input comes back later, through the
        // armature, and the next block follows that.
        if (c.code != 104 && c.code != 105) {
            EXPECT_EQ(t->inputEnabled(), c.inputAfter) << "code " << c.code;
        }
        if (c.code == 104 || c.code == 105) {
            EXPECT_FALSE(t->inputEnabled()) << "off until the check armature reports";
            run(5.0f);
            EXPECT_TRUE(t->inputEnabled());
            EXPECT_FALSE(t->getArmatureByID(c.actionTag)->isVisible());
        }
    }
}

// A move packs its source square in the low byte and its target in the next one. For 2,3 to 2,5
// the source mark stands at 409, 232 and the target marker at 412, 373, each with its own small
// offset from the square's centre. Move 0 means no last move and hides both.
TEST_F(BaseGameTest, LastMoveMarkersAndHintSpotPositions) {
    BaseGame::LEFTBAR = 300;
    BaseGame::TOPBAR = 40;
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    engine::Armature* marker = t->getArmatureByID(10179);
    ASSERT_NE(marker, nullptr);
    int move = constFunc::COORD_XY(2, 3) + 256 * constFunc::COORD_XY(2, 5);
    t->setShadow(move);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_TRUE(t->lastMoveFromNode()->isVisible());
    EXPECT_EQ(t->lastMoveFromNode()->getPosition(),
              engine::Vec2(300 + 44 + 68 - 3, 40 + 44 + 68 * 2 + 12));
    EXPECT_EQ(marker->getPosition(), engine::Vec2(300 + 44 + 68, 40 + 44 + 68 * 4 + 17));
    t->setShadow(0);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_FALSE(t->lastMoveFromNode()->isVisible());

    // Only the target half of each entry places a spot, so both entries share the source 1,1 and
    // differ in their targets.
    t->moves()[0] = constFunc::COORD_XY(1, 1) + 256 * constFunc::COORD_XY(1, 1);
    t->moves()[1] = constFunc::COORD_XY(1, 1) + 256 * constFunc::COORD_XY(9, 10);
    t->initSpotV(2);
    ASSERT_EQ(t->spots().size(), 2u);
    EXPECT_EQ(t->spots()[0]->getPosition(), engine::Vec2(300 + 45, 40 + 55));
    EXPECT_EQ(t->spots()[1]->getPosition(), engine::Vec2(300 + 45 + 68 * 8, 40 + 55 + 68 * 9));
    EXPECT_EQ(t->spots()[1]->getTag(), 56);
    EXPECT_EQ(t->spots()[1]->getLocalZOrder(), 5);
    // From the second seat file f shows at 10 - f and rank r at 11 - r, so the target 1,1 is drawn
    // where 9,10 was.
    t->setSecondSeat(true);
    t->initSpotV(1);
    ASSERT_EQ(t->spots().size(), 1u);
    EXPECT_EQ(t->spots()[0]->getPosition(), engine::Vec2(300 + 45 + 68 * 8, 40 + 55 + 68 * 9))
        << "mirrored from the second seat";
    // With tips off the call must still remove the spot left by the previous one, both from the
    // list and from the scene's children.
    SettingValues::goTips = false;
    t->initSpotV(2);
    EXPECT_TRUE(t->spots().empty());
    EXPECT_EQ(t->getChildByTag(55), nullptr);
}

// The table is built without its armatures. Code 106 must still vibrate, and must not switch input
// off, since no armature would end and switch it on again.
TEST_F(BaseGameTest, MateVibratesEvenWithoutItsArmature) {
    TestTable* t = table(false);
    ASSERT_NE(t, nullptr);
    t->setInputEnabled(true);
    t->playGameAction(106);
    EXPECT_EQ(vibrations, std::vector<int>{2});
    EXPECT_TRUE(t->inputEnabled()) << "no armature: input stays";
    // The list still holds the first vibration, so a size of 1 means the second call added none.
    SettingValues::vibrate = false;
    t->playGameAction(106);
    EXPECT_EQ(vibrations.size(), 1u);
}

// The call goes through the GameMsgScene base, and the dialog is then looked for among the scene's
// direct children by its type.
TEST_F(BaseGameTest, TheCodecsResynchronisationDialogGoesOnTheScene) {
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    GameMsgScene* scene = t;
    scene->showSyncDialog(2, "棋局数据出错，数据重新同步");
    DialogNewScene* dialog = nullptr;
    for (engine::Node* child : t->getChildren())
        if (auto* d = dynamic_cast<DialogNewScene*>(child)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogId(), 214);
    EXPECT_EQ(dialog->getLocalZOrder(), 10);
}

// A hint of 2 is still up after one tick and gone after the second. The extra 0.05 s keeps both
// checks clear of the moment a tick falls.
TEST_F(BaseGameTest, TheOneSecondTickCountsTheHintDown) {
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    engine::Node* panel = engine::Node::create();
    t->addChild(panel);
    t->showHint(panel, 2);
    run(1.05f);
    EXPECT_TRUE(panel->isVisible());
    run(1.0f);
    EXPECT_FALSE(panel->isVisible());
}

}  // namespace
