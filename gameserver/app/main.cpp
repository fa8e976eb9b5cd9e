// The local game server as a program: listens on 127.0.0.1 and answers logins and hellos.
//   zoro_local_gameserver [--port N] [--uin N]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gameserver/GameProtocol.h"
#include "gameserver/GameServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

bool parseNumber(const char* text, unsigned long max, unsigned long& out) {
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 10);
    if (!end || *end != '\0' || end == text || v > max) return false;
    out = v;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    unsigned long port = 8080;
    unsigned long uin = 10001;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            if (!parseNumber(argv[++i], 65535, port)) {
                std::fprintf(stderr, "bad port: %s\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--uin") == 0 && i + 1 < argc) {
            if (!parseNumber(argv[++i], 4294967295ul, uin)) {
                std::fprintf(stderr, "bad uin: %s\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: %s [--port N] [--uin N]\n", argv[0]);
            return 2;
        }
    }
    gameserver::GameServer server;
    gameserver::GameProtocol proto(server);
    gameserver::LoginScript script;
    script.uin = static_cast<unsigned int>(uin);
    proto.SetLoginScript(script);
    if (!server.Listen(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%lu\n", port);
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    while (!g_stop) server.Poll(100);
    return 0;
}
