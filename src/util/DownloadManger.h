#pragma once
// The process-wide queue of picture downloads: at most 4 run at a time, each stored picture
// goes into the picture cache and is reported to its request's handler. Engine thread only.
//
// A running place is given back whenever its request ends: answered, failed, cancelled, or
// dropped because the shared HTTP client ended. destroyDownloadManger() frees the manager and
// cancels its own requests; the engine's shared HTTP client and everybody else's downloads go
// on.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Node;
}  // namespace engine

class DownloadRespHandler {
  public:
    virtual ~DownloadRespHandler() = default;
    // path: the cache file, which holds a valid picture.
    virtual void onDownloadFinish(unsigned int id, char* path) = 0;
};

class DownloadRequestInfo : public engine::Ref {
  public:
    static DownloadRequestInfo* create();
    DownloadRequestInfo() = default;
    ~DownloadRequestInfo() override = default;

    // The caller's key (a player's number or a list index), handed back in onDownloadFinish.
    unsigned int id = 0;
    // The picture's URL; also the HTTP request's tag.
    std::string url;
    // Not owned; may be null.
    DownloadRespHandler* handler = nullptr;

    // Completions reach the manager of the moment through the request they belong to.
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
};

// What a scene keeps per pending picture to find its widget again.
class DownloadInfo : public engine::Ref {
  public:
    static DownloadInfo* create();
    DownloadInfo() = default;
    ~DownloadInfo() override;

    // The widget to update; not owned.
    engine::Node* node = nullptr;
    int key = 0;

    // Holds one reference to the request.
    void setRequest(DownloadRequestInfo* request);
    DownloadRequestInfo* getRequest() const { return m_request; }

  private:
    DownloadRequestInfo* m_request = nullptr;
};

class DownloadManger : public engine::Ref {
  public:
    static constexpr size_t MAX_RUNNING = 4;

    static DownloadManger* sharedDownloadManger();
    // The manager if one exists; never makes one.
    static DownloadManger* peekDownloadManger();
    // Frees the manager, whatever references it has, and forgets it.
    static void destroyDownloadManger();

    // Ignores null and a request already waiting or running (the same object).
    void addTask(DownloadRequestInfo* request);
    // Removes the request from both lists; ignores null.
    void cancelTask(DownloadRequestInfo* request);
    // Removes every request of the handler; ignores null.
    void cancelTask(DownloadRespHandler* handler);

    const std::vector<DownloadRequestInfo*>& getWaitingList() const { return m_waiting; }
    const std::vector<DownloadRequestInfo*>& getRunningList() const { return m_running; }

    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    // The HTTP request of a running entry is gone (whatever ended it): its place is free.
    void onRequestGone(DownloadRequestInfo* request, uint64_t id);

  private:
    DownloadManger() = default;
    ~DownloadManger() override;
    // Starts waiting requests while fewer than MAX_RUNNING run.
    void requestNextTask();
    bool isRunning(const DownloadRequestInfo* request) const;
    // Drops the running entries for which pred holds, cancelling their HTTP requests.
    template <typename Pred>
    void stopRunning(Pred pred);

    std::vector<DownloadRequestInfo*> m_waiting;
    std::vector<DownloadRequestInfo*> m_running;
    // The shared client's number of each running entry's request.
    std::map<const DownloadRequestInfo*, uint64_t> m_ids;
    bool m_restartPosted = false;
};
