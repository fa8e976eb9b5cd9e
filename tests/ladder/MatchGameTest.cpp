// The ladder table against the local game server: matching and its time-outs, resumption,
// the ways out to the ladder map, the forced-exit penalty, the end of a game and the screen
// its panel's close leads to.
#include <gtest/gtest.h>

#include "MatchGameFixture.h"
#include "board/RemoteKey.h"
#include "engine/Armature.h"
#include "engine/Scheduler.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "ladder/LadderServices.h"
#include "ladder/MatchGameScene.h"
#include "table/PlayerInfoScene.h"
#include "table/TableServices.h"
#include "table/timeRule10Scene.h"

namespace nettest {
namespace {

// --- matching

TEST_F(MatchGameTest, ANewTableWaitsForAMatchAndThePairedGameStartsByItself) {
    // These are the steps of openLadder written out, because the matching notice has to be checked
    // before the scene runs and the seat reply can arrive.
    BaseGame::zoneID = 7;
    MsgSDK::Get()->requestSitTable(7);
    MatchGameScene* t = MatchGameScene::create();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(dialogId(t), MatchGameScene::DIALOG_MATCHING);
    EXPECT_EQ(dialogText(t->gameDialog()), "正在匹配对手，请稍候...");
    director()->runWithScene(t);
    // My player info appears in the model once the server's seat reply has been handled.
    ASSERT_TRUE(until([] { return GameInfoModel::Get()->getMyPlayerInfo() != nullptr; }));
    run(0.2f);
    // Seated alone: still matching, and no button to press (the ladder starts by itself).
    EXPECT_FALSE(t->beginButton()->isVisible());
    EXPECT_FALSE(t->changeTableButton()->isVisible());
    EXPECT_FALSE(t->continueButton()->isVisible());
    EXPECT_FALSE(t->getNodeByName("lookon")->isVisible());
    EXPECT_FALSE(t->getNodeByName("invite")->isVisible());
    // The opponent takes a seat in the same zone, 7, which is what makes the server pair us.
    gstest::SitDown(*opponent, 1, 7);
    ASSERT_TRUE(until([] { return BaseGame::isBeginGame; }));
    // The start of the game must remove the matching notice by itself, with no key pressed.
    EXPECT_EQ(t->gameDialog(), nullptr);
    EXPECT_EQ(BaseGame::zoneID, 7);
}

TEST_F(MatchGameTest, TheSitDownTimeOutAndARefusalShowTheShortLadderNoticeThatLeadsToTheMap) {
    BaseGame::zoneID = 1;
    // Built while another zone was current: the ladder's own time-out still holds.
    MatchGameScene* t = MatchGameScene::create();
    ASSERT_NE(t, nullptr);
    director()->runWithScene(t);
    // No seat was asked for: the answer never comes.
    director()->getScheduler()->update(59);
    // At 59 seconds the first text still stands; two more make 61, past the time-out, and the text
    // changes while the dialog keeps its id.
    EXPECT_EQ(dialogId(t), MatchGameScene::DIALOG_MATCHING);
    EXPECT_EQ(dialogText(t->gameDialog()), "正在匹配对手，请稍候...");
    director()->getScheduler()->update(2);
    EXPECT_EQ(dialogId(t), MatchGameScene::DIALOG_MATCHING);
    EXPECT_EQ(dialogText(t->gameDialog()), "关卡人数较少，拼命匹配中，请稍等...");

    // A result other than 0 is a refusal. The text is the same as after the time-out, so the
    // dialog id is what tells the two apart, and its first button leads to the map.
    Msg refused;
    refused.id = MSG_SIT_DOWN_RESULT;
    refused.param = 2;
    t->execute(&refused);
    EXPECT_EQ(dialogId(t), MatchGameScene::DIALOG_SHORT_LADDER);
    EXPECT_EQ(dialogText(t->gameDialog()), "关卡人数较少，拼命匹配中，请稍等...");
    t->notifyEvent(t->gameDialog(), MatchGameScene::DIALOG_SHORT_LADDER, DIALOG_FIRST_BUTTON);
    run(0.1f);
    EXPECT_EQ(runningName(), "map");
}

TEST_F(MatchGameTest, AResumedTableAsksForTheGameOnceAndANewOneAsksForNothing) {
    MatchGameScene* t = paired();
    ASSERT_NE(t, nullptr);
    tagPOINT from{2, 3}, to{5, 3};
    if (!t->isPlayerCountTime()) {
        // I play black: the opponent opens.
        opponentMoves({2, 3}, {5, 3});
        ASSERT_TRUE(until([&] { return t->isPlayerCountTime(); }));
        from = {2, 8};
        to = {5, 8};
    }
    click(t, from);
    click(t, to);
    settleServer();
    // The move must have reached the server, since the resumed table is to get it back from there.
    ASSERT_GE(zone->TableOf(LoginModel::Get()->getUin())->moves, 1);

    // Recording starts after the move and the list is cleared, so the count covers only what the
    // two new tables send.
    proto->SetRecordRequests(true);
    proto->ClearRequests();
    // Counts request 86001 for my uin alone, so the opponent's traffic does not disturb the
    // result.
    auto sitRequests = [&] {
        int n = 0;
        for (const auto& r : proto->Requests())
            if (r.cmd == 86001 && r.uin == LoginModel::Get()->getUin()) ++n;
        return n;
    };
    // A game is still running on the server, but this table was not told to resume, so it must
    // send no request.
    MatchGameScene* fresh = MatchGameScene::create();
    ASSERT_NE(fresh, nullptr);
    director()->replaceScene(fresh);
    run(0.5f);
    EXPECT_EQ(sitRequests(), 0);

    MatchGameScene* resumed = MatchGameScene::create();
    ASSERT_NE(resumed, nullptr);
    // Set before the scene is run; this state is what makes the table ask the server for the
    // running game, and it may ask only once.
    resumed->setCurGameState(7);
    director()->replaceScene(resumed);
    ASSERT_TRUE(until([&] { return resumed->isLayoutReady() && BaseGame::isBeginGame; }));
    run(0.5f);
    EXPECT_EQ(sitRequests(), 1);
    // Once the game is back, neither the resume dialog nor another dialog may be left over the
    // board.
    EXPECT_EQ(resumed->getChildByTag(NetGameScene::TAG_RESUME_DIALOG), nullptr);
    EXPECT_EQ(resumed->getChildByTag(kDialogTag), nullptr);
    // The board came back with the move played.
    EXPECT_GE(manAt(resumed, to), 0);
    EXPECT_EQ(manAt(resumed, from), 32);
    EXPECT_EQ(BaseGame::zoneID, 7);
}

TEST_F(MatchGameTest, TheLastMoveMarkersStayHiddenUntilAMoveAndThenMarkBothSquares) {
    MatchGameScene* t = paired();
    ASSERT_NE(t, nullptr);
    engine::Armature* marker = t->getArmatureByID(10179);
    engine::Node* source = t->controlLayer()->getChildByName("qishidian");
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_FALSE(source->isVisible());
    tagPOINT from{2, 3}, to{5, 3};
    if (!t->isPlayerCountTime()) {
        opponentMoves({2, 3}, {5, 3});
        ASSERT_TRUE(until([&] { return t->isPlayerCountTime(); }));
        EXPECT_TRUE(marker->isVisible());
        from = {2, 8};
        to = {5, 8};
    }
    click(t, from);
    click(t, to);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_TRUE(source->isVisible());
    // The clicked squares are turned into the scene's own points first, since the markers are
    // placed by those.
    const opoint dst = scenePoint(t, to), src = scenePoint(t, from);
    EXPECT_FLOAT_EQ(marker->getPositionX(), static_cast<float>(XqPiece::getXqPieceX(dst.x)));
    // The mark on the square left sits 3 units to the left of that square's x, while the marker on
    // the target square uses its x unchanged.
    EXPECT_FLOAT_EQ(source->getPositionX(), static_cast<float>(XqPiece::getXqPieceX(src.x) - 3));
}

TEST_F(MatchGameTest, TheLadderRuleCardIsKeptUnderItsOwnKeyAndShownOncePerText) {
    // Starts from the table info already held and changes only the rule text and the zone. The
    // scene is never run, so it is retained here and each caller releases it. The result message
    // goes straight to execute, with 0 meaning the seat was granted.
    auto sitWithRules = [&](const std::string& rules) {
        ZorOdariZoneProto::TResponseSitDown reply = GameInfoModel::Get()->getTableInfo();
        reply.sTag11 = rules;
        reply.shZoneID = 7;
        GameInfoModel::Get()->onResponseSitDown(reply);
        MatchGameScene* t = MatchGameScene::create();
        t->retain();
        Msg m;
        m.id = MSG_SIT_DOWN_RESULT;
        m.param = 0;
        t->execute(&m);
        return t;
    };
    MatchGameScene* t = sitWithRules("胜升一关|负降一关|和棋不变|强退降一关|五");
    auto* card = dynamic_cast<timeRule10Scene*>(t->ruleCard());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->line(0), "胜升一关");
    EXPECT_EQ(card->line(3), "强退降一关");
    // The whole unsplit text is what gets stored, and a later table can compare it with the text
    // it receives.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("cs_ruleInfoMatch", ""),
              "胜升一关|负降一关|和棋不变|强退降一关|五");
    // The matching notice went with the seat; the card takes the keys first.
    EXPECT_EQ(t->gameDialog(), nullptr);
    t->receiveKeyCode(RemoteKey::Ok);
    EXPECT_EQ(t->ruleCard(), nullptr);
    t->release();
    // The same text a second time finds itself stored, so no card appears.
    t = sitWithRules("胜升一关|负降一关|和棋不变|强退降一关|五");
    EXPECT_EQ(t->ruleCard(), nullptr);
    t->release();
}

TEST_F(MatchGameTest, TheOpponentLeavingEmptiesHisSeatAndClosesTheProfilePanels) {
    MatchGameScene* t = paired();
    ASSERT_NE(t, nullptr);
    // Read before he is removed from the model, which is where his uin comes from.
    const unsigned otherUin = GameInfoModel::Get()->getOtherUin();
    t->onBtnEventCallBack(t->getNodeByName("head_other"),
                          engine::ui::Widget::TouchEventType::ENDED);
    t->onBtnEventCallBack(t->getNodeByName("head_me"), engine::ui::Widget::TouchEventType::ENDED);
    // Counts profile panels among the table's direct children; one was opened for each head.
    auto panels = [&] {
        int n = 0;
        for (engine::Node* c : t->getChildren())
            if (dynamic_cast<PlayerInfoScene*>(c)) ++n;
        return n;
    };
    ASSERT_EQ(panels(), 2);
    // The model is emptied before the message is sent, so the table finds his seat already free
    // when it redraws.
    GameInfoModel::Get()->removePlayerbyUin(otherUin);
    Msg leave;
    leave.id = MSG_PLAYER_LEAVE;
    leave.param = otherUin;
    t->execute(&leave);
    EXPECT_FALSE(t->isLeaving());
    EXPECT_EQ(panels(), 0);
    EXPECT_TRUE(t->getNodeByName("searchingLabel")->isVisible());
    EXPECT_FALSE(t->getNodeByName("userInfo_other_name")->isVisible());
}

TEST_F(MatchGameTest, TheOpponentOfflineDuringHisTurnShowsTheSixtySecondNotice) {
    struct Case {
        int moves;
        int dialog;
        const char* text;
    };
    // The move number picks the outcome in the notice: at 1 the table is to be dissolved, at 2 the
    // absent player is to lose. The dialog ids differ too, 428 and 429.
    for (Case c : {Case{1, 428, "对方断线，60秒后自动解散，请等待..."},
                   Case{2, 429, "对方断线，60秒后将判他负，请等待..."}}) {
        SCOPED_TRACE(c.dialog);
        MatchGameScene* t = paired();
        ASSERT_NE(t, nullptr);
        if (t->isPlayerCountTime()) {
            click(t, {2, 3});
            click(t, {5, 3});
        }
        ASSERT_TRUE(t->isAICountTime());
        // Set by hand after any real move, so the number does not depend on who opened.
        t->setMoveNumber(c.moves);
        // The model is marked before the message arrives, and the table then shows the offline
        // mark beside him.
        GameInfoModel::Get()->setOtherOffline();
        Msg offline;
        offline.id = MSG_PLAYER_OFFLINE;
        offline.param = 1;
        t->execute(&offline);
        EXPECT_EQ(dialogId(t), c.dialog);
        EXPECT_EQ(dialogText(t->gameDialog()), c.text);
        EXPECT_TRUE(t->getNodeByName("offlineOther")->isVisible());
        // The opponent goes away for good: the next round starts over.
        gstest::SitDown(*opponent, 1, 1);
        settleServer();
        t->gotoMatchMapScene(true);
        run(0.2f);
    }
}

TEST_F(MatchGameTest, UpAndDownInTheLeftColumnSkipTheHiddenLookersButton) {
    MatchGameScene* t = openLadder();
    ASSERT_NE(t, nullptr);
    // Waits until the layout is done and the matching notice is gone, so the keys reach the table.
    ASSERT_TRUE(until([&] { return t->isLayoutReady() && t->gameDialog() == nullptr; }));
    // Takes the focus off its present item first, then puts it on item 3 of the left column.
    t->setTVFocus(t->focusArea(), t->focusItem(), false);
    t->setTVFocus(NetGameScene::AREA_TOP_LEFT, 3, true);
    t->receiveKeyCode(RemoteKey::Up);
    // Up from 3 and from 2 both reach 0, and Down from 0 reaches 2, so the focus never lands on
    // item 1.
    EXPECT_EQ(t->focusItem(), 0);
    t->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(t->focusItem(), 2);
    t->receiveKeyCode(RemoteKey::Up);
    EXPECT_EQ(t->focusItem(), 0);
}

// The ladder table that notes the seconds of every ring it starts.
class RingProbe : public MatchGameScene {
  public:
    // Notes the seconds as they are passed in, before the table handles them, and then starts the
    // ring as usual.
    void startRadialProgress(bool mine, int seconds, bool countdown) override {
        rings.push_back(seconds);
        MatchGameScene::startRadialProgress(mine, seconds, countdown);
    }
    // Lets a test set how much of my step time is left without waiting for it to run down.
    void setStepLeft(int seconds) { setMyStepLeft(seconds); }
    std::vector<int> rings;
};

TEST_F(MatchGameTest, TheForegroundResyncNeverStartsARingWithNegativeSeconds) {
    BaseGame::zoneID = 7;
    MsgSDK::Get()->requestSitTable(7);
    // Built through createScene because MatchGameScene::create would make the plain table, without
    // the notes.
    RingProbe* t = createScene<RingProbe>();
    ASSERT_NE(t, nullptr);
    director()->runWithScene(t);
    gstest::SitDown(*opponent, 1, 7);
    ASSERT_TRUE(until([] { return BaseGame::isBeginGame; }));
    run(1.5f);
    // The check needs my clock to be running, so if the opponent opens he makes his move first.
    if (t->isAICountTime()) {
        opponentMoves({2, 3}, {5, 3});
        ASSERT_TRUE(until([&] { return t->isPlayerCountTime(); }));
    }
    // Back after longer than the step time left.
    t->setStepLeft(5);
    // Ten seconds pass with 5 left, which would come to 5 - 10 = -5; the ring must start at 0
    // instead.
    advance(10);
    ASSERT_TRUE(t->isPlayerCountTime());
    // Forgets the rings started during play, so the single one counted below comes from the return
    // to the foreground.
    t->rings.clear();
    Msg foreground;
    foreground.id = MSG_ENTER_FOREGROUND;
    t->execute(&foreground);
    ASSERT_EQ(t->rings.size(), 1u);
    EXPECT_EQ(t->rings[0], 0);
}

// --- ways out

TEST_F(MatchGameTest, TheBackKeyLeavesEarlyAndAsksLaterWithTheLadderPenalty) {
    struct Case {
        int level, expected;
    };
    // Confirming the exit costs one level, 5 to 4, but the level does not go below 0.
    for (Case c : {Case{5, 4}, Case{0, 0}}) {
        SCOPED_TRACE(c.level);
        MatchGameScene* t = paired();
        ASSERT_NE(t, nullptr);
        myLevel() = c.level;
        // From move 2 on, Back asks before leaving; at move 1, checked at the end of this test, it
        // leaves at once without a dialog.
        t->setMoveNumber(2);
        t->receiveKeyCode(RemoteKey::Back);
        EXPECT_EQ(dialogId(t), MatchGameScene::DIALOG_FORCED_EXIT);
        EXPECT_EQ(dialogText(t->gameDialog()), "强退会判负降级，确定要强退吗？");
        // The second button confirms the exit. My level drops, the map opens and the server gives
        // up my seat.
        t->notifyEvent(t->gameDialog(), MatchGameScene::DIALOG_FORCED_EXIT, DIALOG_SECOND_BUTTON);
        run(0.3f);
        EXPECT_EQ(myLevel(), c.expected);
        EXPECT_EQ(runningName(), "map");
        EXPECT_FALSE(seatedOnServer());
        // The opponent's game ended with my flight; he leaves the ladder too.
        gstest::SitDown(*opponent, 1, 1);
        // His change of zone must reach the server before the next round pairs us again.
        settleServer();
    }
    MatchGameScene* t = paired();
    ASSERT_NE(t, nullptr);
    t->setMoveNumber(1);
    t->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(t->gameDialog(), nullptr);
    run(0.1f);
    EXPECT_EQ(runningName(), "map");
}

TEST_F(MatchGameTest, MyOwnLeaveGoesToTheMapWithoutALeaveRequestAndBackToMapSendsOne) {
    MatchGameScene* t = openLadder();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(until([] { return GameInfoModel::Get()->getMyPlayerInfo() != nullptr; }));
    Msg leave;
    leave.id = MSG_PLAYER_LEAVE;
    leave.param = LoginModel::Get()->getUin();
    t->execute(&leave);
    EXPECT_TRUE(t->isLeaving());
    settleServer();
    EXPECT_TRUE(seatedOnServer());
    EXPECT_EQ(runningName(), "map");

    // Opens a second table for the other way out.
    t = openLadder();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(until([] { return GameInfoModel::Get()->getMyPlayerInfo() != nullptr; }));
    Msg back;
    // This message makes the table send the leave request itself, so the seat on the server must
    // be gone as well as the table.
    back.id = MSG_BACK_TO_MAP;
    t->execute(&back);
    settleServer();
    EXPECT_FALSE(seatedOnServer());
    EXPECT_EQ(runningName(), "map");
}

// --- game end

// A game I resign, its panel on the table.
class MatchGameEndTest : public MatchGameTest {
  protected:
    // Plays until it is my turn, letting the opponent move first if he opens, then resigns through
    // the menu and confirms with the second button of dialog 202. A step that does not come about
    // gives null, so callers must check the result.
    MatchGameScene* resigned() {
        MatchGameScene* t = paired();
        if (!t) return nullptr;
        if (!until([&] { return t->isPlayerCountTime() || t->isAICountTime(); })) return nullptr;
        if (t->isAICountTime()) {
            opponentMoves({2, 3}, {5, 3});
            if (!until([&] { return t->isPlayerCountTime(); })) return nullptr;
        }
        // Gives the game a move count of 10 before the resignation, whatever was really played.
        t->setMoveNumber(10);
        t->onMenuLose();
        if (!t->gameDialog()) return nullptr;
        t->notifyEvent(t->gameDialog(), 202, DIALOG_SECOND_BUTTON);
        // The panel exists before it is added to the table, so waiting for the pointer alone would
        // return too early.
        if (!until([&] { return t->gameOverPanel() && t->gameOverPanel()->getParent() == t; }))
            return nullptr;
        return t;
    }
};

TEST_F(MatchGameEndTest, TheClosedPanelLeadsToTheScreenOfTheResult) {
    // The level is my present one; infoLevel is the level before the game in the kept result. In
    // the win row 3 became 4, and in the first loss row 4 became 3.
    struct Case {
        int level;
        int infoResult;
        int infoLevel;
        const char* screen;
    } cases[] = {
        {20, 1, 19, "rankup"},     // the top of the ladder, whatever the result
        {4, 0, 3, "levelchange"},  // a win
        {3, 1, 4, "levelchange"},  // a loss above the first level
        {0, 1, 0, "map"},          // a loss on the first level
        {4, 3, 4, "map"},          // the opponent left
        {4, -1, 4, "map"},         // no result
    };
    // The rows are tried on a fresh resigned game each. At level 20 the loss leads to the rank-up
    // screen, so the level is looked at before the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen + std::string(" ") + std::to_string(c.infoResult));
        MatchGameScene* t = resigned();
        ASSERT_NE(t, nullptr);
        // The game-over panel is the online table's common one here: it read my resignation.
        EXPECT_EQ(TableServices::get()->gameOverResult(t->gameOverPanel()), 1);
        // Level and kept result are overwritten after the real resignation, so the row alone
        // decides which screen follows when 503 closes the panel.
        myLevel() = c.level;
        MatchGameOverInfo info;
        info.result = c.infoResult;
        info.myLevel = c.infoLevel;
        GameInfoModel::Get()->setMatchGameOverInfo(info);
        t->notifyEvent(t->gameOverPanel(), 503, 0);
        run(0.1f);
        EXPECT_EQ(runningName(), c.screen);
        if (std::string(c.screen) == "levelchange") {
            // The level-change screen must be handed the kept result itself, not one built from my
            // present level.
            EXPECT_EQ(levelChangeInfo.myLevel, c.infoLevel);
        }
        // The kept result is shared between games, so it is reset before the next row.
        GameInfoModel::Get()->setMatchGameOverInfo(MatchGameOverInfo());
    }
}

TEST_F(MatchGameEndTest, AKeptRecordIsTheLaddersWithoutLevelsAndAnEmptyOneIsNotKept) {
    MatchGameScene* t = paired();
    ASSERT_NE(t, nullptr);
    const tagPOINT from = t->isPlayerCountTime() ? tagPOINT{1, 4} : tagPOINT{1, 7};
    const tagPOINT to = t->isPlayerCountTime() ? tagPOINT{1, 5} : tagPOINT{1, 6};
    if (t->isAICountTime()) {
        opponentMoves({9, 4}, {9, 5});
        ASSERT_TRUE(until([&] { return t->isPlayerCountTime(); }));
    }
    click(t, from);
    click(t, to);
    // Waits until the server has counted a move before the game is ended.
    ASSERT_TRUE(until([&] { return zone->TableOf(LoginModel::Get()->getUin())->moves >= 1; }));
    opponentSends(18);  // he resigns
    ASSERT_TRUE(until([&] { return t->gameOverPanel() && t->gameOverPanel()->getParent(); }));
    // 502 is the panel's save event; it puts one entry in the index of kept games.
    t->notifyEvent(t->gameOverPanel(), 502, 0);
    engine::ValueMap index = BaseGame::getQiPuInfo(false);
    ASSERT_EQ(index.size(), 1u);
    engine::ValueMap entry = index.begin()->second.asValueMap();
    EXPECT_EQ(entry["TITLE"].asString(), "过关赛");
    EXPECT_EQ(entry["MY_LV"].asString(), "0");
    EXPECT_EQ(entry["OTHER_LV"].asString(), "0");
    EXPECT_EQ(entry["RESULT_STATE"].asString(), "0");
}

TEST_F(MatchGameEndTest, PlayAgainMatchesAnewInTheSameTable) {
    MatchGameScene* t = resigned();
    ASSERT_NE(t, nullptr);
    // Playing again removes the panel, clears the started flag and goes back to matching, while
    // the running scene stays the same object.
    t->notifyEvent(t->gameOverPanel(), MatchGameScene::EVENT_PLAY_AGAIN, 0);
    EXPECT_EQ(t->gameOverPanel(), nullptr);
    EXPECT_EQ(dialogId(t), MatchGameScene::DIALOG_MATCHING);
    EXPECT_FALSE(BaseGame::isBeginGame);
    EXPECT_EQ(director()->getRunningScene(), t);
    // The opponent comes back to the ladder: a new game in the same table.
    gstest::SitDown(*opponent, 1, 7);
    // The new game must start and remove the matching notice without another table being made.
    ASSERT_TRUE(until([] { return BaseGame::isBeginGame; }));
    EXPECT_EQ(t->gameDialog(), nullptr);
    EXPECT_EQ(director()->getRunningScene(), t);
}

TEST_F(MatchGameEndTest, ABoardPictureThatIsNotWrittenStillShowsThePanel) {
    MatchGameScene* t = paired();
    ASSERT_NE(t, nullptr);
    if (t->isAICountTime()) {
        opponentMoves({2, 3}, {5, 3});
        ASSERT_TRUE(until([&] { return t->isPlayerCountTime(); }));
    }
    t->setMoveNumber(10);
    t->onMenuLose();
    ASSERT_NE(t->gameDialog(), nullptr);
    t->notifyEvent(t->gameDialog(), 202, DIALOG_SECOND_BUTTON);
    // Waits only until the panel exists, not until it is on the table, so that the folder can be
    // removed in between.
    ASSERT_TRUE(until([&] { return t->gameOverPanel() != nullptr; }));
    // The capture fails: the writable folder is gone.
    std::filesystem::remove_all(m_root + "/data");
    // The panel is added to the table even though the board picture could not be written, so a
    // failed capture does not leave the player without it.
    ASSERT_TRUE(until([&] { return t->gameOverPanel()->getParent() == t; }));
}

}  // namespace
}  // namespace nettest
