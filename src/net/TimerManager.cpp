#include "net/TimerManager.h"

#include <jni.h>

#include <atomic>
#include <mutex>
#include <set>

#include "engine/Director.h"
#include "util/HostApp.h"

namespace {
std::atomic<CAndroidTimerManagerImpl*> g_registered{nullptr};
// Timer ids with a tick handed to the engine thread and not yet run.
std::mutex g_pendingMutex;
std::set<unsigned int> g_pendingTicks;

// A timer added or deleted starts with no tick in hand (one still queued then runs for nothing,
// or once more).
void forgetPendingTick(unsigned int id) {
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    g_pendingTicks.erase(id);
}
}  // namespace

int CTimerManagerImpl::AddTimer(unsigned int id, unsigned int interval,
                                ITimerEventHandler* handler) {
    if (!handler) return 0;
    if (m_timers.count(id)) {
        DeleteTimer(id);
        AddTimer(id, interval, handler);
        return 0;
    }
    forgetPendingTick(id);
    SetSystemTimer(id, interval);
    m_timers[id] = handler;
    return 1;
}

void CTimerManagerImpl::DeleteTimer(unsigned int id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    KillSystemTimer(id);
    m_timers.erase(it);
    forgetPendingTick(id);
}

void CTimerManagerImpl::OnTimerEvent(unsigned int id) {
    // A copy: the handler may add or delete timers, its own included.
    std::map<unsigned int, ITimerEventHandler*> timers = m_timers;
    auto it = timers.find(id);
    if (it != timers.end()) it->second->OnTimer(id);
}

void CTimerManagerImpl::RemoveAllTimer() {
    for (const auto& entry : m_timers) {
        KillSystemTimer(entry.first);
        forgetPendingTick(entry.first);
    }
    m_timers.clear();
}

bool CTimerManagerImpl::IsActiveTimer(unsigned int id) {
    return m_timers.count(id) != 0;
}

CAndroidTimerManagerImpl::CAndroidTimerManagerImpl() : m_previous(g_registered.exchange(this)) {}

CAndroidTimerManagerImpl::~CAndroidTimerManagerImpl() {
    RemoveAllTimer();
    // Hands the ticks back to the manager that had them before this one.
    CAndroidTimerManagerImpl* self = this;
    g_registered.compare_exchange_strong(self, m_previous);
}

void CAndroidTimerManagerImpl::SetSystemTimer(unsigned int id, unsigned int interval) {
    HostApp::SetTimer(static_cast<int>(id), static_cast<int>(interval));
}

void CAndroidTimerManagerImpl::KillSystemTimer(unsigned int id) {
    HostApp::KillTimer(static_cast<int>(id));
}

CAndroidTimerManagerImpl* CAndroidTimerManagerImpl::registered() {
    return g_registered.load();
}

ITimerManager* CModuleFactory::GetTimerManager() {
    // Lives until the process ends, like the host timers it starts.
    static CAndroidTimerManagerImpl* manager = new CAndroidTimerManagerImpl();
    return manager;
}

// One tick of the host timer id, on a host thread: the dispatch happens on the engine thread.
extern "C" JNIEXPORT void JNICALL Java_com_corvane_zidovaz_util_MTTimer_nativeOnTimer(JNIEnv*,
                                                                                      jclass,
                                                                                      jint id) {
    if (!CAndroidTimerManagerImpl::registered()) return;
    unsigned int timerId = static_cast<unsigned int>(id);
    // Ticks that come while the engine thread is busy merge into the one already handed over.
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        if (!g_pendingTicks.insert(timerId).second) return;
    }
    engine::Director::getInstance()->runOnEngineThread([timerId] {
        {
            std::lock_guard<std::mutex> lock(g_pendingMutex);
            g_pendingTicks.erase(timerId);
        }
        if (CAndroidTimerManagerImpl* manager = CAndroidTimerManagerImpl::registered())
            manager->OnTimerEvent(timerId);
    });
}
