/*
 * Tests the animated overlays and, above all, who keeps them alive. One group holds the overlay on
 * show in a static pointer: showing replaces it, deleting removes it, and going away with the
 * parent clears it. Loading instead gives each caller its own object. The countdown and ranking
 * tests step the animation with frame() and look at the armature's bones, so their frame counts
 * are tied to the animation data.
 */
#include <unistd.h>

#include <fstream>

#include "DialogTestSupport.h"
#include "engine/Armature.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "frame/JieSuanSF.h"
#include "frame/JieSuanStar.h"
#include "frame/Loading.h"
#include "frame/PaiMing.h"
#include "frame/QiZhi.h"
#include "frame/TimeNumCountDown.h"
#include "frame/Zhan.h"

using engine::Armature;
using engine::Vec2;

namespace {

class OverlayTest : public DialogFixture {
  protected:
    // The static pointers outlive a test, so the overlays are removed here. They go first, then
    // the armature data they use, and the base fixture last.
    void TearDown() override {
        JieSuanSF::delJieSuanSF();
        JieSuanStar::delJieSuanStar();
        QiZhi::delQiZhi();
        Zhan::delZhan();
        PaiMing::delPaiMing();
        engine::ArmatureDataManager::destroyInstance();
        DialogFixture::TearDown();
    }
    // Looks at direct children only and returns the first armature, or null if there is none.
    static Armature* armatureOf(engine::Node* overlay) {
        for (engine::Node* c : overlay->getChildren())
            if (auto* a = dynamic_cast<Armature*>(c)) return a;
        return nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    static void expectPlaced(engine::Node* o, const Vec2& at) {
        EXPECT_EQ(o->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(o->getContentSize().width, 100);
        EXPECT_EQ(o->getContentSize().height, 100);
        EXPECT_EQ(o->getPosition(), at);
    }
};

class RecordingDelegate : public PaiMingDelegate {
  public:
    // Counts instead of setting a flag, so that a second call would be noticed.
    void PaiMingAnimationFinish() override { ++finished; }
    int finished = 0;
};

}  // namespace

TEST_F(OverlayTest, TheSingleInstanceFamily) {
    struct Case {
        const char* armature;
        void (*show)(engine::Node*, const Vec2&);
        void (*del)();
        // The getShown() functions return different types, so each row wraps its own in a lambda
        // that converts to Node.
        engine::Node* (*shown)();
    };
    const std::vector<Case> cases = {
        {"JieSuan_SF", &JieSuanSF::showJieSuanSF, &JieSuanSF::delJieSuanSF,
         [] { return static_cast<engine::Node*>(JieSuanSF::getShown()); }},
        {"JieSuan_star", &JieSuanStar::showJieSuanStar, &JieSuanStar::delJieSuanStar,
         [] { return static_cast<engine::Node*>(JieSuanStar::getShown()); }},
        {"qizhi", &QiZhi::showQiZhi, &QiZhi::delQiZhi,
         [] { return static_cast<engine::Node*>(QiZhi::getShown()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.armature);
        c.del();  // nothing on show: nothing happens
        // A null parent shows nothing and leaves the pointer null.
        c.show(nullptr, Vec2(1, 2));
        EXPECT_EQ(c.shown(), nullptr);
        c.show(screen, Vec2(300, 200));
        engine::Node* first = c.shown();
        ASSERT_NE(first, nullptr);
        // Keeps the first overlay alive past its replacement. Its parent can then still be read,
        // and its address cannot be reused by the second, which would upset the comparison.
        first->retain();
        c.show(screen, Vec2(400, 250));
        engine::Node* second = c.shown();
        EXPECT_NE(second, first);
        EXPECT_EQ(first->getParent(), nullptr);
        first->release();
        EXPECT_EQ(second->getParent(), screen);
        EXPECT_EQ(second->getLocalZOrder(), 999999);
        expectPlaced(second, Vec2(400, 250));
        Armature* a = armatureOf(second);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getArmatureName(), c.armature);
        // The middle of the 100 by 100 node that expectPlaced() checks.
        EXPECT_EQ(a->getPosition(), Vec2(50, 50));
        EXPECT_FALSE(a->getBoneDic().empty()) << "the description did not load";
        for (const auto& [name, bone] : a->getBoneDic())
            EXPECT_NE(bone->getDisplayRenderNode(), nullptr)
                << name << ": its sheet frame is missing";
        frames(2);
        EXPECT_TRUE(a->getAnimation()->isPlaying());
        // The overlay starts the first movement in its armature data by itself.
        EXPECT_EQ(a->getAnimation()->getCurrentMovementID(),
                  a->getArmatureData()->movements[0].name);
        c.del();
        EXPECT_EQ(c.shown(), nullptr);
        c.del();
    }
}

TEST_F(OverlayTest, AnOverlayGoingWithItsParentClearsItsPointer) {
    auto* panel = engine::Node::create();
    screen->addChild(panel);
    // Three overlays of different classes hang on one panel, so each has to clear its own pointer
    // when the panel goes.
    JieSuanStar::showJieSuanStar(panel, Vec2(0, 0));
    Zhan::showZhan(panel, Vec2(0, 0));
    PaiMing::showPaiMing(panel, nullptr, Vec2(0, 0), 1, "", "我", "", 2, "", "他", "");
    ASSERT_NE(JieSuanStar::getShown(), nullptr);
    panel->removeFromParent();  // the screen drops the panel without the del... calls
    // The panel still has its creation reference in the autorelease pool. Running a frame lets
    // that go, which destroys the panel and its overlays.
    frame();
    EXPECT_EQ(JieSuanStar::getShown(), nullptr);
    EXPECT_EQ(Zhan::getShown(), nullptr);
    EXPECT_EQ(PaiMing::getShown(), nullptr);
    // The later calls find nothing to remove.
    JieSuanStar::delJieSuanStar();
    Zhan::delZhan();
    EXPECT_EQ(PaiMing::delPaiMing(), nullptr);
    // Showing again first removes the current overlay, so a pointer left over from the panel would
    // be used here.
    JieSuanStar::showJieSuanStar(screen, Vec2(5, 5));
    EXPECT_EQ(JieSuanStar::getShown()->getParent(), screen);
}

TEST_F(OverlayTest, ZhanShowsStillUntilPlayed) {
    EXPECT_EQ(Zhan::showZhan(nullptr, Vec2(0, 0)), nullptr);
    Zhan* z = Zhan::showZhan(screen, Vec2(10, 20));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(Zhan::getShown(), z);
    EXPECT_EQ(z->getLocalZOrder(), 999999);
    expectPlaced(z, Vec2(10, 20));
    // Found by tag because playAnimation() relies on that same tag.
    auto* a = dynamic_cast<Armature*>(z->getChildByTag(Zhan::kArmatureTag));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getArmatureName(), "pingdao");
    // Frames pass without a call to playAnimation(), and the armature still has to stand still.
    frames(3);
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    z->playAnimation();
    frames(3);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    // Without the tagged child it does nothing.
    a->removeFromParent();
    z->playAnimation();
}

TEST_F(OverlayTest, EveryLoadingIsItsCallers) {
    Loading* none = Loading::showLoading(nullptr, Vec2(0, 0));
    EXPECT_EQ(none, nullptr);
    // delLoading() sets the caller's variable to null, so it needs a variable to work on; one that
    // is already null is accepted.
    Loading::delLoading(none);
    Loading* a = Loading::showLoading(screen, Vec2(700, 400));
    // The same parent and position still give a second object. Removing a must leave b in place,
    // as no shared pointer is involved.
    Loading* b = Loading::showLoading(screen, Vec2(700, 400));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getParent(), screen);
    EXPECT_EQ(a->getLocalZOrder(), 99999);
    ASSERT_NE(armatureOf(a), nullptr);
    EXPECT_EQ(armatureOf(a)->getArmatureName(), "loading");
    Loading::delLoading(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b->getParent(), screen);
    Loading::delLoading(b);
    EXPECT_EQ(b, nullptr);
}

TEST_F(OverlayTest, CountdownDigitsStartOnTheirFrame) {
    TimeNumCountDown* digits = TimeNumCountDown::create();
    screen->addChild(digits);
    EXPECT_FALSE(digits->isCountDowning());
    struct Case {
        int n, frame, display;
    };
    // Each digit lasts 30 frames, counted from 9: the start frame is (9 - n) * 30 and the display
    // index 9 - n. For 5 that gives frame 120 and display 4.
    for (const Case& c : std::vector<Case>{{9, 0, 0}, {5, 120, 4}, {1, 240, 8}}) {
        SCOPED_TRACE(c.n);
        digits->startCountDown(c.n);
        // Starting again replaces the armature of the previous round; a leftover one would make
        // this 2.
        ASSERT_EQ(digits->getChildrenCount(), 1);
        auto* a = dynamic_cast<Armature*>(digits->getChildren()[0]);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getArmatureName(), "daojishi");
        EXPECT_EQ(a->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), c.frame);
        EXPECT_TRUE(digits->isCountDowning());
        // The frame index is right at once, but the bone's display is read only after a frame has
        // run.
        frame();
        engine::Bone* num = a->getBone("num");
        ASSERT_NE(num, nullptr);
        EXPECT_EQ(num->getCurrentDisplayIndex(), c.display);
        // One second later the next digit.
        frames(30);
        if (c.n > 1) {
            EXPECT_EQ(num->getCurrentDisplayIndex(), c.display + 1);
        } else {
            // Nothing follows the digit 1, so the bone shows no display.
            EXPECT_EQ(num->getCurrentDisplayIndex(), -1);
        }
    }
    digits->stopCountDown();
    EXPECT_FALSE(digits->isCountDowning());
}

TEST_F(OverlayTest, RankingCardsArrowAndFinish) {
    // A cached head picture for my card; none for the other.
    std::string root = ::testing::TempDir() + "overlay_" + std::to_string(::getpid()) + "/";
    // The directory name holds the process id, so test runs at the same time do not share files.
    engine::FileUtils::getInstance()->createDirectory(root);
    engine::FileUtils::getInstance()->setWritablePath(root);
    // Asked for only after the writable path is set, so that the picture lands under the temporary
    // root.
    std::string cached = Utils::getWritableDir("file") + "head_me.png";
    {
        // The inner block closes both streams, so the copy is complete on disk before the ranking
        // looks for it.
        std::ifstream in(std::string(ZORO_BUILD_RESOURCES) + "/defaultHead.png", std::ios::binary);
        std::ofstream out(cached, std::ios::binary);
        out << in.rdbuf();
    }
    RecordingDelegate delegate;
    PaiMing::showPaiMing(screen, &delegate, Vec2(700, 400), 3, "head_me.png", "一二三四五六七",
                         "超越了好友", 4, "head_none.png", "好友", "被超越");
    PaiMing* p = PaiMing::getShown();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getLocalZOrder(), 1);
    EXPECT_EQ(p->m_selfRank, 3);
    Armature* a = armatureOf(p);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getBone("自己箭头")->getLocalZOrder(), 10);

    engine::Bone* self = a->getBone("self");
    engine::Bone* other = a->getBone("other");
    ASSERT_NE(self, nullptr);
    ASSERT_NE(other, nullptr);
    // The cards are bones attached to the two base plates and move with them, so the positions
    // below are relative to the plates.
    EXPECT_EQ(self->getParentBone(), a->getBone("自己底板"));
    EXPECT_EQ(other->getParentBone(), a->getBone("别人底板"));
    EXPECT_EQ(self->getPosition(), Vec2(-283, -70));
    EXPECT_EQ(other->getPosition(), Vec2(-50, -112));
    EXPECT_EQ(self->getLocalZOrder(), 3);
    // Keeps the animation's own bone data from overriding the position set in code.
    EXPECT_TRUE(self->getIgnoreMovementBoneData());
    auto* selfCard = dynamic_cast<engine::ui::Widget*>(self->getDisplayRenderNode());
    auto* otherCard = dynamic_cast<engine::ui::Widget*>(other->getDisplayRenderNode());
    ASSERT_NE(selfCard, nullptr);
    ASSERT_NE(otherCard, nullptr);
    auto textOf = [](engine::ui::Widget* root, const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(engine::ui::seekWidgetByName(root, name));
        return t ? t->getString() : std::string("<none>");
    };
    auto imageOf = [](engine::ui::Widget* root, const char* name) {
        auto* i = dynamic_cast<engine::ui::ImageView*>(engine::ui::seekWidgetByName(root, name));
        return i ? i->getTextureFile() : std::string("<none>");
    };
    EXPECT_NE(textOf(selfCard, "label_name"), "一二三四五六七");  // clipped to five
    EXPECT_EQ(textOf(selfCard, "label_content"), "超越了好友");
    EXPECT_EQ(imageOf(selfCard, "image_head"), cached);
    EXPECT_EQ(textOf(otherCard, "label_name"), "好友");
    EXPECT_EQ(textOf(otherCard, "label_num"), "4");
    // No file exists for this name, so the default picture stands in.
    EXPECT_EQ(imageOf(otherCard, "image_other_head"), "defaultHead.png");

    // My rank is attached by the "showArrow" frame event, not at creation. It is there after 62
    // frames, while the finish has not been reported yet.
    EXPECT_EQ(a->getBone("num"), nullptr);
    frames(62);
    engine::Bone* num = a->getBone("num");
    ASSERT_NE(num, nullptr) << "showArrow did not attach my rank";
    EXPECT_EQ(num->getParentBone(), a->getBone("自己箭头"));
    EXPECT_EQ(num->getLocalZOrder(), 100);
    auto* numLayout = dynamic_cast<engine::ui::Widget*>(num->getDisplayRenderNode());
    ASSERT_NE(numLayout, nullptr);
    EXPECT_EQ(textOf(numLayout, "label_num"), "3");
    EXPECT_EQ(delegate.finished, 0);
    frames(40);
    EXPECT_EQ(delegate.finished, 1);
    // By now 142 frames have run, and the finish must still have been reported only once.
    frames(40);
    EXPECT_EQ(delegate.finished, 1);
    ::unlink(cached.c_str());
    // The path is shared by the whole process, so it is reset for the tests that follow.
    engine::FileUtils::getInstance()->setWritablePath("");
}

TEST_F(OverlayTest, RankingFinishWithoutADelegateDoesNothing) {
    PaiMing::showPaiMing(screen, nullptr, Vec2(0, 0), 1, "", "我", "", 2, "", "他", "");
    ASSERT_NE(PaiMing::getShown(), nullptr);
    // Long enough to pass both the arrow and the finish event with a null delegate.
    frames(120);
    // Calling the callback directly tests each event name whatever the timing, including one it
    // does not know.
    PaiMing::getShown()->animationFrameCallBack(nullptr, "animationFinish", 0, 0);
    PaiMing::getShown()->animationFrameCallBack(nullptr, "showArrow", 0, 0);
    PaiMing::getShown()->animationFrameCallBack(nullptr, "other", 0, 0);
    // A second show replaces the first.
    PaiMing* first = PaiMing::getShown();
    first->retain();
    RecordingDelegate d;
    PaiMing::showPaiMing(screen, &d, Vec2(0, 0), 1, "", "我", "", 2, "", "他", "");
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
    // The pointer itself is stored, so a delegate has to stay alive for as long as the animation
    // can still finish.
    EXPECT_EQ(PaiMing::getShown()->m_delegate, &d);
}

TEST_F(OverlayTest, CardLayoutsHoldTheNamesLookedUp) {
    for (const char* name :
         {"chess_paiming_self_item", "chess_paiming_other_item", "chess_paiming_num"}) {
        SCOPED_TRACE(name);
        engine::ui::Widget* root = engine::ui::LayoutReader::widgetFromJsonFile(
            std::string("chess_animation_new/") + name + ".ExportJson");
        ASSERT_NE(root, nullptr);
        // The companion file lists one widget name per line; each must exist in the layout.
        std::ifstream in(std::string(ZORO_SOURCE_DIR) + "/resources/chess_animation_new/" + name +
                         ".ExportJson.names");
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            ++count;
            EXPECT_NE(engine::ui::seekWidgetByName(root, line), nullptr) << line;
        }
        // A names file that fails to open yields no lines, and without this check the test would
        // pass having compared nothing.
        EXPECT_GT(count, 0);
    }
}
