/*
 * Gives steady milliseconds and a pause that another thread can cut short through a flag kept
 * under the mutex.
 */
#include "xqengine/SearchClock.h"

#include <algorithm>
#include <chrono>

std::int64_t SteadySearchClock::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadySearchClock::Pause(std::int64_t remainingMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waits at least 1 ms even when nothing remains. The predicate catches a wake that came before
    // the wait and ignores spurious ones.
    m_woken.wait_for(lock, std::chrono::milliseconds(std::max<std::int64_t>(remainingMs, 1)),
                     [&] { return m_wakePending; });
    m_wakePending = false;
}

void SteadySearchClock::Wake() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wakePending = true;
    m_woken.notify_all();
}

SteadySearchClock& SteadySearchClock::Instance() {
    static SteadySearchClock clock;
    return clock;
}
