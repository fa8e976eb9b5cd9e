// One received package, as the transport hands it over, through the session: envelope
// decode, body decipher with a held session key, and the handlers of the session commands.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/FileUtils.h"
#include "frame/ManageMsg.h"
#include "gameserver/GameProtocol.h"
#include "session/GameSvrManager.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariZoneProto.h"

namespace {

// The key the seeds are enciphered with.
const char kKey[] = "0123456789abcdef";
const unsigned int kUin = 10001;

// The session's writable folder, removed when the process ends.
std::string& writableDir() {
    static std::string dir;
    return dir;
}

void removeWritableDir() {
    std::error_code ec;
    if (!writableDir().empty()) std::filesystem::remove_all(writableDir(), ec);
}

GameSvrManager* makeSession() {
    std::error_code ec;
    std::string tmpl =
        (std::filesystem::temp_directory_path(ec) / "zoro_fuzz_session_XXXXXX").string();
    if (mkdtemp(tmpl.data())) {
        writableDir() = tmpl;
        std::atexit(removeWritableDir);
        engine::FileUtils::getInstance()->setWritablePath(writableDir() + "/");
    }
    GameSvrManager* session = new GameSvrManager(nullptr);
    // A login reply hands the session its key.
    gameserver::GameServer server;
    gameserver::GameProtocol proto(server);
    ZorOdariZoneProto::TResponseLogin reply;
    reply.uUin = kUin;
    gameserver::Bytes key(kKey, kKey + 16);
    gameserver::Bytes wrapped =
        gameserver::GameProtocol::Encipher(key, gameserver::GameProtocol::UinKey(kUin));
    reply.sSessionKey.assign(wrapped.begin(), wrapped.end());
    nuv::KroOutput body;
    reply.writeTo(body);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(body.getBuffer());
    gameserver::Bytes pkg =
        proto.MakePackage(85001, gameserver::Bytes(p, p + body.getLength()), false);
    session->HandleRespData(pkg.data(), static_cast<int>(pkg.size()));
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
