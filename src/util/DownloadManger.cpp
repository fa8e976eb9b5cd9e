#include "util/DownloadManger.h"

#include <algorithm>
#include <new>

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
    removeIf(m_waiting, [](DownloadRequestInfo*) { return true; });
    removeIf(m_running, [](DownloadRequestInfo*) { return true; });
    engine::HttpClient::destroyInstance();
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
    removeIf(m_running, [request](DownloadRequestInfo* r) { return r == request; });
    request->release();
    requestNextTask();
}

void DownloadManger::cancelTask(DownloadRespHandler* handler) {
    if (!handler) return;
    auto ofHandler = [handler](DownloadRequestInfo* r) { return r && r->handler == handler; };
    removeIf(m_waiting, ofHandler);
    removeIf(m_running, ofHandler);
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
        // The request keeps its entry alive, so the answer can always tell which one it is.
        request->setResponseCallback(entry, &DownloadRequestInfo::onHttpRequestCompleted);
        // The waiting list's reference moves to the running list.
        m_running.push_back(entry);
        engine::HttpClient::getInstance()->send(request);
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
        std::vector<char>* body = response->getResponseData();
        std::vector<unsigned char> copy;
        bool copied = true;
        try {
            copy.assign(body->begin(), body->end());
        } catch (const std::bad_alloc&) {
            copied = false;
        }
        if (copied) {
            std::string path = NetDataLoader::getCachePath(request->getTag());
            if (!copy.empty()) Utils::saveToImageFile(copy.data(), copy.size(), path.c_str());
            if (entry->handler && Utils::isFileExist(path, true)) {
                std::vector<char> buf(path.begin(), path.end());
                buf.push_back('\0');
                entry->handler->onDownloadFinish(entry->id, buf.data());
            }
        }
    }
    // The handler may have destroyed this manager.
    if (g_manager == this) cancelTask(entry);
    entry->release();
}
