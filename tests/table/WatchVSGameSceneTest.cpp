// The spectator table against the local game server: two players of wire records play while
// the table, logged in through the session facade, joins in the middle of their game, follows
// every move on its own board, turns it with the watched seat and announces the end; then the
// table's own rules (rings, clocks, the game-over record, chat and lookers, leaving).
#include <functional>

#include "WatchTestSupport.h"

namespace nettest {
namespace {

using engine::ui::Widget;
using tableclock::Colour;
using tableclock::Stage;

// --- following a game

TEST_F(WatchVSGameSceneTest, JoinsMidGameFollowsEveryMoveAndAnnouncesTheMate) {
    startGame();
    play(0);
    play(1);
    // Watching red, who sits at seat 0: the board and the heads turn with the first resend.
    WatchVSGameScene* t = watch(red->uin);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(GameInfoModel::Get()->getMyViewerUin(), red->uin);
    EXPECT_TRUE(t->boardTurned());
    EXPECT_TRUE(t->secondSeatView());  // seat 0 moved first
    expectBoard(t);
    // Head 1 is seat 0's player; its head now stands where head 2 was drawn.
    EXPECT_EQ(t->headUin(0), red->uin);
    EXPECT_EQ(t->headUin(1), black->uin);
    auto* name1 = dynamic_cast<engine::ui::Text*>(t->widget("label_name_player1"));
    ASSERT_NE(name1, nullptr);
    EXPECT_EQ(name1->getString(), nameOf(red));
    EXPECT_TRUE(t->widget("btn_switch")->isTouchEnabled());

    for (int ply = 2; ply < 5; ++ply) {
        play(ply);
        ASSERT_TRUE(until([&] { return sameMen(t) && t->inputEnabled(); }));
        run(0.3f);
        expectBoard(t);
        // The last move's destination marker stands on the destination as shown.
        opoint in(kMate[ply].to.x, kMate[ply].to.y), shown;
        t->SysPoint(&shown, &in);
        shown = opoint(10 - shown.x, 11 - shown.y);
        engine::Armature* marker = t->getArmatureByID(WatchVSGameScene::TAG_LAST_MOVE);
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->isVisible());
        EXPECT_EQ(marker->getPosition().x, XqPiece::getXqPieceX(shown.x));
        EXPECT_EQ(marker->getPosition().y, XqPiece::getXqPieceY(shown.y) + 17);
    }
    // The mate ends the game: red wins, in the dialog and in the chat as a system line.
    ASSERT_TRUE(until([&] { return t->gameDialog() != nullptr; }));
    EXPECT_EQ(t->gameDialog()->getDialogId(), 417);
    EXPECT_EQ(watchRow(t->gameDialog()),
              clip(t->gameDialog(), "win_label", nameOf(red)) + "战胜了" +
                  clip(t->gameDialog(), "lose_label", nameOf(black)) + " !");
    // The line wraps: the system lines' rows (tag -1) read as one.
    std::string system;
    auto* lv = dynamic_cast<engine::ui::ListView*>(t->widget("lv_chat"));
    for (Widget* item : lv->getItems())
        if (item->getTag() == -1) system += richTextOf(item);
    EXPECT_NE(system.find("系统提示：" + nameOf(red) + "战胜了" + nameOf(black)), std::string::npos)
        << system;
    EXPECT_TRUE(BaseGame::isBeginGame);
    // The board keeps the final position.
    expectBoard(t);
}

TEST_F(WatchVSGameSceneTest, WatchingSeatOneKeepsTheBoardAndASwitchTurnsItOnceTheMoveEnds) {
    startGame();
    play(0);
    WatchVSGameScene* t = watch(black->uin);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->boardTurned());
    expectBoard(t);
    const engine::Vec2 head1 = t->widget("label_head_player1")->getPosition();
    const engine::Vec2 head2 = t->widget("label_head_player2")->getPosition();

    // A move lands; then something keeps the board busy (as an armature playing would).
    play(1);
    ASSERT_TRUE(until([&] { return sameMen(t) && t->inputEnabled(); }));
    t->setInputEnabled(false);
    // The switch asks for the player of seat 0 (the one not shown from below) and waits; the
    // answer turns the board only once the board is free again.
    t->onBtnEventCallBack(t->widget("btn_switch"), Widget::TouchEventType::ENDED);
    ASSERT_NE(t->getChildByTag(WatchVSGameScene::TAG_SWITCH_DIALOG), nullptr);
    ASSERT_TRUE(until([&] { return GameInfoModel::Get()->getMyViewerUin() == red->uin; }));
    run(1.0f);
    EXPECT_FALSE(t->boardTurned());
    EXPECT_NE(t->getChildByTag(WatchVSGameScene::TAG_SWITCH_DIALOG), nullptr);
    t->setInputEnabled(true);
    run(0.4f);
    EXPECT_TRUE(t->boardTurned());
    EXPECT_EQ(t->getChildByTag(WatchVSGameScene::TAG_SWITCH_DIALOG), nullptr);
    expectBoard(t);
    EXPECT_EQ(t->widget("label_head_player1")->getPosition(), head2);
    EXPECT_EQ(t->widget("label_head_player2")->getPosition(), head1);
    // The next move is drawn on the turned board.
    play(2);
    ASSERT_TRUE(until([&] { return sameMen(t); }));
    run(0.3f);
    expectBoard(t);
}

TEST_F(WatchVSGameSceneTest, ASwitchWithoutTheSeatTakenAsksNothingAndTimesOut) {
    startGame();
    WatchVSGameScene* t = watch(red->uin);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->boardTurned());
    // Seat 1 leaves: the switch is greyed, the remote still reaches it.
    black->Send(86002, {});
    ASSERT_TRUE(until([] { return GameInfoModel::Get()->getPlayerInfos()->size() == 1; }));
    run(0.2f);
    EXPECT_FALSE(t->widget("btn_switch")->isTouchEnabled());
    EXPECT_FALSE(t->widget("btn_switch")->isBright());
    EXPECT_EQ(t->headUin(1), 0u);
    EXPECT_EQ(t->headSprite(1), nullptr);
    // The leaving player's game was lost by flight: red won.
    if (t->gameDialog()) t->notifyEvent(t->gameDialog(), 417, DIALOG_FIRST_BUTTON);
    const unsigned int watchedBefore = GameInfoModel::Get()->getMyViewerUin();
    // Right, right: the right column at its remembered place (the lookers), then up once.
    for (int key : {RemoteKey::Right, RemoteKey::Right, RemoteKey::Up, RemoteKey::Up})
        t->receiveKeyCode(key);
    ASSERT_EQ(t->focusArea(), WatchVSGameScene::AREA_RIGHT);
    ASSERT_EQ(t->focusIndex(), 1);
    t->receiveKeyCode(RemoteKey::Ok);
    auto* waiting =
        dynamic_cast<DialogNewScene*>(t->getChildByTag(WatchVSGameScene::TAG_SWITCH_DIALOG));
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->getDialogId(), 226);
    run(0.5f);
    EXPECT_EQ(GameInfoModel::Get()->getMyViewerUin(), watchedBefore);
    // Thirty seconds later the dialog gives up.
    advance(31);
    EXPECT_EQ(t->getChildByTag(WatchVSGameScene::TAG_SWITCH_DIALOG), nullptr);
    bool failed = false;
    for (engine::Node* c : t->getChildren())
        if (auto* d = dynamic_cast<DialogNewScene*>(c))
            failed = failed || dialogText(d) == "切换旁观视角失败，请稍后再试！";
    EXPECT_TRUE(failed);
}

// --- the rings and the clocks

TEST(WatchRings, GameTimeHasFixedStagesAndTheOtherZonesTheStepRing) {
    struct Case {
        int zone;
        bool countdown;
        int64_t total, used, seconds;
        std::vector<Stage> stages;
    } cases[] = {
        {1,
         false,
         600,
         250,
         0,
         {{58, 50, 50, true, Colour::Green},
          {50, 30, 120, false, Colour::Yellow},
          {30, 0, 180, true, Colour::Red}}},
        {1,
         false,
         600,
         150,
         0,
         {{75, 50, 150, true, Colour::Green},
          {50, 30, 120, false, Colour::Yellow},
          {30, 0, 180, true, Colour::Red}}},
        {6,
         false,
         600,
         350,
         0,
         {{41, 30, 70, true, Colour::Yellow}, {30, 0, 180, true, Colour::Red}}},
        {4, false, 600, 500, 0, {{16, 0, 100, true, Colour::Red}}},
        // No share of nothing.
        {1, false, 0, 0, 0, {}},
        {1, false, -10, 0, 0, {}},
        // Zone 7 counts step time here, as zones 2, 3 and 5 do.
        {7,
         false,
         600,
         100,
         120,
         {{66, 50, 30, true, Colour::Green},
          {50, 6, 80, false, Colour::Yellow},
          {6, 0, 10, true, Colour::Red}}},
        {2,
         true,
         1200,
         1200,
         45,
         {{75, 50, 15, true, Colour::Green},
          {50, 17, 20, false, Colour::Yellow},
          {17, 0, 10, true, Colour::Red}}},
        {2, false, 1200, 0, -1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WatchVSGameScene::ringStages(c.zone, c.countdown, c.total, c.used, c.seconds),
                  c.stages)
            << "zone " << c.zone << " total " << c.total << " used " << c.used << " seconds "
            << c.seconds;
}

TEST_F(WatchVSGameSceneTest, TheClockRecordGivesHeadOneSeatZerosUsedTimeWhateverTheView) {
    startGame();
    WatchVSGameScene* t = watch(red->uin);
    ASSERT_NE(t, nullptr);
    for (bool second : {false, true}) {
        t->beginGame(second ? 1 : 0, 0);
        t->upDateTime(100, 200, 30, 40, 0, 0, 1200, 0, 60, 0, 5, 7);
        EXPECT_EQ(t->meClock().used, 100);
        EXPECT_EQ(t->otherClock().used, 200);
        EXPECT_EQ(t->meClock().stepLeft, second ? 140 : 150);
        EXPECT_EQ(t->otherClock().stepLeft, second ? 150 : 140);
        EXPECT_EQ(t->meClock().total, second ? 1207 : 1205);
        EXPECT_EQ(t->otherClock().total, second ? 1205 : 1207);
    }
}

// --- the end of the game

TEST_F(WatchVSGameSceneTest, TheEndOfGameDialogReadsTheWinningSeatOfALongEnoughRecord) {
    startGame();
    WatchVSGameScene* t = watch(black->uin);
    ASSERT_NE(t, nullptr);
    struct Case {
        int winSeat;
        int length;
        bool redFirst;
        const char* verb;  // null: no dialog and no line
    } cases[] = {{0, 88, true, "战胜了"}, {1, 88, false, "战胜了"}, {2, 88, true, "战平了"},
                 {7, 88, true, "战平了"}, {0, 65, true, "战胜了"},  {0, 64, true, nullptr},
                 {1, 10, true, nullptr}};
    for (const Case& c : cases) {
        std::vector<unsigned char> record(static_cast<size_t>(c.length), 0);
        record[0] = 65;
        if (c.length > 64) record[64] = static_cast<unsigned char>(c.winSeat);
        const size_t rows =
            dynamic_cast<engine::ui::ListView*>(t->widget("lv_chat"))->getItems().size();
        t->gameOver(c.length, record.data());
        const size_t added =
            dynamic_cast<engine::ui::ListView*>(t->widget("lv_chat"))->getItems().size() - rows;
        if (!c.verb) {
            EXPECT_EQ(t->gameDialog(), nullptr) << "length " << c.length;
            EXPECT_EQ(added, 0u) << "length " << c.length;
            continue;
        }
        ASSERT_NE(t->gameDialog(), nullptr) << c.winSeat;
        const std::string first = nameOf(c.redFirst ? red : black);
        const std::string second = nameOf(c.redFirst ? black : red);
        EXPECT_EQ(watchRow(t->gameDialog()), clip(t->gameDialog(), "win_label", first) + c.verb +
                                                 clip(t->gameDialog(), "lose_label", second) + " !")
            << c.winSeat;
        EXPECT_GE(added, 1u);
        t->notifyEvent(t->gameDialog(), 417, DIALOG_FIRST_BUTTON);
        EXPECT_EQ(t->gameDialog(), nullptr);
    }
}

// --- chat and lookers

TEST_F(WatchVSGameSceneTest, LinesOfPlayersAndLookersMutedLookersAndMuteAllForNewcomers) {
    startGame();
    WatchVSGameScene* t = watch(black->uin);
    ASSERT_NE(t, nullptr);
    auto* lv = dynamic_cast<engine::ui::ListView*>(t->widget("lv_chat"));
    ASSERT_NE(lv, nullptr);
    auto say = [&](gstest::WireClient& who, const std::string& text) {
        who.SendWith(86007, [&](nuv::KroOutput& out) {
            out.write(text, 0);
            out.write(std::string(), 1);
        });
    };
    auto lastLine = [&] {
        std::string line;
        for (Widget* item : lv->getItems())
            if (item->getTag() == lv->getItems().back()->getTag()) line += richTextOf(item);
        return line;
    };
    // A player's line: name, colon, text.
    say(*red, "好棋");
    ASSERT_TRUE(until([&] { return t->chatHistory().size() == 1; }));
    EXPECT_EQ(lastLine(), nameOf(red) + "：好棋");

    // With mute all on, a newly joined onlooker is muted at once: its lines are not shown.
    t->showViews();
    ASSERT_TRUE(t->lookers().isOpen());
    t->receiveKeyCode(RemoteKey::Ok);  // the header's mute-all button
    EXPECT_TRUE(t->muteAll());
    gstest::WireClient* third = loginPlayer("open-third");
    ASSERT_NE(third, nullptr);
    gstest::SitDown(*third, 4, 1, static_cast<short>(table), "", red->uin);
    ASSERT_TRUE(until([] { return GameInfoModel::Get()->getViewerInfos()->size() == 2; }));
    run(0.2f);
    const ZorOdariCommProto::TPlayerInfo* newcomer =
        GameInfoModel::Get()->getViewerInfo(third->uin);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_TRUE(newcomer->bMask);
    // Its arrival is a system line; the open list was built again with both onlookers.
    EXPECT_NE(lastLine().find("进入旁观!"), std::string::npos) << lastLine();
    EXPECT_TRUE(t->lookers().isOpen());
    say(*third, "我来看看");
    run(1.0f);
    EXPECT_EQ(t->chatHistory().size(), 1u);
    // Mute all off again: every onlooker may speak.
    t->receiveKeyCode(RemoteKey::Ok);
    EXPECT_FALSE(t->muteAll());
    t->receiveKeyCode(RemoteKey::Back);
    EXPECT_FALSE(t->lookers().isOpen());
    say(*third, "我来看看");
    ASSERT_TRUE(until([&] { return t->chatHistory().size() == 2; }));
    EXPECT_NE(lastLine().find("我来看看"), std::string::npos);

    // A tap on a line copies its text into the line to send; a drag first does not.
    auto* edit = dynamic_cast<engine::ui::Text*>(t->widget("label_chat"));
    ASSERT_NE(edit, nullptr);
    ssize_t firstRow = -1;
    for (size_t i = 0; i < lv->getItems().size(); ++i)
        if (lv->getItem(static_cast<ssize_t>(i))->getTag() == 0) {
            firstRow = static_cast<ssize_t>(i);
            break;
        }
    ASSERT_GE(firstRow, 0);
    lv->setCurSelectedIndex(firstRow);
    t->onListViewItemEvent(lv, 0);
    t->onListViewItemEvent(lv, 2);
    t->onListViewItemEvent(lv, 1);
    EXPECT_EQ(edit->getString(), "");
    t->onListViewItemEvent(lv, 0);
    t->onListViewItemEvent(lv, 1);
    EXPECT_EQ(edit->getString(), "好棋");

    // A chat body that does not decode is dropped by the table.
    unsigned char junk[] = {0xff, 0x13, 0x00, 0x7f};
    Msg bad;
    bad.id = MSG_TABLE_CHAT;
    bad.data = junk;
    bad.len = sizeof junk;
    EXPECT_NO_THROW(t->execute(&bad));
    EXPECT_EQ(t->chatHistory().size(), 2u);
}

// A long line is cut into list rows; each row draws as one line of text, never wrapped again
// over the row below it (the cut's measure and the font's advances differ by a few pixels).
TEST_F(WatchVSGameSceneTest, EachChatRowIsDrawnOnOneLine) {
    startGame();
    WatchVSGameScene* t = watch(black->uin);
    ASSERT_NE(t, nullptr);
    auto* lv = dynamic_cast<engine::ui::ListView*>(t->widget("lv_chat"));
    ASSERT_NE(lv, nullptr);
    const size_t before = lv->getItems().size();
    const std::string text =
        "玩家10001：你好，很高兴认识你！你好，很高兴认识你！你好，很高兴认识你！";
    t->AddChatMsg(text, engine::Color3B(163, 55, 1), 0);
    ASSERT_GE(lv->getItems().size(), before + 2);
    std::string all;
    std::function<void(engine::Node*)> rows = [&](engine::Node* n) {
        if (auto* r = dynamic_cast<engine::ui::RichText*>(n)) {
            const engine::Size laid = r->getLaidOutSize();
            EXPECT_LE(laid.height, 40) << richTextOf(r) << ": drawn on more than one line";
            EXPECT_LE(laid.width, r->getContentSize().width) << richTextOf(r);
        }
        for (engine::Node* c : n->getChildren()) rows(c);
    };
    for (size_t i = before; i < lv->getItems().size(); ++i) {
        rows(lv->getItems()[i]);
        all += richTextOf(lv->getItems()[i]);
    }
    EXPECT_EQ(all, text);
}

TEST_F(WatchVSGameSceneTest, SystemLinesTakeTheNameOfExactlyTheMessagesBytes) {
    startGame();
    WatchVSGameScene* t = watch(black->uin);
    ASSERT_NE(t, nullptr);
    auto* lv = dynamic_cast<engine::ui::ListView*>(t->widget("lv_chat"));
    unsigned char name[] = {'a', 'b', 'c', 'd'};
    Msg enter;
    enter.id = MSG_PLAYER_ENTER;
    enter.data = name;
    enter.len = 2;
    const size_t rows = lv->getItems().size();
    t->execute(&enter);
    ASSERT_EQ(lv->getItems().size(), rows + 1);
    EXPECT_EQ(richTextOf(lv->getItems().back()), "系统提示：ab进入游戏!");
    EXPECT_EQ(lv->getItems().back()->getTag(), -1);
    enter.data = nullptr;
    enter.len = 0;
    t->execute(&enter);
    EXPECT_EQ(lv->getItems().size(), rows + 1);
}

// --- a board that went wrong

TEST_F(WatchVSGameSceneTest, AMoveTheLocalBoardRefusesAsksForTheGameAgain) {
    startGame();
    play(0);
    WatchVSGameScene* t = watch(black->uin);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(sameMen(t));
    // The local board loses a man the next move needs.
    const tagPOINT from = kMate[1].from;
    const int man = t->rules().m_manMap[from.x][from.y];
    ASSERT_GE(man, 0);
    t->rules().m_men[man] = tagPOINT{0, 0};
    t->rules().FixManMap(t->rules().m_manMap, t->rules().m_men);
    play(1);
    // Refused here, so the table asks for the game and sets its board up again.
    ASSERT_TRUE(until([&] { return sameMen(t); }));
    run(0.3f);
    expectBoard(t);
}

// --- leaving, the big board and the busy flag

TEST_F(WatchVSGameSceneTest, LeavingTwiceLeavesOnceAndTheBackKeyFirstClosesTheBigBoard) {
    startGame();
    WatchVSGameScene* t = watch(black->uin);
    ASSERT_NE(t, nullptr);
    t->onBtnEventCallBack(t->widget("image_chessboard"), Widget::TouchEventType::ENDED);
    EXPECT_TRUE(t->bigBoardShown());
    EXPECT_EQ(t->boardRoot()->getScale(), 1.0f);
    t->receiveKeyCode(RemoteKey::Back);
    EXPECT_FALSE(t->bigBoardShown());
    EXPECT_FLOAT_EQ(t->boardRoot()->getScale(), 0.6915630f);
    EXPECT_EQ(services.lobbies, 0);
    EXPECT_FALSE(t->isBusy());

    t->receiveKeyCode(RemoteKey::Back);
    EXPECT_TRUE(t->isBusy());
    EXPECT_EQ(services.lobbies, 1);
    t->onBtnEventCallBack(t->widget("btn_return"), Widget::TouchEventType::ENDED);
    t->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(services.lobbies, 1);
    ASSERT_TRUE(until([&] { return zone->TableOf(LoginModel::Get()->getUin()) == std::nullopt; }));
}

TEST_F(WatchVSGameSceneTest, AnInvitationThatNeverLeavesTheAppFreesTheScreenAgain) {
    startGame();
    WatchVSGameScene* t = watch(black->uin);
    ASSERT_NE(t, nullptr);
    for (int freeing : {MSG_MESSENGER_NOT_INSTALLED, MSG_SHARE_RESULT, MSG_ENTER_FOREGROUND}) {
        ManageTovik::Get()->setLoginType(100);
        t->onBtnEventCallBack(t->widget("btn_invite"), Widget::TouchEventType::ENDED);
        ASSERT_NE(t->gameDialog(), nullptr);
        EXPECT_EQ(t->gameDialog()->getDialogId(), 413);
        t->notifyEvent(t->gameDialog(), 413, DIALOG_SECOND_BUTTON);
        EXPECT_TRUE(t->isBusy());
        // Buttons are dead while busy.
        t->onBtnEventCallBack(t->widget("image_chessboard"), Widget::TouchEventType::ENDED);
        EXPECT_FALSE(t->bigBoardShown());
        Msg m;
        m.id = freeing;
        t->execute(&m);
        EXPECT_FALSE(t->isBusy()) << freeing;
    }
    // A guest is told why there is nothing to invite with.
    ManageTovik::Get()->setLoginType(102);
    t->onBtnEventCallBack(t->widget("btn_invite"), Widget::TouchEventType::ENDED);
    ASSERT_NE(t->gameDialog(), nullptr);
    EXPECT_EQ(t->gameDialog()->getDialogId(), 407);
}

}  // namespace
}  // namespace nettest
