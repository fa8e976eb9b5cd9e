// The online game-over panels and the share panels of table play, on byte fixtures of the
// game-over record: what they show, what they report, their keys and focus, and what the
// share cards hand to a recording share manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "GameOverTestSupport.h"
#include "board/RemoteKey.h"
#include "engine/AudioService.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "env/SettingValues.h"
#include "frame/DialogNewScene.h"
#include "frame/MsgId.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "support/RecordingShareManager.h"
#include "table/CommGameOverScene.h"
#include "table/CommShareScene.h"
#include "table/FriGameOverScene.h"
#include "table/GameOverRecord.h"
#include "table/QiLiGameOverScene.h"
#include "xqengine/QiPuData.h"

namespace {

using engine::ui::Widget;
using namespace GameOverLayout;
using namespace gameovertest;

TEST_F(Panels, LayoutsHoldEveryWidgetThePanelsLookUp) {
    CommGameOverScene* c = open<CommGameOverScene>(nullptr);
    // The panels find their widgets by name at run time, so a renamed widget in a layout would
    // show up as a null pointer and not as a build error.
    for (const char* n :
         {"image_light", "image_num", "image_result", "label_result", "label_score",
          "image_chessboard", "btn_close", "btn_close2", "btn_close3", "btn_save", "btn_save2",
          "save_select", "close_select", "btn_close3_select", "Panel_title"})
        EXPECT_NE(c->getNodeByName(n), nullptr) << n;
    FriGameOverScene* f = open<FriGameOverScene>(nullptr);
    for (const char* n : {"image_vs", "image_vs_bg", "image_my_result", "image_other_result",
                          "image_my_head", "image_other_head", "la_my_nick", "la_other_nick"})
        EXPECT_NE(f->getNodeByName(n), nullptr) << n;
    QiLiGameOverScene* q = open<QiLiGameOverScene>(nullptr);
    for (const char* n : {"image_yeyu", "image_ji", "label_min", "label_max", "slider_level",
                          "label_percent", "label_lead"})
        EXPECT_NE(q->getNodeByName(n), nullptr) << n;
    // Before a result: every button hidden, the close frame on.
    for (BaseScene* p : {static_cast<BaseScene*>(c), static_cast<BaseScene*>(f)}) {
        for (const char* n : {"btn_close", "btn_close2", "btn_save", "btn_save2"})
            EXPECT_FALSE(shown(p, n)) << n;
        EXPECT_TRUE(shown(p, "close_select"));
        EXPECT_FALSE(shown(p, "save_select"));
    }
    EXPECT_EQ(c->focus(), 1);
}

TEST_F(Panels, NoRecordAShortRecordOrAnotherSeatLeavesThePanelUnfilled) {
    Record r = common(4, 0, 8, 5, 3);
    // 0 stands for no data at all, and 83 is one byte short of the 84 that a common record needs.
    // In both cases the panel must keep -1 in its result and end code instead of showing half-read
    // values.
    for (int length : {0, 83}) {
        CommGameOverScene* c = open<CommGameOverScene>(nullptr);
        c->setGameOverResult(r.data(), length, "");
        EXPECT_EQ(c->m_result, -1);
        EXPECT_EQ(c->m_endCode, -1);
        EXPECT_FALSE(shown(c, "btn_close"));
    }
    CommGameOverScene* c = open<CommGameOverScene>(nullptr);
    // A table has seats 0 and 1, so the seats on either side of that range are refused even when
    // the record is complete.
    EXPECT_EQ(c->checkGameOverState(2, r.data(), r.size()), -1);
    EXPECT_EQ(c->checkGameOverState(-1, r.data(), r.size()), -1);
    FriGameOverScene* f = open<FriGameOverScene>(nullptr);
    EXPECT_EQ(f->checkGameOverState(0, r.data(), 84 - 1), -1);
    Record b = rating(4, 0, 0, 1500, 1);
    QiLiGameOverScene* q = open<QiLiGameOverScene>(nullptr);
    // The rating record is longer than the common one: 107 bytes are still too few for seat 0 and
    // 111 too few for seat 1. Seat 5 is refused with the full length, and after the three refusals
    // the end code is untouched.
    EXPECT_EQ(q->checkGameOverState(0, b.data(), 107), -1);
    EXPECT_EQ(q->checkGameOverState(1, b.data(), 111), -1);
    EXPECT_EQ(q->checkGameOverState(5, b.data(), b.size()), -1);
    EXPECT_EQ(q->m_endCode, -1);
}

TEST_F(Panels, TimedRoomResultReasonScoreAndLevels) {
    // The first four columns go into the record, the rest is what the panel must make of them.
    // Reason 4 is split further by the sub reason (8 gives end code 9, 3 gives 7, 1 gives 6),
    // while 2 and 5 map directly to 3 and 4. Results are 0 for a win, 1 for a loss, 2 for a draw
    // and 3 for a dissolved game. The unknown reason 9 leaves both values at -1 and the reason
    // text empty.
    const struct {
        int reason, winSeat, sub, score;
        int endCode, result;
        const char* reasonText;
        const char* scoreText;
        const char* sound;
    } cases[] = {
        {4, 0, 8, -5, 9, 0, "绝杀", "+5分", "gamewin.wav"},
        {4, 1, 3, 5, 7, 1, "我方超时", "-5分", "gamelose.wav"},
        {2, 2, 0, 0, 3, 2, "协商和棋", "0分", "gamelose.wav"},
        {4, 9, 1, 0, 6, 2, "老将被擒", "0分", "gamelose.wav"},
        {5, 1, 0, 2, 4, 3, "对方离开", "+2分", "gamelose.wav"},
        {9, 0, 0, 0, -1, -1, "", "0分", "gamelose.wav"},
    };
    for (const auto& c : cases) {
        Record r = common(c.reason, c.winSeat, c.sub, c.score, 4);
        CommGameOverScene* p = open<CommGameOverScene>(&r);
        EXPECT_EQ(p->m_result, c.result) << c.reason << "/" << c.sub;
        EXPECT_EQ(p->m_endCode, c.endCode) << c.reason << "/" << c.sub;
        EXPECT_EQ(text(p, "label_result"), c.reasonText);
        // The sign follows the outcome and not the record: a win with -5 stored reads +5, and a
        // loss with 5 stored reads -5.
        EXPECT_EQ(text(p, "label_score"), c.scoreText);
        // In this room a draw, a dissolved game and an unknown reason share the sound of a loss;
        // the winning sound needs result 0.
        EXPECT_EQ(lastSound(), c.sound);
        EXPECT_EQ(p->m_myLevel, 4);
        EXPECT_EQ(p->m_otherLevel, 9);
    }
}

TEST_F(Panels, StreakTitleIsCentredInThePanelTitle) {
    Record win = common(4, 0, 4, 3, 12);
    CommGameOverScene* p = open<CommGameOverScene>(&win);
    auto* num = dynamic_cast<engine::ui::TextAtlas*>(p->getNodeByName("image_num"));
    Widget* title = p->getNodeByName("image_result");
    Widget* panel = p->getNodeByName("Panel_title");
    ASSERT_TRUE(num && title && panel);
    // The tens digit is dropped when it is 1 and a 0 marks the ten, so 12 becomes "02". The rating
    // test shows the longer form, where 35 becomes "305".
    EXPECT_EQ(num->getString(), "02");
    EXPECT_TRUE(num->isVisible());
    EXPECT_EQ(picture(p, "image_result"), "chess_gameover_common/result_text_streak.png");
    const float w = panel->getContentSize().width;
    const float nw = num->getContentSize().width, tw = title->getContentSize().width;
    // Without a real width for the number the position checks below would pass even if it had been
    // left out of the sum.
    EXPECT_GT(nw, 0);
    // The number and the title are centred as one block with no gap. With a panel of 600, a title
    // of 200 and a number of 100, the number would start at 150 and the title at 250, leaving 150
    // free on both sides.
    EXPECT_FLOAT_EQ(num->getPositionX(), (w - tw - nw) / 2);
    EXPECT_FLOAT_EQ(title->getPositionX(), num->getPositionX() + nw);

    // The reason can outweigh the winning seat: reason 5 shows the dissolved title and reason 3
    // the lost one although seat 0 is named as the winner in both.
    const struct {
        int reason, winSeat;
        const char* picture;
    } cases[] = {{2, 2, "chess_gameover_common/result_text_peace.png"},
                 {5, 0, "chess_gameover_common/result_text_dissolve.png"},
                 {6, 1, "chess_gameover_common/result_text_lose.png"},
                 {3, 0, "chess_gameover_common/result_text_lose.png"}};
    for (const auto& c : cases) {
        Record r = common(c.reason, c.winSeat, 0, 0, 7);
        p = open<CommGameOverScene>(&r);
        title = p->getNodeByName("image_result");
        EXPECT_EQ(picture(p, "image_result"), c.picture);
        EXPECT_FALSE(shown(p, "image_num"));
        // With the number hidden its width must drop out of the sum, otherwise the title would sit
        // off centre.
        EXPECT_FLOAT_EQ(title->getPositionX(),
                        (p->getNodeByName("Panel_title")->getContentSize().width -
                         title->getContentSize().width) /
                            2);
    }
}

TEST_F(Panels, FocusKeysSaveAndClose) {
    Record r = common(4, 0, 4, 3, 2);
    CommGameOverScene* p = open<CommGameOverScene>(&r);
    EXPECT_TRUE(shown(p, "btn_close"));
    EXPECT_TRUE(shown(p, "btn_save"));
    p->receiveKeyCode(RemoteKey::Left);
    // Focus 1 is the close button and the leftmost place, so Left must not wrap round to the save
    // button.
    EXPECT_EQ(p->focus(), 1);
    p->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(p->focus(), 2);
    EXPECT_TRUE(shown(p, "save_select"));
    EXPECT_FALSE(shown(p, "close_select"));
    p->receiveKeyCode(RemoteKey::Ok);
    // The panel does not save or close anything itself. It reports 502 for save and 503 for close
    // to the scene below, which does the work.
    EXPECT_EQ(events(), std::vector<int>{502});
    EXPECT_FALSE(p->getNodeByName("btn_save")->isBright());
    EXPECT_FALSE(p->getNodeByName("btn_save")->isTouchEnabled());
    bool notice = false;
    // The notice is a dialog added as a child of the panel, so it is found by type among the
    // children.
    for (engine::Node* c : p->getChildren())
        if (auto* d = dynamic_cast<DialogNewScene*>(c))
            notice = d->m_label1 && d->m_label1->getString() == "收藏成功!";
    EXPECT_TRUE(notice);
    // The greyed button stays: the focus still reaches it, and confirming does nothing.
    p->receiveKeyCode(RemoteKey::Enter);
    // The list is unchanged, so the second confirm did not send another save for the same game.
    EXPECT_EQ(events(), std::vector<int>{502});
    p->receiveKeyCode(RemoteKey::Left);
    p->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(p->focus(), 2);
    p->receiveKeyCode(RemoteKey::Left);
    p->receiveKeyCode(RemoteKey::Enter);
    EXPECT_EQ(events(), (std::vector<int>{502, 503}));
    p->receiveKeyCode(RemoteKey::Back);
    // Back reports the same close event as the button, whatever the focus is on, so a second 503
    // joins the list.
    EXPECT_EQ(events(), (std::vector<int>{502, 503, 503}));
    EXPECT_EQ(p->onKeyBackReleased(), 1);
}

TEST_F(Panels, ASaveTheTableCouldNotKeepIsToldAndCanBeTriedAgain) {
    Record r = common(4, 0, 4, 3, 2);
    CommGameOverScene* p = open<CommGameOverScene>(&r);
    // The scene answers from inside the notification, before the button's handler has returned.
    // The panel must therefore read the outcome after notifying; greying the button and announcing
    // success regardless would fail the two checks below.
    m_under->onNotify = [p](const RecordingScene::Notice& n) {
        if (n.eventId == 502) p->setSaveOutcome(false);
    };
    p->onBtnEventCallBack(p->getNodeByName("btn_save"), Widget::TouchEventType::ENDED);
    EXPECT_TRUE(p->getNodeByName("btn_save")->isTouchEnabled());
    std::string notice;
    for (engine::Node* c : p->getChildren())
        if (auto* d = dynamic_cast<DialogNewScene*>(c)) notice = d->m_label1->getString();
    EXPECT_EQ(notice, "收藏失败，棋谱没有保存");
    // The hook holds a pointer to this panel, so it is removed before the panel can go away.
    m_under->onNotify = nullptr;
}

TEST_F(Panels, AGameWithoutMovesOffersOnlyTheCloseButton) {
    // The panels judge whether there is anything to save by this static move list, so it has to be
    // emptied before they are opened.
    QiPuData::qiPuVec.clear();
    Record r = common(5, 0, 0, 0, 0);
    CommGameOverScene* c = open<CommGameOverScene>(&r);
    EXPECT_FALSE(shown(c, "btn_close"));
    EXPECT_FALSE(shown(c, "btn_save"));
    EXPECT_TRUE(shown(c, "btn_close3"));
    EXPECT_TRUE(shown(c, "btn_close3_select"));
    EXPECT_FALSE(shown(c, "close_select"));
    c->receiveKeyCode(RemoteKey::Right);
    // With a single button there is nowhere for the focus to go, so Right leaves it at 1.
    EXPECT_EQ(c->focus(), 1);
    c->receiveKeyCode(RemoteKey::Ok);
    c->onBtnEventCallBack(c->getNodeByName("btn_close3"), Widget::TouchEventType::ENDED);
    // The key and the tap take different ways in but must report the same close event, one each.
    EXPECT_EQ(events(), (std::vector<int>{503, 503}));

    Record b = rating(4, 0, 0, 2000, 1);
    QiLiGameOverScene* q = open<QiLiGameOverScene>(&b);
    EXPECT_TRUE(shown(q, "btn_close3"));
    EXPECT_FALSE(shown(q, "btn_save"));

    FriGameOverScene* f = open<FriGameOverScene>(&r);
    // The friend panel keeps its usual close button in this case and just hides the save button,
    // unlike the other two panels, which switch to btn_close3.
    EXPECT_TRUE(shown(f, "btn_close"));
    EXPECT_FALSE(shown(f, "btn_save"));
}

TEST_F(Panels, FriendTableHeadsNamesAndResults) {
    Record win = common(4, 0, 4, 0, 0);
    FriGameOverScene* f = open<FriGameOverScene>(&win);
    EXPECT_EQ(f->m_result, 0);
    EXPECT_EQ(f->nickname(0), "【红】我自己");
    EXPECT_EQ(f->nickname(1), "【黑】对面的棋友");
    EXPECT_EQ(picture(f, "image_my_result"), "chess_gameover_common/fri_win.png");
    EXPECT_EQ(picture(f, "image_other_result"), "chess_gameover_common/fri_lose.png");
    EXPECT_EQ(text(f, "la_my_nick"), "【红】我自己");
    // Collects the pictures of the sprites at z-order 1 in a head slot, which is where the win or
    // loss frame lies. Other children, such as the head itself, are left out.
    auto frames = [](Widget* slot) {
        std::vector<std::string> out;
        for (engine::Node* c : slot->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(c))
                if (s->getLocalZOrder() == 1) out.push_back(s->getTextureFile());
        return out;
    };
    EXPECT_EQ(frames(f->getNodeByName("image_my_head")),
              std::vector<std::string>{"chess_gameover_new/head_win.png"});
    EXPECT_EQ(frames(f->getNodeByName("image_other_head")),
              std::vector<std::string>{"chess_gameover_new/head_lost.png"});
    // A draw puts the loss frame on both heads.
    Record draw = common(8, 2, 0, 0, 0);
    f = open<FriGameOverScene>(&draw);
    EXPECT_EQ(picture(f, "image_vs"), "chess_gameover_common/fri_peace.png");
    EXPECT_EQ(frames(f->getNodeByName("image_my_head")),
              std::vector<std::string>{"chess_gameover_new/head_lost.png"});
    EXPECT_EQ(frames(f->getNodeByName("image_other_head")),
              std::vector<std::string>{"chess_gameover_new/head_lost.png"});
    // Neither seat won: dissolved, heads and names hidden.
    Record none = common(4, 5, 8, 0, 0);
    // Reason 4 with a seat that does not exist counts as no result here and gives -1, whereas the
    // timed room panel turns a bad seat into a draw.
    f = open<FriGameOverScene>(&none);
    EXPECT_EQ(f->m_result, -1);
    EXPECT_EQ(picture(f, "image_vs"), "chess_gameover_common/result_text_dissolve.png");
    EXPECT_FALSE(shown(f, "image_my_head"));
    EXPECT_FALSE(shown(f, "la_other_nick"));
    EXPECT_FALSE(shown(f, "image_vs_bg"));
    // The second colour swaps the tags.
    BaseGame::myChessColor = 1;
    // The names are built while the panel opens, so the colour has to be set before this call; the
    // record is the same as in the first case.
    f = open<FriGameOverScene>(&win);
    EXPECT_EQ(f->nickname(0), "【黑】我自己");
}

TEST_F(Panels, RatingRoomLevelViewAndTitleView) {
    // A level gained by a win on time: the level row, no title, no buttons; the result stays.
    Record up = rating(4, 0, GAME_RANK_UP, 2500, 6);
    // The sub reason is patched into the finished record before the panel opens. 3 gives end code
    // 7, the same mapping as in the timed room.
    up.i32(B_SUB_REASON, 3);
    QiLiGameOverScene* q = open<QiLiGameOverScene>(&up);
    EXPECT_EQ(q->m_result, 0);
    EXPECT_EQ(q->m_endCode, 7);
    EXPECT_EQ(q->m_otherLevel, 6);
    EXPECT_TRUE(shown(q, "image_yeyu"));
    EXPECT_TRUE(shown(q, "image_ji"));
    EXPECT_TRUE(shown(q, "image_light"));
    EXPECT_FALSE(shown(q, "btn_close"));
    EXPECT_FALSE(shown(q, "image_result"));
    EXPECT_EQ(lastSound(), "gamewin.wav");
    auto* num = dynamic_cast<engine::ui::TextAtlas*>(q->getNodeByName("image_num"));
    // The level is written as a plain decimal number here, not in the form used for the streak.
    EXPECT_EQ(num->getString(), std::to_string(q->m_myLevel));
    Widget* yeyu = q->getNodeByName("image_yeyu");
    Widget* ji = q->getNodeByName("image_ji");
    // The three widgets form one row centred on the 1400 wide design: each begins where the one
    // before it ends, so the first starts at half of what the row leaves free.
    const float total =
        yeyu->getContentSize().width + num->getContentSize().width + ji->getContentSize().width;
    EXPECT_FLOAT_EQ(yeyu->getPositionX(), (1400 - total) / 2);
    EXPECT_FLOAT_EQ(ji->getPositionX(), yeyu->getPositionX() + yeyu->getContentSize().width +
                                            num->getContentSize().width);
    // The new points have to reach both models, because each holds its own record of me and a
    // stale one would show the old rank elsewhere.
    EXPECT_EQ(GameInfoModel::Get()->getMyPlayerInfo()->iRankPoint, 2500);
    EXPECT_EQ(PlayerInfoModel::Get()->getMyInfo()->iRankPoint, 2500);
    // The keys still close it.
    q->receiveKeyCode(RemoteKey::Ok);
    // The level view has no visible buttons, so the keys are the way to close it and must work
    // without them.
    EXPECT_EQ(events(), std::vector<int>{503});

    Record down = rating(4, 1, GAME_RANK_DOWN, 900, 0);
    q = open<QiLiGameOverScene>(&down);
    EXPECT_EQ(q->m_result, 1);
    EXPECT_FALSE(shown(q, "image_light"));
    EXPECT_EQ(lastSound(), "gamelose.wav");

    // The reasons are read differently from the timed room. Reason 6 with seat 1 is a win here and
    // a loss there, and reason 5 with seat 1 is a plain loss instead of a dissolved game. A draw
    // plays the winning sound here but shows no light.
    const struct {
        int reason, winSeat;
        int result;
        const char* picture;
        bool light;
        const char* sound;
    } cases[] = {{4, 0, 0, "chess_gameover_common/result_text_streak.png", true, "gamewin.wav"},
                 {6, 1, 0, "chess_gameover_common/result_text_streak.png", true, "gamewin.wav"},
                 {1, 2, 2, "chess_gameover_common/result_text_peace.png", false, "gamewin.wav"},
                 {5, 1, 1, "chess_gameover_common/result_text_lose.png", false, "gamelose.wav"}};
    for (const auto& c : cases) {
        Record r = rating(c.reason, c.winSeat, 0, 1800, 35);
        q = open<QiLiGameOverScene>(&r);
        EXPECT_EQ(q->m_result, c.result) << c.reason;
        EXPECT_EQ(picture(q, "image_result"), c.picture) << c.reason;
        EXPECT_EQ(shown(q, "image_light"), c.light) << c.reason;
        EXPECT_EQ(lastSound(), c.sound) << c.reason;
        EXPECT_TRUE(shown(q, "btn_close"));
        EXPECT_FALSE(shown(q, "image_yeyu"));
        if (c.result == 0) {
            auto* n = dynamic_cast<engine::ui::TextAtlas*>(q->getNodeByName("image_num"));
            // 35 is written as tens digit, 0 and units digit, giving "305".
            EXPECT_EQ(n->getString(), "305");
        }
    }
}

TEST_F(Panels, BoardPictureAndTheShareClosedMessage) {
    Record r = common(4, 0, 4, 3, 2);
    CommGameOverScene* p = open<CommGameOverScene>(&r);
    const std::string path = std::string(ZORO_BUILD_RESOURCES) + "/chess_gamebg_new/chessboard.png";
    // A null record with a path updates the board picture alone, so a picture that is ready later
    // can be added without losing the result already shown.
    p->setGameOverResult(nullptr, 0, path);
    EXPECT_EQ(p->m_screenShotPath, path);
    EXPECT_EQ(picture(p, "image_chessboard"), path);
    EXPECT_EQ(p->m_result, 0);  // the record part was skipped
    // The flag is set by hand to stand for an open share panel. While it is set a tap on close
    // must not report 503, or the table would leave underneath the share panel.
    p->m_shareOpen = true;
    p->onBtnEventCallBack(p->getNodeByName("btn_close"), Widget::TouchEventType::ENDED);
    EXPECT_TRUE(events().empty());  // ignored while a share panel is open
    Msg closed;
    closed.id = MSG_SHARE_CLOSED;
    // Returning 1 means the message was meant for this panel, and it lifts the block. A share
    // result belongs to the share card, so the panel returns 0 for it.
    EXPECT_EQ(p->execute(&closed), 1);
    EXPECT_FALSE(p->m_shareOpen);
    Msg other;
    other.id = MSG_SHARE_RESULT;
    EXPECT_EQ(p->execute(&other), 0);
    // Back with a share panel over it removes that panel first.
    CommShareScene* card = CommShareScene::create();
    // The panel finds the card by this tag, so the card must be added with it for Back to remove
    // it.
    p->addChild(card, 30, GameOverScene::kShareTag);
    p->m_shareOpen = true;
    // Back takes off one layer at a time: it is consumed by removing the card, and the empty event
    // list shows that the game-over panel itself stayed open.
    EXPECT_EQ(p->onKeyBackReleased(), 1);
    EXPECT_EQ(p->getChildByTag(GameOverScene::kShareTag), nullptr);
    EXPECT_FALSE(p->m_shareOpen);
    EXPECT_TRUE(events().empty());
}

class Cards : public Panels {
  protected:
    // Held as a member so that each test gets a new recorder with an empty call list.
    RecordingShareManager shares;
};

TEST_F(Cards, ShareCardsRouteTheirPicturesByLoginType) {
    // The login type selects the messenger and the button selects the scene: 100 goes to "pim" and
    // 101 to "sarvo", the friend button gives scene 0 and the circle button scene 1.
    const struct {
        int login;
        const char* button;
        const char* kind;
        int scene;
    } cases[] = {{100, "btn_friend", "pim", 0},
                 {100, "btn_circle", "pim", 1},
                 {101, "btn_friend", "sarvo", 0},
                 {101, "btn_circle", "sarvo", 1}};
    for (const auto& c : cases) {
        shares.calls.clear();
        shares.loginType = c.login;
        CommShareScene* card = CommShareScene::create();
        ASSERT_NE(card, nullptr);
        m_under->addChild(card, 30);
        card->SetShareInfo("", -3, 1, 0, "绝杀");
        frame();
        card->onBtnEventCallBack(card->getNodeByName(c.button), Widget::TouchEventType::ENDED);
        // The tap only requests the picture. The share call follows once a frame has been drawn,
        // so until then the card is marked as sharing, and the flag must be cleared when the call
        // has gone out.
        EXPECT_TRUE(card->m_sharing);
        EXPECT_TRUE(shown(card, "Panel_bottom"));
        frame();
        ASSERT_EQ(shares.calls.size(), 1u) << c.button;
        EXPECT_EQ(shares.calls[0].kind, c.kind);
        EXPECT_EQ(shares.calls[0].scene, c.scene);
        EXPECT_FALSE(card->m_sharing);
        // Removed so that the card of the next case is the only one over the scene.
        card->removeFromParent();
    }
}

TEST_F(Cards, ShareCardResultsNoticesAndTheWayOut) {
    shares.loginType = 101;
    // With the messenger reported as not installed the tap must stop before a picture is taken,
    // leaving the card ready for another try.
    shares.sarvoInstalled = 0;
    FriShareScene* card = FriShareScene::create();
    m_under->addChild(card, 30);
    card->SetShareInfo(2, "【红】甲", "【黑】乙", "", "");
    card->onBtnEventCallBack(card->getNodeByName("btn_friend"), Widget::TouchEventType::ENDED);
    EXPECT_FALSE(card->m_sharing);
    EXPECT_TRUE(shares.calls.empty());
    // The target is set by hand because the tap above was refused. Param 0 reports success, and
    // for the timeline target that records the share in the model and disables the circle button.
    card->m_shareTarget = ShareManager::TARGET_SARVO_TIMELINE;
    Msg ok;
    ok.id = MSG_SHARE_RESULT;
    ok.param = 0;
    EXPECT_EQ(card->execute(&ok), 1);
    EXPECT_EQ(GameInfoModel::Get()->circleShared, 1);
    EXPECT_FALSE(card->getNodeByName("btn_circle")->isTouchEnabled());
    // Coming back to the foreground has to end a share that never reported a result, or the card
    // would stay marked as sharing.
    card->m_sharing = true;
    Msg fg;
    fg.id = MSG_ENTER_FOREGROUND;
    card->execute(&fg);
    EXPECT_FALSE(card->m_sharing);
    card->onBtnEventCallBack(card->getNodeByName("btn_close"), Widget::TouchEventType::ENDED);
    EXPECT_EQ(card->getParent(), nullptr);
    bool closed = false;
    // The closing message has been posted but not yet delivered, since no frame has run, so it is
    // looked for in the queue itself.
    for (int i = 0; i < ManageMsg::Get()->getMsgsCount(); ++i)
        closed = closed || ManageMsg::Get()->getMsg(i)->id == MSG_SHARE_CLOSED;
    EXPECT_TRUE(closed);
}

TEST_F(Cards, AFailedScreenshotReachesNoMessengerAndBackWhilePendingSharesNothing) {
    QiLiShareScene* card = QiLiShareScene::create();
    m_under->addChild(card, 30);
    card->SetShareInfo(2500, 0, 0, 12);
    // The four targets are run through one after another, because each could lead to a different
    // share call and none may be reached with a picture that was not saved.
    for (int target = 0; target < 4; ++target) {
        card->m_shareTarget = target;
        card->m_sharing = true;
        // The folder does not exist, so writing the picture fails. The card must still clear its
        // sharing flag, otherwise it would wait for good.
        card->screenShot("no/such/folder/share.jpg");
        frame();
        EXPECT_FALSE(card->m_sharing);
    }
    EXPECT_TRUE(shares.calls.empty());
    card->m_shareTarget = 0;
    card->screenShot("");
    EXPECT_TRUE(card->capturePending());
    // Back removes the card from the scene, so the test takes its own reference to be able to look
    // at the card afterwards.
    card->retain();
    card->onKeyBackReleased();
    frame();
    EXPECT_FALSE(card->capturePending());
    // One reference is left, the test's own: neither the scene nor the abandoned capture still
    // holds the card.
    EXPECT_EQ(card->getReferenceCount(), 1u);
    EXPECT_TRUE(shares.calls.empty());
    // Gives back the reference taken above, which is the last one.
    card->release();
}

}  // namespace
