#pragma once
// Per-frame updates and interval callbacks, keyed by target. Removal while callbacks run is
// safe: a removed entry is skipped and purged after the pass.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

constexpr unsigned int REPEAT_FOREVER = UINT32_MAX - 1;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    Scheduler() = default;
    ~Scheduler();

    // Calls callback every frame with dt. Lower priority runs first; equal priorities in order of
    // scheduling. A target has at most one update.
    void scheduleUpdate(void* target, int priority, const Callback& callback, bool paused = false);
    void unscheduleUpdate(void* target);

    // Calls callback every `interval` seconds (0: every frame), first after `delay` when delay
    // is above 0, else after one interval; `repeat` further calls after the first
    // (REPEAT_FOREVER: until unscheduled). Scheduling an existing key again updates it.
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Thread-safe: queues fn for the engine thread; run at the start of the next update.
    void performFunctionInEngineThread(std::function<void()> fn);
    // Runs the functions queued so far; those they queue wait for the next call.
    void runPendingFunctions();
    // Blocks until a function is queued for the engine thread, or timeout passes; true when
    // one is waiting. For whoever waits on another thread's answer (tests, tools).
    bool waitForPendingFunctions(std::chrono::milliseconds timeout);

    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // One frame of callbacks: updates, then timers. The director runs the queued functions.
    void update(float dt);

  private:
    struct UpdateEntry {
        void* target;
        int priority;
        uint64_t seq;
        Callback callback;
        bool removed = false;
    };
    struct TimerEntry {
        void* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned int repeat;
        double elapsed = 0;
        unsigned int timesExecuted = 0;
        bool useDelay = false;
        bool removed = false;
    };

    void purge();

    std::vector<UpdateEntry> m_updates;
    std::list<TimerEntry> m_timers;
    std::set<void*> m_paused;
    uint64_t m_seq = 0;
    int m_updating = 0;
    float m_timeScale = 1.0f;

    std::mutex m_functionsMutex;
    std::condition_variable m_functionsQueued;
    std::vector<std::function<void()>> m_functions;
};

}  // namespace engine
