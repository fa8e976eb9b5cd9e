/*
 * Turns the host's raw network value into a small kind and carrier code and tells observers when
 * the kind changes. A host notice is moved to the engine thread, where each live adapter rereads
 * the kind and passes it, with its last one, to its observer, the service. The service drops
 * notices without a change, routes a move to wifi through the adapter's ping, and then calls its
 * own observers. Startup makes the adapter; before it, and after Shutdown, kinds read as 4 and
 * carriers as 0.
 */
#include "net/ApnService.h"

#include <jni.h>

#include <algorithm>
#include <vector>

#include "engine/Director.h"
#include "util/Utils.h"

namespace {

// Every live adapter, in order of construction; touched on the engine thread only. Each
// hears the host's notices, so that a short-lived service made for one query cannot take
// them away from the process-wide one.
std::vector<CApnAdapter*>& adapters() {
    static std::vector<CApnAdapter*> list;
    return list;
}

std::string& pingHost() {
    static std::string host;
    return host;
}

int normalisedKind(int kind) {
    return kind >= 0 && kind <= 3 ? kind : 4;
}
int normalisedCarrier(int carrier) {
    return carrier >= 1 && carrier <= 4 ? carrier : 0;
}

}  // namespace

// Reading the kind now gives the first notice an old kind to compare with.
CApnAdapter::CApnAdapter() : m_lastKind(GetApnType()) {
    adapters().push_back(this);
}

CApnAdapter::~CApnAdapter() {
    auto& list = adapters();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Kind and carrier come from the same host value by separate tables: 2 gives kind 2 and carrier 1,
// while 8 gives kind 1 and carrier 0. A value not listed, such as 1, becomes kind 4.
int CApnAdapter::kindOfHostValue(int value) {
    switch (value) {
        case -1:
            return 0;
        case 8:
        case 1024:
        case 2048:
        case 4096:
        case 32768:
            return 1;
        case 2:
        case 4:
        case 16:
        case 32:
        case 64:
        case 128:
        case 256:
        case 512:
            return 2;
        case 8192:
        case 16384:
            return 3;
        default:
            return 4;
    }
}

int CApnAdapter::carrierOfHostValue(int value) {
    switch (value) {
        case 2:
        case 4:
        case 1024:
            return 1;
        case 16:
        case 32:
        case 2048:
        case 8192:
        case 16384:
            return 2;
        case 256:
        case 512:
        case 4096:
            return 3;
        default:
            return 0;
    }
}

int CApnAdapter::GetApnType() {
    return kindOfHostValue(Utils::GetAPNType());
}

int CApnAdapter::GetCarrierType() {
    return carrierOfHostValue(Utils::GetAPNType());
}

// The result arrives through OnPingResult before this returns, which is what lets the service
// raise m_notifyOnPing just around the call.
int CApnAdapter::PingRoutes(const std::string&) {
    OnPingResult(true);
    return 1;
}

// The first argument is ignored in favour of m_lastKind: after a stored 2, a notice of kind 1 goes
// out as (2, 1).
void CApnAdapter::OnApnChanged(int, int newKind) {
    if (m_observer) m_observer->OnApnChanged(m_lastKind, newKind);
    m_lastKind = newKind;
}

void CApnAdapter::OnPingResult(bool reachable) {
    if (m_observer) m_observer->OnPingResult(reachable);
}

void CApnAdapter::notifyConnectivityChanged() {
    // A copy: an observer may make or destroy services (and so adapters) while it is told.
    std::vector<CApnAdapter*> live = adapters();
    for (CApnAdapter* adapter : live) {
        const auto& now = adapters();
        // The pointer is only compared, not followed, since an observer told earlier in this loop
        // may have destroyed this adapter.
        if (std::find(now.begin(), now.end(), adapter) == now.end()) continue;
        int kind = adapter->GetApnType();
        adapter->OnApnChanged(kind, kind);
    }
}

IApnAdapter* CreateApnAdapter() {
    return new CApnAdapter();
}

CApnService::~CApnService() {
    Shutdown();
}

void CApnService::SetPingHost(const std::string& host) {
    pingHost() = host;
}

// Starting from kind 4 makes the first ping look like a change: with kind 1 found, observers
// already added hear (4, 1). If the kind found is 4 itself, nobody is told. Observers added later
// get no such first notice.
int CApnService::Startup() {
    if (m_started) return 1;
    m_adapter = CreateApnAdapter();
    m_adapter->SetObserver(this);
    m_previousKind = 4;
    m_currentKind = GetApnType();
    m_notifyOnPing = true;
    m_adapter->PingRoutes(pingHost());
    m_notifyOnPing = false;
    m_started = true;
    return 1;
}

void CApnService::Shutdown() {
    m_observers.clear();
    delete m_adapter;
    m_adapter = nullptr;
    // A later Startup starts afresh: without an adapter the service would neither know the
    // kind nor hear of changes again.
    m_started = false;
}

void CApnService::AddObserver(IApnObserver* observer) {
    if (observer) m_observers.insert(observer);
}

void CApnService::RemoveObserver(IApnObserver* observer) {
    if (observer) m_observers.erase(observer);
}

int CApnService::GetApnType() {
    return m_adapter ? normalisedKind(m_adapter->GetApnType()) : 4;
}

std::string CApnService::GetApnTypeStr() {
    return ApnTypeText(GetApnType());
}

int CApnService::GetCarrierType() {
    return m_adapter ? normalisedCarrier(m_adapter->GetCarrierType()) : 0;
}

std::string CApnService::GetCarrierTypeStr() {
    return CarrierText(GetCarrierType());
}

int CApnService::GetCurrentApnType() {
    Startup();
    return GetApnType();
}

// Kinds other than wifi are reported straight away. For wifi the pair is stored first and the
// ping's OnPingResult does the telling: a change from 2 to 1 stores both, and the ping then sends
// (2, 1).
void CApnService::OnApnChanged(int oldKind, int newKind) {
    if (!m_adapter) return;
    oldKind = normalisedKind(oldKind);
    newKind = normalisedKind(newKind);
    m_adapter->CancelPingRoutes();
    if (oldKind == newKind) return;
    if (newKind == 1) {
        m_previousKind = oldKind;
        m_currentKind = 1;
        m_notifyOnPing = true;
        m_adapter->PingRoutes(pingHost());
        m_notifyOnPing = false;
        return;
    }
    m_previousKind = oldKind;
    m_currentKind = newKind;
    tellObservers(oldKind, newKind);
}

void CApnService::OnPingResult(bool reachable) {
    m_reachable = reachable;
    if (m_notifyOnPing && m_previousKind != m_currentKind)
        tellObservers(m_previousKind, m_currentKind);
}

void CApnService::tellObservers(int oldKind, int newKind) {
    // A copy: an observer may remove itself while it is told.
    std::set<IApnObserver*> observers = m_observers;
    // An observer removed by an earlier one in this round is skipped, as its object may be gone.
    for (IApnObserver* o : observers)
        if (m_observers.count(o)) o->OnNetworkChanged(oldKind, newKind);
}

const char* CApnService::ApnTypeText(int kind) {
    switch (kind) {
        case 0:
            return "Unreachable";
        case 1:
            return "Wifi";
        case 2:
            return "2G";
        case 3:
            return "3G";
        default:
            return "Unknown";
    }
}

const char* CApnService::CarrierText(int carrier) {
    switch (carrier) {
        case 1:
            return "China Mobile";
        case 2:
            return "China Unicom";
        case 3:
            return "China Telecom";
        case 4:
            return "China Tietong";
        default:
            return "Unknown";
    }
}

CApnService* GetApnServiceInstance() {
    static CApnService* service = new CApnService();
    return service;
}

// The host reports a connectivity change (the argument is not used); handled on the engine
// thread like the timer ticks.
extern "C" JNIEXPORT void JNICALL
Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeChangeNetworkInfo(JNIEnv*, jobject, jint) {
    // The adapter list has no lock, so the work must not run on the host's calling thread.
    engine::Director::getInstance()->runOnEngineThread(
        [] { CApnAdapter::notifyConnectivityChanged(); });
}
