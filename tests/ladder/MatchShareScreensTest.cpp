// The level-change screen (titles, hint thresholds, card order, back after the cards) and the
// top-of-ladder share (its card, share buttons by remote and touch, busy cleared by a result).
#include "LadderTestSupport.h"
#include "board/RemoteKey.h"
#include "frame/MsgId.h"
#include "frame/PaiMing.h"
#include "ladder/MatchAnimationShareScene.h"
#include "ladder/MatchMapScene.h"
#include "ladder/MatchRankUpShareScene.h"
#include "support/RecordingShareManager.h"

namespace {

using namespace laddertest;

class LadderShares : public Screens {
  protected:
    MatchAnimationShareScene* level(int myLevel, int change, int result, int streak,
                                    int otherLevel = 3, int otherChange = 0) {
        MatchAnimationShareScene* s = MatchAnimationShareScene::create();
        EXPECT_NE(s, nullptr);
        MatchGameOverInfo info;
        info.myLevel = myLevel;
        info.myLevelChange = change;
        info.otherLevel = otherLevel;
        info.otherLevelChange = otherChange;
        info.winStreak = streak;
        info.result = result;
        s->showUpAnimation(info);
        director()->replaceScene(s);
        return s;
    }
    bool onMap() const { return dynamic_cast<MatchMapScene*>(director()->getRunningScene()); }
    RecordingShareManager shares;
};

TEST_F(LadderShares, TheLevelChangeTitleHintAndCards) {
    MatchAnimationShareScene* s = level(13, 1, 0, 3);
    EXPECT_EQ(text(s, "title_info"), "【荣升】第十五关");
    // Before the first frame the hint goes to level 13, after it to level 12.
    EXPECT_EQ(text(s, "sub_info"), "三连胜以上跳一级");
    EXPECT_FALSE(s->backButton()->isVisible());
    frames(2);
    EXPECT_EQ(text(s, "sub_info"), "15关以上不能跳级");
    ASSERT_NE(PaiMing::getShown(), nullptr);
    EXPECT_EQ(PaiMing::getShown()->m_selfRank, 15);
    // Keys wait for the cards; back is there once they have played.
    s->receiveKeyCode(RemoteKey::Ok);
    frame();
    EXPECT_FALSE(onMap());
    GameInfoModel::Get()->friendShared = 1;
    s->PaiMingAnimationFinish();
    EXPECT_TRUE(s->backButton()->isVisible());
    EXPECT_EQ(GameInfoModel::Get()->friendShared, 0);
    s->receiveKeyCode(RemoteKey::Ok);
    frame();
    EXPECT_TRUE(onMap());
}

TEST_F(LadderShares, ADemotionPutsTheOpponentFirstCappedAtTwenty) {
    MatchAnimationShareScene* s = level(0, -1, 1, 0, 23, 1);
    EXPECT_EQ(text(s, "title_info"), "【降级】第一关");
    EXPECT_FALSE(shown(s, "sub_info"));
    ASSERT_NE(PaiMing::getShown(), nullptr);
    EXPECT_EQ(PaiMing::getShown()->m_selfRank, 20);
    // The engine's back key leaves at any time.
    EXPECT_EQ(s->onKeyBackReleased(), 1);
    frame();
    EXPECT_TRUE(onMap());
}

TEST_F(LadderShares, TheTopOfLadderShareByRemoteAndTouch) {
    PlayerInfoModel::Get()->getMyInfo()->sName = "";
    shares.loginType = 100;
    shares.pimInstalled = 1;
    MatchRankUpShareScene* s = MatchRankUpShareScene::create();
    ASSERT_NE(s, nullptr);
    director()->replaceScene(s);
    frames(2);
    EXPECT_EQ(text(s, "titlename"), std::to_string(kMe));
    EXPECT_NE(text(s, "timeLabel").find("年"), std::string::npos);
    EXPECT_EQ(s->focused(), s->getNodeByName("btn_friend"));
    s->receiveKeyCode(RemoteKey::Ok);
    EXPECT_TRUE(s->shareBusy());
    frames(4);
    // A share result ends the busy state; a success dims the friend button.
    ManageMsg::Get()->appendMsg(MSG_SHARE_RESULT, 0, nullptr, 0);
    pump();
    EXPECT_FALSE(s->shareBusy());
    EXPECT_EQ(GameInfoModel::Get()->friendShared, 1);
    EXPECT_FALSE(s->getNodeByName("btn_friend")->isTouchEnabled());
    // The remote now starts on the circle button, then reaches close.
    EXPECT_EQ(s->focused(), s->getNodeByName("btn_circle"));
    s->receiveKeyCode(RemoteKey::Right);
    EXPECT_EQ(s->focused(), s->getNodeByName("btn_close"));
    s->receiveKeyCode(RemoteKey::Ok);
    frame();
    EXPECT_TRUE(onMap());
}

}  // namespace
