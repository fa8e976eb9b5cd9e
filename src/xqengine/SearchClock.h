#pragma once
// The search's own millisecond clock: steady, so that setting the wall clock cannot stretch
// or cut the think time and the one-second minimum. Tests put a clock of their own in.
#include <condition_variable>
#include <cstdint>
#include <mutex>

class SearchClock {
  public:
    virtual ~SearchClock() = default;
    // Milliseconds from an arbitrary start; never goes back.
    virtual std::int64_t NowMs() = 0;
    // Lets time pass while the worker waits out its minimum; `remainingMs` is what is left.
    // May return early when Wake is called.
    virtual void Pause(std::int64_t remainingMs) = 0;
    // Ends a Pause in progress, or the next one when none is: the worker's answer is no longer
    // wanted. (A wake kept for a later pause only makes the worker look at the time again.)
    virtual void Wake() {}
};

// std::chrono::steady_clock.
class SteadySearchClock : public SearchClock {
  public:
    std::int64_t NowMs() override;
    void Pause(std::int64_t remainingMs) override;
    void Wake() override;
    static SteadySearchClock& Instance();

  private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_wakePending = false;
};
