// The hint notice of a puzzle level: title and details, the countdown until the hint opens
// on a stepped clock, the hint itself once open, and the ways it closes.
#include "SingleTestSupport.h"
#include "models/PVEInfoModel.h"
#include "single/PiecesNoticeScene.h"

namespace {

// The clock is a variable the tests step themselves, so the countdown can be checked to the
// second. Clearing the level data first makes sure that no wait begun by another test is still
// running.
class PiecesNoticeTest : public SingleFixture {
  protected:
    void SetUp() override {
        SingleFixture::SetUp();
        PVEInfoModel::Get()->clearPVEConfig();
    }
    // The level's hint wait began `ago` seconds before now.
    static void hintStarted(int level, int ago) {
        // The clock is set back while the start is stored and then restored. With ago = 5 the
        // start lies 5000 ms in the past. The clock must already stand at ago seconds or more,
        // since the subtraction is unsigned.
        const uint64_t now = g_singleNowMs;
        g_singleNowMs = now - static_cast<uint64_t>(ago) * 1000;
        PVEInfoModel::Get()->setPassTipsStartTime(level);
        g_singleNowMs = now;
    }
    static std::string text(BaseScene* s, const char* name) {
        // The node must exist and be a Text, as the cast is not checked.
        return dynamic_cast<engine::ui::Text*>(s->getNodeByName(name))->getString();
    }
};

TEST_F(PiecesNoticeTest, TheCountdownTurnsIntoTheHintWhenTheWaitEnds) {
    RecordingScene* screen = RecordingScene::make("screen", &log);
    director()->runWithScene(screen);
    const ZorOdariClientConfig::TPVELevel level = PVEInfoModel::Get()->getPVEConfigById(1);
    ASSERT_GT(level.iPromptTimeOut, 2);
    // Leaves two seconds to go: a wait of 60 would have begun 58 seconds ago. The check above
    // keeps this number positive.
    hintStarted(1, level.iPromptTimeOut - 2);
    PiecesNoticeScene* notice = PiecesNoticeScene::create();
    ASSERT_NE(notice, nullptr);
    screen->addChild(notice, 10);
    notice->generateInfo(1);
    EXPECT_EQ(text(notice, "tx_title"), level.sLvlName);
    EXPECT_EQ(text(notice, "lbNotice"), level.sDetails);
    EXPECT_EQ(text(notice, "lbTips"), "00:00:02后开启，英雄请再试试...");
    EXPECT_TRUE(notice->counting());
    // Slightly more than a second, so that the next tick has surely happened.
    run(1.05f);
    EXPECT_EQ(text(notice, "lbTips"), "00:00:01后开启，英雄请再试试...");
    run(1.05f);
    EXPECT_EQ(text(notice, "lbTips"), level.sPrompt) << "open within a second";
    EXPECT_FALSE(notice->counting());
    // Closing takes the notice off its parent, which could free it; the extra reference keeps it
    // alive until its parent has been checked.
    notice->retain();
    EXPECT_EQ(notice->onKeyBackReleased(), 1);
    EXPECT_EQ(notice->getParent(), nullptr) << "the back key closes it";
    notice->release();
}

TEST_F(PiecesNoticeTest, AnOpenHintShowsAtOnceAndLongWaitsKeepEveryHourDigit) {
    RecordingScene* screen = RecordingScene::make("screen", &log);
    director()->runWithScene(screen);
    PiecesNoticeScene* notice = PiecesNoticeScene::create();
    ASSERT_NE(notice, nullptr);
    screen->addChild(notice, 10);
    notice->generateInfo(2);  // no wait started: the hint is open
    EXPECT_EQ(text(notice, "lbTips"), PVEInfoModel::Get()->getPVEConfigById(2).sPrompt);
    EXPECT_FALSE(notice->counting());
    notice->retain();
    notice->onBtnEventCallBack(notice->getNodeByName("common_close"),
                               engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(notice->getParent(), nullptr) << "the close button closes it";
    notice->release();
    // 360061 seconds are 100 hours, 1 minute and 1 second, so the hours may grow to three digits.
    // 3599 seconds are 59 minutes and 59 seconds, with the hours still written as 00.
    EXPECT_EQ(PiecesNoticeScene::waitText(100 * 3600 + 61), "100:01:01后开启，英雄请再试试...");
    EXPECT_EQ(PiecesNoticeScene::waitText(3599), "00:59:59后开启，英雄请再试试...");
}

}  // namespace
