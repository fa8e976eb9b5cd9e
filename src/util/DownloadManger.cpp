#include "util/DownloadManger.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "util/NetDataLoader.h"
#include "util/Utils.h"

namespace {
DownloadManger* g_manager = nullptr;

bool contains(const std::vector<DownloadRequestInfo*>& list, const DownloadRequestInfo* r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}

// Drops every entry for which pred holds, with its reference.
template <typename Pred>
void removeIf(std::vector<DownloadRequestInfo*>& list, Pred pred) {
    std::vector<DownloadRequestInfo*> dropped;
    auto keep = std::stable_partition(list.begin(), list.end(),
                                      [&](DownloadRequestInfo* r) { return !pred(r); });
    dropped.assign(keep, list.end());
    list.erase(keep, list.end());
    for (DownloadRequestInfo* r : dropped)
        if (r) r->release();
}

// The callback target of one running download. The HTTP request keeps it exactly as long as
// the request lives, so its end tells the manager that the request is gone, however it ended
// (answered, cancelled, or dropped with an ended client).
class RunningPlace : public engine::Ref {
  public:
    explicit RunningPlace(DownloadRequestInfo* entry) : m_entry(entry) { m_entry->retain(); }
    ~RunningPlace() override {
        if (DownloadManger* manager = DownloadManger::peekDownloadManger())
            manager->onRequestGone(m_entry, m_id);
        m_entry->release();
    }
    void setId(uint64_t id) { m_id = id; }
    void onResponse(engine::HttpClient* client, engine::HttpResponse* response) {
        if (DownloadManger* manager = DownloadManger::peekDownloadManger())
            manager->onHttpRequestCompleted(client, response);
    }

  private:
    DownloadRequestInfo* m_entry;
    uint64_t m_id = 0;
};

auto everything = [](DownloadRequestInfo*) { return true; };
}  // namespace

DownloadRequestInfo* DownloadRequestInfo::create() {
    auto* r = new DownloadRequestInfo();
    r->autorelease();
    return r;
}

void DownloadRequestInfo::onHttpRequestCompleted(engine::HttpClient* client,
                                                 engine::HttpResponse* response) {
    // Never a manager destroyed since the request was sent.
    if (DownloadManger* manager = DownloadManger::peekDownloadManger())
        manager->onHttpRequestCompleted(client, response);
}

DownloadInfo* DownloadInfo::create() {
    auto* d = new DownloadInfo();
    d->autorelease();
    return d;
}

DownloadInfo::~DownloadInfo() {
    if (m_request) m_request->release();
}

void DownloadInfo::setRequest(DownloadRequestInfo* request) {
    if (request == m_request) return;
    if (request) request->retain();
    if (m_request) m_request->release();
    m_request = request;
}

DownloadManger* DownloadManger::sharedDownloadManger() {
    if (!g_manager) g_manager = new DownloadManger();
    return g_manager;
}

DownloadManger* DownloadManger::peekDownloadManger() {
    return g_manager;
}

void DownloadManger::destroyDownloadManger() {
    DownloadManger* manager = g_manager;
    if (!manager) return;
    g_manager = nullptr;
    delete manager;
}

DownloadManger::~DownloadManger() {
    if (g_manager == this) g_manager = nullptr;
    removeIf(m_waiting, everything);
    // Only the manager's own requests: the shared client serves every other screen too.
    stopRunning(everything);
}

template <typename Pred>
void DownloadManger::stopRunning(Pred pred) {
    std::vector<uint64_t> ids;
    for (DownloadRequestInfo* r : m_running) {
        if (!pred(r)) continue;
        auto it = m_ids.find(r);
        if (it == m_ids.end()) continue;
        ids.push_back(it->second);
        m_ids.erase(it);
    }
    removeIf(m_running, pred);
    // Cancelling releases the requests (and their places) at once: the lists are settled first.
    if (engine::HttpClient* client = engine::HttpClient::peekInstance())
        for (uint64_t id : ids) client->cancel(id);
}

void DownloadManger::onRequestGone(DownloadRequestInfo* request, uint64_t id) {
    auto it = m_ids.find(request);
    if (it == m_ids.end() || it->second != id) return;  // already let go, or another request
    m_ids.erase(it);
    removeIf(m_running, [request](DownloadRequestInfo* r) { return r == request; });
    // This runs while the client releases requests (perhaps while it ends): the next ones
    // start from the engine thread's queue, never inside.
    if (m_restartPosted) return;
    m_restartPosted = true;
    engine::Director::getInstance()->runOnEngineThread([] {
        if (DownloadManger* manager = DownloadManger::peekDownloadManger()) {
            manager->m_restartPosted = false;
            manager->requestNextTask();
        }
    });
}

bool DownloadManger::isRunning(const DownloadRequestInfo* request) const {
    return contains(m_running, request);
}

void DownloadManger::addTask(DownloadRequestInfo* request) {
    if (!request || contains(m_waiting, request) || contains(m_running, request)) return;
    request->retain();
    m_waiting.push_back(request);
    requestNextTask();
}

void DownloadManger::cancelTask(DownloadRequestInfo* request) {
    if (!request) return;
    // Held while the lists drop theirs: the caller's pointer stays valid.
    request->retain();
    removeIf(m_waiting, [request](DownloadRequestInfo* r) { return r == request; });
    stopRunning([request](DownloadRequestInfo* r) { return r == request; });
    request->release();
    requestNextTask();
}

void DownloadManger::cancelTask(DownloadRespHandler* handler) {
    if (!handler) return;
    auto ofHandler = [handler](DownloadRequestInfo* r) { return r && r->handler == handler; };
    removeIf(m_waiting, ofHandler);
    stopRunning(ofHandler);
    requestNextTask();
}

void DownloadManger::requestNextTask() {
    while (!m_waiting.empty() && m_running.size() < MAX_RUNNING) {
        DownloadRequestInfo* entry = m_waiting.front();
        m_waiting.erase(m_waiting.begin());
        if (!entry) continue;
        auto* request = new engine::HttpRequest();
        request->setUrl(entry->url);
        request->setRequestType(engine::HttpRequest::Type::GET);
        request->setTag(entry->url);
        request->setUserData(entry);
        request->setMaxResponseSize(NetDataLoader::kMaxPictureBytes);
        // The request keeps its place (and through it its entry) alive, so the answer can
        // always tell which one it is, and the place's end frees the running place.
        auto* place = new RunningPlace(entry);
        request->setResponseCallback(place, &RunningPlace::onResponse);
        place->release();
        // The waiting list's reference moves to the running list.
        m_running.push_back(entry);
        const uint64_t id = engine::HttpClient::getInstance()->send(request);
        m_ids[entry] = id;
        place->setId(id);
        request->release();
    }
}

void DownloadManger::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (m_running.empty()) return;
    engine::HttpRequest* request = response ? response->getHttpRequest() : nullptr;
    auto* entry = request ? static_cast<DownloadRequestInfo*>(request->getUserData()) : nullptr;
    if (!entry) {
        requestNextTask();
        return;
    }
    entry->retain();
    if (response->isSucceed() && isRunning(entry)) {
        const std::string path = NetDataLoader::getCachePath(request->getTag());
        if (Utils::storePicture(*response->getResponseData(), path) && entry->handler) {
            std::vector<char> buf(path.begin(), path.end());
            buf.push_back('\0');
            entry->handler->onDownloadFinish(entry->id, buf.data());
        }
    }
    // The handler may have destroyed this manager.
    if (g_manager == this) cancelTask(entry);
    entry->release();
}
