// Today's ranking: rows with and without my own row, previous and next, the next button's room
// taken once, one page request at a time, row choice by remote, and the focus scroll.
#include "LadderTestSupport.h"
#include "board/RemoteKey.h"
#include "frame/MsgId.h"
#include "ladder/MatchRankScene.h"
#include "table/PlayerInfoScene.h"

namespace {

using namespace laddertest;

// A test puts a page into the shared ranking model, then either builds the overlay from it with
// open() or announces it to a live overlay with answer(). Rows are read back from the list widgets
// and focus from the scene, so the mapping between list row, focus number and entry is checked
// from both sides.
class MatchRank : public Screens {
  protected:
    MatchRankScene* open(int entries, int total, bool own, int start = 0) {
        fill(entries, total, own, start);
        MatchRankScene* r = MatchRankScene::create();
        EXPECT_NE(r, nullptr);
        // The overlay is hung under a parent with tag 4096, by which the last test finds out
        // whether it has been removed.
        m_under->addChild(r, 10, 4096);
        frames(3);
        return r;
    }
    // The model is reset before this call fills it, so no rows or own entry remain from an earlier
    // page. The uin follows the position in the whole ranking but the name restarts on each page:
    // with start 20 the first entry is uin 3020, named with 0.
    static void fill(int entries, int total, bool own, int start) {
        auto* rank = RankInfoModel::Get()->getTodayMatchRank();
        *rank = ZorOdariZoneProto::TResponseFriendsRank();
        rank->iTag3 = start;
        rank->iTag8 = total;
        for (int i = 0; i < entries; ++i)
            rank->vecRankInfo.push_back(entry(3000 + start + i, "棋友" + std::to_string(i), {}));
        // Without this line the own entry keeps its default value, which is how a page without my
        // row is told apart.
        if (own) rank->stMyRankInfo = entry(kMe, "我自己", {});
    }
    // The model is filled before the message goes out, since the message has no content of its
    // own.
    static void answer(int entries, int total, bool own, int start) {
        fill(entries, total, own, start);
        ManageMsg::Get()->appendMsg(MSG_TODAY_MATCH_RANK, 0, nullptr, 0);
        pump();
        frame();
    }
    static std::string rowName(MatchRankScene* r, int row) {
        auto* t = dynamic_cast<engine::ui::Text*>(
            engine::ui::seekWidgetByName(r->list()->getItem(row), "label_name"));
        // A missing label gives "?", so the comparison in the test fails with a readable value
        // instead of a null access.
        return t ? t->getString() : "?";
    }
    static bool frameShown(MatchRankScene* r, int row) {
        Widget* f = engine::ui::seekWidgetByName(r->list()->getItem(row), "hslv_select");
        return f && f->isVisible();
    }
};

TEST_F(MatchRank, MyRowComesFirstAndRowsMapToEntries) {
    MatchRankScene* r = open(3, 3, true);
    // Three entries and my own row make four.
    ASSERT_EQ(r->list()->getItems().size(), 4u);
    EXPECT_EQ(rowName(r, 0), "我自己");
    EXPECT_EQ(rowName(r, 1), "棋友0");
    EXPECT_TRUE(frameShown(r, 0));
    EXPECT_FALSE(r->previousPage()->isVisible());
    EXPECT_FALSE(r->nextPage()->isVisible());
    r->receiveKeyCode(RemoteKey::Down);
    r->receiveKeyCode(RemoteKey::Down);
    // Focus counts from 1 and list rows from 0. Two steps from 1 give 3, which is row 2; with my
    // row on top that is entry 1, uin 3001.
    EXPECT_EQ(r->focusRow(), 3);
    EXPECT_TRUE(frameShown(r, 2));
    EXPECT_FALSE(frameShown(r, 0));
    r->receiveKeyCode(RemoteKey::Ok);
    ASSERT_NE(r->infoPanel(), nullptr);
    EXPECT_EQ(r->infoPanel()->uin(), 3001u);
    // Keys go to the open panel; its close removes it.
    r->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(r->infoPanel(), nullptr);
    r->receiveKeyCode(RemoteKey::Up);
    r->receiveKeyCode(RemoteKey::Up);
    // Two steps up go from 3 back to 1, my own row, so the panel must show my uin and not that of
    // entry 0.
    r->receiveKeyCode(RemoteKey::Ok);
    ASSERT_NE(r->infoPanel(), nullptr);
    EXPECT_EQ(r->infoPanel()->uin(), kMe);
}

TEST_F(MatchRank, WithoutMyRowRowKIsEntryK) {
    MatchRankScene* r = open(2, 2, false);
    ASSERT_EQ(r->list()->getItems().size(), 2u);
    EXPECT_EQ(rowName(r, 0), "棋友0");
    r->receiveKeyCode(RemoteKey::Down);
    r->receiveKeyCode(RemoteKey::Down);
    // The second Down has nowhere to go with two rows, so focus stays at 2. Without my row that is
    // row 1 and entry 1, again uin 3001.
    EXPECT_EQ(r->focusRow(), 2);
    r->receiveKeyCode(RemoteKey::Enter);
    ASSERT_NE(r->infoPanel(), nullptr);
    EXPECT_EQ(r->infoPanel()->uin(), 3001u);
}

TEST_F(MatchRank, PagesOneRequestAtATimeAndTheNextRoomOnce) {
    // With 45 in all and 20 to a page, the pages start at 0, 20 and 40.
    MatchRankScene* r = open(20, 45, true);
    EXPECT_FALSE(r->previousPage()->isVisible());
    EXPECT_TRUE(r->nextPage()->isVisible());
    // Position and height are taken while the next button is already shown. If a second page with
    // that button made room for it again, the list would shift or shrink against these values.
    const float y = r->list()->getPositionY();
    const float h = r->list()->getContentSize().height;
    Widget* next = engine::ui::seekWidgetByName(r->nextPage(), "btn_next");
    ASSERT_NE(next, nullptr);
    // The button is pressed twice before the answer: one request, one step.
    r->list()->getParent();  // the overlay stays where it is
    next->getParent();
    // The page buttons answer touch-ended.
    auto press = [&](Widget* w) {
        // Touch is switched on before each press, so a press that has no effect was stopped by the
        // waiting request and not by a disabled button.
        w->setTouchEnabled(true);
        r->onPageButton(w, Widget::TouchEventType::ENDED);
    };
    press(next);
    press(next);
    // Two presses move the start from 0 to 20, not to 40, and the request stays open until the
    // answer arrives.
    EXPECT_EQ(r->pageStart(), 20);
    EXPECT_TRUE(r->pageRequested());
    answer(20, 45, true, 20);
    EXPECT_FALSE(r->pageRequested());
    EXPECT_TRUE(r->previousPage()->isVisible());
    EXPECT_TRUE(r->nextPage()->isVisible());
    EXPECT_FLOAT_EQ(r->list()->getPositionY(), y);
    EXPECT_FLOAT_EQ(r->list()->getContentSize().height, h);
    press(next);
    answer(5, 45, true, 40);
    EXPECT_EQ(r->pageStart(), 40);
    // 40 plus 5 reaches the total of 45, so nothing is left to page to.
    EXPECT_FALSE(r->nextPage()->isVisible());
    EXPECT_EQ(r->list()->getItems().size(), 6u);
}

TEST_F(MatchRank, AFinishedHeadReplacesThePlaceholderOfItsOwnRow) {
    auto* rank = RankInfoModel::Get()->getTodayMatchRank();
    *rank = ZorOdariZoneProto::TResponseFriendsRank();
    rank->iTag8 = 2;
    for (unsigned uin : {3001u, 3002u}) {
        rank->vecRankInfo.push_back(entry(uin, "棋友", {}));
        // Each address ends in its uin, so the two downloads differ. The test reports the result
        // itself below and does not wait for the network.
        rank->vecRankInfo.back().stProfile.sHeadUrl =
            "http://127.0.0.1:9/head/" + std::to_string(uin);
    }
    MatchRankScene* r = MatchRankScene::create();
    ASSERT_NE(r, nullptr);
    m_under->addChild(r, 10, 4096);
    frames(3);
    ASSERT_EQ(r->downloads().size(), 2u);
    Widget* second = r->list()->getItem(1);
    ASSERT_NE(second->getChildByTag(MatchRankScene::kPlaceholderTag), nullptr);
    std::string picture = std::string(ZORO_BUILD_RESOURCES) + "/defaultHead.png";
    // The id is the uin, not the row: 3002 belongs to row 1. Only that row loses its placeholder,
    // and the waiting downloads drop from 2 to 1.
    r->onDownloadFinish(3002, picture.data());
    EXPECT_EQ(second->getChildByTag(MatchRankScene::kPlaceholderTag), nullptr);
    EXPECT_NE(r->list()->getItem(0)->getChildByTag(MatchRankScene::kPlaceholderTag), nullptr);
    EXPECT_EQ(r->downloads().size(), 1u);
    // An id with no row waiting changes nothing.
    r->onDownloadFinish(9999, picture.data());
    EXPECT_EQ(r->downloads().size(), 1u);
}

TEST_F(MatchRank, TheFocusScrollsTheLongList) {
    MatchRankScene* r = open(20, 20, true);
    ASSERT_EQ(r->list()->getItems().size(), 21u);
    for (int i = 0; i < 5; ++i) r->receiveKeyCode(RemoteKey::Down);
    // Focus starts at 1, so five steps give 6.
    EXPECT_EQ(r->focusRow(), 6);
    step(0.4f);
    EXPECT_NEAR(r->list()->getScrolledPercentVertical(), 6, 0.5);
    for (int i = 0; i < 30; ++i) r->receiveKeyCode(RemoteKey::Down);
    // Thirty more steps would give 36, but focus stops at the last of the 21 rows.
    EXPECT_EQ(r->focusRow(), 21);
    step(0.4f);
    EXPECT_NEAR(r->list()->getScrolledPercentVertical(), 100, 0.5);
    r->receiveKeyCode(RemoteKey::Back);
    frame();
    // Looks for the overlay by tag under its parent, because r may no longer be valid once Back
    // has closed it.
    EXPECT_EQ(m_under->getChildByTag(4096), nullptr);
}

}  // namespace
