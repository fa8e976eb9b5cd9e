#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, run on its own thread for one test.
// Handlers that must hold an answer back wait on hold() until release() or the server stops,
// so that no test sleeps through a time-out.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LocalHttpServer {
  public:
    httplib::Server server;

    LocalHttpServer() = default;
    ~LocalHttpServer() { stop(); }

    // Call after the handlers are set.
    bool start() {
        m_port = server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) return false;
        m_thread = std::thread([this] { server.listen_after_bind(); });
        // The socket listens already; a first request is answered once the accept loop runs,
        // after which stop() reaches it.
        httplib::Client probe("127.0.0.1", m_port);
        probe.set_connection_timeout(10);
        probe.Get("/.ready");
        return server.is_running();
    }

    void stop() {
        release();
        if (m_thread.joinable()) {
            server.stop();
            m_thread.join();
        }
    }

    int port() const { return m_port; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // Blocks a handler until release() (at most 10 s, so a broken test cannot hang).
    void hold() {
        ++m_held;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(10), [this] { return m_released; });
    }
    int heldCount() const { return m_held; }
    void release() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_cv.notify_all();
    }

  private:
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
    std::atomic<int> m_held{0};
};

}  // namespace testsupport
