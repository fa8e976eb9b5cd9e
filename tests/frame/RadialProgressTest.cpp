/*
 * Checks that the ring plays its stages one after another, with one timer for each setData() call.
 * The stages are added first, start() shows the ring at stage 0, and run() moves time on frame by
 * frame. Both stop() and the end of the last stage hide the ring and rewind the index, while
 * reset() only rewinds.
 */
#include "FrameTestSupport.h"
#include "engine/ProgressTimer.h"
#include "frame/RadialProgress.h"

namespace {

class RadialProgressTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        screen = RecordingScene::make("screen", &log);
        director()->runWithScene(screen);
        frame();
        ring = RadialProgress::create();
        screen->addChild(ring);
    }
    void run(float seconds) {
        // Sixty frames make a second, rounded to the nearest frame: 1.1 seconds become 66.
        int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) frame();
    }
    // A stage gives start and end percentage, seconds, blinking and picture. These last 2, 2 and 1
    // seconds, so the ring ends after 5.
    void threeStages(bool blinkLast = false) {
        ring->setData({100, 60, 2, false, "chess_gamebg_new/green.png"});
        ring->setData({60, 20, 2, false, "chess_gamebg_new/yellow.png"});
        ring->setData({20, 0, 1, blinkLast, "chess_gamebg_new/red.png"});
    }
    RecordingScene* screen = nullptr;
    RadialProgress* ring = nullptr;
};

}  // namespace

TEST_F(RadialProgressTest, ANewRingIsHiddenAndShowsNothingWithoutStages) {
    EXPECT_FALSE(ring->isVisible());
    // Without stages start() still shows the ring, but nothing ever ends, so it is not hidden
    // again.
    ring->start();
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->getCurrent(), nullptr);
    run(1);
    EXPECT_TRUE(ring->isVisible());
}

TEST_F(RadialProgressTest, StagesRunInTurnAndTheRingHidesAfterTheLast) {
    threeStages();
    ASSERT_EQ(ring->getTimers().size(), 3u);
    for (engine::ProgressTimer* t : ring->getTimers()) {
        EXPECT_FALSE(t->isVisible());
        EXPECT_EQ(t->getType(), engine::ProgressTimer::Type::RADIAL);
        EXPECT_TRUE(t->isReverseDirection());
        EXPECT_FLOAT_EQ(t->getPercentage(), 100);
    }
    ring->start();
    EXPECT_EQ(ring->getStageIndex(), 0);
    run(1);
    // Halfway from 100 to 60 is 80. The ring moves a third of a percent per frame, so the
    // tolerance allows about four frames.
    EXPECT_NEAR(ring->getTimers()[0]->getPercentage(), 80, 1.5);
    // The extra tenth takes the total to 2.1 seconds, just past the first boundary. The later
    // checks fall at 4.1 and 5.2.
    run(1.1f);
    EXPECT_EQ(ring->getStageIndex(), 1);
    EXPECT_EQ(ring->getCurrent(), ring->getTimers()[1]);
    EXPECT_FALSE(ring->getTimers()[0]->isVisible());
    EXPECT_TRUE(ring->getTimers()[1]->isVisible());
    run(2);
    EXPECT_EQ(ring->getStageIndex(), 2);
    run(1.1f);
    EXPECT_EQ(ring->getStageIndex(), 0);
    EXPECT_FALSE(ring->isVisible());
    // Started again from stage 0.
    ring->start();
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->getCurrent(), ring->getTimers()[0]);
    EXPECT_TRUE(ring->getTimers()[0]->isVisible());
    EXPECT_FALSE(ring->getTimers()[2]->isVisible());
}

TEST_F(RadialProgressTest, StopInTheMiddleRestsAndStartBeginsAtStageZero) {
    threeStages();
    ring->start();
    run(3);
    ASSERT_EQ(ring->getStageIndex(), 1);
    ring->stop();
    EXPECT_FALSE(ring->isVisible());
    EXPECT_EQ(ring->getStageIndex(), 0);
    // Read after stop(), so an equal value one second later shows that the timer no longer moves.
    float frozen = ring->getTimers()[1]->getPercentage();
    run(1);
    EXPECT_FLOAT_EQ(ring->getTimers()[1]->getPercentage(), frozen);
    ring->start();
    EXPECT_EQ(ring->getStageIndex(), 0);
    EXPECT_EQ(ring->getCurrent(), ring->getTimers()[0]);
}

TEST_F(RadialProgressTest, ABlinkingStageOfOneSecondLastsOneAndAHalf) {
    ring->setData({100, 0, 1, true, "chess_gamebg_new/red.png"});
    // A second stage is needed to see the change: after a lone stage the index would go back to 0.
    ring->setData({100, 0, 5, false, "chess_gamebg_new/red.png"});
    ring->start();
    // At 1.2 seconds a plain one-second stage would be over; at 1.6 the blinking one is too.
    run(1.2f);
    EXPECT_EQ(ring->getStageIndex(), 0);
    run(0.4f);
    EXPECT_EQ(ring->getStageIndex(), 1);
}

TEST_F(RadialProgressTest, ResetOnlyRewindsTheIndex) {
    threeStages();
    ring->start();
    // Halfway through the run of stage 1's first second, so the index really has something to
    // rewind.
    run(2.5f);
    ring->reset();
    EXPECT_EQ(ring->getStageIndex(), 0);
    EXPECT_TRUE(ring->isVisible());
}
