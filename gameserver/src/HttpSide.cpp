#include "gameserver/HttpSide.h"

#include <httplib.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gameserver/SharePage.h"
#include "util/MD5Run.h"

namespace gameserver {

namespace fs = std::filesystem;

namespace {

// Reads a request body through its reader, chunked or not, and gives up as soon as it
// passes max bytes: nothing more of it is taken in.
enum class BodyRead { kOk, kTooLarge, kBroken };
BodyRead readBounded(const httplib::ContentReader& reader, size_t max, std::string& body) {
    body.clear();
    bool tooLarge = false;
    const bool ok = reader([&](const char* data, size_t len) {
        if (len > max - body.size()) {
            tooLarge = true;
            return false;
        }
        body.append(data, len);
        return true;
    });
    if (tooLarge) return BodyRead::kTooLarge;
    return ok ? BodyRead::kOk : BodyRead::kBroken;
}

// Whether a body was read whole; answers the request when it was not.
bool takeBody(const httplib::ContentReader& reader, size_t max, std::string& body,
              httplib::Response& res) {
    const BodyRead r = readBounded(reader, max, body);
    if (r == BodyRead::kOk) return true;
    // A length past the bound is refused by the reader itself, which says so in the status.
    res.status = r == BodyRead::kTooLarge || res.status == 413 ? 413 : 400;
    // The rest of the body was never read: the connection cannot carry another request.
    res.set_header("Connection", "close");
    res.set_content("ERROR", "text/plain");
    return false;
}

// A form field's value with its %XX escapes (and "+" for a space) decoded.
std::string formDecode(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The decoded value of the form field name in a form body; empty when it has none.
std::string formField(const std::string& body, const std::string& name) {
    size_t at = 0;
    while (at <= body.size()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(at, end - at);
        if (pair.compare(0, name.size() + 1, name + "=") == 0)
            return formDecode(pair.substr(name.size() + 1));
        at = end + 1;
    }
    return std::string();
}

// The account a feedback post names in its account line ("SV:", "PIM:" or "GUEST:" and the
// uin), read from its decoded text field; empty when it names none.
std::string feedbackAccount(const std::string& form) {
    const std::string body = formField(form, "text");
    for (const char* kind : {"SV:", "PIM:", "GUEST:"}) {
        size_t at = 0;
        while ((at = body.find(kind, at)) != std::string::npos) {
            size_t end = at + std::strlen(kind);
            size_t digits = end;
            while (digits < body.size() && digits - end < 10 &&
                   std::isdigit(static_cast<unsigned char>(body[digits])))
                ++digits;
            if (digits > end) return body.substr(at, digits - at);
            at = end;
        }
    }
    return std::string();
}

size_t filesIn(const fs::path& dir) {
    std::error_code ec;
    size_t n = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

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

HttpSide::HttpSide(std::string dataDir, HttpLimits limits)
    : m_dir(std::move(dataDir)), m_limits(limits) {}

bool HttpSide::TakeQuota(const std::string& account) {
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    std::lock_guard<std::mutex> lock(m_mu);
    // Forget accounts whose window has passed, so that the table stays small.
    for (auto it = m_posts.begin(); it != m_posts.end();) {
        auto& times = it->second;
        while (!times.empty() && now - times.front() >= m_limits.windowSeconds) times.pop_front();
        it = times.empty() ? m_posts.erase(it) : std::next(it);
    }
    auto& times = m_posts[account];
    if (static_cast<int>(times.size()) >= m_limits.postsPerAccount) return false;
    times.push_back(now);
    return true;
}

HttpSide::~HttpSide() {
    Stop();
}

bool HttpSide::Start(uint16_t port) {
    if (m_http) return true;
    m_http = std::make_unique<httplib::Server>();
    httplib::Server& http = *m_http;
    const HttpLimits limits = m_limits;
    http.set_payload_max_length(limits.maxBody);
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
    const auto upload = [dir, limits](const httplib::Request& req, httplib::Response& res,
                                      const httplib::ContentReader& reader) {
        std::string body;
        if (!takeBody(reader, limits.maxBody, body, res)) return;
        const std::string name = req.get_param_value("filename");
        const std::string type = req.get_param_value("filetype");
        if (!isMd5Name(name) || type != "1" || body.empty()) {
            res.status = 400;
            res.set_content("ERROR", "text/plain");
            return;
        }
        // The upload carries no account: a stored replay stays the one first uploaded under
        // its name (the name is made from the uploader's own identity); the same document
        // again is taken, another one is refused.
        const fs::path target = dir / "replays" / (name + ".json");
        std::string stored;
        if (readFile(target, stored)) {
            if (stored == body) {
                res.set_content("OK", "text/plain");
            } else {
                res.status = 409;
                res.set_content("ERROR", "text/plain");
            }
            return;
        }
        if (filesIn(dir / "replays") >= limits.maxStored || !writeFile(target, body)) {
            res.status = 507;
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
    // Feedback and log posts: the account's quota first, then the folder's cap.
    auto storePost = [this, dir, limits](const std::string& folder, const std::string& account,
                                         const std::string& body, httplib::Response& res) {
        if (body.empty()) {
            res.status = 400;
            return;
        }
        if (!TakeQuota(folder + "/" + account)) {
            res.status = 429;
            res.set_content("ERROR", "text/plain");
            return;
        }
        if (filesIn(dir / folder) >= limits.maxStored) {
            res.status = 507;
            res.set_content("ERROR", "text/plain");
            return;
        }
        if (!writeFile(dir / folder / stampName(), body)) {
            res.status = 500;
            return;
        }
        res.set_content("OK", "text/plain");
    };
    http.Post("/cgi-bin/addpost",
              [storePost, limits](const httplib::Request& req, httplib::Response& res,
                                  const httplib::ContentReader& reader) {
                  std::string body;
                  if (!takeBody(reader, limits.maxBody, body, res)) return;
                  std::string account = feedbackAccount(body);
                  if (account.empty()) account = "address:" + req.remote_addr;
                  storePost("feedback", account, body, res);
              });
    http.Post("/log", [storePost, limits](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& reader) {
        std::string body;
        if (!takeBody(reader, limits.maxBody, body, res)) return;
        storePost("logs", "address:" + req.remote_addr, body, res);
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
