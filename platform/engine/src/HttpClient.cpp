/*
 * Sends HTTP requests through libcurl on one worker thread and answers on the engine thread.
 * send() retains the request, records it by number and queues a copied job; the worker runs the
 * transfer, and post() hands the result to the director, which leads to deliverAnswer() and the
 * callback. The client pointer and the in-flight map have no lock and belong to the engine thread,
 * while the worker's queue, cancel list and stop flag are guarded by its mutex. A generation
 * number ties each answer to the client that asked.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/Director.h"

namespace engine {

namespace {

HttpClient* g_client = nullptr;
std::atomic<uint64_t> g_generations{0};
// Request numbers of every client: a number of an ended client never names a later request.
uint64_t g_nextId = 1;

// Transfers that run side by side on the worker thread.
constexpr size_t MAX_PARALLEL = 8;
constexpr long MAX_REDIRECTS = 5;

// Must run before any other curl call, so the client's constructor calls it before it makes the
// worker.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the worker needs of a request, copied on the engine thread.
struct Job {
    uint64_t id = 0;
    std::string url;
    bool post = false;
    std::string data;
    std::vector<std::string> headers;
    long connectMs = 0;
    long readMs = 0;
    size_t maxBody = 0;
};

// Curl keeps raw pointers to this object, its error buffer and its post data, so it must not move
// while the transfer runs; the worker therefore holds it by unique_ptr.
struct Transfer {
    Job job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<char> body;
    std::vector<char> header;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    // The easy handle goes first, as it still refers to the header list. It must already be out of
    // the multi handle.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // A body of exactly maxBody passes: with a limit of 100, 60 bytes and then 40 are kept,
        // but 60 and then 41 end the transfer. The flag lets finish() name the cause.
        if (t->body.size() + n > t->job.maxBody) {
            t->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        t->body.insert(t->body.end(), data, data + n);
        return n;
    }

    // Curl passes the headers of each response here, so after a redirect the buffer holds those of
    // every hop, and the limit of 1048576 bytes covers them together.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // Headers are small; a server that sends endless ones is cut off the same way.
        if (t->header.size() + n > (1u << 20)) return 0;
        t->header.insert(t->header.end(), data, data + n);
        return n;
    }

    // On false the object may be half set up; the destructor frees whatever was made.
    bool setUp() {
        easy = curl_easy_init();
        if (!easy) return false;
        curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        // Keeps curl from using signals for timeouts, which does not work well off the main
        // thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Only the web: a URL handed over by a server must never read local files or reach
        // other kinds of services.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        if (job.connectMs > 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectMs);
        // This limits the whole transfer, connecting included, not the wait for a single read.
        // Zero sets no limit here.
        if (job.readMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.readMs);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        for (const std::string& h : job.headers) {
            // A failed append returns null and leaves the old list intact, so the old pointer is
            // kept for the destructor to free.
            curl_slist* grown = curl_slist_append(headers, h.c_str());
            if (!grown) return false;
            headers = grown;
        }
        if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        if (job.post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // Curl does not copy these bytes; they stay alive in job. The explicit size lets the
            // data contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job.data.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(job.data.size()));
        }
        return true;
    }
};

void post(uint64_t generation, uint64_t id, bool ok, long code, std::vector<char> body,
          std::vector<char> header, std::string error);

}  // namespace

struct HttpClient::Worker {
    uint64_t generation;
    std::mutex mutex;
    std::deque<Job> queue;
    std::vector<uint64_t> cancelled;  // running transfers to stop
    bool stopping = false;
    CURLM* multi = nullptr;
    std::thread thread;

    explicit Worker(uint64_t gen) : generation(gen) {
        // Made before the thread starts, because run() reads it without the lock.
        multi = curl_multi_init();
        thread = std::thread([this] { run(); });
    }

    // The order matters: set the flag, wake the worker out of its poll, join it, and only then
    // free the multi handle it was using.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        if (multi) curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
        if (multi) curl_multi_cleanup(multi);
    }

    void add(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(std::move(job));
        }
        // Without the wake-up a new job could wait until the poll times out.
        if (multi) curl_multi_wakeup(multi);
    }

    // A waiting job is dropped; a running transfer is stopped at the worker's next round.
    void cancel(uint64_t id) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto it = queue.begin(); it != queue.end(); ++it) {
                if (it->id != id) continue;
                queue.erase(it);
                return;
            }
            // The transfer may have finished already; run() then finds no match and ignores the
            // number.
            cancelled.push_back(id);
        }
        if (multi) curl_multi_wakeup(multi);
    }

    // Only 200 to 299 counts as success. A 404 gives ok false, code 404 and "HTTP status 404"; a
    // transfer that broke off reports code 0, even if a status had arrived.
    void finish(Transfer* t, CURLcode result) {
        long code = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
        const bool ok = result == CURLE_OK && code >= 200 && code < 300;
        std::string error;
        if (result != CURLE_OK) {
            error = t->tooLarge ? "response too large"
                                : (t->error[0] ? t->error : curl_easy_strerror(result));
        } else if (!ok) {
            error = "HTTP status " + std::to_string(code);
        }
        post(generation, t->job.id, ok, result == CURLE_OK ? code : 0, std::move(t->body),
             std::move(t->header), std::move(error));
    }

    // Each round takes new work under the lock, applies cancels, starts jobs, lets curl progress,
    // reports what finished and then sleeps. The lock is not held during curl calls, so send() and
    // cancel() do not wait for the network.
    void run() {
        std::vector<std::unique_ptr<Transfer>> active;
        while (multi) {
            std::deque<Job> starting;
            std::vector<uint64_t> stop;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                stop.swap(cancelled);
                // With 6 transfers active and 5 jobs waiting, 2 are taken and 3 stay queued.
                while (!queue.empty() && active.size() + starting.size() < MAX_PARALLEL) {
                    starting.push_back(std::move(queue.front()));
                    queue.pop_front();
                }
            }
            for (uint64_t id : stop) {
                for (auto it = active.begin(); it != active.end(); ++it) {
                    if ((*it)->job.id != id) continue;
                    // Taken out of the multi handle before the erase, which destroys the easy
                    // handle.
                    curl_multi_remove_handle(multi, (*it)->easy);
                    active.erase(it);
                    break;
                }
            }
            for (Job& job : starting) {
                auto t = std::make_unique<Transfer>();
                t->job = std::move(job);
                if (!t->setUp() || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                    // A job that cannot start is answered too, or its request would stay in the
                    // in-flight map.
                    post(generation, t->job.id, false, 0, {}, {}, "cannot start the request");
                    continue;
                }
                active.push_back(std::move(t));
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                // Copied out now, because removing the handle below makes msg invalid.
                CURL* easy = msg->easy_handle;
                const CURLcode result = msg->data.result;
                for (auto it = active.begin(); it != active.end(); ++it) {
                    if ((*it)->easy != easy) continue;
                    curl_multi_remove_handle(multi, easy);
                    finish(it->get(), result);
                    active.erase(it);
                    break;
                }
            }
            // Returns on socket activity, on a wake-up or after at most a second.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Cancelled: nothing more is reported.
        for (auto& t : active) curl_multi_remove_handle(multi, t->easy);
    }
};

namespace {
void post(uint64_t generation, uint64_t id, bool ok, long code, std::vector<char> body,
          std::vector<char> header, std::string error) {
    // The director was made on the engine thread by send(); a worker never makes one, and an
    // answer that finds none (the engine was torn down) is dropped with its client.
    Director* director = Director::peekInstance();
    if (!director) return;
    director->runOnEngineThread([generation, id, ok, code, body = std::move(body),
                                 header = std::move(header), error = std::move(error)]() mutable {
        HttpClient::deliverAnswer(generation, id, ok, code, std::move(body), std::move(header),
                                  std::move(error));
    });
}
}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_client) g_client = new HttpClient();
    return g_client;
}

HttpClient* HttpClient::peekInstance() {
    return g_client;
}

void HttpClient::destroyInstance() {
    HttpClient* client = g_client;
    if (!client) return;
    // Forgotten first: releasing the requests below may run destructors that end the client
    // again.
    g_client = nullptr;
    delete client;
}

HttpClient::HttpClient() : m_generation(++g_generations) {
    initCurlOnce();
    m_worker = std::make_unique<Worker>(m_generation);
}

// The map is emptied by the swap before the releases, so destructors they run cannot change the
// map being walked.
HttpClient::~HttpClient() {
    m_worker.reset();  // joins the worker: no transfer runs after this
    std::map<uint64_t, HttpRequest*> dropped;
    dropped.swap(m_inFlight);
    for (auto& [id, request] : dropped) request->release();
}

// Returns a number for cancel(), or 0 for a null request. An unusable request gets a number too,
// and its failure takes the same path as any other answer.
uint64_t HttpClient::send(HttpRequest* request) {
    if (!request) return 0;
    Director::getInstance();  // answers come back through it
    request->retain();
    const uint64_t id = g_nextId++;
    // Recorded before anything is posted or queued, so that the answer finds its entry.
    m_inFlight[id] = request;
    const bool usable =
        !request->getUrl().empty() && (request->getRequestType() == HttpRequest::Type::GET ||
                                       request->getRequestType() == HttpRequest::Type::POST);
    if (!usable) {
        post(m_generation, id, false, 0, {}, {}, "unsupported request");
        return id;
    }
    Job job;
    job.id = id;
    job.url = request->getUrl();
    job.post = request->getRequestType() == HttpRequest::Type::POST;
    job.data = request->getRequestData();
    job.headers = request->getHeaders();
    job.connectMs = m_connectMs;
    job.readMs = m_readMs;
    job.maxBody = m_maxBody;
    // A request can only lower the limit: with 1000 for the client, 5000 stays 1000 and 200
    // becomes 200.
    if (request->getMaxResponseSize() > 0)
        job.maxBody = std::min(job.maxBody, request->getMaxResponseSize());
    m_worker->add(std::move(job));
    return id;
}

// No callback follows, even if the answer is already on its way: deliverAnswer() finds no entry
// for the number and drops it.
void HttpClient::cancel(uint64_t id) {
    auto it = m_inFlight.find(id);
    if (it == m_inFlight.end()) return;
    HttpRequest* request = it->second;
    m_inFlight.erase(it);
    m_worker->cancel(id);
    // Last: releasing may run destructors that send or cancel again.
    request->release();
}

void HttpClient::deliverAnswer(uint64_t generation, uint64_t id, bool ok, long code,
                               std::vector<char> body, std::vector<char> header,
                               std::string error) {
    HttpClient* client = g_client;
    // An answer of an ended client is dropped: its request was released when it ended.
    if (!client || client->m_generation != generation) return;
    auto it = client->m_inFlight.find(id);
    if (it == client->m_inFlight.end()) return;
    HttpRequest* request = it->second;
    // Removed before the callback runs, so cancelling this number from inside it does nothing.
    client->m_inFlight.erase(it);
    auto* response = new HttpResponse(request);
    request->release();  // the response holds it now
    response->setSucceed(ok);
    response->setResponseCode(code);
    response->setResponseData(std::move(body));
    response->setResponseHeader(std::move(header));
    response->setErrorBuffer(error);
    // The callback may end the client (and so free it): it gets the pointer it may use now.
    if (auto callback = request->getCallback()) callback(client, response);
    // A callback that wants the response for longer must retain it.
    response->release();
}

}  // namespace engine
