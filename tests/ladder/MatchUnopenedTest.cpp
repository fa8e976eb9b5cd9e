// The three ladder screens no flow opens: each builds on its layout and its buttons do what
// they are for (they have no keys of their own).
#include "LadderTestSupport.h"
#include "engine/ui/TextAtlas.h"
#include "frame/MsgId.h"
#include "ladder/MatchLadderRankScene.h"
#include "ladder/MatchShareScene.h"
#include "support/RecordingShareManager.h"

namespace {

using namespace laddertest;

class Unopened : public Screens {
  protected:
    template <typename T>
    T* over() {
        // EXPECT rather than ASSERT, because ASSERT needs a void function; a failed create is
        // recorded and the null goes back to the test.
        T* s = T::create();
        EXPECT_NE(s, nullptr);
        if (s) m_under->addChild(s, 10);
        frame();
        return s;
    }
    // Calls the screen's handler directly with ENDED, so no hit test or visibility check comes
    // before it.
    static void press(BaseScene* s, const char* name) {
        s->onBtnEventCallBack(s->getNodeByName(name), Widget::TouchEventType::ENDED);
    }
    RecordingShareManager shares;
};

TEST_F(Unopened, TheGameShareCardFillsSharesAndCloses) {
    // A plus is added for a positive score alone: 12 gives +12, -7 keeps its own minus and 0
    // stands bare.
    EXPECT_EQ(MatchShareScene::scoreLabel(12), "+12分");
    EXPECT_EQ(MatchShareScene::scoreLabel(-7), "-7分");
    EXPECT_EQ(MatchShareScene::scoreLabel(0), "0分");
    MatchShareScene* s = over<MatchShareScene>();
    s->SetShareInfo("", 0, 15, 0, "绝杀");
    EXPECT_EQ(text(s, "label_score"), "0分");
    EXPECT_EQ(text(s, "label_result"), "绝杀");
    auto* num = dynamic_cast<engine::ui::TextAtlas*>(s->getNodeByName("image_num"));
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->getString(), "05");
    EXPECT_TRUE(shown(s, "Panel_bottom"));
    EXPECT_FALSE(shown(s, "Panel_bottom2"));
    s->updateScreen(true);
    EXPECT_TRUE(shown(s, "Panel_bottom2"));
    EXPECT_FALSE(shown(s, "Panel_bottom"));
    s->updateScreen(false);
    shares.pimInstalled = 1;
    press(s, "btn_friend");
    EXPECT_TRUE(s->m_sharing);
    frames(4);  // the picture is taken and handed on
    // Coming back to the foreground ends the sharing state; the message is queued, so pump has to
    // deliver it before m_sharing is checked.
    ManageMsg::Get()->appendMsg(MSG_ENTER_FOREGROUND, 0, nullptr, 0);
    pump();
    EXPECT_FALSE(s->m_sharing);
    // Closing takes the scene off its parent, which may hold the last reference; the extra one
    // keeps getParent() below on a live object.
    s->retain();
    press(s, "btn_close");
    EXPECT_EQ(s->getParent(), nullptr);
    s->release();
    pump();
    bool closed = false;
    for (const Seen& m : log) closed = closed || m.id == MSG_SHARE_CLOSED;
    EXPECT_TRUE(closed);
}

TEST_F(Unopened, TheOldRankingEntersAndLeavesShareMode) {
    MatchLadderRankScene* s = over<MatchLadderRankScene>();
    EXPECT_FALSE(shown(s, "btn_friend"));
    EXPECT_EQ(s->getNodeByName("lv_rank")->getContentSize(),
              engine::Size(520, 800 * 640 / 1400.0f - 470));
    ASSERT_NE(s->background(), nullptr);
    EXPECT_FALSE(s->background()->isVisible());
    press(s, "btn_share");
    EXPECT_TRUE(s->shareMode());
    EXPECT_TRUE(s->background()->isVisible());
    EXPECT_TRUE(shown(s, "btn_friend"));
    EXPECT_TRUE(shown(s, "btn_circle"));
    EXPECT_FALSE(shown(s, "btn_share"));
    // The return button has two roles: in share mode it only goes back to the plain ranking, with
    // the scene still on its parent, and outside share mode the next press closes the scene.
    press(s, "btn_return");
    EXPECT_FALSE(s->shareMode());
    EXPECT_FALSE(shown(s, "btn_friend"));
    EXPECT_TRUE(shown(s, "btn_share"));
    EXPECT_EQ(s->getParent(), m_under);
    s->retain();
    press(s, "btn_return");
    EXPECT_EQ(s->getParent(), nullptr);
    s->release();
}

TEST_F(Unopened, TheOldRankingCardClosesOnce) {
    MatchLadderRankInfoScene* s = over<MatchLadderRankInfoScene>();
    EXPECT_EQ(picture(s, "image_head"), "defaultHead.png");
    press(s, "btn_share");
    EXPECT_FALSE(shown(s, "btn_friend"));
    EXPECT_EQ(s->pendingDownloads(), 0u);
    s->retain();
    press(s, "btn_return");
    EXPECT_TRUE(s->closing());
    EXPECT_EQ(s->getParent(), nullptr);
    // A second press on a card already closing must do no harm; the card is still alive only
    // through the retain above.
    press(s, "btn_return");
    s->release();
}

}  // namespace
