// The local game server as a program: the game protocol on 127.0.0.1, its HTTP side, and
// its data (SQLite database, documents, pictures, uploads) in one folder.
//   zoro_local_gameserver [--port N] [--http-port N] [--data DIR] [--bots|--no-bots]
//                         [--bot-wait SECONDS] [--bot-level 1-8] [--promotion]
//                         [--log-level error|warn|info|debug]
//                         [--sdk-secret TEXT] [--uin N]
// The first line on standard output is "listening on 127.0.0.1:<port>".
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "gameserver/GameProtocol.h"
#include "gameserver/GameServer.h"
#include "gameserver/HttpSide.h"
#include "gameserver/Storage.h"
#include "gameserver/ZoneServer.h"

namespace {
// Set by the signal handler and read by the poll loop at the end of main. A handler may interrupt
// any code, so it only writes this flag, of the type the standard allows for that; logging and
// shutdown happen in main.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

// Takes the text only if strtoul consumes all of it and the value is at most max: "80x" stops at
// the x and empty text consumes nothing, so both fail. On failure out keeps its old value. There
// is no lower bound, so callers that must not get 0 test for it themselves.
bool parseNumber(const char* text, unsigned long max, unsigned long& out) {
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 10);
    if (!end || *end != '\0' || end == text || v > max) return false;
    out = v;
    return true;
}

int g_logLevel = 2;  // 0 error, 1 warn, 2 info, 3 debug

void usage(const char* argv0) {
    std::fprintf(stderr,
                 "usage: %s [--port N] [--http-port N] [--data DIR|:memory:] [--bots|--no-bots]\n"
                 "       [--bot-wait SECONDS] [--bot-level 1-8] [--promotion]\n"
                 "       [--log-level error|warn|info|debug]\n"
                 "       [--sdk-secret TEXT] [--uin FIRST_UIN]\n",
                 argv0);
}
}  // namespace

// Returns 2 for bad arguments, 1 when a folder, database or port can't be set up, and 0 after a
// signalled stop.
int main(int argc, char** argv) {
    unsigned long port = 8080;
    unsigned long httpPort = 0;
    bool httpPortGiven = false;
    unsigned long firstUin = 10001;
    unsigned long botWait = 10;
    std::string data = "zoro-server-data";
    gameserver::ZoneConfig cfg;
    // Read before the arguments so that --sdk-secret overrides it; an empty variable counts as
    // unset.
    if (const char* env = std::getenv("ZORO_SDK_SECRET"); env && *env) cfg.sdkSecret = env;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage text.
        const bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue) {
            if (!parseNumber(argv[++i], 65535, port)) return usage(argv[0]), 2;
        } else if (a == "--http-port" && hasValue) {
            if (!parseNumber(argv[++i], 65535, httpPort)) return usage(argv[0]), 2;
            // Tells an explicit --http-port 0 from no option at all, since httpPort is 0 in both
            // cases.
            httpPortGiven = true;
        } else if (a == "--uin" && hasValue) {
            if (!parseNumber(argv[++i], 4294967295ul, firstUin) || firstUin == 0)
                return usage(argv[0]), 2;
        } else if (a == "--data" && hasValue) {
            data = argv[++i];
        } else if (a == "--bots") {
            cfg.bots = true;
        } else if (a == "--promotion") {
            cfg.promotion = true;
        } else if (a == "--no-bots") {
            cfg.bots = false;
        } else if (a == "--bot-wait" && hasValue) {
            if (!parseNumber(argv[++i], 86400, botWait)) return usage(argv[0]), 2;
        } else if (a == "--bot-level" && hasValue) {
            unsigned long level = 0;
            if (!parseNumber(argv[++i], 8, level) || level == 0) return usage(argv[0]), 2;
            cfg.botDifficulty = static_cast<int>(level);
        } else if (a == "--sdk-secret" && hasValue) {
            cfg.sdkSecret = argv[++i];
        } else if (a == "--log-level" && hasValue) {
            const std::string l = argv[++i];
            if (l == "error")
                g_logLevel = 0;
            else if (l == "warn")
                g_logLevel = 1;
            else if (l == "info")
                g_logLevel = 2;
            else if (l == "debug")
                g_logLevel = 3;
            else
                return usage(argv[0]), 2;
        } else {
            usage(argv[0]);
            return 2;
        }
    }
    cfg.firstUin = static_cast<unsigned int>(firstUin);
    // Widened before multiplying; the largest wait, 86400 seconds, becomes 86400000 ms.
    cfg.botWaitMs = static_cast<int64_t>(botWait) * 1000;
    cfg.log = [](int level, const std::string& text) {
        static const char* names[] = {"error", "warn", "info", "debug"};
        // Lower levels are more severe: at the default 2, debug (3) is dropped. The mask keeps the
        // index within the four names.
        if (level <= g_logLevel) std::fprintf(stderr, "[%s] %s\n", names[level & 3], text.c_str());
    };

    // Every connection is a descriptor: take what the system allows.
    rlimit lim{};
    // Raises the soft limit to the hard one, which needs no privilege. If this fails, the server
    // runs on with the old limit.
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
    }

    // In this mode no folder is made, resourceDir stays as it was and the HTTP side is never
    // started.
    const bool inMemory = data == ":memory:";
    std::string dbPath = ":memory:";
    if (!inMemory) {
        std::error_code ec;
        std::filesystem::create_directories(data, ec);
        if (ec) {
            std::fprintf(stderr, "cannot make the data folder %s\n", data.c_str());
            return 1;
        }
        dbPath = (std::filesystem::path(data) / "gameserver.db").string();
        cfg.resourceDir = data;
    }
    gameserver::Storage storage;
    if (!storage.Open(dbPath)) {
        std::fprintf(stderr, "cannot open the database %s\n", dbPath.c_str());
        return 1;
    }
    // Locals are destroyed in reverse order, so zone goes before the proto, server and storage it
    // was given. Keep this order of declaration.
    gameserver::GameServer server;
    server.SetRecording(false);
    gameserver::GameProtocol proto(server);
    // Otherwise the protocol would hold on to up to kMaxRecorded requests, bodies included, while
    // the server runs.
    proto.SetRecordRequests(false);
    gameserver::ZoneServer zone(server, proto, storage, cfg);
    if (!server.Listen(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%lu\n", port);
        return 1;
    }
    gameserver::HttpSide http(inMemory ? std::string() : data);
    if (!inMemory) {
        // Without --http-port the port follows the game port: 8080 gives 8081. Game port 0 gives
        // 0, and so does 65535, because 65536 does not fit in 16 bits.
        const uint16_t hp = httpPortGiven ? static_cast<uint16_t>(httpPort)
                            : port == 0   ? 0
                                          : static_cast<uint16_t>(port == 65535 ? 0 : port + 1);
        if (!http.Start(hp)) {
            std::fprintf(stderr, "cannot listen for HTTP on 127.0.0.1:%u\n",
                         static_cast<unsigned>(hp));
            return 1;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Writing to a connection the peer has closed would otherwise end the process; now the write
    // fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Prints the port reported by the server, not the one requested, which may have been 0.
    std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
    if (!inMemory) std::printf("http on 127.0.0.1:%u\n", static_cast<unsigned>(http.Port()));
    // Output to a pipe is normally block buffered, so without the flush a program waiting for the
    // port line could wait forever.
    std::fflush(stdout);
    if (g_logLevel >= 2)
        std::fprintf(stderr, "[info] data in %s, bots %s\n", inMemory ? ":memory:" : data.c_str(),
                     cfg.bots ? "on" : "off");
    while (!g_stop) server.Poll(100);
    // Reached once the Poll call in progress returns after a signal.
    http.Stop();
    if (g_logLevel >= 2) std::fprintf(stderr, "[info] stopped\n");
    return 0;
}
