// The energy notices: the cost of a game shown for one second of the running scene, the back
// key taken without effect, the confirmation's box and its stored answer, the message panel.
#include "SingleTestSupport.h"
#include "engine/ui/CheckBox.h"
#include "single/PveEnergyScenes.h"

namespace {

// The notices are added to a RecordingScene and time is advanced by run(), so the tests can count
// which events arrive and when. The scene only records them, so a panel that has reported its
// closing stays in place and can be used again in the same test.
class EnergyNoticeTest : public SingleFixture {
  protected:
    RecordingScene* screen() {
        RecordingScene* s = RecordingScene::make("screen", &log);
        director()->runWithScene(s);
        run(0.1f);
        return s;
    }
    // Calls the panel's handler directly with the ENDED event, so the node's position and
    // visibility play no part.
    static void touch(BaseScene* panel, const char* name) {
        panel->onBtnEventCallBack(panel->getNodeByName(name),
                                  engine::ui::Widget::TouchEventType::ENDED);
    }
};

TEST_F(EnergyNoticeTest, TheCostShowsForOneSecondAndAReplacementStartsItsOwnSecond) {
    RecordingScene* s = screen();
    PveEnergyInfoScene* first = PveEnergyInfoScene::create(3);
    ASSERT_NE(first, nullptr);
    auto* label = dynamic_cast<engine::ui::Text*>(first->getNodeByName("energyLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "-3");
    first->m_notifyTarget = s;
    s->addChild(first, 10);
    EXPECT_EQ(first->onKeyBackReleased(), 1) << "the back key is taken";
    EXPECT_TRUE(s->notified.empty()) << "and does nothing";
    run(0.6f);
    EXPECT_TRUE(s->notified.empty());
    // A new game start within the second replaces the notice with a new one.
    first->m_notifyTarget = nullptr;
    first->removeFromParent();
    PveEnergyInfoScene* second = PveEnergyInfoScene::create(3);
    second->m_notifyTarget = s;
    s->addChild(second, 10);
    // This is 1.2 seconds after the first notice appeared but 0.6 after the second, so a report
    // here would mean that the first one's time was carried over.
    run(0.6f);
    EXPECT_TRUE(s->notified.empty()) << "the new notice has its own second";
    // Brings the second notice to 1.1 seconds, just past its own limit.
    run(0.5f);
    ASSERT_EQ(s->notified.size(), 1u);
    EXPECT_EQ(s->notified[0].eventId, PveEnergyInfoScene::kClosedEvent);
    run(2.0f);
    EXPECT_EQ(s->notified.size(), 1u) << "reported exactly once";
}

TEST_F(EnergyNoticeTest, TheConfirmationTogglesItsBoxAndStoresTheAnswer) {
    RecordingScene* s = screen();
    PveEnergyTipsScene* tips = PveEnergyTipsScene::create(2);
    ASSERT_NE(tips, nullptr);
    tips->m_notifyTarget = s;
    s->addChild(tips, 10);
    auto* text = dynamic_cast<engine::ui::Text*>(tips->getNodeByName("tipsLabel"));
    EXPECT_EQ(text->getString(),
              "    进行新的关卡需要消耗体力。本关卡需要消耗2点体力,您确认要开始闯关吗?");
    auto* box = dynamic_cast<engine::ui::CheckBox*>(tips->getNodeByName("nomoretips"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isSelected());
    // The touches go to the text beside the box, not to the box itself. Three in all take it from
    // off to on, off and on again, so it is left selected for the stored answer checked below.
    touch(tips, "Label_1607");
    EXPECT_TRUE(box->isSelected());
    touch(tips, "Label_1607");
    EXPECT_FALSE(box->isSelected());
    touch(tips, "Label_1607");
    struct Case {
        const char* button;
        int event;
    } cases[] = {{"cancelBtn", PveEnergyTipsScene::kCancelEvent},
                 {"sureBtn", PveEnergyTipsScene::kSureEvent}};
    // Both buttons are pressed on the same panel, so the list is cleared each time to count one
    // event per button.
    for (const Case& c : cases) {
        s->notified.clear();
        touch(tips, c.button);
        ASSERT_EQ(s->notified.size(), 1u);
        EXPECT_EQ(s->notified[0].eventId, c.event);
    }
    // The default is false, so true can only come from a stored value.
    EXPECT_TRUE(
        engine::UserDefault::getInstance()->getBoolForKey(PveEnergyTipsScene::kNeedTipsKey, false));
    s->notified.clear();
    // The back key reports an event of its own, distinct from that of the cancel button.
    EXPECT_EQ(tips->onKeyBackReleased(), 1);
    ASSERT_EQ(s->notified.size(), 1u);
    EXPECT_EQ(s->notified[0].eventId, PveEnergyTipsScene::kBackEvent);
}

TEST_F(EnergyNoticeTest, TheMessageClosesByItsButtonOrTheBackKey) {
    RecordingScene* s = screen();
    PveEnergyDialogScene* d = PveEnergyDialogScene::create("好友送来1点体力");
    ASSERT_NE(d, nullptr);
    d->m_notifyTarget = s;
    s->addChild(d, 10);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(d->getNodeByName("tipsLabel"))->getString(),
              "好友送来1点体力");
    touch(d, "sureBtn");
    EXPECT_EQ(d->onKeyBackReleased(), 1);
    // One notice from the button and one from the back key, both with the same event.
    ASSERT_EQ(s->notified.size(), 2u);
    for (const auto& n : s->notified) EXPECT_EQ(n.eventId, PveEnergyDialogScene::kClosedEvent);
}

}  // namespace
