// The spectator table against the local game server: two players of wire records play while
// the table, logged in through the session facade, joins in the middle of their game, follows
// every move on its own board, turns it with the watched seat and announces the end; then the
// table's own rules (rings, clocks, the game-over record, chat and lookers, leaving).
#include <gtest/gtest.h>

#include <cstring>

#include "NetTableFixture.h"
#include "board/RemoteKey.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "frame/DialogNewScene.h"
#include "frame/RadialProgress.h"
#include "table/TableServices.h"
#include "table/WatchVSGameScene.h"
#include "util/StringHelper.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariZoneProto.h"
#include "xqengine/constFunc.h"

namespace nettest {
namespace {

using engine::ui::Widget;
using tableclock::Colour;
using tableclock::Stage;

struct Ply {
    tagPOINT from, to;
};
// A mate in five plies, red (seat 0, who opens the first game) first.
const Ply kMate[] = {
    {{2, 3}, {2, 6}}, {{4, 10}, {5, 9}}, {{2, 6}, {7, 6}}, {{3, 10}, {1, 8}}, {{7, 6}, {7, 10}}};

std::string dialogText(DialogNewScene* d) {
    return d && d->m_label1 ? d->m_label1->getString() : "";
}
// The result row of the end-of-game dialog: winner, verb, loser.
std::string watchRow(DialogNewScene* d) {
    std::string s;
    for (const char* name : {"win_label", "middle_label", "lose_label"})
        if (auto* t = dynamic_cast<engine::ui::Text*>(d->getNodeByName(name))) s += t->getString();
    return s;
}
std::string clip(DialogNewScene* d, const char* label, const std::string& name) {
    return StringHelper::clipStringByHanziNumber(
        name, dynamic_cast<engine::ui::Text*>(d->getNodeByName(label)), 5);
}

// The lobby the table leaves to, counted.
class CountingServices : public TableServices {
  public:
    BaseScene* createLobbyScene() override {
        ++lobbies;
        return nullptr;
    }
    int lobbies = 0;
};

class WatchVSGameSceneTest : public NetTableFixture {
  protected:
    void SetUp() override {
        NetTableFixture::SetUp();
        TableServices::install(&services);
        loginMe();
        red = loginPlayer("open-red");
        black = loginPlayer("open-black");
        ASSERT_NE(red, nullptr);
        ASSERT_NE(black, nullptr);
    }
    void TearDown() override {
        TableServices::install(nullptr);
        NetTableFixture::TearDown();
    }

    // Both players sit at one table of zone 1 and start; red (seat 0) opens.
    void startGame() {
        gstest::SitDown(*red, 1, 1);
        ASSERT_TRUE(until([&] { return red->Has(86001); }));
        gstest::SitDown(*black, 1, 1);
        ASSERT_TRUE(until([&] { return black->Has(86001); }));
        gstest::Ready(*red);
        gstest::Ready(*black);
        ASSERT_TRUE(until([&] {
            auto t = zone->TableOf(red->uin);
            return t && t->playing;
        }));
        table = zone->TableOf(red->uin)->id;
        ASSERT_EQ(zone->TableOf(black->uin)->id, table);
    }
    void play(int ply) {
        gstest::WireClient& who = ply % 2 == 0 ? *red : *black;
        gstest::SendMove(who, table, ply % 2 == 0 ? 0 : 1, kMate[ply].from, kMate[ply].to);
        ASSERT_TRUE(until([&] { return zone->TableOf(red->uin)->moves == ply + 1; }));
        expected.Go(expected.m_manMap[kMate[ply].from.x][kMate[ply].from.y], kMate[ply].to,
                    mateResult);
    }
    // The spectator table on screen, then my watch request for the player named.
    WatchVSGameScene* watch(unsigned int friendUin) {
        WatchVSGameScene* t = WatchVSGameScene::create();
        if (!t) return nullptr;
        director()->runWithScene(t);
        run(0.1f);
        MsgSDK::Get()->requestJoinTable(1, static_cast<short>(table), 0, 0, friendUin);
        if (!until([&] { return isBeginGame(); })) return nullptr;
        run(0.5f);
        return t;
    }
    static bool isBeginGame() { return BaseGame::isBeginGame; }

    // Every man of the expected game stands where the table shows it: the rules object's men
    // the same, each view on the man's square as seen from below (turned with the board).
    void expectBoard(WatchVSGameScene* t) {
        for (int m = 0; m < 32; ++m) {
            EXPECT_EQ(t->rules().m_men[m], expected.m_men[m]) << "man " << m;
            const tagPOINT p = expected.m_men[m];
            XqPiece* v = XqPiece::findXqPiecePc(m);
            if (p.x == 0) {
                EXPECT_TRUE(v == nullptr || !v->isPlaced()) << "man " << m << " was taken";
                continue;
            }
            ASSERT_NE(v, nullptr) << "man " << m;
            opoint in(p.x, p.y), view;
            t->SysPoint(&view, &in);
            if (t->boardTurned()) view = opoint(10 - view.x, 11 - view.y);
            EXPECT_EQ(v->getFile(), view.x) << "man " << m;
            EXPECT_EQ(v->getRank(), view.y) << "man " << m;
        }
    }
    bool sameMen(WatchVSGameScene* t) {
        for (int m = 0; m < 32; ++m)
            if (!(t->rules().m_men[m] == expected.m_men[m])) return false;
        return true;
    }
    std::vector<std::string> chatLines(WatchVSGameScene* t) {
        std::vector<std::string> lines;
        auto* lv = dynamic_cast<engine::ui::ListView*>(t->widget("lv_chat"));
        if (!lv) return lines;
        for (Widget* item : lv->getItems()) lines.push_back(richTextOf(item));
        return lines;
    }
    static std::string richTextOf(engine::Node* n) {
        std::string s;
        if (auto* r = dynamic_cast<engine::ui::RichText*>(n))
            for (int i = 0; i < r->getElementCount(); ++i)
                if (auto* e = dynamic_cast<engine::ui::RichElementText*>(r->getElement(i)))
                    s += e->getText();
        for (engine::Node* c : n->getChildren()) s += richTextOf(c);
        return s;
    }
    std::string nameOf(gstest::WireClient* c) {
        for (const auto& p : *GameInfoModel::Get()->getPlayerInfos())
            if (p.tUserID.uUin == c->uin) return p.sName;
        return "";
    }

    CountingServices services;
    gstest::WireClient* red = nullptr;
    gstest::WireClient* black = nullptr;
    int table = 0;
    CXQGame expected = [] {
        CXQGame g;
        g.OnGameBegin();
        return g;
    }();
    int mateResult = 0;
};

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

}  // namespace
}  // namespace nettest
