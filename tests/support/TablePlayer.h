#pragma once
// A player of the online table on a desktop host run by a test or a benchmark: the host logs in
// through the first messenger's button, sits down in the ten-minute room and plays plies by the
// arrows and confirm, tracking where its board cursor stands. Every wait is for a line of the
// host's log, with a generous bound: the machine may be loaded.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "board/RemoteKey.h"
#include "engine/TextureCache.h"

namespace zorotest {

constexpr double kHostBound = 90;  // seconds for any one event of a host

struct Point {
    int x, y;  // files 1-9 and ranks 1-10 of the game's own frame, red on ranks 1 to 4
};
struct Ply {
    Point from, to;
};
// A point of the 1400 x 800 design, y up from the bottom left: where a finger taps.
struct DesignPoint {
    int x, y;
};
// The chat panel's text field, and its send button once the panel has risen for the keyboard
// (the chat layout's panel stands at 250, -480 in its scene, which is at y 499 when shown and
// at y 600 with the keyboard up; both widgets are centred on their points).
constexpr DesignPoint kChatField{615, 439};
constexpr DesignPoint kChatSendRaised{1050, 540};
// The login screen's first messenger button, and a table's chat button.
constexpr DesignPoint kMessengerLogin{1010, 402};
constexpr DesignPoint kTableChat{190, 190};

// One player: a host, the board cursor it was sent to, and its colour in the running game.
class Player {
  public:
    // program: the desktop host; the host's data folder and shots go under root/name. The
    // platform account is "open-" + name unless openId names another (one account on two
    // boxes).
    Player(std::string program, std::string name, std::string root, std::string port,
           std::string openId = {})
        : m_program(std::move(program)),
          m_name(std::move(name)),
          m_root(std::move(root)),
          m_port(std::move(port)),
          m_openId(openId.empty() ? "open-" + m_name : std::move(openId)) {}

    // The host, logged in through the first messenger's button (timed keys of the splash and
    // the login screen, unless timedLogin is false); the rest comes from the test. env: more
    // variables for the host.
    bool start(std::vector<std::string> env = {}, bool timedLogin = true) {
        m_host = std::make_unique<HostProcess>();
        env.insert(env.end(), {"ZORO_LOG=1", "ZORO_CHECK_JNI=1"});
        std::vector<std::string> args = {
            "--headless", "--stdin", "--seconds", "1200",   "--host",
            "127.0.0.1",  "--port",  m_port,      "--data", m_root + "/" + m_name,
            "--open-id",  m_openId};
        if (timedLogin) args.insert(args.end(), {"--keys", "20@3.0,23@3.3"});
        return m_host->start(m_program, std::move(args), env);
    }
    HostProcess& host() { return *m_host; }
    const std::string& name() const { return m_name; }

    void keys(std::initializer_list<int> codes) {
        for (int k : codes) m_host->send(std::to_string(k));
    }
    bool waitFor(const std::string& text, size_t from = 0) {
        return m_host->waitFor(text, kHostBound, from) >= 0;
    }

    // The lobby's notice and online button, the ten-minute room, and the begin button once
    // the seat is taken (focus starts on the change-table button, begin is to its right).
    bool sitAndBegin() {
        if (!waitFor("lobby drawn")) return false;
        keys({RemoteKey::Ok, RemoteKey::Ok});
        if (!waitFor("zone list drawn")) return false;
        keys({RemoteKey::Down, RemoteKey::Down, RemoteKey::Ok});
        if (!waitFor("NetGameScene: seated")) return false;
        keys({RemoteKey::Right, RemoteKey::Ok});
        return true;
    }
    // After the game begins: my colour and the cursor on its first square.
    bool gameBegan(size_t from) {
        const int i = m_host->waitFor("game begins", kHostBound, from);
        if (i < 0) return false;
        red = m_host->line(static_cast<size_t>(i)).find("I open") != std::string::npos;
        m_cursor = {1, 1};
        m_turnFrom = static_cast<size_t>(i);
        return true;
    }
    // The screen square of a point: each player sees his own men at the bottom.
    Point screen(Point p) const { return red ? p : Point{10 - p.x, 11 - p.y}; }

    // Plays a ply by the arrows and confirm once the board takes my input (after the opening,
    // or once the opponent's move has landed); the keys go again if the move was not sent.
    bool play(const Ply& ply) {
        const int turn = m_host->waitFor("my turn: the board takes input", kHostBound, m_turnFrom);
        if (turn < 0) return false;
        m_turnFrom = static_cast<size_t>(turn) + 1;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const size_t from = m_host->lineCount();
            walkTo(screen(ply.from));
            keys({RemoteKey::Ok});
            walkTo(screen(ply.to));
            lastKeyAt = HostProcess::Clock::now();
            keys({RemoteKey::Ok});
            if (m_host->waitFor("my move sent", attempt < 2 ? 10 : kHostBound, from) >= 0)
                return true;
        }
        return false;
    }
    // Common phrase `index` (0-based) through the chat panel, while the game runs and the board
    // has the focus: the cursor goes to the left file, one more Left reaches the chat button,
    // and the board has the focus again (the cursor where it was) once the panel is gone.
    bool sendPhrase(int index) {
        walkTo({1, m_cursor.y});
        keys({RemoteKey::Left, RemoteKey::Ok});
        // The panel takes the keys once it is drawn.
        if (shot("chat-open").empty()) return false;
        const size_t from = m_host->lineCount();
        for (int i = 0; i < index; ++i) keys({RemoteKey::Down});
        keys({RemoteKey::Ok});
        if (!waitFor("chat panel closed", from)) return false;
        keys({RemoteKey::Right});
        return true;
    }

    // A line typed through the chat panel, as a finger and the box's keyboard do it: the panel
    // opened as for a phrase, a tap on its text field (the panel rises for the keyboard), the
    // text, and a tap on the send button; the board has the focus again once the panel is gone.
    bool sendText(const std::string& text) {
        walkTo({1, m_cursor.y});
        const size_t opened = m_host->lineCount();
        keys({RemoteKey::Left, RemoteKey::Ok});
        // Touched only once it has slid in and is drawn there.
        if (!waitFor("chat panel in place: y 499", opened)) return false;
        if (shot("chat-text-open").empty()) return false;
        const size_t tapped = m_host->lineCount();
        tap(kChatField);
        if (!waitFor("chat panel in place: y 600", tapped)) return false;
        if (shot("chat-text-raised").empty()) return false;
        const size_t from = m_host->lineCount();
        m_host->send("text " + text);
        tap(kChatSendRaised);
        if (!waitFor("chat panel closed", from)) return false;
        keys({RemoteKey::Right});
        return true;
    }
    // A finger's tap at a design point (y up, from the bottom left).
    void tap(DesignPoint design) {
        m_host->send("tap " + std::to_string(design.x) + " " + std::to_string(design.y));
    }

    // From the lobby, the watch button of friend row `row` (1-based) of the friends list: the
    // host is seated as a spectator and its table is drawn.
    bool watchFriend(int row) {
        if (!waitFor("lobby drawn")) return false;
        // The remote-control notice comes a frame after the lobby: OK closes it.
        if (shot("lobby").empty()) return false;
        keys({RemoteKey::Ok});
        if (!waitFor("friends list filled")) return false;
        if (shot("friends").empty()) return false;
        // Left from the online button: the first row's watch button.
        keys({RemoteKey::Left});
        for (int i = 1; i < row; ++i) keys({RemoteKey::Down});
        keys({RemoteKey::Ok});
        return waitFor("spectator table drawn");
    }

    // Shots until one shows what done looks for (a move's slide has ended), at most ten.
    template <typename Pred>
    engine::PixelData shotUntil(const std::string& label, Pred done) {
        engine::PixelData p;
        for (int i = 0; i < 10; ++i) {
            p = shot(label + std::to_string(i));
            if (p.empty() || done(p)) break;
        }
        return p;
    }
    // A shot, once the host says it is written.
    engine::PixelData shot(const std::string& label) {
        const std::string path = m_root + "/" + m_name + "-" + label + ".png";
        const size_t from = m_host->lineCount();
        m_host->send("shot " + path);
        engine::PixelData p;
        if (m_host->waitFor("shot saved " + path, kHostBound, from) >= 0)
            engine::TextureCache::loadPixels(path, p);
        return p;
    }

    bool red = false;
    // When the last key of the last ply was sent.
    HostProcess::Clock::time_point lastKeyAt{};

  private:
    void walkTo(Point to) {
        while (m_cursor.x < to.x) keys({RemoteKey::Right}), ++m_cursor.x;
        while (m_cursor.x > to.x) keys({RemoteKey::Left}), --m_cursor.x;
        while (m_cursor.y < to.y) keys({RemoteKey::Up}), ++m_cursor.y;
        while (m_cursor.y > to.y) keys({RemoteKey::Down}), --m_cursor.y;
    }

    std::string m_program, m_name, m_root, m_port, m_openId;
    std::unique_ptr<HostProcess> m_host;
    Point m_cursor{1, 1};
    size_t m_turnFrom = 0;
};

}  // namespace zorotest
