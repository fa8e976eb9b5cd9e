// The ladder game-over panel: the record's reading over 65-byte fixtures, the titles and
// streak numerals, my new level and the kept result, the button modes, focus and keys.
#include <filesystem>

#include "LadderTestSupport.h"
#include "board/RemoteKey.h"
#include "engine/ui/TextAtlas.h"
#include "frame/DialogNewScene.h"
#include "frame/MsgId.h"
#include "ladder/MatchGameOverScene.h"

namespace {

using namespace laddertest;

class MatchGameOver : public Screens {
  protected:
    // The notify target is set first so that the panel's events land in m_under. The sound history
    // is cleared before the record is read, so lastSound can only report this panel. A null record
    // leaves the panel without a result.
    MatchGameOverScene* open(const Record* r) {
        MatchGameOverScene* p = MatchGameOverScene::create();
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        p->m_notifyTarget = m_under;
        engine::AudioService::getInstance()->clearHistory();
        if (r) p->setGameOverResult(r->data(), r->size(), "");
        m_under->addChild(p, 20);
        frame();
        return p;
    }
    // Compares by bare file name, so the folder the sound is loaded from does not matter. Gives an
    // empty string when nothing was played.
    static std::string lastSound() {
        const auto& played = engine::AudioService::getInstance()->getPlayedEffects();
        return played.empty() ? "" : std::filesystem::path(played.back().file).filename();
    }
    // The events gather over the whole test and are not cleared between presses, so expectations
    // list all of them in order.
    std::vector<int> events() const {
        std::vector<int> out;
        for (const auto& n : m_under->notified) out.push_back(n.eventId);
        return out;
    }
    // A hidden numeral and a missing one both read as empty.
    static std::string numeral(BaseScene* p) {
        auto* n = dynamic_cast<engine::ui::TextAtlas*>(p->getNodeByName("image_num"));
        return n && n->isVisible() ? n->getString() : "";
    }
};

TEST_F(MatchGameOver, AWinShowsTheStreakTheReasonAndKeepsTheLevels) {
    // My seat wins with sub reason 8 and a streak of 15, going from level 5 up by 1.
    Record r = ladder(4, 0, 8, 15, 5, 1, 6, -1);
    MatchGameOverScene* p = open(&r);
    EXPECT_EQ(p->m_result, 0);
    // The end code is one more than the sub reason: 8 in the record is 9 here.
    EXPECT_EQ(p->m_endCode, 9);
    EXPECT_EQ(text(p, "label_result"), "绝杀");
    EXPECT_EQ(picture(p, "image_result"), "chess_gameover_common/result_text_streak.png");
    EXPECT_EQ(numeral(p), "05");
    EXPECT_EQ(lastSound(), "gamewin.wav");
    // The player's info takes the new level, 5 + 1 = 6, while the kept result below holds the
    // level before the game and the change apart.
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->stBarrierInfo.iCurrentLevel, 6);
    const MatchGameOverInfo& info = GameInfoModel::Get()->getMatchGameOverInfo();
    EXPECT_EQ(info.myLevel, 5);
    EXPECT_EQ(info.myLevelChange, 1);
    EXPECT_EQ(info.otherLevel, 6);
    EXPECT_EQ(info.otherLevelChange, -1);
    EXPECT_EQ(info.winStreak, 15);
    EXPECT_EQ(info.result, 0);
    // A decided game offers close and save but no replay.
    EXPECT_EQ(p->buttonMode(), MatchGameOverScene::kModeCloseSave);
    EXPECT_TRUE(shown(p, "btn_close2"));
    EXPECT_TRUE(shown(p, "btn_save2"));
    EXPECT_TRUE(shown(p, "close2_select"));
    EXPECT_FALSE(shown(p, "btn_replay"));
}

TEST_F(MatchGameOver, StreakNumeralsAndTitles) {
    // The strings follow the way Chinese says numbers, with 0 where the word for ten stands: 10 is
    // 0, 20 is 20 (two, ten) and 99 is 909 (nine, ten, nine). Streaks below 1 show as 1 and those
    // above 99 show as 99.
    const std::pair<int, const char*> streaks[] = {{0, "1"},   {-4, "1"},   {7, "7"},    {10, "0"},
                                                   {20, "20"}, {99, "909"}, {100, "909"}};
    for (const auto& [streak, shownText] : streaks) {
        // Takes the previous panel away, so a single panel sits on the scene for each value.
        m_under->removeAllChildren();
        Record r = ladder(6, 0, 0, streak);
        EXPECT_EQ(numeral(open(&r)), shownText) << streak;
    }
    struct Case {
        Record r;
        const char* title;
        const char* sound;
    };
    // The end reason can outweigh the winner byte: reasons 5 and 9 name seat 0 as winner, yet show
    // the dissolved and the lost title. Each record carries a streak of 2, and still no numeral
    // may appear, because the streak belongs to a win.
    const Case cases[] = {
        {ladder(4, 1, 4, 2), "chess_gameover_common/result_text_lose.png", "gamelose.wav"},
        {ladder(2, 2, 0, 2), "chess_gameover_common/result_text_peace.png", "gamelose.wav"},
        {ladder(5, 0, 0, 2), "chess_gameover_common/result_text_dissolve.png", "gamelose.wav"},
        // A winner byte that names neither seat: a draw with the loser's text.
        {ladder(4, 7, 8, 2), "chess_gameover_common/result_text_peace.png", "gamelose.wav"},
        {ladder(9, 0, 0, 2), "chess_gameover_common/result_text_lose.png", "gamelose.wav"},
    };
    for (const Case& c : cases) {
        m_under->removeAllChildren();
        MatchGameOverScene* p = open(&c.r);
        EXPECT_EQ(picture(p, "image_result"), c.title);
        EXPECT_EQ(numeral(p), "");
        EXPECT_EQ(lastSound(), c.sound);
    }
}

TEST_F(MatchGameOver, AShortRecordOrAnotherSeatIsNotReadButThePanelCloses) {
    PlayerInfoModel::Get()->getMyInfo()->stBarrierInfo.iCurrentLevel = 3;
    // Level 9 with a change of 1 would set my level to 10 if the record were read, so the 3
    // staying in place proves it was not.
    Record full = ladder(4, 0, 8, 3, 9, 1);
    Record shortOne(64);
    // The same record cut by one byte, 64 of 65, so the length alone decides.
    shortOne.bytes.assign(full.bytes.begin(), full.bytes.begin() + 64);
    MatchGameOverScene* p = open(&shortOne);
    EXPECT_EQ(p->m_result, -1);
    EXPECT_EQ(text(p, "label_result"), "");
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->stBarrierInfo.iCurrentLevel, 3);
    EXPECT_EQ(p->buttonMode(), MatchGameOverScene::kModeClose);
    EXPECT_TRUE(shown(p, "btn_close3"));
    p->receiveKeyCode(RemoteKey::Ok);
    // With close as the only button, OK sends the close event even though no result was read.
    EXPECT_EQ(events(), std::vector<int>{503});
    // Seat 2 (an onlooker's) is no seat of the record.
    m_under->removeAllChildren();
    MatchGameOverScene* q = MatchGameOverScene::create();
    // A null pointer is refused even when the length given with it is right.
    EXPECT_EQ(q->checkGameOverState(2, full.data(), full.size()), -1);
    EXPECT_EQ(q->checkGameOverState(0, nullptr, 65), -1);
}

TEST_F(MatchGameOver, ADrawOffersThreeButtonsAndTheKeysWalkThem) {
    Record r = ladder(2, 2, 0, 0);
    MatchGameOverScene* p = open(&r);
    EXPECT_EQ(p->buttonMode(), MatchGameOverScene::kModeAll);
    for (const char* b : {"btn_close", "btn_save", "btn_replay"}) EXPECT_TRUE(shown(p, b)) << b;
    EXPECT_TRUE(shown(p, "close_select"));
    // The focus does not wrap: Left on the first button stays at 1, and three Rights go 2, 3, 3.
    p->receiveKeyCode(RemoteKey::Left);
    EXPECT_EQ(p->focusIndex(), 1);
    p->receiveKeyCode(RemoteKey::Right);
    p->receiveKeyCode(RemoteKey::Right);
    p->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(p->focusIndex(), 3);
    EXPECT_TRUE(shown(p, "replay_select"));
    EXPECT_FALSE(shown(p, "close_select"));
    EXPECT_FALSE(shown(p, "save_select"));
    // Enter presses the focused button just as OK does. Replay sends 505, save 502 and close 503.
    p->receiveKeyCode(RemoteKey::Enter);
    EXPECT_EQ(events(), std::vector<int>{505});
    p->receiveKeyCode(RemoteKey::Left);
    EXPECT_TRUE(shown(p, "save_select"));
    p->receiveKeyCode(RemoteKey::Ok);
    EXPECT_EQ(events(), (std::vector<int>{505, 502}));
    EXPECT_FALSE(p->getNodeByName("btn_save")->isBright());
    // Saved once: OK on the save position does nothing more.
    p->receiveKeyCode(RemoteKey::Ok);
    EXPECT_EQ(events(), (std::vector<int>{505, 502}));
    // Back closes the panel wherever the focus is, here from the save position.
    p->receiveKeyCode(RemoteKey::Back);
    EXPECT_EQ(events(), (std::vector<int>{505, 502, 503}));
}

TEST_F(MatchGameOver, AWinOrLossWalksTwoButtonsAndSavesOnce) {
    // A loss: seat 1 wins and my level changes by -1. With two buttons the second Right stays on
    // 2.
    Record r = ladder(4, 1, 3, 0, 5, -1);
    MatchGameOverScene* p = open(&r);
    p->receiveKeyCode(RemoteKey::Right);
    p->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(p->focusIndex(), 2);
    EXPECT_TRUE(shown(p, "save2_select"));
    p->receiveKeyCode(RemoteKey::Ok);
    EXPECT_EQ(events(), std::vector<int>{502});
    // Saving switches the button off for touch, while the focus may stay on it; that is why the
    // second OK below must add no event.
    EXPECT_FALSE(p->getNodeByName("btn_save2")->isTouchEnabled());
    bool notice = false;
    // The notice about saving is looked for among the panel's direct children.
    for (engine::Node* c : p->getChildren())
        if (auto* d = dynamic_cast<DialogNewScene*>(c)) notice = d != nullptr;
    EXPECT_TRUE(notice);
    p->receiveKeyCode(RemoteKey::Ok);
    EXPECT_EQ(events(), std::vector<int>{502});
    p->receiveKeyCode(RemoteKey::Left);
    p->receiveKeyCode(RemoteKey::Ok);
    EXPECT_EQ(events(), (std::vector<int>{502, 503}));
}

TEST_F(MatchGameOver, AGameWithoutAMoveOffersCloseOnly) {
    // With no moves there is nothing to save or replay, so even a draw, which otherwise has three
    // buttons, comes down to one.
    QiPuData::qiPuVec.clear();
    Record r = ladder(2, 2, 0, 0);
    MatchGameOverScene* p = open(&r);
    EXPECT_EQ(p->buttonMode(), MatchGameOverScene::kModeClose);
    EXPECT_TRUE(shown(p, "btn_close3"));
    EXPECT_TRUE(shown(p, "close3_select"));
    for (const char* b : {"btn_close", "btn_save", "btn_replay", "btn_close2", "btn_save2",
                          "close_select", "close2_select"})
        EXPECT_FALSE(shown(p, b)) << b;
    // With one button both keys leave the focus at 1.
    p->receiveKeyCode(RemoteKey::Right);
    p->receiveKeyCode(RemoteKey::Left);
    EXPECT_EQ(p->focusIndex(), 1);
    // The handler is called directly with a button that is hidden in this mode, and it still sends
    // the close event.
    p->onBtnEventCallBack(p->getNodeByName("btn_close2"), Widget::TouchEventType::ENDED);
    EXPECT_EQ(events(), std::vector<int>{503});
}

TEST_F(MatchGameOver, AnOpenSharePanelTakesBackAndTheButtonsWait) {
    Record r = ladder(4, 0, 4, 1);
    MatchGameOverScene* p = open(&r);
    // The flag is set by hand to stand for an open share panel. A close press is then swallowed,
    // and the first Back only clears the flag, without an event, so the game-over panel stays.
    p->m_shareOpen = true;
    p->onBtnEventCallBack(p->getNodeByName("btn_close2"), Widget::TouchEventType::ENDED);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(p->onKeyBackReleased(), 1);
    EXPECT_FALSE(p->m_shareOpen);
    EXPECT_TRUE(events().empty());
    p->m_shareOpen = true;
    Msg closed;
    closed.id = MSG_SHARE_CLOSED;
    // The share panel's own closing message clears the flag as well, so the buttons do not stay
    // blocked.
    EXPECT_EQ(p->execute(&closed), 1);
    EXPECT_FALSE(p->m_shareOpen);
}

}  // namespace
