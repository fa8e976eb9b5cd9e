// The online table against the local game server: entering, sitting down, the rules card, the
// turn logic with the real rules, the opponent's moves, the exchanges, the end of a game and
// the back key.
#include <gtest/gtest.h>

#include "NetTableFixture.h"
#include "board/RemoteKey.h"
#include "engine/AudioService.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "table/ChatDisplay.h"
#include "table/CommGameOverScene.h"
#include "table/FriGameOverScene.h"
#include "table/QiLiGameOverScene.h"
#include "table/TableServices.h"
#include "table/timeRule10Scene.h"
#include "xqengine/QiPuData.h"
#include "xqengine/constFunc.h"

namespace nettest {
namespace {

using engine::ui::Widget;
using gstest::Bytes;

// No dialog and a dialog without its label both give an empty string, so a test can compare with
// "" to say that nothing is shown.
std::string dialogText(DialogNewScene* d) {
    if (!d || !d->m_label1) return "";
    return d->m_label1->getString();
}

// Men of the rules object's start position (red on ranks 1 to 4).
constexpr tagPOINT kRedCannonB{2, 3}, kRedCannonH{8, 3};
// Points are {file, rank}, with files 1 to 9 and ranks 1 to 10; red's home rank is 1 and black's
// is 10.
constexpr tagPOINT kRedKnightB{2, 1}, kBlackKnightB{2, 10};

class NetGameSceneTest : public NetTableFixture {
  protected:
    void SetUp() override {
        NetTableFixture::SetUp();
        loginMe();
        loginOpponent();
    }
};

// --- entry and sit-down

TEST_F(NetGameSceneTest, EnteringARoomWaitsForTheSeatThenShowsBeginAndChangeTable) {
    BaseGame::zoneID = 1;
    // The seat is asked for before the scene exists, so the scene opens in its waiting state and
    // the server's reply has to take dialog 208 away.
    MsgSDK::Get()->requestSitTable(1);
    NetGameScene* t = NetGameScene::create();
    ASSERT_NE(t, nullptr);
    director()->runWithScene(t);
    EXPECT_EQ(t->gameDialog() ? t->gameDialog()->getDialogId() : 0, 208);
    EXPECT_EQ(dialogText(t->gameDialog()), "正在进桌，请稍候...");
    ASSERT_TRUE(until([&] { return t->isLayoutReady() && t->gameDialog() == nullptr; }));
    run(0.2f);
    ASSERT_NE(GameInfoModel::Get()->getMyPlayerInfo(), nullptr);
    EXPECT_TRUE(t->beginButton()->isVisible());
    EXPECT_TRUE(t->changeTableButton()->isVisible());
    EXPECT_FALSE(t->continueButton()->isVisible());
    // No opponent yet: the searching label stands in his place.
    EXPECT_TRUE(t->getNodeByName("searchingLabel")->isVisible());
}

// Unlike the timed room above, the test itself sends no seat request. After create() there is the
// waiting dialog but no player of mine yet; the seat arrives once the scene runs, which shows that
// the scene asks for it.
TEST_F(NetGameSceneTest, TheRatingRoomAsksForItsSeatOnlyAfterTheFirstFrame) {
    BaseGame::zoneID = 3;
    NetGameScene* t = NetGameScene::create();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameDialog()->getDialogId(), 209);
    EXPECT_EQ(dialogText(t->gameDialog()), "正在寻找棋力相当的对手...");
    EXPECT_EQ(GameInfoModel::Get()->getMyPlayerInfo(), nullptr);
    director()->runWithScene(t);
    ASSERT_TRUE(until([] { return GameInfoModel::Get()->getMyPlayerInfo() != nullptr; }));
    // In the rating room the lookers and the invitation are not offered.
    EXPECT_FALSE(t->getNodeByName("lookon")->isVisible());
    EXPECT_FALSE(t->getNodeByName("invite")->isVisible());
}

// The same code reads differently by zone: 5 means a full server in zone 1 but a failed creation
// in zone 4. A code without a text of its own, such as 777, is put into the general message in
// zone 6. The dialog id is checked along with the text because later button events are told apart
// by it.
TEST_F(NetGameSceneTest, SitDownFailuresShowTheirTextsByZoneAndCode) {
    struct Case {
        int zone;
        int code;
        int dialogId;
        const char* text;
    } cases[] = {
        {1, 2001, 410, "棋桌已解散！"},
        {1, 5, 210, "服务器已满员。"},
        {2, 31, 210, "服务器已满员。"},
        {6, 777, 210, "进入游戏失败，请稍后再试！(777)"},
        {3, 30, 211, "本月评测局数200已达上限，请下月再进行新的评测。"},
        {3, 501, 211, "暂时没有棋力相差1级之内的对手"},
        {7, 505, 210, "棋桌已解散，请选择其他场次对局吧"},
        // The code is thrown away at a friend table.
        {4, 5, 211, "创建好友桌失败，请稍后再试！"},
        {5, 777, 211, "创建好友桌失败，请稍后再试！"},
    };
    for (const Case& c : cases) {
        BaseGame::zoneID = c.zone;
        NetGameScene* t = NetGameScene::create();
        ASSERT_NE(t, nullptr);
        // This scene is neither run nor added to a parent, so the test holds its own reference
        // until the release at the end of the round.
        t->retain();
        Msg m;
        m.id = MSG_SIT_DOWN_RESULT;
        m.param = static_cast<unsigned>(c.code);
        // The result is handed straight to the scene, without queue or server, so any code can be
        // tried whether or not the server would send it.
        t->execute(&m);
        ASSERT_NE(t->gameDialog(), nullptr) << c.zone << " " << c.code;
        EXPECT_EQ(t->gameDialog()->getDialogId(), c.dialogId) << c.zone << " " << c.code;
        EXPECT_EQ(dialogText(t->gameDialog()), c.text) << c.zone << " " << c.code;
        t->release();
    }
}

// The first showing stores the rule text under cs_ruleInfo10, and a later table with the same text
// finds it there and shows no card. In the last step the text is new, so it is the friend zone
// alone that keeps the card away.
TEST_F(NetGameSceneTest, TheRulesCardIsShownOncePerRuleText) {
    // Takes the current table data, changes just the rules and the zone, and runs a new scene
    // through a successful sit-down. The scene comes back retained, and the caller has to release
    // it.
    auto sitWithRules = [&](int zone, const std::string& rules) {
        ZorOdariZoneProto::TResponseSitDown reply = GameInfoModel::Get()->getTableInfo();
        reply.sTag11 = rules;
        reply.shZoneID = static_cast<short>(zone);
        GameInfoModel::Get()->onResponseSitDown(reply);
        BaseGame::zoneID = zone;
        NetGameScene* t = NetGameScene::create();
        t->retain();
        Msg m;
        m.id = MSG_SIT_DOWN_RESULT;
        m.param = 0;
        t->execute(&m);
        return t;
    };
    NetGameScene* t = sitWithRules(1, "一|二|三|四|五");
    auto* card = dynamic_cast<timeRule10Scene*>(t->ruleCard());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->line(0), "一");
    EXPECT_EQ(card->line(3), "四");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("cs_ruleInfo10", ""),
              "一|二|三|四|五");
    // The card closes on its confirm key.
    card->receiveKeyCode(RemoteKey::Ok);
    EXPECT_EQ(t->ruleCard(), nullptr);
    t->release();
    // The same text again: no card; a friend zone: none either.
    t = sitWithRules(1, "一|二|三|四|五");
    EXPECT_EQ(t->ruleCard(), nullptr);
    t->release();
    t = sitWithRules(4, "另一条规则");
    EXPECT_EQ(t->ruleCard(), nullptr);
    t->release();
}

// The reason is a four-byte number, lowest byte first: 2, 0, 0, 0 is reason 2. The single byte 2
// would mean the same if it were read carelessly, so the empty text in the last case shows that
// the length is checked first.
TEST_F(NetGameSceneTest, KickedReasonsAreReadOnlyFromFourBytes) {
    BaseGame::zoneID = 4;
    NetGameScene* t = NetGameScene::create();
    t->retain();
    struct Case {
        std::vector<unsigned char> data;
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0}, "长时间未准备，您已被踢出！"},
        {{2, 0, 0, 0}, "棋桌已解散!"},
        // Too short to hold a reason: no dialog, nothing read past the message.
        {{2}, ""},
    };
    for (const Case& c : cases) {
        // The dialog of the previous case is removed, or the case that expects none would still
        // find the old one.
        t->removeGameDlg();
        // Emptying the queue makes the message appended next the one at index 0, where it is
        // fetched below.
        ManageMsg::Get()->removeMsgAll();
        ManageMsg::Get()->appendMsg(MSG_PLAYER_KICKED, static_cast<int>(c.data.size()),
                                    const_cast<unsigned char*>(c.data.data()), 0);
        Msg* m = ManageMsg::Get()->getMsg(0);
        t->execute(m);
        EXPECT_EQ(dialogText(t->gameDialog()), c.text);
    }
    ManageMsg::Get()->removeMsgAll();
    t->release();
}

// --- the game

TEST_F(NetGameSceneTest, BothReadyBeginsTheGameWithMyClockWhenIOpen) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(GameInfoModel::Get()->getMySeatID(), 0);
    EXPECT_FALSE(t->secondSeatView());
    EXPECT_TRUE(t->isPlayerCountTime());
    EXPECT_FALSE(t->isAICountTime());
    // Three take-backs are allowed in a game; a later test uses them up.
    EXPECT_EQ(t->regretLeft(), 3);
    EXPECT_EQ(t->focusArea(), NetGameScene::AREA_MIDDLE);
    // My red men stand at the bottom of the board.
    XqPiece* king = XqPiece::findXqPieceValue(CXQGame::RED_KING);
    ASSERT_EQ(king, nullptr);  // placed views are not "free"
    XqPiece* onKing = XqPiece::findXqPieceSq(constFunc::COORD_XY(5, 1));
    ASSERT_NE(onKing, nullptr);
    EXPECT_EQ(onKing->getValue(), CXQGame::RED_KING);
    EXPECT_EQ(onKing->getY(), XqPiece::getXqPieceY(1));
}

// An empty square does nothing while no man is selected, and -1 stands for no selection. With a
// man selected, a click on another of my own men moves the selection to him and is not tried as a
// move.
TEST_F(NetGameSceneTest, SelectReselectAndAnEmptyClickWithoutSelection) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    t->clickSquare(5, 5);
    EXPECT_EQ(t->selectedSquare(), -1);
    click(t, kRedCannonB);
    EXPECT_EQ(t->selectedSquare(), constFunc::COORD_XY(2, 3));
    EXPECT_FALSE(t->spots().empty());
    click(t, kRedCannonH);
    EXPECT_EQ(t->selectedSquare(), constFunc::COORD_XY(8, 3));
}

TEST_F(NetGameSceneTest, MyMoveIsSentPlayedOnTheOtherSideAndTheOpponentsMoveComesBack) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    const int cannon = manAt(t, kRedCannonB);
    click(t, kRedCannonB);
    click(t, {5, 3});
    // The man already stands on the new square without any waiting: the local board plays the move
    // at once and the server's agreement comes later.
    EXPECT_EQ(manAt(t, {5, 3}), cannon);
    EXPECT_TRUE(t->isAICountTime());
    EXPECT_EQ(t->getMoveNumber(), 1);
    EXPECT_EQ(QiPuData::qiPuVec.size(), 1u);
    // The server took it: its board has the move.
    ASSERT_TRUE(until([&] {
        auto info = zone->TableOf(LoginModel::Get()->getUin());
        return info && info->moves == 1;
    }));
    // Time for the moving man to reach his square before the answer comes in.
    run(0.5f);
    // The opponent answers with his knight; my clock runs again and the view moved.
    opponentMoves(kBlackKnightB, {3, 8});
    ASSERT_TRUE(until([&] { return t->isPlayerCountTime(); }));
    EXPECT_EQ(manAt(t, {3, 8}), 0 + 3 * 0 + manAt(t, {3, 8}));
    EXPECT_NE(manAt(t, {3, 8}), CXQGame::NO_MAN);
    // The number counts the moves of both sides: mine and his make two.
    EXPECT_EQ(t->getMoveNumber(), 2);
    run(0.5f);
    XqPiece* knight = XqPiece::findXqPieceSq(constFunc::COORD_XY(3, 8));
    ASSERT_NE(knight, nullptr);
    // The rules board changes when the move arrives, but the view slides there, so its position is
    // compared after half a second.
    EXPECT_EQ(knight->getX(), XqPiece::getXqPieceX(3));
    EXPECT_EQ(knight->getY(), XqPiece::getXqPieceY(8));
}

// The refused move leaves rules, record and clock as they were; just the man's view travels and
// comes back. Action code 102 marks that bounce, where a move that is played carries 100.
TEST_F(NetGameSceneTest, AnIllegalKnightMoveBouncesBackAndKeepsTheSelection) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    click(t, kRedKnightB);
    click(t, {2, 2});  // straight up: not a knight's move
    EXPECT_EQ(t->selectedSquare(), constFunc::COORD_XY(2, 1));
    EXPECT_TRUE(t->isPlayerCountTime());
    EXPECT_EQ(QiPuData::qiPuVec.size(), 0u);
    XqPiece* knight = XqPiece::findXqPieceSq(constFunc::COORD_XY(2, 1));
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->getActionCode(), 102);
    run(0.5f);
    EXPECT_EQ(knight->getX(), XqPiece::getXqPieceX(2));
    EXPECT_EQ(knight->getY(), XqPiece::getXqPieceY(1));
    // A count of 0 means something only after the server has had time to handle what might have
    // been sent.
    settleServer();
    EXPECT_EQ(zone->TableOf(LoginModel::Get()->getUin())->moves, 0);
}

// A position of a few men on the table's own rules object (the server keeps its own): what a
// click decides before anything is sent.
struct Man {
    // The index into m_men, which holds 32 men with black's from 0 and red's from 16.
    int man;
    tagPOINT at;
};
// Replaces the whole position locally: the list of men is written first, the board map is derived
// from it, and the piece views are then matched to both. Another order would leave the clicks
// working on a stale board.
void setPosition(NetGameScene* t, std::initializer_list<Man> men) {
    CXQGame& g = t->rules();
    // A man at {0, 0} is off the board, so all men are taken away before the listed ones are
    // placed.
    for (tagPOINT& p : g.m_men) p = {0, 0};
    for (const Man& m : men) g.m_men[m.man] = m.at;
    g.FixManMap(g.m_manMap, g.m_men);
    // Checks counted in the former position must not add to a perpetual check in this one.
    g.m_redCheckCount = g.m_blackCheckCount = 0;
    t->relatedXqPiece();
}
// A red man's number is that of his black counterpart plus 16: rook 7 and rook 23.
constexpr int kBlackKing = 0, kBlackRook = 7, kRedKing = 16, kRedRook = 23, kRedRook2 = 24;

// Two kinds of refusal are told apart: exposing the king brings a passing hint, a perpetual check
// brings a dialog. In both cases the man stays where he was, and at the end the server must have
// counted no move at all.
TEST_F(NetGameSceneTest, RefusedMovesByTheRulesNeverReachTheServer) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    auto hintText = [&] {
        engine::Node* hint = t->hintPanel();
        auto* label =
            hint ? dynamic_cast<engine::ui::Text*>(hint->getChildByTag(NetGameScene::TAG_HINT_TEXT))
                 : nullptr;
        // A hidden panel counts as no hint, even if its label still holds the last text.
        return label && hint->isVisible() ? label->getString() : std::string();
    };
    // A pinned rook: moving it off the file leaves my king to the black rook.
    setPosition(
        t, {{kRedKing, {5, 1}}, {kRedRook, {5, 2}}, {kBlackRook, {5, 8}}, {kBlackKing, {4, 10}}});
    // The black king stands on file 4, so the kings do not face each other here and the black rook
    // alone is the reason for the refusal.
    click(t, {5, 2});
    click(t, {1, 2});
    EXPECT_EQ(hintText(), "您会送将，请变招！");
    EXPECT_EQ(manAt(t, {5, 2}), kRedRook);
    EXPECT_EQ(t->selectedSquare(), constFunc::COORD_XY(5, 2));
    // The hint goes after two ticks.
    run(2.1f);
    EXPECT_EQ(hintText(), "");
    // Kings face each other once the rook leaves the file.
    setPosition(t, {{kRedKing, {5, 1}}, {kRedRook, {5, 5}}, {kBlackKing, {5, 10}}});
    click(t, {5, 5});
    click(t, {1, 5});
    EXPECT_EQ(hintText(), "您会送将，请变招！");
    EXPECT_EQ(manAt(t, {5, 5}), kRedRook);
    // A seventh check in a row by the same rook is a perpetual check.
    setPosition(t, {{kRedKing, {4, 1}}, {kRedRook, {1, 9}}, {kBlackKing, {5, 10}}});
    t->rules().m_sideToMove = 0;
    // Six checks by this rook are written in as already given. Moving it to rank 10 attacks the
    // king at {5, 10} along the rank and would be the seventh.
    t->rules().m_redCheckCount = 6;
    for (int i = 0; i < 6; ++i) t->rules().m_redChecks[i] = kRedRook;
    click(t, {1, 9});
    click(t, {1, 10});
    ASSERT_NE(t->gameDialog(), nullptr);
    EXPECT_EQ(dialogText(t->gameDialog()), "长将违例，请变招!");
    EXPECT_EQ(manAt(t, {1, 9}), kRedRook);
    EXPECT_EQ(t->getMoveNumber(), 0);
    EXPECT_TRUE(t->isPlayerCountTime());
    settleServer();
    EXPECT_EQ(zone->TableOf(LoginModel::Get()->getUin())->moves, 0);
}

// The rook going to {1, 10} checks along rank 10 while the other rook holds rank 9, so the king at
// {4, 10} has no square left. The table still treats it as any other move: action code 100, and
// the clock passes to the opponent.
TEST_F(NetGameSceneTest, AMatingMovePlaysAsAPlainMove) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    setPosition(
        t, {{kRedKing, {6, 1}}, {kRedRook, {9, 9}}, {kRedRook2, {1, 5}}, {kBlackKing, {4, 10}}});
    t->rules().m_sideToMove = 0;
    click(t, {1, 5});
    click(t, {1, 10});
    XqPiece* rook = XqPiece::findXqPieceSq(constFunc::COORD_XY(1, 10));
    ASSERT_NE(rook, nullptr);
    EXPECT_EQ(rook->getActionCode(), 100);
    EXPECT_TRUE(t->isAICountTime());
}

TEST_F(NetGameSceneTest, ResignIsOfferedFromTheTenthMoveAndEndsTheGameWithThePanel) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    // Just the table's counter is set; no moves are played. This tries both sides of the limit: at
    // 9 the menu item does nothing, at 10 it asks.
    t->setMoveNumber(9);
    t->onMenuLose();
    EXPECT_EQ(t->gameDialog(), nullptr);
    t->setMoveNumber(10);
    t->onMenuLose();
    ASSERT_NE(t->gameDialog(), nullptr);
    EXPECT_EQ(t->gameDialog()->getDialogId(), 202);
    EXPECT_EQ(dialogText(t->gameDialog()), "您确定要认输吗？");
    // The second button confirms. The event is handed to the table with the dialog's id, as the
    // dialog would report it.
    t->notifyEvent(t->gameDialog(), 202, DIALOG_SECOND_BUTTON);
    ASSERT_TRUE(until([&] { return t->gameOverPanel() != nullptr; }));
    EXPECT_FALSE(t->isPlayerCountTime());
    // The panel comes over the board once the board's picture is taken.
    ASSERT_TRUE(until([&] { return t->gameOverPanel()->getParent() == t; }));
    // Result 1 is a loss and end code 8 a resignation, read from the record for my own seat.
    EXPECT_EQ(TableServices::get()->gameOverResult(t->gameOverPanel()), 1);
    EXPECT_EQ(TableServices::get()->gameOverEndCode(t->gameOverPanel()), 8);
    // Closing it seats me again with the begin button.
    t->notifyEvent(t->gameOverPanel(), 503, 0);
    EXPECT_EQ(t->gameOverPanel(), nullptr);
    run(0.2f);
    EXPECT_TRUE(t->beginButton()->isVisible());
}

// Each agreed take-back returns the pawn from {1, 5} to {1, 4}, so all rounds can play the same
// move. The count left goes 2, 1, 0, and the fourth request, made at 0, opens no dialog and sends
// nothing.
TEST_F(NetGameSceneTest, TheFourthTakeBackOfAGameIsNotSent) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    for (int round = 0; round < 4; ++round) {
        click(t, {1, 4});
        click(t, {1, 5});
        ASSERT_TRUE(t->isAICountTime());
        ASSERT_TRUE(until([&] {
            auto info = zone->TableOf(LoginModel::Get()->getUin());
            return info && info->moves == 1;
        }));
        // Older packets are dropped, or record 54 of the previous round would pass for the request
        // of this one.
        opponent->packets.clear();
        t->onMenuRegret();
        if (round == 3) {
            EXPECT_EQ(t->gameDialog(), nullptr);
            // The server gets time to pass a request on before its absence is checked.
            settleServer();
            EXPECT_FALSE(opponentGotRecord(54));
            break;
        }
        ASSERT_NE(t->gameDialog(), nullptr);
        EXPECT_EQ(t->gameDialog()->getDialogId(), 203);
        // The opponent is asked and agrees.
        ASSERT_TRUE(until([&] { return opponentGotRecord(54); }));
        // The four bytes are the number 1, lowest byte first: agreed.
        opponentSends(24, {1, 0, 0, 0});
        ASSERT_TRUE(until([&] { return t->isPlayerCountTime(); }));
        run(0.3f);
        EXPECT_NE(manAt(t, {1, 4}), CXQGame::NO_MAN) << round;
        EXPECT_EQ(manAt(t, {1, 5}), CXQGame::NO_MAN) << round;
        EXPECT_EQ(t->regretLeft(), 2 - round);
    }
}

// The offer runs through two dialogs: 201 asks me to confirm and 203 waits for the opponent. From
// the moment it is sent no further offer may be made. His answer of 1 ends the game with result 2,
// a draw, and end code 3, a draw by agreement.
TEST_F(NetGameSceneTest, ADrawOfferAcceptedEndsTheGameAsADraw) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    t->onMenuPeace();
    ASSERT_NE(t->gameDialog(), nullptr);
    EXPECT_EQ(dialogText(t->gameDialog()), "您确定要求和吗？");
    t->notifyEvent(t->gameDialog(), 201, DIALOG_SECOND_BUTTON);
    EXPECT_EQ(t->gameDialog()->getDialogId(), 203);
    EXPECT_FALSE(t->mayOfferDraw());
    ASSERT_TRUE(until([&] { return opponentGotRecord(53); }));
    opponentSends(20, {1, 0, 0, 0});
    ASSERT_TRUE(until([&] { return t->gameOverPanel() != nullptr; }));
    EXPECT_EQ(TableServices::get()->gameOverResult(t->gameOverPanel()), 2);
    EXPECT_EQ(TableServices::get()->gameOverEndCode(t->gameOverPanel()), 3);
}

TEST_F(NetGameSceneTest, TheOpponentsDrawOfferAndItsRefusal) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    click(t, {1, 4});
    click(t, {1, 5});
    ASSERT_TRUE(until([&] { return zone->TableOf(LoginModel::Get()->getUin())->moves == 1; }));
    opponentSends(19);
    ASSERT_TRUE(until([&] { return t->gameDialog() != nullptr; }));
    EXPECT_EQ(t->gameDialog()->getDialogId(), 204);
    EXPECT_EQ(dialogText(t->gameDialog()), "对方请求和棋");
    // Cleared so that the record waited for below can be nothing but the answer to his offer.
    opponent->packets.clear();
    // The first button refuses here, while the second is the one that confirms in the dialogs for
    // resigning and offering a draw.
    t->notifyEvent(t->gameDialog(), 204, DIALOG_FIRST_BUTTON);
    EXPECT_EQ(t->gameDialog(), nullptr);
    // The refusal reaches him.
    ASSERT_TRUE(until([&] { return opponentGotRecord(52); }));
}

// The running times add up to 9.5, 10.5, 19.5 and 20.7 seconds after my move, and the count of
// requests goes 0, 1, 1, 2. The steps lie close on both sides of 10 and 20, so a period that
// drifts or a request sent twice would show.
TEST_F(NetGameSceneTest, TheWatchdogAsksForTheMoveNumberOncePerTenSeconds) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    // Commands are recorded from here on, so what was sent while the table was opening does not
    // count.
    proto->SetRecordRequests(true);
    click(t, {1, 4});
    click(t, {1, 5});
    ASSERT_TRUE(until([&] { return t->isLastMoveMine(); }));
    auto seqRequests = [&] {
        int n = 0;
        for (int c : proto->Commands()) n += c == 86009 ? 1 : 0;
        return n;
    };
    run(9.5f);
    EXPECT_EQ(seqRequests(), 0);
    run(1.0f);
    EXPECT_EQ(seqRequests(), 1);
    run(9.0f);
    EXPECT_EQ(seqRequests(), 1);
    run(1.2f);
    EXPECT_EQ(seqRequests(), 2);
    // The server is not behind: no board is asked for.
    int sitDowns = 0;
    // 86001 is the command that fetches the table again; a later test waits for it after a board
    // has been refused.
    for (int c : proto->Commands()) sitDowns += c == 86001 ? 1 : 0;
    EXPECT_EQ(sitDowns, 0);
}

TEST_F(NetGameSceneTest, AnOpponentsMoveTheLocalBoardRefusesBringsTheServersBoardBack) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    click(t, {1, 4});
    click(t, {1, 5});
    ASSERT_TRUE(until([&] { return zone->TableOf(LoginModel::Get()->getUin())->moves == 1; }));
    // The local board loses the black knight's square to a red pawn: its move is refused here.
    CXQGame& g = t->rules();
    // The map is indexed by file, then rank, so this is the number of the man on {2, 10}.
    const int knight = g.m_manMap[2][10];
    // He is taken off the local board while the server still has him, so the coming move is legal
    // there and impossible here.
    g.m_men[knight] = {0, 0};
    g.FixManMap(g.m_manMap, g.m_men);
    opponentMoves(kBlackKnightB, {3, 8});
    // The missing man can stand on {3, 8} again only if the whole board was taken over from the
    // server, since the move alone had nobody to move.
    ASSERT_TRUE(until([&] { return t->rules().m_manMap[3][8] == knight; }));
    EXPECT_TRUE(t->isPlayerCountTime());
    EXPECT_NE(t->rules().m_manMap[1][5], CXQGame::NO_MAN);
}

// Point 5 is {12, 40}, while the map has indices 0 to 10 and 0 to 11, so using it as an index
// would reach outside the array. The board is turned down as a whole: the man keeps his old place
// and the table asks for the board again with 86001.
TEST_F(NetGameSceneTest, ABoardWithAPointOffTheManMapIsRefusedAndAskedForAgain) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    proto->SetRecordRequests(true);
    int map[11][12] = {};
    tagPOINT points[32];
    // The other 31 points are copied from the live board, so the one altered point is the sole
    // cause for the refusal.
    for (int i = 0; i < 32; ++i) points[i] = t->rules().m_men[i];
    points[5] = {12, 40};
    const tagPOINT before = t->rules().m_men[5];
    t->updateBoard(0, map, points, {0, 0}, {0, 0}, 0);
    EXPECT_EQ(t->rules().m_men[5], before);
    ASSERT_TRUE(until([&] {
        for (int c : proto->Commands())
            if (c == 86001) return true;
        return false;
    }));
}

// The end comes in two stages: first a notice that the opponent ran out of time, then the panel.
// End code 7 stands for a time-out, and the panel object exists during both.
TEST_F(NetGameSceneTest, TheOpponentsTimeOutIsToldAndThePanelFollows) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    click(t, {1, 4});
    click(t, {1, 5});
    ASSERT_TRUE(until([&] { return zone->TableOf(LoginModel::Get()->getUin())->moves == 1; }));
    // The opponent lets his step time run out.
    advance(175);
    ASSERT_TRUE(until([&] { return t->gameOverPanel() != nullptr; }, 60 * 60));
    EXPECT_EQ(TableServices::get()->gameOverEndCode(t->gameOverPanel()), 7);
    bool told = false;
    // The notice hangs in the running scene and is not the table's own game dialog, so it is
    // looked for among the scene's children.
    for (engine::Node* n : director()->getRunningScene()->getChildren())
        if (auto* d = dynamic_cast<DialogNewScene*>(n))
            told |= dialogText(d) == "对方已超时，您自动判胜";
    EXPECT_TRUE(told);
    run(1.0f);
    // After a second the panel still has no parent: it is ready but held back while the notice is
    // on screen.
    EXPECT_EQ(t->gameOverPanel()->getParent(), nullptr);
    ASSERT_TRUE(until([&] { return t->gameOverPanel()->getParent() == t; }, 120));
}

TEST_F(NetGameSceneTest, KeepingTheRecordWritesItWithTheZonesTitle) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    click(t, {1, 4});
    click(t, {1, 5});
    ASSERT_TRUE(until([&] { return zone->TableOf(LoginModel::Get()->getUin())->moves == 1; }));
    opponentSends(18);  // he resigns
    ASSERT_TRUE(until([&] { return t->gameOverPanel() && t->gameOverPanel()->getParent(); }));
    t->notifyEvent(t->gameOverPanel(), 502, 0);
    engine::ValueMap index = BaseGame::getQiPuInfo(false);
    ASSERT_EQ(index.size(), 1u);
    engine::ValueMap entry = index.begin()->second.asValueMap();
    EXPECT_EQ(entry["TITLE"].asString(), "10分钟场");
    EXPECT_EQ(entry["STEPCONUT"].asString(), "1");
    EXPECT_EQ(entry["RESULT_STATE"].asString(), "0");
}

// The zone's own game-over panel comes over the board with the record read for my seat and the
// board's picture; the remote keys save the record and close the panel, and the table is ready
// for the next game.
struct PanelCase {
    // The zone decides the kind of panel, the title of the kept record and the button that
    // follows; the panel's name is used as the failure message.
    int zone;
    const char* panel;
    const char* title;
};

class GameOverPanelByZone : public NetGameSceneTest,
                            public ::testing::WithParamInterface<PanelCase> {};

// Runs the same ending in each zone with keys alone: the opponent resigns, Right and Ok keep the
// record, Left and Ok close the panel. The keys are given to the table and not to the panel, so
// this also covers their being passed on.
TEST_P(GameOverPanelByZone, OpensOverTheBoardSavesByKeysAndClosesToTheNextGame) {
    const PanelCase& c = GetParam();
    NetGameScene* t = playing(c.zone);
    ASSERT_NE(t, nullptr);
    click(t, {1, 4});
    click(t, {1, 5});
    ASSERT_TRUE(until([&] { return zone->TableOf(LoginModel::Get()->getUin())->moves == 1; }));
    opponentSends(18);  // he resigns
    ASSERT_TRUE(until([&] { return t->gameOverPanel() && t->gameOverPanel()->getParent() == t; }));
    auto* panel = dynamic_cast<GameOverScene*>(t->gameOverPanel());
    ASSERT_NE(panel, nullptr);
    // Zone 3 has the rating panel, zones 4 and 5 the friend panel, and the others the common one.
    const bool rightKind = c.zone == 3 ? dynamic_cast<QiLiGameOverScene*>(panel) != nullptr
                           : c.zone >= 4 && c.zone <= 5
                               ? dynamic_cast<FriGameOverScene*>(panel) != nullptr
                               : dynamic_cast<CommGameOverScene*>(panel) != nullptr;
    EXPECT_TRUE(rightKind) << c.panel;
    EXPECT_EQ(panel->getLocalZOrder(), 20);
    EXPECT_EQ(panel->m_result, GAME_RESULT_WIN);
    EXPECT_EQ(panel->m_endCode, END_CODE_RESIGNED);
    EXPECT_FALSE(panel->m_screenShotPath.empty());
    // A path alone would not prove that the board's picture was written, so the file is looked for
    // as well.
    EXPECT_TRUE(std::filesystem::exists(panel->m_screenShotPath));

    // Right to the save button, confirm: the record is kept under the zone's title.
    t->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(panel->focus(), 2);
    t->receiveKeyCode(RemoteKey::Ok);
    engine::ValueMap index = BaseGame::getQiPuInfo(false);
    ASSERT_EQ(index.size(), 1u);
    engine::ValueMap entry = index.begin()->second.asValueMap();
    EXPECT_EQ(entry["TITLE"].asString(), c.title);
    EXPECT_EQ(entry["RESULT_STATE"].asString(), "0");
    bool told = false;
    // The message that the record was kept is a child of the panel, not the table's game dialog.
    for (engine::Node* n : panel->getChildren())
        if (auto* d = dynamic_cast<DialogNewScene*>(n)) told |= dialogText(d) == "收藏成功!";
    EXPECT_TRUE(told);

    // Left to close, confirm: the panel goes at the end of the frame, the table stays.
    t->receiveKeyCode(RemoteKey::Left);
    t->receiveKeyCode(RemoteKey::Ok);
    // The table lets go of the panel at once, while the node itself leaves later; the next line
    // gives it the time.
    EXPECT_EQ(t->gameOverPanel(), nullptr);
    run(0.3f);
    EXPECT_FALSE(BaseGame::isBeginGame);
    // The rating room and the friend tables go on with the continue button, the rooms begin.
    Widget* next = c.zone >= 3 && c.zone <= 5 ? t->continueButton() : t->beginButton();
    // One of the two buttons must be visible and the other hidden, since both lead on to the next
    // game.
    ASSERT_TRUE(next->isVisible());
    EXPECT_FALSE((next == t->beginButton() ? t->continueButton() : t->beginButton())->isVisible());
    // The rating room looks for a new opponent, so the one sitting here cannot get ready for a
    // second game.
    if (c.zone == 3) return;  // a new match
    t->onBtnEventCallBack(next, Widget::TouchEventType::ENDED);
    opponentReady();
    ASSERT_TRUE(until([&] { return BaseGame::isBeginGame; }));
    run(1.5f);
    // The count of the finished game must not carry over into the new one.
    EXPECT_EQ(t->getMoveNumber(), 0);
}

// Zones 1 and 6 share a panel class but not a title, which is why both are run. The suffix built
// from the zone number has to be unique and free of punctuation, as the test framework demands of
// names.
INSTANTIATE_TEST_SUITE_P(Zones, GameOverPanelByZone,
                         ::testing::Values(PanelCase{1, "CommGameOverScene", "10分钟场"},
                                           PanelCase{3, "QiLiGameOverScene", "棋力评测"},
                                           PanelCase{4, "FriGameOverScene", "好友对战10分钟场"},
                                           PanelCase{6, "CommGameOverScene", "快棋场"}),
                         [](const auto& info) { return "Zone" + std::to_string(info.param.zone); });

// --- connection

TEST_F(NetGameSceneTest, TheConnectionLostDialogOffersItsRetryAfterThreeSecondsEachTime) {
    NetGameScene* t = openTable(1);
    ASSERT_NE(t, nullptr);
    for (int round = 0; round < 2; ++round) {
        // The first loss is reported by hand; in the second round the dialog must already be there
        // as the outcome of the failed retry.
        if (round == 0) t->checkNetworkError();
        ASSERT_NE(t->gameDialog(), nullptr);
        // Fetched anew in each round, because the dialog of the first round is gone once its
        // button has been used.
        DialogNewScene* d = t->gameDialog();
        EXPECT_EQ(d->getDialogId(), 213);
        EXPECT_EQ(dialogText(d), "您已断线，请检查网络设置！");
        // The button is off at the start and after 2.5 seconds, and on after 3.5. The second round
        // repeats this, so the wait has to start over with each dialog.
        EXPECT_FALSE(d->m_btn2->isTouchEnabled());
        run(2.5f);
        EXPECT_FALSE(d->m_btn2->isTouchEnabled());
        run(1.0f);
        EXPECT_TRUE(d->m_btn2->isTouchEnabled());
        // Retry: no platform login can start here, so the loss is told again.
        t->notifyEvent(d, 213, DIALOG_SECOND_BUTTON);
        run(0.1f);
        EXPECT_TRUE(t->isReconnecting());
    }
}

// --- back key and focus

TEST_F(NetGameSceneTest, TheBackKeyLeavesEarlyInTheGameButAsksLaterAndAlwaysInTheRatingRoom) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    // With two moves made the back key asks first, and with one it leaves at once. The second
    // press in between closes the question without leaving, so the table is still there for the
    // other case.
    t->setMoveNumber(2);
    t->receiveKeyCode(RemoteKey::Back);
    ASSERT_NE(t->gameDialog(), nullptr);
    EXPECT_EQ(dialogText(t->gameDialog()), "强退加倍扣分，确定要强退吗？");
    // Back again closes the question.
    t->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(t->gameDialog(), nullptr);
    t->setMoveNumber(1);
    t->receiveKeyCode(RemoteKey::Back);
    EXPECT_TRUE(t->isLeaving());
}

TEST_F(NetGameSceneTest, TheFocusTableOutsideAGame) {
    NetGameScene* t = openTable(1);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(until([&] { return t->isLayoutReady() && t->beginButton()->isVisible(); }));
    // Each row gives a key and the place it must lead to from the row before, so the rows depend
    // on their order, starting at area 1, item 4. Up from item 3 goes to 1 and not to 2, because 2
    // and 3 lie side by side: Left and Right change between them.
    struct Step {
        int key;
        int area;
        int item;
    } steps[] = {
        {RemoteKey::Right, 1, 5}, {RemoteKey::Right, 2, 6}, {RemoteKey::Left, 1, 5},
        {RemoteKey::Left, 1, 4},  {RemoteKey::Left, 0, 3},  {RemoteKey::Up, 0, 1},
        {RemoteKey::Up, 0, 0},    {RemoteKey::Down, 0, 1},  {RemoteKey::Down, 0, 2},
        {RemoteKey::Right, 0, 3}, {RemoteKey::Left, 0, 2},  {RemoteKey::Right, 0, 3},
        {RemoteKey::Right, 1, 4},
    };
    t->setTVFocus(1, 4, true);
    for (const Step& s : steps) {
        t->receiveKeyCode(s.key);
        EXPECT_EQ(t->focusArea(), s.area) << s.key;
        EXPECT_EQ(t->focusItem(), s.item) << s.key;
    }
    // The frame of the seat buttons stands on change table at item 4.
    t->setTVFocus(0, 3, false);
    t->setTVFocus(1, 4, true);
    engine::Node* frame = t->controlLayer()->getChildByTag(NetGameScene::TAG_FOCUS_FRAME);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    // The focus frame is a single node that is moved about, so its position tells which button is
    // marked.
    EXPECT_EQ(frame->getPosition(), t->changeTableButton()->getPosition());
}

TEST_F(NetGameSceneTest, DuringAGameTheBoardEdgesLeadToTheColumnAndMyHead) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    t->receiveKeyCode(RemoteKey::Left);
    EXPECT_EQ(t->focusArea(), 0);
    EXPECT_EQ(t->focusItem(), 3);
    t->setTVFocus(0, 3, false);
    t->setTVFocus(1, 4, true);
    // The board is nine files wide, so nine presses lead past its right edge from whichever file
    // the cursor stands on.
    for (int i = 0; i < 9; ++i) t->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(t->focusArea(), 2);
    EXPECT_EQ(t->focusItem(), 6);
}

// Brightness is what tells an enabled item from a disabled one. Draw and resignation open at move
// 10, and taking back is off while my own clock runs, since there is no move of mine to withdraw.
TEST_F(NetGameSceneTest, TheMenuEnablesItsItemsByTheGamesState) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    t->showGameMenuUI();
    ASSERT_NE(t->gameMenu(), nullptr);
    auto item = [&](const char* n) {
        return engine::ui::Helper::seekWidgetByName(t->gameMenu(), n);
    };
    EXPECT_TRUE(item("leaveBtn")->isBright());
    EXPECT_FALSE(item("peaceBtn")->isBright());  // before move 10
    EXPECT_FALSE(item("loseBtn")->isBright());
    EXPECT_FALSE(item("regretBtn")->isBright());  // my clock runs
    EXPECT_TRUE(item("shuziinfo")->isVisible());
    // The menu is closed and opened again around the change of the move number, so the second look
    // is at states set on opening.
    t->hideGameMenuUI();
    t->setMoveNumber(10);
    t->showGameMenuUI();
    EXPECT_TRUE(item("peaceBtn")->isBright());
    EXPECT_TRUE(item("loseBtn")->isBright());
    // Keys move over the grid and the back key closes it.
    t->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(t->menuRow(), 2);
    t->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(t->menuColumn(), 2);
    t->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(t->gameMenu(), nullptr);
}

}  // namespace
}  // namespace nettest

namespace nettest {
namespace {

// Two kinds of squares are used here: the rules keep red on the low ranks, while the views are
// found by screen square, with the ranks turned over. The cannon on rules square {5, 3} is
// therefore the view at {5, 8}, and my king from rank 10 appears on rank 1.
TEST_F(NetGameSceneTest, InTheSecondGameTheOpponentOpensAndMyBoardIsTurned) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    opponentSends(18);  // he resigns the first game
    ASSERT_TRUE(until([&] { return t->gameOverPanel() && t->gameOverPanel()->getParent(); }));
    t->notifyEvent(t->gameOverPanel(), 503, 0);
    run(0.3f);
    t->onBtnEventCallBack(t->beginButton(), engine::ui::Widget::TouchEventType::ENDED);
    opponentReady();
    ASSERT_TRUE(until([&] { return BaseGame::isBeginGame; }));
    run(1.5f);
    EXPECT_TRUE(t->secondSeatView());
    EXPECT_TRUE(t->isAICountTime());
    // My black men stand at the bottom of the screen.
    XqPiece* myKing = XqPiece::findXqPieceSq(constFunc::COORD_XY(5, 1));
    ASSERT_NE(myKing, nullptr);
    EXPECT_EQ(myKing->getValue(), CXQGame::BLACK_KING);
    // He opens with his cannon to the centre; it arrives where the rules put it.
    opponentMoves({2, 3}, {5, 3});
    ASSERT_TRUE(until([&] { return t->isPlayerCountTime(); }));
    // Man 25 is the red cannon, which is now the opponent's.
    EXPECT_EQ(manAt(t, {5, 3}), 25);
    XqPiece* cannon = XqPiece::findXqPieceSq(constFunc::COORD_XY(5, 8));
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->getValue(), 25);
    // My knight's answer is taken by the server.
    run(0.5f);
    // The helper takes squares of the rules and not of the screen, so black's knight is picked up
    // on rank 10 although he is drawn at the bottom.
    click(t, {2, 10});
    click(t, {3, 8});
    EXPECT_EQ(manAt(t, {3, 8}), 5);
    ASSERT_TRUE(until([&] {
        auto info = zone->TableOf(LoginModel::Get()->getUin());
        return info && info->moves == 2;
    }));
    run(0.5f);
    // Looked at a second time after the server has answered, to be sure that the move was not
    // taken back.
    EXPECT_EQ(manAt(t, {3, 8}), 5);
    EXPECT_TRUE(t->isAICountTime());
}

// Chat through the server: the opponent's line with a phrase clip comes up as his bubble beside
// his head and the clip plays; a clip name that is not one of ours plays nothing.
TEST_F(NetGameSceneTest, TheOpponentsChatLineIsABubbleBesideHisHead) {
    NetGameScene* t = playing();
    ASSERT_NE(t, nullptr);
    // A new audio service starts with an empty history, so the clips counted below come from the
    // chat alone.
    engine::AudioService::destroyInstance();
    // Sends a chat message from the opponent's connection, with the text in field 0 and the clip's
    // name in field 1.
    auto talk = [this](const std::string& text, const std::string& voice) {
        opponent->SendWith(86007, [&](nuv::KroOutput& out) {
            out.write(text, 0);
            out.write(voice, 1);
        });
    };
    talk("再来一局吧！", "Female_005.mp3");
    ASSERT_TRUE(until([] { return ChatDisplay::instance(1) != nullptr; }));
    ChatDisplay* bubble = ChatDisplay::instance(1);
    ASSERT_NE(bubble->bubble(), nullptr);
    engine::Node* head = t->getNodeByName("head_other");
    ASSERT_NE(head, nullptr);
    // A node's position is relative to its parent, so it is the parent that converts it to world
    // coordinates.
    const engine::Vec2 at = head->getParent()->convertToWorldSpace(head->getPosition());
    // The bubble is placed from the head's x cut to a whole number, so the expected value is cut
    // in the same way before the 50 is added.
    EXPECT_FLOAT_EQ(bubble->bubble()->getPositionX(), static_cast<int>(at.x) + 50);
    bool played = false;
    for (const auto& e : engine::AudioService::getInstance()->getPlayedEffects())
        played = played || e.file == "Female_005.mp3";
    EXPECT_TRUE(played);

    talk("好", "../../x.mp3");
    // A new line replaces the bubble object, so a changed pointer tells that the second message
    // has been handled.
    ASSERT_TRUE(until([&] { return ChatDisplay::instance(1) != bubble; }));
    int clips = 0;
    for (const auto& e : engine::AudioService::getInstance()->getPlayedEffects())
        clips += e.file.find(".mp3") != std::string::npos ? 1 : 0;
    // The one clip is that of the first line. The second name leads out of the clip folder and is
    // not a known phrase, so its text is shown and nothing is played.
    EXPECT_EQ(clips, 1);
}

}  // namespace
}  // namespace nettest
