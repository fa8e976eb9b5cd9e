#pragma once
// The search's own millisecond clock: steady, so that setting the wall clock cannot stretch
// or cut the think time and the one-second minimum. Tests put a clock of their own in.
#include <cstdint>

class SearchClock {
  public:
    virtual ~SearchClock() = default;
    // Milliseconds from an arbitrary start; never goes back.
    virtual std::int64_t NowMs() = 0;
    // Lets time pass while the worker waits out its minimum; `remainingMs` is what is left.
    virtual void Pause(std::int64_t remainingMs) = 0;
};

// std::chrono::steady_clock.
class SteadySearchClock : public SearchClock {
  public:
    std::int64_t NowMs() override;
    void Pause(std::int64_t remainingMs) override;
    static SteadySearchClock& Instance();
};
