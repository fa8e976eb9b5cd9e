#pragma once
// The spectator table against the local game server: two players of wire records (red at
// seat 0, who opens, and black) play a mate in five plies while the table, logged in through
// the session facade, watches.
#include <gtest/gtest.h>

#include <cstring>

#include "NetTableFixture.h"
#include "board/RemoteKey.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "frame/DialogNewScene.h"
#include "frame/RadialProgress.h"
#include "sdkbridge/ManageTovik.h"
#include "table/TableServices.h"
#include "table/WatchVSGameScene.h"
#include "util/StringHelper.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariZoneProto.h"
#include "xqengine/constFunc.h"

namespace nettest {

using engine::ui::Widget;
using tableclock::Colour;
using tableclock::Stage;

struct Ply {
    tagPOINT from, to;
};
// A mate in five plies, red (seat 0, who opens the first game) first.
const Ply kMate[] = {
    {{2, 3}, {2, 6}}, {{4, 10}, {5, 9}}, {{2, 6}, {7, 6}}, {{3, 10}, {1, 8}}, {{7, 6}, {7, 10}}};

inline std::string dialogText(DialogNewScene* d) {
    return d && d->m_label1 ? d->m_label1->getString() : "";
}
// The result row of the end-of-game dialog: winner, verb, loser.
inline std::string watchRow(DialogNewScene* d) {
    std::string s;
    for (const char* name : {"win_label", "middle_label", "lose_label"})
        if (auto* t = dynamic_cast<engine::ui::Text*>(d->getNodeByName(name))) s += t->getString();
    return s;
}
inline std::string clip(DialogNewScene* d, const char* label, const std::string& name) {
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

}  // namespace nettest
