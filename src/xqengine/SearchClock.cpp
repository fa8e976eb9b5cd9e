#include "xqengine/SearchClock.h"

#include <algorithm>
#include <chrono>
#include <thread>

std::int64_t SteadySearchClock::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadySearchClock::Pause(std::int64_t remainingMs) {
    // Short naps: the worker polls the clock until its second is over.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::clamp<std::int64_t>(remainingMs, 1, 10)));
}

SteadySearchClock& SteadySearchClock::Instance() {
    static SteadySearchClock clock;
    return clock;
}
