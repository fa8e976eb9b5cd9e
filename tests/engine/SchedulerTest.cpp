/*
 * Pins down when scheduled callbacks run: their order within a pass, their timing, and what
 * happens when they are added, removed or paused. Most tests log calls or count them, then step
 * time by Scheduler::update() or by frame(), which runs the whole director. The last tests cover
 * functions handed to the director from any thread, which wait in a queue until the next frame
 * runs them on the engine thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "EngineTestSupport.h"

using namespace engine;

namespace {

class SchedulerTest : public EngineTest {
  protected:
    Scheduler* sched() { return director()->getScheduler(); }
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;  // distinct target addresses
};

}  // namespace

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInOrderOfScheduling) {
    sched()->scheduleUpdate(&a, 0, [&](float) { calls.push_back("a0"); });
    sched()->scheduleUpdate(&b, -1, [&](float) { calls.push_back("b-1"); });
    sched()->scheduleUpdate(&c, 0, [&](float) { calls.push_back("c0"); });
    sched()->update(0.1f);
    // The lowest priority number runs first; a and c share priority 0 and keep the order in which
    // they were scheduled.
    EXPECT_EQ(calls, (std::vector<std::string>{"b-1", "a0", "c0"}));
}

TEST_F(SchedulerTest, IntervalRepeatAndDelay) {
    struct Case {
        float interval;
        // Calls after the first one: 2 gives three calls in all.
        unsigned repeat;
        float delay;
        std::vector<int> firingFrames;  // frames of 0.25 s, counted from 1
    };
    // For {0.5, 2, 1.0}, the delay of 1 s is reached in frame 4 (4 x 0.25), then each 0.5 s takes
    // two frames, giving 6 and 8. A step of 0.25 is exact in binary, so the sums do not drift
    // across a frame boundary.
    const Case cases[] = {
        {1.0f, REPEAT_FOREVER, 0.0f, {4, 8, 12}},
        {0.5f, 1, 0.0f, {2, 4}},     // one repeat: two calls in all
        {0.0f, 0, 0.75f, {3}},       // schedule-once after a delay
        {0.5f, 2, 1.0f, {4, 6, 8}},  // first call after the delay, then each interval
        {0.0f, REPEAT_FOREVER, 0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& k : cases) {
        // A scheduler for each case starts its time at zero and carries no callback over from the
        // case before.
        Scheduler s;
        std::vector<int> fired;
        // The callback captures this by reference, and the loop below counts with it, so each call
        // records the frame it ran in.
        int frameNo = 0;
        s.schedule([&](float) { fired.push_back(frameNo); }, &a, k.interval, k.repeat, k.delay,
                   false, "t");
        for (frameNo = 1; frameNo <= 12; ++frameNo) s.update(0.25f);
        EXPECT_EQ(fired, k.firingFrames)
            << "interval " << k.interval << " repeat " << k.repeat << " delay " << k.delay;
    }
}

TEST_F(SchedulerTest, RemovalWhileCallbacksRun) {
    // A callback that removes itself, one that removes a later one, and an update that
    // removes a later update: nothing removed is called, and the rest still run.
    sched()->schedule(
        [&](float) {
            calls.push_back("self");
            sched()->unschedule("self", &a);
        },
        &a, 0, false, "self");
    sched()->schedule(
        [&](float) {
            calls.push_back("killer");
            sched()->unscheduleAllForTarget(&c);
        },
        &b, 0, false, "killer");
    sched()->schedule([&](float) { calls.push_back("victim"); }, &c, 0, false, "victim");
    sched()->scheduleUpdate(&a, 0, [&](float) {
        calls.push_back("u1");
        sched()->unscheduleUpdate(&b);
    });
    sched()->scheduleUpdate(&b, 0, [&](float) { calls.push_back("u2"); });
    sched()->update(0.1f);
    sched()->update(0.1f);
    // In the first pass u1 removes u2, "self" removes itself and "killer" removes "victim" before
    // its turn. What is left for the second pass is u1 and "killer". Removing the update of b
    // leaves its "killer" callback in place, and removing "self" leaves the update of a. Updates
    // run before the other callbacks.
    EXPECT_EQ(calls, (std::vector<std::string>{"u1", "self", "killer", "u1", "killer"}));
}

TEST_F(SchedulerTest, UpdateScheduledDuringAPassStartsNextFrameInItsPlace) {
    // A new update that sorts before the running one must not shift the others under the pass.
    sched()->scheduleUpdate(&a, 0, [&](float) {
        calls.push_back("a");
        // This runs in every pass, so in the second one c is scheduled again while it is already
        // there; it still runs once.
        sched()->scheduleUpdate(&c, -1, [&](float) { calls.push_back("c"); });
    });
    sched()->scheduleUpdate(&b, 0, [&](float) { calls.push_back("b"); });
    sched()->update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    sched()->update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(SchedulerTest, CallbackScheduledDuringAPassStartsNextFrame) {
    // With repeat 0 the outer callback runs once, so the second pass can show the inner one alone.
    sched()->schedule(
        [&](float) {
            calls.push_back("outer");
            sched()->schedule([&](float) { calls.push_back("inner"); }, &b, 0, false, "inner");
        },
        &a, 0, 0, 0, false, "outer");
    sched()->update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    calls.clear();
    sched()->update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"inner"}));
}

TEST_F(SchedulerTest, PausedTargetsWaitAndKeepTheirTime) {
    int fired = 0;
    sched()->schedule([&](float) { ++fired; }, &a, 1.0f, false, "t");
    sched()->update(0.5f);
    sched()->pauseTarget(&a);
    // Ten seconds pass while the target is paused and none of it counts: the 0.5 s from before and
    // the 0.5 s after resuming make up the interval of 1 s.
    for (int i = 0; i < 10; ++i) sched()->update(1.0f);
    EXPECT_EQ(fired, 0);
    sched()->resumeTarget(&a);
    sched()->update(0.5f);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, NodeOffStageIsPausedUntilItEnters) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    frame();
    Node* n = Node::create();
    // The node has no parent during the next frame, so without this reference the pool would free
    // it.
    n->retain();
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 0.0f, "t");
    frame();
    EXPECT_EQ(fired, 0);
    scene->addChild(n);
    frame();
    EXPECT_EQ(fired, 1);
    n->release();
}

TEST_F(SchedulerTest, PausedDirectorStopsTicksButRunsEngineThreadFunctions) {
    int ticks = 0, functions = 0;
    sched()->scheduleUpdate(&a, 0, [&](float) { ++ticks; });
    director()->pause();
    director()->runOnEngineThread([&] { ++functions; });
    frame();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(functions, 1);
    director()->resume();
    frame();
    EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, RunOnEngineThreadFromOtherThreads) {
    // The test's own thread calls frame(), which makes it the engine thread here.
    const std::thread::id engineThread = std::this_thread::get_id();
    // Atomic, so that the results can still be read properly if a function did run on another
    // thread.
    std::atomic<int> ran{0};
    std::atomic<bool> wrongThread{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                director()->runOnEngineThread([&] {
                    if (std::this_thread::get_id() != engineThread) wrongThread = true;
                    ++ran;
                });
        });
    // Joining first makes sure that all 4 x 250 functions are queued before the frame that must
    // run them.
    for (auto& p : posters) p.join();
    EXPECT_EQ(ran.load(), 0);  // nothing runs before the frame
    frame();
    EXPECT_EQ(ran.load(), 1000);
    EXPECT_FALSE(wrongThread.load());
}

TEST_F(SchedulerTest, FunctionHandedOverBeforeTheFirstFrameRunsInIt) {
    bool ran = false;
    director()->runOnEngineThread([&] { ran = true; });
    // No frame has run yet, so the function is queued before the director's loop has started.
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    frame();
    EXPECT_TRUE(ran);
}

TEST_F(SchedulerTest, FunctionQueuedByAQueuedFunctionWaitsForTheNextFrame) {
    int runs = 0;
    // The lambda holds this variable by reference, which is how it can queue itself again.
    std::function<void()> again = [&] {
        ++runs;
        director()->runOnEngineThread(again);  // would hold a frame up for ever if served at once
    };
    director()->runOnEngineThread(again);
    frame();
    EXPECT_EQ(runs, 1);
    frame();
    EXPECT_EQ(runs, 2);
}
