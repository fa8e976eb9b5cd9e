#pragma once
// The local game server: a TCP server on 127.0.0.1 that speaks the game server's framing.
// Tests script it (send frames whole, split, glued or broken; close; fall silent) and read
// back every frame it received. It runs either driven by Poll() from the caller's thread,
// which keeps a test deterministic, or on its own thread (Start/Stop).
//
// The protocol grows on top: a command decoder turns a frame body into a command id, and a
// handler per command id answers it; frames without a handler go to the default handler.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gameserver/Frame.h"

namespace gameserver {

class GameServer;

// What a handler sees of one received frame.
struct Request {
    int peer;
    const Bytes& body;
};

using Handler = std::function<void(GameServer& server, const Request& req)>;
using CommandDecoder = std::function<std::optional<int>(const Bytes& body)>;

class GameServer {
  public:
    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Listens on 127.0.0.1 (port 0: an ephemeral one). False when that fails.
    bool Listen(uint16_t port = 0);
    uint16_t Port() const { return m_port; }
    // 127.0.0.1 in network byte order, as the client's connect takes it.
    static unsigned long LoopbackAddress();

    // One round: accept, read and cut frames, run handlers, write pending output. Waits at
    // most timeoutMs for something to happen (0: does not wait).
    void Poll(int timeoutMs = 0);
    // Runs Poll on a thread of its own until Stop (or destruction).
    void Start();
    void Stop();

    // --- the protocol on top
    void SetCommandDecoder(CommandDecoder decoder);
    void On(int command, Handler handler);
    void SetDefaultHandler(Handler handler);

    // --- scripting, by peer id (1, 2, ... in order of acceptance)
    void SendFrame(int peer, const Bytes& body);
    // Any bytes: halves of frames, glued frames, broken lengths. Written at once as far as
    // the socket takes them, the rest by the following polls.
    void SendRaw(int peer, const Bytes& bytes);
    void ClosePeer(int peer);
    // A silent peer is neither read nor written until it is made to speak again.
    void SetSilent(int peer, bool silent);
    // Makes accepted sockets' receive buffers small (before Listen), to fill them quickly.
    void SetReceiveBuffer(int bytes) { m_rcvBuf = bytes; }

    // --- reading back
    std::vector<int> Peers() const;
    int LastPeer() const;
    bool IsOpen(int peer) const;
    std::vector<Bytes> Frames(int peer) const;
    size_t FrameCount(int peer) const;
    // Every byte received from the peer, framing included.
    Bytes RawReceived(int peer) const;
    // The peer sent a bad length (the server then closed it).
    bool SentBrokenFrame(int peer) const;
    // The peer closed its side.
    bool PeerClosed(int peer) const;
    size_t PendingOutput(int peer) const;

    // In thread mode: waits until pred holds (checked under the server's lock) or the time
    // runs out.
    bool WaitFor(const std::function<bool()>& pred, int timeoutMs);

  private:
    struct Peer {
        int id = 0;
        int fd = -1;
        bool silent = false;
        bool broken = false;
        bool peerClosed = false;
        FrameReader reader;
        Bytes raw;
        std::vector<Bytes> frames;
        Bytes out;
        size_t outSent = 0;
    };

    Peer* Find(int peer);
    const Peer* Find(int peer) const;
    void AcceptAll();
    void ReadFrom(Peer& p);
    void Flush(Peer& p);
    void CloseFd(Peer& p);
    void Dispatch(Peer& p, const Bytes& body);
    void Wake();

    mutable std::recursive_mutex m_mu;
    std::condition_variable_any m_changed;
    int m_listenFd = -1;
    uint16_t m_port = 0;
    int m_rcvBuf = 0;
    int m_wake[2] = {-1, -1};
    int m_nextPeer = 1;
    std::map<int, std::unique_ptr<Peer>> m_peers;
    CommandDecoder m_decoder;
    std::map<int, Handler> m_handlers;
    Handler m_default;
    std::thread m_thread;
    bool m_running = false;
};

}  // namespace gameserver
