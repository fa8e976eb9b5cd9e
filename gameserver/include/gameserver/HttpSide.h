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
// request reaches a file outside the data folder; bodies are bounded.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace gameserver {

class HttpSide {
  public:
    explicit HttpSide(std::string dataDir);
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
    std::string m_dir;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    uint16_t m_port = 0;
};

}  // namespace gameserver
