#pragma once
// A search clock that only moves when the test says so. The worker's waits block on it until
// the test advances time, so nothing sleeps.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "xqengine/CXQAI.h"

class ManualSearchClock : public SearchClock {
  public:
    std::int64_t NowMs() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_reads;
        m_changed.notify_all();
        return m_now;
    }
    void Pause(std::int64_t) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        const std::int64_t seen = m_now;
        ++m_pauses;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_now != seen || m_wakePending; });
        m_wakePending = false;
    }
    // Kept for the next pause when none is in progress, as the steady clock does.
    void Wake() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wakePending = true;
        m_changed.notify_all();
    }
    void Advance(std::int64_t ms) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now += ms;
        m_changed.notify_all();
    }
    // Blocks until the worker has waited on the clock `count` times in all.
    void WaitForPauses(int count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_pauses >= count; });
    }
    // Blocks until the clock was read `count` times in all.
    void WaitForReads(int count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_reads >= count; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_now = 5'000'000;
    int m_pauses = 0;
    int m_reads = 0;
    bool m_wakePending = false;
};

// A clock that moves on by a fixed step at every read.
class SteppingSearchClock : public SearchClock {
  public:
    explicit SteppingSearchClock(std::int64_t step) : m_step(step) {}
    std::int64_t NowMs() override { return m_now += m_step; }
    void Pause(std::int64_t) override {}

  private:
    std::int64_t m_step;
    std::atomic<std::int64_t> m_now{0};
};

// Installs a manual clock for one test; at the end lets any waiting worker finish and puts
// the steady clock back.
class ScopedManualClock {
  public:
    ScopedManualClock() { CXQAI::SetSearchClock(&clock); }
    ~ScopedManualClock() {
        clock.Advance(1'000'000);
        CXQAI::WaitWorkerIdle();
        CXQAI::SetSearchClock(nullptr);
    }
    ManualSearchClock clock;
};
