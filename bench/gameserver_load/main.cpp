// Load tool of the local game server. Starts the server program (or uses a running one),
// logs in N clients that each say hello every second, seats 2 x T of them at T tables that play
// a move a second, and reports the reply latency (p50, p99) of hellos and moves and the
// server's resident memory.
//   gameserver_load [--clients 1000] [--tables 100] [--seconds 30] [--server PATH]
//                   [--port N --pid PID]   (a running server instead of a started one)
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gameserver/Frame.h"
#include "gameserver/GameProtocol.h"
#include "gameserver/ZoneServer.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariPlayProto.h"
#include "wire/ZorOdariZoneProto.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the server
// inherits the tool's environment.
extern char** environ;

namespace {

using gameserver::Bytes;
using Clock = std::chrono::steady_clock;

// Steady clock, so a change of the system time can't distort a latency. The values mean something
// only as differences.
int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

Bytes toBytes(const nuv::KroOutput& out) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(out.getBuffer());
    return Bytes(p, p + out.getLength());
}

// Used for both the started server's --sdk-secret and the login tokens, which have to agree; a
// server chosen with --port needs the same secret.
const char kSecret[] = "load-tool-secret";

// One simulated player. It starts without a key, gets uin and key from the login reply, then a
// seat and table from the sit reply, and after that its turns follow the game events. onPacket
// changes this state as replies come in; the main loop reads it to decide what is due.
struct Client {
    int fd = -1;
    int index = 0;
    std::string openId;
    unsigned int uin = 0;
    std::string key;
    bool loggedIn = false;
    gameserver::FrameReader reader;
    // Frames not yet taken by the socket, in sending order; queueFrame appends and flush removes
    // from the front.
    Bytes out;
    int64_t helloSent = 0;  // waiting for the hello reply since (us), 0: none
    int64_t nextHello = 0;
    // table play
    int table = -1;  // index of the table pair, -1: only hellos
    int seat = -1;
    int tableId = 0;
    bool red = false;
    bool turned = false;  // points travel turned in a game seat 0 opened
    bool myTurn = false;
    int moveCount = 0;  // own moves this game
    int64_t moveSent = 0;
    int64_t nextMove = 0;
    bool sat = false;
};

// Latencies in microseconds, converted to milliseconds only when printed.
std::vector<int64_t> g_helloLat, g_moveLat;
int g_games = 0;

// Wraps a body in the package envelope and appends it to c.out; nothing is sent until flush.
// Bodies go plain while there is no session key, and for the three listed commands even after
// login. Flag 1 marks an enciphered body, the same bit onPacket tests on replies.
void queueFrame(Client& c, int cmd, const Bytes& body) {
    const bool plain = c.key.empty() || cmd == 85000 || cmd == 85001 || cmd == 85018;
    ZorOdariCommProto::TPackage pkg;
    pkg.iVersion = 27;
    pkg.iAccountType = 1;
    pkg.uUin = c.uin;
    pkg.sOpenID = c.openId;
    pkg.iPlatform = 10002;
    pkg.iFlag = plain ? 0 : 1;
    pkg.stMsg.stHead.iCmd = cmd;
    const Bytes payload = plain ? body : gameserver::GameProtocol::Encipher(body, c.key);
    pkg.stMsg.vecBody.assign(payload.begin(), payload.end());
    nuv::KroOutput o;
    pkg.writeTo(o);
    const Bytes f = gameserver::EncodeFrame(toBytes(o));
    c.out.insert(c.out.end(), f.begin(), f.end());
}

// The socket doesn't block, so send may take part of the data: of 500 bytes with 300 accepted, 200
// stay at the front. The main loop calls again while anything is left. MSG_NOSIGNAL keeps a closed
// connection from ending the tool with SIGPIPE.
void flush(Client& c) {
    while (!c.out.empty()) {
        ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        c.out.erase(c.out.begin(), c.out.begin() + n);
    }
}

// Plays the next scripted move. An even moveCount steps the rook out and an odd one brings it
// back, so the count must rise by exactly one per move or the rook would start from the wrong
// point.
void sendMove(Client& c) {
    // Rooks back and forth: red (1,1)-(1,2), black (1,10)-(1,9); nothing is ever attacked.
    const bool out = c.moveCount % 2 == 0;
    tagPOINT from = c.red ? tagPOINT{1, out ? 1 : 2} : tagPOINT{1, out ? 10 : 9};
    tagPOINT to = c.red ? tagPOINT{1, out ? 2 : 1} : tagPOINT{1, out ? 9 : 10};
    // Turns the 9 by 10 board by half: red's first move (1,1)-(1,2) becomes (9,10)-(9,9), and
    // black's (1,10)-(1,9) becomes (9,1)-(9,2).
    if (c.turned) {
        from = {10 - from.x, 11 - from.y};
        to = {10 - to.x, 11 - to.y};
    }
    Bytes m(16, 0);
    m[0] = 17;
    m[1] = static_cast<uint8_t>(c.seat);
    m[4] = 8;
    m[8] = 8;
    m[11] = 255;
    // Coordinates lie between 1 and 10, so each fits its byte.
    m[12] = static_cast<uint8_t>(from.x);
    m[13] = static_cast<uint8_t>(from.y);
    m[14] = static_cast<uint8_t>(to.x);
    m[15] = static_cast<uint8_t>(to.y);
    nuv::KroOutput o;
    o.write(static_cast<short>(17), 0);
    o.write(static_cast<short>(c.tableId), 1);
    o.write(static_cast<short>(0), 2);
    o.write(static_cast<short>(c.seat), 3);
    o.write(std::vector<char>(m.begin(), m.end()), 4);
    queueFrame(c, 86004, toBytes(o));
    // Timing starts when the move is queued, so any wait in c.out counts towards the latency.
    // Clearing myTurn stops the main loop from moving again before the opponent has answered.
    c.moveSent = nowUs();
    c.myTurn = false;
    ++c.moveCount;
}

// Queues just the sit request; the ready message follows from onPacket once the reply has brought
// seat and table.
void sitAndReady(Client& c) {
    ZorOdariZoneProto::TRequestSitDown rq;
    rq.shZoneID = 1;
    rq.shMode = 1;
    nuv::KroOutput o;
    rq.writeTo(o);
    queueFrame(c, 86001, toBytes(o));
}

// Sent after sitting down and again after each finished game, which keeps the table playing until
// time runs out.
void ready(Client& c) {
    nuv::KroOutput o;
    o.write(0, 0);
    queueFrame(c, 86003, toBytes(o));
}

// Handles one complete frame: opens the envelope, deciphers the body if flagged, then acts on the
// command. A body that doesn't decipher is dropped. Reading malformed data may throw; the main
// loop catches that per frame.
void onPacket(Client& c, const Bytes& frame) {
    nuv::KroInput in(frame.data(), static_cast<unsigned>(frame.size()));
    ZorOdariCommProto::TPackage pkg;
    pkg.readFrom(in);
    Bytes body(pkg.stMsg.vecBody.begin(), pkg.stMsg.vecBody.end());
    if (pkg.iFlag & 1) {
        Bytes plain;
        if (!gameserver::GameProtocol::Decipher(body, c.key, plain)) return;
        body = plain;
    }
    nuv::KroInput bin(body.data(), static_cast<unsigned>(body.size()));
    // Taken before the reply is interpreted, and used both to end latencies and to schedule what
    // comes next.
    const int64_t t = nowUs();
    switch (pkg.stMsg.stHead.iCmd) {
        case 85001: {
            ZorOdariZoneProto::TResponseLogin r;
            r.readFrom(bin);
            if (r.iResult != 0) {
                std::fprintf(stderr, "login %d refused: %d\n", c.index, r.iResult);
                return;
            }
            // The uin has to be stored first, because the session key arrives enciphered under a
            // key made from it. Once c.key is filled, queueFrame enciphers the later commands.
            c.uin = r.uUin;
            Bytes wrapped(r.sSessionKey.begin(), r.sSessionKey.end()), key;
            gameserver::GameProtocol::Decipher(wrapped, gameserver::GameProtocol::UinKey(c.uin),
                                               key);
            c.key.assign(key.begin(), key.end());
            c.loggedIn = true;
            // Spreads the first hellos over a second so they don't arrive as one burst: client 250
            // starts 1.25 s after its login reply.
            c.nextHello = t + 1000000 + (c.index % 1000) * 1000;
            break;
        }
        case 85000:
            if (c.helloSent) g_helloLat.push_back(t - c.helloSent);
            c.helloSent = 0;
            break;
        case 86001: {
            ZorOdariZoneProto::TResponseSitDown r;
            r.readFrom(bin);
            c.seat = r.shSeatID;
            c.tableId = r.shTableID;
            c.sat = true;
            ready(c);
            break;
        }
        case 86005: {
            ZorOdariPlayProto::TGameEvent ev;
            ev.readFrom(bin);
            const Bytes r(ev.vecData.begin(), ev.vecData.end());
            // The first byte selects the kind of event, so an empty one can't be looked at; the
            // size checks below likewise guard the later bytes.
            if (r.empty()) break;
            if (r[0] == 63 && r.size() >= 16) {
                // Byte 12 names the seat that plays red. If it is 0, both clients turn their
                // coordinates, and seat 0 makes the first move.
                const int first = r[12];
                c.red = first == c.seat;
                c.turned = first == 0;
                c.moveCount = 0;
                // Red opens after a delay of 1 to 2 s set by its table: for table 3, 3 * 7919 %
                // 1000 is 757, so 1.757 s. As 7919 shares no factor with 1000, a thousand tables
                // in a row get different delays.
                c.myTurn = c.red;
                // Tables spread over the second, as players' moves are.
                c.nextMove = t + 1000000 + (c.table * 7919 % 1000) * 1000;
            } else if (r[0] == 49 && r.size() >= 20) {
                // A move result names the seat that moved. One's own closes the latency
                // measurement; the other player's passes the turn, with a second's pause before
                // answering. The signed cast lets a negative seat compare correctly.
                if (static_cast<int8_t>(r[1]) == c.seat) {
                    if (c.moveSent) g_moveLat.push_back(t - c.moveSent);
                    c.moveSent = 0;
                } else {
                    c.myTurn = true;
                    c.nextMove = t + 1000000;
                }
            } else if (r[0] == 65 || r[0] == 109) {
                c.myTurn = false;
                // Counted at seat 0 alone, so a game reported to both players counts once.
                if (c.seat == 0) ++g_games;
                ready(c);
            }
            break;
        }
        default:
            break;
    }
}

// Reads the VmRSS line of Linux's process status, in KiB; atol skips the blanks after the
// six-character label. Gives 0 when the process or the line isn't there.
long rssKb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Takes a copy because it sorts. The index is cut down, not interpolated: for 5 samples p50 is
// index 2, and for 50 samples p99 is index 49. The min keeps p = 1 inside the vector, and no
// samples give 0.
int64_t percentile(std::vector<int64_t> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

// Runs in one thread: options, server start if no port was given, blocking connects with a queued
// login each, then a timed loop that reads replies, seats the players once and sends whatever is
// due. The report and the clean-up come after the loop.
int main(int argc, char** argv) {
    int clients = 1000, tables = 100, seconds = 30, port = 0;
    pid_t pid = 0;
    std::string serverPath = ZORO_LOCAL_GAMESERVER;
    // Options come in pairs of name and value; a last name without a value is passed over.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--clients")
            clients = std::atoi(argv[i + 1]);
        else if (a == "--tables")
            tables = std::atoi(argv[i + 1]);
        else if (a == "--seconds")
            seconds = std::atoi(argv[i + 1]);
        else if (a == "--server")
            serverPath = argv[i + 1];
        else if (a == "--port")
            port = std::atoi(argv[i + 1]);
        else if (a == "--pid")
            pid = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    // A table needs two clients, so 150 clients allow 75 tables at most.
    tables = std::min(tables, clients / 2);
    // Each client takes a descriptor, and the usual soft limit is too low for a thousand or more.
    // Raised before the spawn, so the started server inherits it.
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0) {
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
    }
    std::string dataDir;
    bool started = false;
    if (port == 0) {
        char tmpl[] = "/tmp/zoro_load_XXXXXX";
        if (!mkdtemp(tmpl)) return 1;
        dataDir = tmpl;
        int fds[2];
        if (pipe(fds) != 0) return 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server's standard output goes into the pipe, from which its port is read below.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> args = {
            serverPath,  "--port",       "0",     "--http-port", "0",    "--data", dataDir,
            "--no-bots", "--sdk-secret", kSecret, "--log-level", "error"};
        // These pointers lead into the strings of args, which must stay unchanged until the spawn;
        // the null ends the list.
        std::vector<char*> av;
        for (auto& s : args) av.push_back(s.data());
        av.push_back(nullptr);
        if (posix_spawn(&pid, serverPath.c_str(), &actions, nullptr, av.data(), environ) != 0) {
            std::fprintf(stderr, "cannot start %s\n", serverPath.c_str());
            return 1;
        }
        // With the tool's own write end closed, read reports end of file if the server exits
        // early, and the wait below ends.
        close(fds[1]);
        std::string line;
        char ch;
        pollfd pfd{fds[0], POLLIN, 0};
        // Reads one byte at a time up to the first newline, waiting at most 10 s for each.
        while (line.find('\n') == std::string::npos && poll(&pfd, 1, 10000) > 0 &&
               read(fds[0], &ch, 1) == 1)
            line += ch;
        // The port follows the last colon: a line ending in ":4711" gives 4711. Without a colon
        // npos + 1 wraps to 0 and the whole line is parsed; text without a leading number gives 0,
        // which ends the run.
        port = std::atoi(line.c_str() + line.rfind(':') + 1);
        started = true;
        if (port <= 0) return 1;
    }

    const int ep = epoll_create1(0);
    // Sized once; epoll carries the index into this vector.
    std::vector<Client> cs(static_cast<size_t>(clients));
    for (int i = 0; i < clients; ++i) {
        Client& c = cs[static_cast<size_t>(i)];
        c.index = i;
        c.openId = "load-" + std::to_string(i);
        // Neighbours share a table: clients 4 and 5 get table 2. Those past the first 2 x T say
        // only hello.
        c.table = i < tables * 2 ? i / 2 : -1;
        c.fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(c.fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
            std::fprintf(stderr, "connect %d failed\n", i);
            return 1;
        }
        int on = 1;
        // Without this, Nagle's algorithm could hold small frames back and add to the measured
        // latency.
        setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        // Switched after connect, so that connecting may simply block.
        fcntl(c.fd, F_SETFL, fcntl(c.fd, F_GETFL, 0) | O_NONBLOCK);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u32 = static_cast<uint32_t>(i);
        epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &ev);
        nuv::KroOutput o;
        o.write(27, 0);
        o.write(gameserver::SdkToken(c.openId, kSecret), 1);
        queueFrame(c, 85001, toBytes(o));
        flush(c);
    }

    const int64_t start = nowUs();
    const int64_t end = start + static_cast<int64_t>(seconds) * 1000000;
    long maxRss = 0;
    int64_t nextRss = start;
    int64_t seatAt = start + 2000000;  // seat the table players once the logins are in
    bool seated = false;
    epoll_event events[512];
    while (nowUs() < end) {
        // Waits 5 ms at most, so hellos and moves that fall due are sent on time even when nothing
        // arrives.
        const int n = epoll_wait(ep, events, 512, 5);
        for (int k = 0; k < n; ++k) {
            Client& c = cs[events[k].data.u32];
            uint8_t buf[16384];
            for (;;) {
                ssize_t r = ::recv(c.fd, buf, sizeof(buf), 0);
                if (r <= 0) break;
                c.reader.Feed(buf, static_cast<size_t>(r));
                Bytes body;
                // One read may bring several frames, or part of one that later bytes complete.
                while (c.reader.Next(body) == gameserver::FrameReader::kFrame) {
                    try {
                        onPacket(c, body);
                    } catch (const std::exception&) {
                    }
                }
            }
        }
        const int64_t t = nowUs();
        if (!seated && t >= seatAt) {
            // Pairs in order: a table fills before the next is opened.
            for (Client& c : cs)
                if (c.table >= 0 && c.loggedIn) {
                    sitAndReady(c);
                    flush(c);
                    for (int spin = 0; spin < 3; ++spin) {
                        // A pause of up to 3 ms for the server to take this request before the
                        // next client's. The events are ignored here; epoll is level-triggered, so
                        // unread data is reported again in the main loop.
                        const int m = epoll_wait(ep, events, 512, 1);
                        (void)m;
                    }
                }
            seated = true;
        }
        for (Client& c : cs) {
            if (!c.loggedIn) continue;
            if (t >= c.nextHello) {
                nuv::KroOutput o;
                // Splits the clock into seconds and milliseconds: 12,345,678 us gives 12 and 345.
                o.write(static_cast<int>(t / 1000000), 0);
                o.write(static_cast<int>((t / 1000) % 1000), 1);
                queueFrame(c, 85000, toBytes(o));
                c.helloSent = t;
                c.nextHello = t + 1000000;
            }
            if (c.myTurn && t >= c.nextMove) sendMove(c);
            if (!c.out.empty()) flush(c);
        }
        // With --port but no --pid there is no process to look at, and memory is left out. Sampled
        // twice a second to catch the peak.
        if (pid > 0 && t >= nextRss) {
            maxRss = std::max(maxRss, rssKb(pid));
            nextRss = t + 500000;
        }
    }
    int logged = 0;
    for (const Client& c : cs) logged += c.loggedIn ? 1 : 0;
    std::printf("clients logged in: %d of %d, tables: %d, seconds: %d\n", logged, clients, tables,
                seconds);
    std::printf("hello replies: %zu  p50 %.3f ms  p99 %.3f ms\n", g_helloLat.size(),
                percentile(g_helloLat, 0.5) / 1000.0, percentile(g_helloLat, 0.99) / 1000.0);
    std::printf("move results:  %zu  p50 %.3f ms  p99 %.3f ms  (games finished: %d)\n",
                g_moveLat.size(), percentile(g_moveLat, 0.5) / 1000.0,
                percentile(g_moveLat, 0.99) / 1000.0, g_games);
    if (pid > 0)
        std::printf("server resident memory: max %ld KiB, now %ld KiB\n", maxRss, rssKb(pid));
    for (Client& c : cs) ::close(c.fd);
    if (started) {
        kill(pid, SIGTERM);
        // Waits for the server to end before deleting the directory it was using. A server that
        // was already running is left alone.
        waitpid(pid, nullptr, 0);
        std::filesystem::remove_all(dataDir);
    }
    return 0;
}
