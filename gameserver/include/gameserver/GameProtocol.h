#pragma once
// The game server's protocol on top of the framing: every frame body is an envelope
// (ZorOdariCommProto::TPackage); after a successful login the bodies travel enciphered with the
// session key. Answers the login (85001) and the hello (85000) as scripted (or as a login
// decider says, each login then getting a fresh random key), records the requests in order with
// their cipher flag (bounded; can be turned off), and builds replies and pushes for the tests.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gameserver/GameServer.h"

namespace gameserver {

// One request as the server understood it.
struct ProtoRequest {
    int peer = 0;
    bool decoded = false;     // the envelope decoded (and, when flagged, the body deciphered)
    bool enciphered = false;  // bit 0 of the envelope's flags
    bool deciphered = false;  // the flagged body deciphered with the session key
    int cmd = 0;
    int msgType = 0;
    int seq = 0;
    int version = 0;
    int clientType = 0;
    unsigned int uin = 0;
    std::string openId;
    int accountType = 0;
    int platform = 0;
    int zoneId = 0;
    int tag10 = 0;
    std::string tag11;
    std::string channelId;
    std::string versionName;
    Bytes body;     // plain body (empty when it did not decipher)
    Bytes rawBody;  // the body as it travelled
};

// What the login (85001) is answered with.
struct LoginScript {
    enum Kind {
        kSuccess,   // result 0, the session key wrapped under the uin's key
        kRefuse,    // the given result and ban end
        kShortKey,  // result 0, but the wrapped key deciphers to 15 bytes
        kSilent,    // no answer
    };
    Kind kind = kSuccess;
    unsigned int uin = 10001;
    int result = 0;     // refusal code for kRefuse
    int unbanTime = 0;  // tag 11 of a refusal
    // An unfinished game announced at login (state 0: none).
    int gameState = 0;
    int replayZone = 0;
    int replayTag8 = 0;
    int replayTag9 = 0;
    bool onlineNumFlag = false;
    bool showAdBtn = false;
};

class GameProtocol {
  public:
    using ProtoHandler = std::function<void(GameProtocol& proto, const ProtoRequest& req)>;
    // Decides a login from its envelope and its body (version, access token); a body that
    // does not decode arrives with ok false.
    struct LoginRequest {
        bool ok = false;
        int version = 0;
        std::string token;
    };
    using LoginDecider =
        std::function<LoginScript(const ProtoRequest& req, const LoginRequest& login)>;
    using PeerHandler = std::function<void(int peer)>;

    // Installs the envelope decoder and the handlers of 85001 and 85000 on server.
    explicit GameProtocol(GameServer& server);
    GameProtocol(const GameProtocol&) = delete;
    GameProtocol& operator=(const GameProtocol&) = delete;

    GameServer& Server() { return m_server; }

    // A handler for one more command; it sees the deciphered body.
    void On(int cmd, ProtoHandler handler);

    void SetLoginScript(const LoginScript& script);
    // Replaces the script: every login is decided by the decider; on success the peer gets a
    // fresh random session key of its own.
    void SetLoginDecider(LoginDecider decider);
    // Runs after a successful login reply was queued to the peer.
    void SetLoggedInHandler(std::function<void(int peer, unsigned int uin)> handler);
    // Runs when a peer's connection ends (after its login state is forgotten).
    void SetClosedHandler(PeerHandler handler);
    // Sees every frame that no handler took (req.decoded false: not an envelope).
    void SetUnhandled(ProtoHandler handler);
    // Keep the request record (the default) or not; it holds the newest kMaxRecorded.
    void SetRecordRequests(bool on);
    static constexpr size_t kMaxRecorded = 20000;
    void SetAnswerHello(bool answer);
    // A hello from a peer that has not logged in is answered with head result 3001, as every
    // other command is (the zone logic turns this on; a bare protocol answers every hello).
    void SetHelloNeedsLogin(bool on);
    // The 16-byte key handed out at the next successful login.
    void SetSessionKey(const std::string& key);
    std::string SessionKey() const;
    // Whether a peer has logged in successfully (its replies then travel enciphered).
    bool LoggedIn(int peer) const;
    unsigned int UinOf(int peer) const;
    // The peer stays connected but is no longer logged in (after a logout).
    void ForgetLogin(int peer);
    // The key of a logged-in peer (the scripted key for others).
    std::string KeyOf(int peer) const;

    // Requests received so far, oldest first.
    std::vector<ProtoRequest> Requests() const;
    std::vector<int> Commands() const;
    void ClearRequests();

    // An envelope around body for command cmd; enciphered with the session key when asked.
    Bytes MakePackage(int cmd, const Bytes& body, bool encipher, int headResult = 0,
                      int msgType = 0) const;
    // Sends a package to peer; enciphered as a reply to cmd would be.
    void Reply(int peer, int cmd, const Bytes& body, int headResult = 0, int msgType = 0);
    void Push(int peer, int cmd, const Bytes& body, bool encipher, int headResult = 0,
              int msgType = 0);

    // Whether replies to cmd travel enciphered once peer is logged in.
    static bool EnciphersReplyTo(int cmd);
    // The TEA frame under key (16 bytes).
    static Bytes Encipher(const Bytes& plain, const std::string& key);
    static bool Decipher(const Bytes& cipher, const std::string& key, Bytes& plain);
    // The key that wraps the session key: the uin's decimal digits, then zero bytes.
    static std::string UinKey(unsigned int uin);

  private:
    std::optional<int> Decode(const Bytes& body);
    void Record(int peer);
    void HandleLogin(const ProtoRequest& req);
    void HandleHello(const ProtoRequest& req);
    void Forget(int peer);

    GameServer& m_server;
    mutable std::recursive_mutex m_mu;
    LoginScript m_login;
    LoginDecider m_decider;
    std::function<void(int, unsigned int)> m_onLoggedIn;
    PeerHandler m_onClosed;
    ProtoHandler m_unhandled;
    bool m_answerHello = true;
    bool m_helloNeedsLogin = false;
    bool m_record = true;
    std::string m_sessionKey;
    std::map<int, unsigned int> m_loggedIn;  // peer -> uin
    std::map<int, std::string> m_peerKeys;
    std::deque<ProtoRequest> m_requests;
    ProtoRequest m_last;
};

}  // namespace gameserver
