#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(void* target, int priority, const Callback& callback, bool paused) {
    for (UpdateEntry& e : m_updates) {
        if (e.target == target && !e.removed) {
            e.callback = callback;
            e.priority = priority;
            purge();
            return;
        }
    }
    m_updates.push_back(UpdateEntry{target, priority, ++m_seq, callback});
    if (paused) m_paused.insert(target);
    purge();  // sorts now, or after the pass when one is running
}

void Scheduler::unscheduleUpdate(void* target) {
    for (UpdateEntry& e : m_updates)
        if (e.target == target) e.removed = true;
    purge();
}

void Scheduler::schedule(const Callback& callback, void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    for (TimerEntry& t : m_timers) {
        if (t.target == target && t.key == key && !t.removed) {
            t.interval = interval;
            t.callback = callback;
            return;
        }
    }
    TimerEntry t{target, key, callback, interval, delay, repeat};
    t.useDelay = delay > 0.0f;
    m_timers.push_back(std::move(t));
    if (paused) m_paused.insert(target);
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (TimerEntry& t : m_timers)
        if (t.target == target && t.key == key) t.removed = true;
    purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (const TimerEntry& t : m_timers)
        if (t.target == target && t.key == key && !t.removed) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (TimerEntry& t : m_timers)
        if (t.target == target) t.removed = true;
    for (UpdateEntry& e : m_updates)
        if (e.target == target) e.removed = true;
    m_paused.erase(target);
    purge();
}

void Scheduler::unscheduleAll() {
    for (TimerEntry& t : m_timers) t.removed = true;
    for (UpdateEntry& e : m_updates) e.removed = true;
    m_paused.clear();
    purge();
}

void Scheduler::pauseTarget(void* target) {
    m_paused.insert(target);
}
void Scheduler::resumeTarget(void* target) {
    m_paused.erase(target);
}
bool Scheduler::isTargetPaused(void* target) const {
    return m_paused.count(target) != 0;
}

void Scheduler::performFunctionInEngineThread(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(m_functionsMutex);
        m_functions.push_back(std::move(fn));
    }
    m_functionsQueued.notify_all();
}

bool Scheduler::waitForPendingFunctions(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_functionsMutex);
    return m_functionsQueued.wait_for(lock, timeout, [this] { return !m_functions.empty(); });
}

void Scheduler::runPendingFunctions() {
    // Only what was queued before this call: a function that queues another (or itself) is
    // served at the next frame instead of holding this one up.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_functionsMutex);
        batch.swap(m_functions);
    }
    for (auto& fn : batch) fn();
}

void Scheduler::purge() {
    if (m_updating) return;  // entries are marked; the pass purges them when it ends
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(),
                                   [](const UpdateEntry& e) { return e.removed; }),
                    m_updates.end());
    m_timers.remove_if([](const TimerEntry& t) { return t.removed; });
    // Sorting during a pass would move entries under the loop: one would run twice, another
    // not at all.
    auto before = [](const UpdateEntry& a, const UpdateEntry& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.seq < b.seq;
    };
    // Mostly in order already; a stable sort would take a buffer from the heap every frame.
    if (!std::is_sorted(m_updates.begin(), m_updates.end(), before))
        std::stable_sort(m_updates.begin(), m_updates.end(), before);
}

void Scheduler::update(float rawDt) {
    double dt = static_cast<double>(rawDt) * m_timeScale;
    ++m_updating;

    // Per-frame updates. Entries added during the pass start on the next frame.
    const size_t updates = m_updates.size();
    for (size_t i = 0; i < updates && i < m_updates.size(); ++i) {
        UpdateEntry& e = m_updates[i];
        if (e.removed || m_paused.count(e.target)) continue;
        Callback cb = e.callback;  // the entry may move if the callback schedules another update
        cb(static_cast<float>(dt));
    }

    // Interval callbacks, in order of scheduling; std::list keeps iterators valid on insertion.
    if (!m_timers.empty()) {
        auto last = std::prev(m_timers.end());
        for (auto it = m_timers.begin();; ++it) {
            TimerEntry& t = *it;
            if (!t.removed && !m_paused.count(t.target)) {
                t.elapsed += dt;
                bool fire = false;
                if (t.useDelay) {
                    if (t.elapsed >= t.delay - 1e-6) {
                        fire = true;
                        t.elapsed -= t.delay;
                        t.useDelay = false;
                    }
                } else if (t.elapsed >= t.interval - 1e-6) {
                    fire = true;
                    t.elapsed = t.interval > 0 ? std::max(0.0, t.elapsed - t.interval) : 0.0;
                    if (t.elapsed >= t.interval) t.elapsed = 0;  // at most one call a frame
                }
                if (fire) {
                    ++t.timesExecuted;
                    bool finished = t.repeat != REPEAT_FOREVER && t.timesExecuted > t.repeat;
                    Callback cb = t.callback;
                    float interval = static_cast<float>(t.interval);
                    if (finished) t.removed = true;
                    cb(interval > 0 ? interval : static_cast<float>(dt));
                }
            }
            if (it == last) break;
        }
    }

    --m_updating;
    purge();
}

}  // namespace engine
