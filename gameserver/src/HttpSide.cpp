#include "gameserver/HttpSide.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gameserver/SharePage.h"
#include "util/MD5Run.h"

namespace gameserver {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxBody = 1u << 20;

bool readFile(const fs::path& p, std::string& out) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

bool writeFile(const fs::path& p, const std::string& data) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    const fs::path tmp = p.string() + ".part";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f << data;
        if (!f) return false;
    }
    fs::rename(tmp, p, ec);
    return !ec;
}

std::string md5Hex(const std::string& data) {
    MD5_CTX ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, reinterpret_cast<const unsigned char*>(data.data()),
              static_cast<unsigned int>(data.size()));
    unsigned char digest[16];
    MD5Final(digest, &ctx);
    std::string hex = bytesToHexString(digest, 16);
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

bool isMd5Name(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A name for a stored post: the time and a counter, never anything from the request.
std::string stampName() {
    static std::atomic<unsigned> counter{0};
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return std::to_string(ms) + "-" + std::to_string(counter++) + ".txt";
}

}  // namespace

bool HttpSide::SafeName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

HttpSide::HttpSide(std::string dataDir) : m_dir(std::move(dataDir)) {}

HttpSide::~HttpSide() {
    Stop();
}

bool HttpSide::Start(uint16_t port) {
    if (m_http) return true;
    m_http = std::make_unique<httplib::Server>();
    httplib::Server& http = *m_http;
    http.set_payload_max_length(kMaxBody);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    const fs::path dir = m_dir;

    http.Get(R"(/head/([^/]+))", [dir](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        std::string body;
        if (!SafeName(name) || !readFile(dir / "head" / name, body)) {
            res.status = 404;
            return;
        }
        const bool png = name.size() > 4 && name.substr(name.size() - 4) == ".png";
        res.set_content(body, png ? "image/png" : "image/jpeg");
    });
    http.Get("/UpdateGame.xml", [dir](const httplib::Request&, httplib::Response& res) {
        std::string body;
        if (!readFile(dir / "UpdateGame.xml", body)) {
            res.status = 404;
            return;
        }
        res.set_content(body, "text/xml");
    });
    http.Get("/UpdateGame.md5", [dir](const httplib::Request&, httplib::Response& res) {
        std::string body;
        if (!readFile(dir / "UpdateGame.md5", body)) {
            std::string xml;
            if (!readFile(dir / "UpdateGame.xml", xml)) {
                res.status = 404;
                return;
            }
            body = md5Hex(xml);
        }
        res.set_content(body, "text/plain");
    });
    // The game posts its replay documents to the upload address of its settings, which on
    // this server is either path.
    const auto upload = [dir](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.get_param_value("filename");
        const std::string type = req.get_param_value("filetype");
        if (!isMd5Name(name) || type != "1" || req.body.empty()) {
            res.status = 400;
            res.set_content("ERROR", "text/plain");
            return;
        }
        if (!writeFile(dir / "replays" / (name + ".json"), req.body)) {
            res.status = 500;
            res.set_content("ERROR", "text/plain");
            return;
        }
        res.set_content("OK", "text/plain");
    };
    http.Post("/upload", upload);
    http.Post("/cgi-bin/zorodari/uploadcgi", upload);
    // The page a share link opens: it draws the board and steps through the stored document.
    http.Get("/ZorOdariH5/index.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kSharePage, "text/html; charset=utf-8");
    });
    http.Get("/share", [dir](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.get_param_value("file");
        std::string body;
        if (!isMd5Name(name) || !readFile(dir / "replays" / (name + ".json"), body)) {
            res.status = 404;
            return;
        }
        res.set_content(body, "application/json");
    });
    http.Post("/cgi-bin/addpost", [dir](const httplib::Request& req, httplib::Response& res) {
        if (req.body.empty() || !writeFile(dir / "feedback" / stampName(), req.body)) {
            res.status = 400;
            return;
        }
        res.set_content("OK", "text/plain");
    });
    http.Post("/log", [dir](const httplib::Request& req, httplib::Response& res) {
        if (req.body.empty() || !writeFile(dir / "logs" / stampName(), req.body)) {
            res.status = 400;
            return;
        }
        res.set_content("OK", "text/plain");
    });

    if (port == 0) {
        const int bound = http.bind_to_any_port("127.0.0.1");
        if (bound <= 0) {
            m_http.reset();
            return false;
        }
        m_port = static_cast<uint16_t>(bound);
    } else {
        if (!http.bind_to_port("127.0.0.1", port)) {
            m_http.reset();
            return false;
        }
        m_port = port;
    }
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    return true;
}

void HttpSide::Stop() {
    if (!m_http) return;
    m_http->stop();
    if (m_thread.joinable()) m_thread.join();
    m_http.reset();
}

}  // namespace gameserver
