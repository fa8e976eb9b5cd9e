/*
 * Turns the server's raw frames into requests and answers into packages. For each frame Decode
 * opens the package, deciphers the body with the peer's key and leaves the result in m_last; the
 * wrapper around the handler copies it, lets Record log and clear it, and runs the handler on the
 * copy. This needs every frame to be handled before the next one is decoded. A successful login
 * stores a uin and a key for the peer, which Reply and Push consult until the login is forgotten
 * or the connection closes. m_mu guards this shared state.
 */
#include "gameserver/GameProtocol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <random>

#include "util/CCrypt.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariZoneProto.h"

namespace gameserver {

namespace {
const int kCmdHello = 85000;
// Head result of the hello answer to a peer that has not logged in.
const int kHeadLoginAgain = 3001;
const int kCmdLogin = 85001;
const int kCmdResource = 85018;
const char kDefaultKey[] = "LocalServerKey16";

Bytes toBytes(const nuv::KroOutput& out) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(out.getBuffer());
    return Bytes(p, p + out.getLength());
}
}  // namespace

// The callbacks set here hold this object, so the server must not run them once it is gone.
GameProtocol::GameProtocol(GameServer& server) : m_server(server), m_sessionKey(kDefaultKey, 16) {
    m_server.SetCommandDecoder([this](const Bytes& body) { return Decode(body); });
    m_server.SetDefaultHandler([this](GameServer&, const Request& req) {
        ProtoRequest copy;
        ProtoHandler unhandled;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mu);
            // Copied before Record, which moves m_last away and resets it.
            copy = m_last;
            copy.peer = req.peer;
            unhandled = m_unhandled;
        }
        Record(req.peer);
        // Called on a local copy outside the lock, so a slow handler does not hold up other
        // threads and replacing it meanwhile does no harm.
        if (unhandled) unhandled(*this, copy);
    });
    m_server.SetCloseHandler([this](GameServer&, int peer) { Forget(peer); });
    On(kCmdLogin, [](GameProtocol& proto, const ProtoRequest& req) { proto.HandleLogin(req); });
    On(kCmdHello, [](GameProtocol& proto, const ProtoRequest& req) { proto.HandleHello(req); });
}

// Wraps the handler so that the request is recorded before it runs. An empty handler still takes
// the command: the request is recorded and nothing is answered.
void GameProtocol::On(int cmd, ProtoHandler handler) {
    m_server.On(cmd, [this, handler](GameServer&, const Request& req) {
        ProtoRequest copy;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mu);
            copy = m_last;
            copy.peer = req.peer;
        }
        Record(req.peer);
        if (handler) handler(*this, copy);
    });
}

void GameProtocol::SetLoginDecider(LoginDecider decider) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_decider = std::move(decider);
}

void GameProtocol::SetLoggedInHandler(std::function<void(int, unsigned int)> handler) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_onLoggedIn = std::move(handler);
}

void GameProtocol::SetClosedHandler(PeerHandler handler) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_onClosed = std::move(handler);
}

void GameProtocol::SetUnhandled(ProtoHandler handler) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_unhandled = std::move(handler);
}

void GameProtocol::SetRecordRequests(bool on) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_record = on;
    // Switching the record off also discards what it held.
    if (!on) m_requests.clear();
}

// Returns 0 for a peer that is not logged in.
unsigned int GameProtocol::UinOf(int peer) const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    auto it = m_loggedIn.find(peer);
    return it == m_loggedIn.end() ? 0 : it->second;
}

// A peer without a login gets the shared session key, so an enciphered frame sent before the login
// is tried with that one.
std::string GameProtocol::KeyOf(int peer) const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    auto it = m_peerKeys.find(peer);
    return it == m_peerKeys.end() ? m_sessionKey : it->second;
}

// Drops the login but not the connection, and does not call the closed handler. Replies to the
// peer are plain from then on.
void GameProtocol::ForgetLogin(int peer) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_loggedIn.erase(peer);
    m_peerKeys.erase(peer);
}

void GameProtocol::Forget(int peer) {
    PeerHandler closed;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        m_loggedIn.erase(peer);
        m_peerKeys.erase(peer);
        // The login is already erased when the handler runs, so UinOf gives 0 there; a handler
        // that needs the uin must have kept its own copy.
        closed = m_onClosed;
    }
    if (closed) closed(peer);
}

void GameProtocol::SetLoginScript(const LoginScript& script) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_login = script;
}

void GameProtocol::SetHelloNeedsLogin(bool on) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_helloNeedsLogin = on;
}

void GameProtocol::SetAnswerHello(bool answer) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_answerHello = answer;
}

// Peers already logged in are not affected: each has its own copy of the key in m_peerKeys.
void GameProtocol::SetSessionKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_sessionKey = key;
}

std::string GameProtocol::SessionKey() const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    return m_sessionKey;
}

bool GameProtocol::LoggedIn(int peer) const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    return m_loggedIn.count(peer) != 0;
}

std::vector<ProtoRequest> GameProtocol::Requests() const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    return std::vector<ProtoRequest>(m_requests.begin(), m_requests.end());
}

std::vector<int> GameProtocol::Commands() const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    std::vector<int> cmds;
    for (const ProtoRequest& r : m_requests) cmds.push_back(r.cmd);
    return cmds;
}

void GameProtocol::ClearRequests() {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_requests.clear();
}

// Gives the command id, or nullopt when the package cannot be read or its body does not decipher;
// such a frame goes to the default handler.
std::optional<int> GameProtocol::Decode(const Bytes& body) {
    ProtoRequest req;
    // The decoder is handed only the body, so the sender has to be asked from the server to find
    // the right key.
    std::string key = KeyOf(m_server.CurrentPeer());
    try {
        nuv::KroInput in(body.data(), static_cast<unsigned>(body.size()));
        ZorOdariCommProto::TPackage pkg;
        pkg.readFrom(in);
        req.enciphered = (pkg.iFlag & 1) != 0;
        req.cmd = pkg.stMsg.stHead.iCmd;
        req.msgType = pkg.stMsg.stHead.iMsgType;
        req.seq = pkg.iSeq;
        req.version = pkg.iVersion;
        req.clientType = pkg.iClientType;
        req.uin = pkg.uUin;
        req.openId = pkg.sOpenID;
        req.accountType = pkg.iAccountType;
        req.platform = pkg.iPlatform;
        req.zoneId = pkg.iZoneID;
        req.tag10 = pkg.iTag10;
        req.tag11 = pkg.sTag11;
        req.channelId = pkg.sChannelID;
        req.versionName = pkg.sVersionName;
        Bytes raw(pkg.stMsg.vecBody.begin(), pkg.stMsg.vecBody.end());
        // The body as it arrived is kept as well, so a request that fails to decipher can still be
        // inspected.
        req.rawBody = raw;
        if (req.enciphered) {
            req.deciphered = Decipher(raw, key, req.body);
            req.decoded = req.deciphered;
        } else {
            req.body = std::move(raw);
            req.decoded = true;
        }
    } catch (const std::exception&) {
        // Drops the fields read before the exception, so no half-filled request gets through.
        req = ProtoRequest();
    }
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    // Stored even when decoding failed, because the default handler reads it from here.
    m_last = req;
    if (!req.decoded) return std::nullopt;
    return req.cmd;
}

void GameProtocol::Record(int peer) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_last.peer = peer;
    if (m_record) {
        m_requests.push_back(std::move(m_last));
        // The oldest request goes first, which bounds the record at kMaxRecorded.
        if (m_requests.size() > kMaxRecorded) m_requests.pop_front();
    }
    // Needed with and without recording: it clears the moved-from object and keeps this request
    // from showing up under the next frame.
    m_last = ProtoRequest();
}

// The login reply has to be plain because it delivers the key that the client would need to read
// it.
bool GameProtocol::EnciphersReplyTo(int cmd) {
    return cmd != kCmdHello && cmd != kCmdLogin && cmd != kCmdResource;
}

// Builds the package without sending or framing it. It enciphers with the shared session key, not
// a peer's own; Push is the one that uses the key of the peer.
Bytes GameProtocol::MakePackage(int cmd, const Bytes& body, bool encipher, int headResult,
                                int msgType) const {
    ZorOdariCommProto::TPackage pkg;
    pkg.iVersion = 1;
    pkg.iSeq = 0;
    pkg.stMsg.stHead.iMsgType = msgType;
    pkg.stMsg.stHead.iCmd = cmd;
    pkg.stMsg.stHead.iResult = headResult;
    Bytes payload = encipher ? Encipher(body, SessionKey()) : body;
    pkg.iFlag = encipher ? 1 : 0;
    pkg.stMsg.vecBody.assign(payload.begin(), payload.end());
    nuv::KroOutput out;
    pkg.writeTo(out);
    return toBytes(out);
}

void GameProtocol::Reply(int peer, int cmd, const Bytes& body, int headResult, int msgType) {
    // Both conditions must hold: a reply to 85025 is enciphered for a logged-in peer and plain for
    // another, while a reply to 85000 is plain for both.
    Push(peer, cmd, body, LoggedIn(peer) && EnciphersReplyTo(cmd), headResult, msgType);
}

void GameProtocol::Push(int peer, int cmd, const Bytes& body, bool encipher, int headResult,
                        int msgType) {
    ZorOdariCommProto::TPackage pkg;
    pkg.iVersion = 1;
    pkg.iSeq = 0;
    pkg.stMsg.stHead.iMsgType = msgType;
    pkg.stMsg.stHead.iCmd = cmd;
    pkg.stMsg.stHead.iResult = headResult;
    Bytes payload = encipher ? Encipher(body, KeyOf(peer)) : body;
    pkg.iFlag = encipher ? 1 : 0;
    pkg.stMsg.vecBody.assign(payload.begin(), payload.end());
    nuv::KroOutput out;
    pkg.writeTo(out);
    // A package past the frame limit cannot be framed; sending a cut length would break the
    // stream, so it is not sent at all.
    if (out.getLength() > static_cast<size_t>(kMaxBody)) return;
    m_server.SendFrame(peer, toBytes(out));
}

Bytes GameProtocol::Encipher(const Bytes& plain, const std::string& key) {
    // The result is empty for a key of another length, and the callers here do not check for that.
    if (key.size() != 16) return Bytes();
    CCrypt crypt;
    crypt.SetArith(0, 0);
    crypt.SetKey(reinterpret_cast<const unsigned char*>(key.data()), 16);
    // The cipher is asked for the room it needs first; outLen then comes back as the length used,
    // and the buffer is cut to it.
    int size = crypt.FindEncryptSize(static_cast<int>(plain.size()));
    Bytes out(static_cast<size_t>(size));
    int outLen = size;
    crypt.Encrypt(plain.data(), static_cast<int>(plain.size()), out.data(), outLen);
    out.resize(static_cast<size_t>(outLen));
    return out;
}

// On failure plain is left empty. It must not be the same object as cipher, since it is cleared
// before cipher is read.
bool GameProtocol::Decipher(const Bytes& cipher, const std::string& key, Bytes& plain) {
    plain.clear();
    if (key.size() != 16) return false;
    CCrypt crypt;
    crypt.SetArith(0, 0);
    crypt.SetKey(reinterpret_cast<const unsigned char*>(key.data()), 16);
    // The buffer is as large as the input, and n carries that room in and the plain length out.
    Bytes out(cipher.size());
    int n = static_cast<int>(out.size());
    if (!crypt.Decrypt(cipher.data(), static_cast<int>(cipher.size()), out.data(), n)) return false;
    out.resize(static_cast<size_t>(n));
    plain = std::move(out);
    return true;
}

// The uin in decimal, padded with zero bytes to 16: 10001 gives five digits and eleven zeros. The
// largest 32-bit value has ten digits, so it fits. The client derives the same key to unwrap its
// session key.
std::string GameProtocol::UinKey(unsigned int uin) {
    std::string key(16, '\0');
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%u", uin);
    std::memcpy(key.data(), digits, static_cast<size_t>(n));
    return key;
}

// Answers from the fixed script, or from the decider when one is set. The settings are copied
// under the lock so that the decider runs without it.
void GameProtocol::HandleLogin(const ProtoRequest& req) {
    LoginScript script;
    std::string key;
    LoginDecider decider;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        script = m_login;
        key = m_sessionKey;
        decider = m_decider;
    }
    if (decider) {
        LoginRequest login;
        try {
            nuv::KroInput in(req.body.data(), static_cast<unsigned>(req.body.size()));
            // Both fields are required. When either cannot be read, the decider is still asked,
            // with a blank login, and chooses the answer itself.
            in.read(login.version, 0, true);
            in.read(login.token, 1, true);
            login.ok = true;
        } catch (const std::exception&) {
            login = LoginRequest();
        }
        script = decider(req, login);
        // Only kSuccess from a decider gets a fresh key; other kinds that log in use the shared
        // one.
        if (script.kind == LoginScript::kSuccess) {
            // A fresh key for every login, from the system's entropy source.
            std::random_device rd;
            key.assign(16, '\0');
            for (char& c : key) c = static_cast<char>(rd() & 0xFF);
        }
    }
    // No answer is sent and no login is stored.
    if (script.kind == LoginScript::kSilent) return;
    ZorOdariZoneProto::TResponseLogin reply;
    if (script.kind == LoginScript::kRefuse) {
        reply.iResult = script.result;
        reply.iUnbanTime = script.unbanTime;
    } else {
        reply.iResult = 0;
        reply.uUin = script.uin;
        reply.bOnlineNumFlag = script.onlineNumFlag;
        reply.iGameState = script.gameState;
        reply.iReplayZoneID = script.replayZone;
        reply.iReplayTag8 = script.replayTag8;
        reply.iReplayTag9 = script.replayTag9;
        reply.bShowAdBtn = script.showAdBtn;
        // With kShortKey the client receives at most 15 bytes while the server stores the key
        // uncut, so the two ends disagree on it.
        std::string plainKey = script.kind == LoginScript::kShortKey ? key.substr(0, 15) : key;
        Bytes wrapped = Encipher(Bytes(plainKey.begin(), plainKey.end()), UinKey(script.uin));
        reply.sSessionKey.assign(wrapped.begin(), wrapped.end());
    }
    nuv::KroOutput out;
    reply.writeTo(out);
    std::function<void(int, unsigned int)> loggedIn;
    if (reply.iResult == 0) {
        // Stored before the reply goes out, so the peer counts as logged in by then; the reply
        // still stays plain because EnciphersReplyTo exempts the login command.
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        m_loggedIn[req.peer] = script.uin;
        m_peerKeys[req.peer] = key;
        loggedIn = m_onLoggedIn;
    }
    Reply(req.peer, kCmdLogin, toBytes(out));
    // Called after the reply, so that what the handler pushes follows the key the client needs to
    // read it.
    if (loggedIn) loggedIn(req.peer, script.uin);
}

// Sends the hello's two numbers back unchanged with a 0 at tag 2: 12 and 340 return as 12, 340, 0.
// It stays silent when hello answers are off or the body cannot be read.
void GameProtocol::HandleHello(const ProtoRequest& req) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        if (!m_answerHello) return;
        // Checked before the body is read, so even a malformed hello from such a peer gets the
        // login-again answer, plain and with an empty body.
        if (m_helloNeedsLogin && m_loggedIn.count(req.peer) == 0) {
            Push(req.peer, kCmdHello, Bytes(), false, kHeadLoginAgain);
            return;
        }
    }
    int seconds = 0, millis = 0;
    try {
        nuv::KroInput in(req.body.data(), static_cast<unsigned>(req.body.size()));
        in.read(seconds, 0, true);
        in.read(millis, 1, true);
    } catch (const std::exception&) {
        return;
    }
    nuv::KroOutput out;
    out.write(seconds, 0);
    out.write(millis, 1);
    out.write(0, 2);
    Reply(req.peer, kCmdHello, toBytes(out));
}

}  // namespace gameserver
