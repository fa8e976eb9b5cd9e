// Timers run on the host's Java timer thread; their ticks reach the handlers on the engine
// thread at the next frame.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "NetNatives.h"
#include "engine/Director.h"
#include "net/TimerManager.h"

using zorotest::HostStub;

namespace {

struct Recorder : ITimerEventHandler {
    std::vector<unsigned> ticks;
    std::vector<std::thread::id> threads;
    std::function<void(unsigned)> onTick;
    void OnTimer(unsigned int id) override {
        ticks.push_back(id);
        threads.push_back(std::this_thread::get_id());
        if (onTick) onTick(id);
    }
};

class TimerManagerTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { bindNetNatives(); }
    void SetUp() override {
        HostStub::reset();
        engine::Director::getInstance();  // before any host thread hands work over
        m_manager = CModuleFactory().GetTimerManager();
    }
    void TearDown() override {
        m_manager->RemoveAllTimer();
        HostStub::reset();
        engine::Director::destroyInstance();
    }
    static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }

    ITimerManager* m_manager = nullptr;
};

TEST_F(TimerManagerTest, RealTickArrivesOnTheEngineThreadAtTheNextFrame) {
    Recorder r;
    ASSERT_EQ(m_manager->AddTimer(4242, 5, &r), 1);
    EXPECT_EQ(HostStub::calls(), std::vector<std::string>{"SetTimer(4242,5)"});
    EXPECT_TRUE(HostStub::isTimerRunning(4242));
    EXPECT_TRUE(m_manager->IsActiveTimer(4242));

    ASSERT_TRUE(HostStub::awaitTimerTicks(4242, 1));
    EXPECT_TRUE(r.ticks.empty());  // handed over, not run on the timer thread
    frame();
    ASSERT_FALSE(r.ticks.empty());
    for (size_t i = 0; i < r.ticks.size(); ++i) {
        EXPECT_EQ(r.ticks[i], 4242u);
        EXPECT_EQ(r.threads[i], std::this_thread::get_id());
    }

    m_manager->DeleteTimer(4242);
    EXPECT_FALSE(HostStub::isTimerRunning(4242));
    EXPECT_FALSE(m_manager->IsActiveTimer(4242));
    long long delivered = HostStub::timerTicks(4242);
    frame();  // ticks still queued for the deleted id do nothing
    size_t seen = r.ticks.size();
    frame();
    EXPECT_EQ(r.ticks.size(), seen);
    EXPECT_EQ(HostStub::timerTicks(4242), delivered);  // the host timer stopped at once
}

TEST_F(TimerManagerTest, TicksWhileTheEngineIsBusyMergeIntoOne) {
    Recorder fast, other;
    ASSERT_EQ(m_manager->AddTimer(700001, 1000000, &fast), 1);  // the host never ticks it
    ASSERT_EQ(m_manager->AddTimer(700002, 1000000, &other), 1);
    // A frame that takes long: the host timer ticks many times before the next one.
    for (int i = 0; i < 50; ++i)
        Java_com_corvane_zidovaz_util_MTTimer_nativeOnTimer(nullptr, nullptr, 700001);
    Java_com_corvane_zidovaz_util_MTTimer_nativeOnTimer(nullptr, nullptr, 700002);
    frame();
    EXPECT_EQ(fast.ticks, std::vector<unsigned>{700001});
    EXPECT_EQ(other.ticks, std::vector<unsigned>{700002});
    frame();
    EXPECT_EQ(fast.ticks.size(), 1u);
    // Once the merged tick has run, the next one is handed over again.
    Java_com_corvane_zidovaz_util_MTTimer_nativeOnTimer(nullptr, nullptr, 700001);
    frame();
    EXPECT_EQ(fast.ticks.size(), 2u);
}

TEST_F(TimerManagerTest, AddingAnIdTwiceRestartsTheHostTimerWithTheNewHandler) {
    Recorder first, second;
    EXPECT_EQ(m_manager->AddTimer(100000, 50, &first), 1);
    EXPECT_EQ(m_manager->AddTimer(100000, 50, &second), 0);
    EXPECT_EQ(HostStub::calls(),
              (std::vector<std::string>{"SetTimer(100000,50)", "KillTimer(100000)",
                                        "SetTimer(100000,50)"}));
    EXPECT_TRUE(HostStub::isTimerRunning(100000));

    m_manager->OnTimerEvent(100000);
    EXPECT_TRUE(first.ticks.empty());
    EXPECT_EQ(second.ticks, std::vector<unsigned>{100000});

    HostStub::clearCalls();
    m_manager->DeleteTimer(100000);
    m_manager->DeleteTimer(100000);  // unknown now: the host is not asked again
    EXPECT_EQ(HostStub::calls(), std::vector<std::string>{"KillTimer(100000)"});
}

TEST_F(TimerManagerTest, AHandlerDeletingItsOwnTimerInsideItsTickDoesNotDisturbTheDispatch) {
    Recorder self, other;
    self.onTick = [this](unsigned id) { m_manager->DeleteTimer(id); };
    ASSERT_EQ(m_manager->AddTimer(7, 1, &self), 1);
    ASSERT_EQ(m_manager->AddTimer(8, 1, &other), 1);
    // Several ticks of both come before the frame runs them: one of each is handed over.
    ASSERT_TRUE(HostStub::awaitTimerTicks(7, 3));
    ASSERT_TRUE(HostStub::awaitTimerTicks(8, 3));
    frame();
    EXPECT_EQ(self.ticks, std::vector<unsigned>{7});
    EXPECT_EQ(other.ticks, std::vector<unsigned>{8});
    EXPECT_FALSE(m_manager->IsActiveTimer(7));
    EXPECT_FALSE(HostStub::isTimerRunning(7));
    EXPECT_TRUE(m_manager->IsActiveTimer(8));
}

TEST_F(TimerManagerTest, NullHandlersUnknownIdsAndRemovingAll) {
    Recorder r;
    EXPECT_EQ(m_manager->AddTimer(1, 50, nullptr), 0);
    EXPECT_FALSE(m_manager->IsActiveTimer(1));
    EXPECT_TRUE(HostStub::calls().empty());
    m_manager->OnTimerEvent(999);  // nothing to call

    m_manager->AddTimer(1, 1000, &r);
    m_manager->AddTimer(2, 1000, &r);
    HostStub::clearCalls();
    m_manager->RemoveAllTimer();
    EXPECT_EQ(HostStub::calls(), (std::vector<std::string>{"KillTimer(1)", "KillTimer(2)"}));
    EXPECT_FALSE(m_manager->IsActiveTimer(1));
    EXPECT_FALSE(HostStub::isTimerRunning(2));
}

TEST_F(TimerManagerTest, EveryFactoryHandsOutTheSameManager) {
    EXPECT_EQ(CModuleFactory().GetTimerManager(), CModuleFactory().GetTimerManager());
    EXPECT_EQ(CAndroidTimerManagerImpl::registered(), m_manager);
}

}  // namespace
