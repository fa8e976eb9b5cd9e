// One received package, as the transport hands it over, through the session: envelope
// decode, body decipher with the session key of a real login, and every reply handler of the
// command table with the models it fills.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../tests/support/LocalSession.h"
#include "engine/FileUtils.h"
#include "frame/ManageMsg.h"
#include "gameserver/GameProtocol.h"
#include "gameserver/GameServer.h"
#include "session/GameSvrManager.h"
#include "wire/KroStream.h"

namespace {

// The key the seeds are enciphered with.
const char kKey[] = "0123456789abcdef";

std::string& tempDir() {
    static std::string dir;
    return dir;
}

void removeTempDir() {
    if (!tempDir().empty()) std::filesystem::remove_all(tempDir());
}

// Logs a session in over loopback to a scripted server, so that it holds the seeds' key.
GameSvrManager* makeSession() {
    char tmpl[] = "/tmp/zoro_fuzz_session_XXXXXX";
    if (mkdtemp(tmpl)) {
        tempDir() = tmpl;
        std::atexit(removeTempDir);
        engine::FileUtils::getInstance()->setWritablePath(tempDir() + "/");
    }
    static gameserver::GameServer server;
    static gameserver::GameProtocol proto(server);
    static localsession::Sink sink;
    proto.SetSessionKey(kKey);
    gameserver::LoginScript script;
    script.uin = 10001;
    proto.SetLoginScript(script);
    if (!server.Listen(0)) std::abort();
    localsession::pointAt(server);
    GameSvrManager* session = new GameSvrManager(&sink);
    sink.session = session;
    if (!localsession::connectAndLogin(server, session, sink, "fuzz-open-id", "fuzz-token", 1))
        std::abort();
    ManageMsg::Get()->removeMsgAll();
    return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameSvrManager* session = makeSession();
    if (size > 0x7FFF) return 0;  // the transport never delivers more
    session->HandleRespData(data, static_cast<int>(size));
    ManageMsg::Get()->removeMsgAll();
    return 0;
}
