#pragma once
// The local game server: a TCP server on 127.0.0.1 that speaks the game server's framing.
// Sockets are non-blocking under one epoll set; every peer's input and output is bounded, and
// a peer that overflows its output, sends a bad length or stays silent past the idle window is
// closed and, unless the record is kept, forgotten at once.
// Tests script it (send frames whole, split, glued or broken; close; fall silent) and read
// back the frames it received (the record is on by default and bounded; the program turns it
// off). It runs either driven by Poll() from the caller's thread, which keeps a test
// deterministic, or on its own thread (Start/Stop).
//
// The protocol grows on top: a command decoder turns a frame body into a command id, and a
// handler per command id answers it; frames without a handler go to the default handler.
#include <condition_variable>
#include <cstdint>
#include <deque>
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
using CloseHandler = std::function<void(GameServer& server, int peer)>;
using TickHandler = std::function<void(GameServer& server, int64_t nowMs)>;
using Clock = std::function<int64_t()>;

// Why the server closed a peer (or kOpen while it is open).
enum class CloseReason { kOpen, kPeerClosed, kBrokenFrame, kOutputFull, kIdle, kByServer, kError };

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

    // --- limits and housekeeping
    // Keep (true, the default) or skip the record of received bytes and frames. Without the
    // record a closed peer is forgotten at once.
    void SetRecording(bool on);
    // A peer whose unsent output would pass this many bytes is closed (default 1 MiB).
    void SetMaxOutput(size_t bytes);
    // A peer that sends nothing for this long is closed; 0 (the default) never.
    void SetIdleTimeout(int64_t ms);
    // Connections beyond this number are accepted and closed at once (default 20000).
    void SetMaxPeers(size_t n);
    // The clock of the idle window and the tick (default: a steady millisecond clock).
    void SetClock(Clock clock);
    // Called once for every peer when its connection ends, whoever ended it.
    void SetCloseHandler(CloseHandler handler);
    // Called at the end of every Poll round.
    void SetTickHandler(TickHandler handler);
    int64_t Now() const;
    size_t OpenPeerCount() const;
    // Peers known (open, or closed and kept in the record).
    size_t KnownPeerCount() const;
    CloseReason ReasonClosed(int peer) const;
    // Bytes held for all peers: unread input, unsent output and the record.
    size_t BufferedBytes() const;
    // The peer whose frame is being decoded or handled.
    int CurrentPeer() const { return m_dispatching; }

    // --- reading back
    std::vector<int> Peers() const;
    int LastPeer() const;
    bool IsOpen(int peer) const;
    std::vector<Bytes> Frames(int peer) const;
    size_t FrameCount(int peer) const;
    // Every byte received from the peer, framing included.
    Bytes RawReceived(int peer) const;
    // Bytes the record dropped past its bound.
    size_t RecordDropped(int peer) const;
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
        bool wantOut = false;  // EPOLLOUT registered
        CloseReason reason = CloseReason::kOpen;
        int64_t lastRecv = 0;
        FrameReader reader;
        Bytes raw;
        std::vector<Bytes> frames;
        size_t recorded = 0;
        size_t dropped = 0;
        Bytes out;
        size_t outSent = 0;
    };

    Peer* Find(int peer);
    const Peer* Find(int peer) const;
    void AcceptAll();
    void ReadFrom(Peer& p);
    void Drain(Peer& p);
    void Flush(Peer& p);
    void CloseFd(Peer& p, CloseReason reason = CloseReason::kByServer);
    void Dispatch(Peer& p, const Bytes& body);
    void Wake();
    void UpdateEvents(Peer& p);
    void Sweep();
    void CheckIdle(int64_t now);

    mutable std::recursive_mutex m_mu;
    std::condition_variable_any m_changed;
    int m_listenFd = -1;
    uint16_t m_port = 0;
    int m_rcvBuf = 0;
    int m_wake[2] = {-1, -1};
    int m_epoll = -1;
    int m_spareFd = -1;
    int m_nextPeer = 1;
    std::map<int, std::unique_ptr<Peer>> m_peers;
    std::map<int, int> m_byFd;
    std::deque<int> m_closedOrder;  // kept closed peers, oldest first
    bool m_recording = true;
    size_t m_maxOutput = 1u << 20;
    int64_t m_idleMs = 0;
    int64_t m_lastIdleCheck = 0;
    size_t m_maxPeers = 20000;
    size_t m_open = 0;
    int m_dispatching = 0;
    Clock m_clock;
    CloseHandler m_onClose;
    TickHandler m_onTick;
    CommandDecoder m_decoder;
    std::map<int, Handler> m_handlers;
    Handler m_default;
    std::thread m_thread;
    bool m_running = false;
};

}  // namespace gameserver
