#pragma once
// The HTTP side of the local game server, beside the game protocol in the same process:
//   GET  /head/<name>                  a head picture from <data>/head/
//   GET  /UpdateGame.xml, /UpdateGame.md5   the update document and its MD5 (made when missing)
//   POST /upload?filename=<md5>&filetype=1  a replay document (answer "OK"; also under
//        /cgi-bin/zorodari/uploadcgi); GET /share?file=<md5> the stored document
//   GET  /ZorOdariH5/index.html?file=<md5>  the share page that draws and steps through it
//   POST /cgi-bin/addpost              a feedback post
//   POST /log                          a log report
// Every name that comes from outside is checked against a plain file-name pattern, so that no
// request reaches a file outside the data folder; bodies are bounded while they are read
// (chunked or not); feedback and log posts have a quota per account and each folder a total
// cap; a stored replay is never replaced by another document.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace gameserver {

struct HttpLimits {
    size_t maxBody = 1u << 20;
    // Feedback and log posts of one account (the account line of a feedback post, else the
    // sender's address) within one window.
    int postsPerAccount = 20;
    int64_t windowSeconds = 3600;
    // Files kept in each of "replays", "feedback" and "logs"; past it, posts are refused.
    size_t maxStored = 2000;
};

class HttpSide {
  public:
    explicit HttpSide(std::string dataDir, HttpLimits limits = HttpLimits());
    ~HttpSide();
    HttpSide(const HttpSide&) = delete;
    HttpSide& operator=(const HttpSide&) = delete;

    // Listens on 127.0.0.1 (port 0: an ephemeral one) and serves on a thread of its own.
    bool Start(uint16_t port);
    void Stop();
    uint16_t Port() const { return m_port; }

    // A file name we serve or store: letters, digits, '.', '_' and '-', not starting with '.',
    // at most 128 characters.
    static bool SafeName(const std::string& name);

  private:
    // Counts one post of account; false when its quota for the window is used up.
    bool TakeQuota(const std::string& account);

    std::string m_dir;
    HttpLimits m_limits;
    std::mutex m_mu;  // the handlers run on the server's worker threads
    std::map<std::string, std::deque<int64_t>> m_posts;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    uint16_t m_port = 0;
};

}  // namespace gameserver
