/*
 * Runs actions on a node frame by frame and checks what they have done to it after a counted
 * number of frames. The fixture puts one node on a running scene; a test then gives it an action
 * and calls frame(), each call being 1/60 s, so a duration of d seconds is expected to end on
 * frame d * 60. Positions, opacity, visibility and the count of running actions are read back
 * between frames. The order matters throughout: an action makes progress only on a node that is on
 * the stage and not paused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Action.h"
#include "engine/ProgressTimer.h"

using namespace engine;

namespace {

class ActionTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        // This frame passes before the node has any action, so a test's own count starts at 1 with
        // its first frame().
        frame(0);
        node = Node::create();
        scene->addChild(node);
    }
    // Frames of 1/60 s until pred holds; the number of the frame, or -1 after `limit`.
    int framesUntil(const std::function<bool()>& pred, int limit = 600) {
        // The frame runs before pred is asked, so even an action that needs no time gives 1, not
        // 0.
        for (int f = 1; f <= limit; ++f) {
            frame();
            if (pred()) return f;
        }
        return -1;
    }
    // Borrowed pointers: the fixture neither retains nor releases them, and SetUp fills them anew
    // for each test.
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// A factory rather than a ready action: make is called just before its case runs, so no action
// waits through the frames of the cases before it.
struct TimingCase {
    const char* name;
    std::function<Action*()> make;
    int doneFrame;  // the frame (at 60 fps) on which the action has ended
};

TEST_F(ActionTest, IntervalActionsEndOnTheirFrame) {
    // doneFrame is the length times 60: 0.25 s gives 15, the sequence (0.25 + 0.5) * 60 = 45, the
    // spawn its longer part 0.5 * 60 = 30, the repeat 3 * 0.1 * 60 = 18. Easing bends the path but
    // not the length, and an instant action still takes one frame.
    const std::vector<TimingCase> cases = {
        {"MoveTo 0.25", [] { return MoveTo::create(0.25f, Vec2(100, 50)); }, 15},
        {"MoveBy 0.1", [] { return MoveBy::create(0.1f, Vec2(10, 0)); }, 6},
        {"DelayTime 1", [] { return DelayTime::create(1.0f); }, 60},
        {"Sequence 0.25+0.5",
         [] {
             return Sequence::create(MoveTo::create(0.25f, Vec2(1, 1)), DelayTime::create(0.5f));
         },
         45},
        {"Spawn longest",
         [] { return Spawn::create(MoveTo::create(0.25f, Vec2(1, 1)), FadeTo::create(0.5f, 0)); },
         30},
        {"Repeat 3x0.1", [] { return Repeat::create(DelayTime::create(0.1f), 3); }, 18},
        {"Eased 0.3", [] { return EaseSineIn::create(MoveTo::create(0.3f, Vec2(5, 5))); }, 18},
        {"Blink 1.5", [] { return Blink::create(1.5f, 3); }, 90},
        {"CallFunc", [] { return CallFunc::create([] {}); }, 1},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An action that outlasted the frame limit would otherwise run on into the next case and
        // spoil its count.
        node->stopAllActions();
        node->setPosition(0, 0);
        node->runAction(c.make());
        int f = framesUntil([&] { return node->getNumberOfRunningActions() == 0; });
        EXPECT_EQ(f, c.doneFrame);
    }
}

TEST_F(ActionTest, MoveToIsOnTheWayThenExactlyAtItsEnd) {
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(0.25f, Vec2(150, -30)));
    for (int f = 1; f < 15; ++f) {
        frame();
        EXPECT_LT(node->getPositionX(), 150) << "frame " << f;
    }
    // 150 / 15 is 10 a frame, so 14 frames give 140.
    EXPECT_NEAR(node->getPositionX(), 140, 0.01);  // 14 of 15 frames
    frame();
    // Compared exactly, not nearly: the last step has to land on the target without rounding left
    // over from the steps before.
    EXPECT_EQ(node->getPosition(), Vec2(150, -30));
    frame();
    EXPECT_EQ(node->getPosition(), Vec2(150, -30));
}

TEST_F(ActionTest, SequenceCallsItsFunctionOnceOnTheRightFrame) {
    // The callbacks read f by reference, so the loop below has to use this variable and not
    // declare its own. The second callback stores its frame negated, which tells the two apart;
    // comparing the whole vector also catches a call made twice.
    std::vector<int> calls;
    int f = 0;
    node->runAction(Sequence::create(MoveTo::create(0.25f, Vec2(10, 10)),
                                     CallFunc::create([&] { calls.push_back(f); }),
                                     DelayTime::create(0.5f), CallFuncN::create([&](Node* n) {
                                         EXPECT_EQ(n, node);
                                         calls.push_back(-f);
                                     })));
    for (f = 1; f <= 120; ++f) frame();
    EXPECT_EQ(calls, (std::vector<int>{15, -45}));
}

TEST_F(ActionTest, RepeatForeverKeepsTimeAcrossRounds) {
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    for (int f = 1; f <= 60; ++f) frame();
    // A round is 6 frames, so 60 frames hold 10. If the callback cost a frame of its own, a round
    // would take 7 and only 8 calls would fit.
    EXPECT_EQ(calls, 10);
    // A rotation sequence repeated: 360 to 60 turns forwards, not back.
    node->stopAllActions();
    node->setRotation(360);
    node->runAction(RotateTo::create(1.0f, 60));
    for (int f = 1; f <= 30; ++f) frame();
    // 360 counts as 0 here, so half of the way to 60 is 30; turning back from 360 would give 210.
    EXPECT_NEAR(node->getRotation(), 30, 0.01);
}

TEST_F(ActionTest, StopsByTagAndFromInsideTheirOwnCallback) {
    Action* a = node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    a->setTag(7);
    node->runAction(FadeTo::create(1.0f, 0));
    EXPECT_EQ(node->getActionByTag(7), a);
    frame();
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    float x = node->getPositionX();
    frame();
    EXPECT_EQ(node->getPositionX(), x);

    int after = 0;
    node->stopAllActions();
    // The first function stops the sequence that is calling it. The second must then stay
    // uncalled, both in that frame and in the next.
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; })));
    frame();
    frame();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, ANodeOffStageWaitsAndCleanupStops) {
    Node* loose = Node::create();
    loose->runAction(MoveTo::create(0.1f, Vec2(10, 0)));
    frame();
    EXPECT_EQ(loose->getPositionX(), 0);  // not running yet
    scene->addChild(loose);
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(loose->getPositionX(), 10);

    loose->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    // The test's own reference keeps the node alive once the scene lets go of it, so that it can
    // still be looked at.
    loose->retain();
    loose->removeFromParent();  // with clean-up: the endless action goes too
    EXPECT_EQ(loose->getNumberOfRunningActions(), 0);
    EXPECT_EQ(loose->getReferenceCount(), 1u);  // the actions held it no longer
    loose->release();
}

TEST_F(ActionTest, FadeBlinkAndProgressReachTheirValues) {
    node->setOpacity(255);
    node->runAction(FadeOut::create(0.5f));
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_EQ(node->getOpacity(), 0);

    node->setVisible(true);
    node->runAction(Blink::create(1.5f, 3));
    int hidden = 0;
    for (int i = 0; i < 90; ++i) {
        frame();
        // Three blinks in 90 frames are 30 frames each, hidden for half of them: 3 * 15 = 45. The
        // tolerance allows one frame per blink.
        hidden += node->isVisible() ? 0 : 1;
    }
    EXPECT_NEAR(hidden, 45, 3);
    EXPECT_TRUE(node->isVisible());  // back as it was

    ProgressTimer* ring = ProgressTimer::create(Sprite::create());
    scene->addChild(ring);
    ring->runAction(ProgressFromTo::create(2.0f, 100, 0));
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_NEAR(ring->getPercentage(), 50, 0.1);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(ring->getPercentage(), 0);
}

TEST_F(ActionTest, EasingCurvesKeepTheirEnds) {
    struct Ease {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float atHalf;  // x after half the time, moving 0 -> 100
    };
    // At half time, sine in gives 1 - cos(45°) = 0.2929, ease in with rate 2 gives 0.5² = 0.25,
    // and exponential in about 2^-5 = 0.031. Back out is already past its target by then, hence a
    // value above 100.
    const std::vector<Ease> eases = {
        {"exponential in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 3.03f},
        {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }, 29.29f},
        {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }, 108.77f},
        {"ease in 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 25.0f},
    };
    for (const Ease& e : eases) {
        SCOPED_TRACE(e.name);
        node->setPosition(0, 0);
        node->runAction(e.wrap(MoveTo::create(1.0f, Vec2(100, 0))));
        for (int i = 0; i < 30; ++i) frame();
        EXPECT_NEAR(node->getPositionX(), e.atHalf, 0.2);
        for (int i = 0; i < 30; ++i) frame();
        EXPECT_EQ(node->getPositionX(), 100);
    }
}

TEST_F(ActionTest, PausedNodeHoldsItsActions) {
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    frame();
    node->pause();
    float x = node->getPositionX();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(node->getPositionX(), x);
    node->resume();
    // One frame ran before the pause, so 29 more complete the 30 of 0.5 s; the 10 paused frames
    // count for nothing.
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_EQ(node->getPositionX(), 30);
}

TEST_F(ActionTest, CloneRunsIndependently) {
    Node* other = Node::create();
    scene->addChild(other);
    auto* seq = Sequence::create(MoveTo::create(0.1f, Vec2(5, 5)), Hide::create());
    node->runAction(seq);
    other->runAction(seq);  // already running on node: refused
    EXPECT_EQ(other->getNumberOfRunningActions(), 0);
    other->runAction(seq->clone());
    // Both moves end on frame 6, and Hide takes effect in that same frame, without one of its own.
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_EQ(other->getPosition(), Vec2(5, 5));
    EXPECT_FALSE(other->isVisible());
}

}  // namespace
