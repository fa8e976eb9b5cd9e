#pragma once
// The engine's shared HTTP client (libcurl). Requests run on one worker thread, several at a
// time; every answer is delivered on the engine thread (Director::runOnEngineThread), where
// all of this class's operations must be called.
//
// The client is shared by every screen and service: one that goes cancels its own requests
// (cancel()), never the client. destroyInstance() is for the end of the engine (and tests): it
// ends the client, requests waiting or under way are cancelled, and answers not yet delivered
// are dropped; none of their callbacks runs. Their requests (and the callback targets they
// keep) are released. The next getInstance() starts a new client.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

namespace engine {

class HttpClient {
  public:
    static HttpClient* getInstance();
    // The client if one exists; never creates one.
    static HttpClient* peekInstance();
    static void destroyInstance();

    // Retains the request until its answer has been delivered (or it is cancelled, or the
    // client ends). Requests that are not GET or POST, or have no URL, answer at once (next
    // frame) as failed. Gives the request's number for cancel() (0 for a null request); numbers
    // are never reused, not even by a later client.
    uint64_t send(HttpRequest* request);
    // Drops the request of that number if it has not been answered yet: its transfer stops,
    // its callback never runs and the request is released. Unknown numbers are ignored.
    void cancel(uint64_t id);

    // Apply to requests sent afterwards.
    void setTimeoutForConnect(int seconds) { m_connectMs = seconds * 1000L; }
    int getTimeoutForConnect() const { return static_cast<int>(m_connectMs / 1000); }
    void setTimeoutForRead(int seconds) { m_readMs = seconds * 1000L; }
    int getTimeoutForRead() const { return static_cast<int>(m_readMs / 1000); }
    // Finer forms (tests, tools).
    void setTimeoutForConnectMs(long ms) { m_connectMs = ms; }
    void setTimeoutForReadMs(long ms) { m_readMs = ms; }
    // A larger body fails the request instead of filling memory (a request may set a smaller
    // bound of its own).
    void setMaxResponseSize(size_t bytes) { m_maxBody = bytes; }

    // Requests sent and not yet answered.
    size_t getPendingCount() const { return m_inFlight.size(); }

    struct Worker;

    // Hands one answer to its request on the engine thread (the worker posts it there).
    static void deliverAnswer(uint64_t generation, uint64_t id, bool ok, long code,
                              std::vector<char> body, std::vector<char> header, std::string error);

  private:
    HttpClient();
    ~HttpClient();

    uint64_t m_generation;
    long m_connectMs = 30000;
    long m_readMs = 60000;
    size_t m_maxBody = 100u << 20;
    std::map<uint64_t, HttpRequest*> m_inFlight;
    std::unique_ptr<Worker> m_worker;
};

}  // namespace engine
