/*
 * Runs a TCP frame server on the loopback address with one epoll loop, driven by the caller
 * through Poll or by the thread that Start creates. A round accepts connections, reads bytes into
 * each peer's FrameReader, passes whole frames to Dispatch and sends queued output. The recursive
 * mutex m_mu guards the shared state and is held while handlers run, so they can call back into
 * the server. Closing a peer only marks its entry; Sweep erases entries at the end of a round,
 * which keeps Peer pointers valid until then. Listen has to succeed before there is anything to
 * accept.
 */
#include "gameserver/GameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace gameserver {

namespace {

// What one peer may hand us in one round, so that a flood cannot starve the others.
constexpr size_t kReadBudget = 256 * 1024;
// The record of one peer stops growing here.
constexpr size_t kMaxRecord = 8u << 20;
// Closed peers kept in the record for the tests to read back.
constexpr size_t kKeptClosed = 512;
// Bound on the records of all closed peers together. Received bytes and frame bodies are each
// capped at kMaxRecord, so one peer can hold 16 MiB and four full ones just fit.
constexpr size_t kMaxKeptRecord = 64u << 20;

void setNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

// Has to be asked right after the failed call, before anything else can overwrite errno.
bool wouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

// Steady time does not jump when the wall clock is set. Its origin is arbitrary, so only
// differences between two readings mean anything.
int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

GameServer::GameServer() {
    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    // The pipe lets another thread end a running epoll_wait. Both ends are non-blocking: the drain
    // loop in Poll must end once the pipe is empty, and Wake must not hang on a full one.
    if (pipe(m_wake) == 0) {
        setNonBlocking(m_wake[0]);
        setNonBlocking(m_wake[1]);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = m_wake[0];
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake[0], &ev);
    }
    // Held back so that an accept can still take (and drop) a connection when out of fds.
    m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// Stop comes first because the poll thread uses these descriptors until it is joined. The sockets
// are closed directly rather than through CloseFd, so the close handler does not run during
// destruction.
GameServer::~GameServer() {
    Stop();
    for (auto& [id, p] : m_peers)
        if (p->fd >= 0) ::close(p->fd);
    if (m_listenFd >= 0) ::close(m_listenFd);
    for (int fd : m_wake)
        if (fd >= 0) ::close(fd);
    if (m_spareFd >= 0) ::close(m_spareFd);
    if (m_epoll >= 0) ::close(m_epoll);
}

// Already in network byte order, so a caller must not swap it again.
unsigned long GameServer::LoopbackAddress() {
    return htonl(INADDR_LOOPBACK);
}

bool GameServer::Listen(uint16_t port) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    // A second call succeeds without looking at its port argument: the first socket and m_port
    // stay as they are.
    if (m_listenFd >= 0) return true;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    // Accepted sockets inherit the receive buffer size of the listening one.
    if (m_rcvBuf > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &m_rcvBuf, sizeof(m_rcvBuf));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(fd, 1024) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return false;
    }
    // AcceptAll accepts until the call would block. On a blocking socket that last accept would
    // stall the round with m_mu held.
    setNonBlocking(fd);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev);
    m_listenFd = fd;
    // Taken from getsockname rather than the argument, so that port 0 yields the port the system
    // picked.
    m_port = ntohs(addr.sin_port);
    return true;
}

void GameServer::Poll(int timeoutMs) {
    epoll_event events[256];
    // The wait happens without m_mu, so other threads can send or query meanwhile. A timeout or an
    // error gives n <= 0, which skips the events but still runs the idle check, the tick and the
    // sweep.
    int n = ::epoll_wait(m_epoll, events, 256, timeoutMs);
    {
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == m_wake[0]) {
                char drain[64];
                // Epoll is level-triggered here: a byte left in the pipe would make each later
                // wait return at once.
                while (::read(m_wake[0], drain, sizeof(drain)) > 0) {
                }
                continue;
            }
            if (fd == m_listenFd) {
                AcceptAll();
                continue;
            }
            // An earlier event of this batch may have led a handler to close this peer, so its
            // descriptor can be gone from the map by now.
            auto it = m_byFd.find(fd);
            if (it == m_byFd.end()) continue;
            Peer* p = Find(it->second);
            // Epoll reports hang-ups and errors even for an empty event mask, so a silent peer has
            // to be skipped here as well.
            if (!p || p->fd < 0 || p->silent) continue;
            if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) ReadFrom(*p);
            if (p->fd >= 0) Flush(*p);
        }
        const int64_t now = Now();
        // Peers are scanned at most once per 200 ms of the server's clock, so an idle peer may
        // outlive its timeout by about that much.
        if (m_idleMs > 0 && now - m_lastIdleCheck >= 200) {
            m_lastIdleCheck = now;
            CheckIdle(now);
        }
        if (m_onTick) m_onTick(*this, now);
        // Must stay last in the round: it frees Peer objects that the steps above may still point
        // to.
        Sweep();
    }
    m_changed.notify_all();
}

void GameServer::Start() {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    if (m_running) return;
    m_running = true;
    // The lock covers only the test of m_running and is released before Poll, so that Poll can
    // wait without it.
    m_thread = std::thread([this] {
        for (;;) {
            {
                std::lock_guard<std::recursive_mutex> lock(m_mu);
                if (!m_running) break;
            }
            Poll(50);
        }
    });
}

void GameServer::Stop() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        if (!m_running) return;
        m_running = false;
        // Ends the current wait early instead of letting it run out its 50 ms.
        Wake();
    }
    // Joined after the lock is released, since the thread needs m_mu to finish its round and to
    // see m_running cleared.
    if (m_thread.joinable()) m_thread.join();
}

void GameServer::SetCommandDecoder(CommandDecoder decoder) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_decoder = std::move(decoder);
}

void GameServer::On(int command, Handler handler) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_handlers[command] = std::move(handler);
}

void GameServer::SetDefaultHandler(Handler handler) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_default = std::move(handler);
}

void GameServer::SetRecording(bool on) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    // Turning this off also makes the next Sweep erase the closed peers kept so far.
    m_recording = on;
}

void GameServer::SetMaxOutput(size_t bytes) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_maxOutput = bytes;
}

void GameServer::SetIdleTimeout(int64_t ms) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    // Zero or less turns the idle check off.
    m_idleMs = ms;
}

void GameServer::SetMaxPeers(size_t n) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    // Checked only on accept, so lowering it closes no peer that is already connected.
    m_maxPeers = n;
}

void GameServer::SetClock(Clock clock) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    // Stored lastRecv values are not converted. A clock with another origin makes existing peers
    // look too old or too fresh until they send again.
    m_clock = std::move(clock);
}

void GameServer::SetCloseHandler(CloseHandler handler) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_onClose = std::move(handler);
}

void GameServer::SetTickHandler(TickHandler handler) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    m_onTick = std::move(handler);
}

int64_t GameServer::Now() const {
    return m_clock ? m_clock() : steadyMs();
}

size_t GameServer::OpenPeerCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    return m_open;
}

size_t GameServer::KnownPeerCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    return m_peers.size();
}

size_t GameServer::BufferedBytes() const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    size_t n = 0;
    // Buffers count by capacity, the memory they really hold, while recorded is the sum of the
    // frame bodies kept.
    for (auto& [id, p] : m_peers)
        n += p->reader.Capacity() + p->out.capacity() + p->raw.capacity() + p->recorded;
    return n;
}

CloseReason GameServer::ReasonClosed(int peer) const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    const Peer* p = Find(peer);
    // An unknown or already swept peer reads the same as one the server closed.
    return p ? p->reason : CloseReason::kByServer;
}

void GameServer::SendFrame(int peer, const Bytes& body) {
    SendRaw(peer, EncodeFrame(body));
}

void GameServer::SendRaw(int peer, const Bytes& bytes) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    Peer* p = Find(peer);
    if (!p || p->fd < 0) return;
    // Only unsent bytes count. With a limit of 1000, 900 bytes queued and 300 of them sent, adding
    // 500 gives 600 + 500 = 1100 and closes the peer; adding 400 is just accepted.
    if (p->out.size() - p->outSent + bytes.size() > m_maxOutput) {
        // It does not read what it is sent: drop it rather than hold its backlog.
        CloseFd(*p, CloseReason::kOutputFull);
        return;
    }
    // The check above guarantees need <= m_maxOutput + outSent, so the cap on the reservation
    // below can never cut it under what the insert requires.
    const size_t need = p->out.size() + bytes.size();
    if (need > p->out.capacity())
        // Grow by doubling, but never past what the bound lets it hold.
        p->out.reserve(std::min(std::max(need, p->out.capacity() * 2),
                                m_maxOutput + p->outSent + static_cast<size_t>(kMaxFrame)));
    p->out.insert(p->out.end(), bytes.begin(), bytes.end());
    if (!p->silent) Flush(*p);
    // Flush may have closed the peer on a send error, hence the second test of fd.
    if (p->fd >= 0) UpdateEvents(*p);
    if (m_running) Wake();
}

void GameServer::ClosePeer(int peer) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    Peer* p = Find(peer);
    if (!p || p->fd < 0) return;
    // Take in what already arrived, so that the close is a plain end of stream, but hand none
    // of it on: a closed peer is never dispatched again, and no handler's close reads the
    // peer it is handling (a flood of frames that each close it would recurse per frame).
    if (!p->silent) Drain(*p);
    if (p->fd >= 0) CloseFd(*p, CloseReason::kByServer);
    // This can run outside a poll round, so threads in WaitFor are notified here too.
    m_changed.notify_all();
}

// A silent peer is neither read nor written. SendRaw still queues for it up to m_maxOutput, and
// UpdateEvents asks for EPOLLOUT again once silence ends with output pending.
void GameServer::SetSilent(int peer, bool silent) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    if (Peer* p = Find(peer)) {
        p->silent = silent;
        if (p->fd >= 0) UpdateEvents(*p);
    }
    Wake();
}

std::vector<int> GameServer::Peers() const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    std::vector<int> ids;
    for (auto& [id, p] : m_peers) ids.push_back(id);
    return ids;
}

int GameServer::LastPeer() const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    // Ids are handed out in rising order, so the last key is the newest peer still known, open or
    // closed.
    return m_peers.empty() ? 0 : m_peers.rbegin()->first;
}

bool GameServer::IsOpen(int peer) const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    const Peer* p = Find(peer);
    return p && p->fd >= 0;
}

std::vector<Bytes> GameServer::Frames(int peer) const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    const Peer* p = Find(peer);
    return p ? p->frames : std::vector<Bytes>{};
}

size_t GameServer::FrameCount(int peer) const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    const Peer* p = Find(peer);
    return p ? p->frames.size() : 0;
}

Bytes GameServer::RawReceived(int peer) const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    const Peer* p = Find(peer);
    return p ? p->raw : Bytes{};
}

size_t GameServer::RecordDropped(int peer) const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    const Peer* p = Find(peer);
    return p ? p->dropped : 0;
}

bool GameServer::SentBrokenFrame(int peer) const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    const Peer* p = Find(peer);
    return p && p->broken;
}

bool GameServer::PeerClosed(int peer) const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    const Peer* p = Find(peer);
    return p && p->peerClosed;
}

size_t GameServer::PendingOutput(int peer) const {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    const Peer* p = Find(peer);
    return p ? p->out.size() - p->outSent : 0;
}

// The predicate runs with m_mu held and may call the query methods. Call this without holding
// m_mu: the wait releases only one level of the recursive lock, and a round could not proceed
// under a second one.
bool GameServer::WaitFor(const std::function<bool()>& pred, int timeoutMs) {
    std::unique_lock<std::recursive_mutex> lock(m_mu);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
}

GameServer::Peer* GameServer::Find(int peer) {
    auto it = m_peers.find(peer);
    return it == m_peers.end() ? nullptr : it->second.get();
}

const GameServer::Peer* GameServer::Find(int peer) const {
    auto it = m_peers.find(peer);
    return it == m_peers.end() ? nullptr : it->second.get();
}

void GameServer::AcceptAll() {
    if (m_listenFd < 0) return;
    for (;;) {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            if ((errno == EMFILE || errno == ENFILE) && m_spareFd >= 0) {
                // Out of descriptors: take the connection with the spare one and drop it.
                ::close(m_spareFd);
                int dropped = ::accept(m_listenFd, nullptr, nullptr);
                if (dropped >= 0) ::close(dropped);
                m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                continue;
            }
            return;
        }
        // The limit counts open peers only; closed ones kept for their record take no slot. The
        // connection is accepted before it is dropped, since otherwise it would stay queued and
        // keep the listening socket ready.
        if (m_open >= m_maxPeers) {
            ::close(fd);
            continue;
        }
        // Replies are small and must not wait for the peer's delayed acknowledgement.
        int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        auto p = std::make_unique<Peer>();
        p->id = m_nextPeer++;
        p->fd = fd;
        // Starts the idle time at the accept, so a peer that never sends anything also times out.
        p->lastRecv = Now();
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev);
        m_byFd[fd] = p->id;
        ++m_open;
        m_peers[p->id] = std::move(p);
    }
}

void GameServer::ReadFrom(Peer& p) {
    uint8_t buf[16384];
    // When the budget runs out, unread bytes stay in the socket and level-triggered epoll reports
    // them again next round.
    size_t budget = kReadBudget;
    while (budget > 0) {
        ssize_t n = ::recv(p.fd, buf, sizeof(buf), 0);
        if (n > 0) {
            budget -= std::min(budget, static_cast<size_t>(n));
            p.lastRecv = Now();
            if (m_recording) {
                // Clamped so that the subtraction cannot wrap. With 1000 bytes of room left, a
                // read of 16384 keeps 1000 and adds 15384 to dropped.
                const size_t room = kMaxRecord - std::min(kMaxRecord, p.raw.size());
                const size_t keep = std::min(static_cast<size_t>(n), room);
                p.raw.insert(p.raw.end(), buf, buf + keep);
                p.dropped += static_cast<size_t>(n) - keep;
            }
            p.reader.Feed(buf, static_cast<size_t>(n));
            Bytes body;
            FrameReader::Result r;
            // One read may carry several frames or only part of one, so whole frames are taken
            // until the reader has no more to give.
            while ((r = p.reader.Next(body)) == FrameReader::kFrame) {
                // A frame is recorded whole or not at all. One that does not fit is still
                // dispatched, so FrameCount can be lower than the number of frames handled.
                if (m_recording && p.recorded + body.size() <= kMaxRecord) {
                    p.recorded += body.size();
                    p.frames.push_back(body);
                }
                Dispatch(p, body);
                if (p.fd < 0) return;  // a handler closed it
            }
            if (r == FrameReader::kBroken) {
                p.broken = true;
                CloseFd(p, CloseReason::kBrokenFrame);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && wouldBlock()) return;
        // Reached on end of stream and on a hard receive error alike; the close reason tells them
        // apart.
        p.peerClosed = true;
        CloseFd(p, n == 0 ? CloseReason::kPeerClosed : CloseReason::kError);
        return;
    }
}

// Records what is waiting without feeding the reader or closing the socket, even at end of stream;
// ClosePeer does the close. The budget keeps a peer that sends without pause from holding the loop
// here.
void GameServer::Drain(Peer& p) {
    uint8_t buf[4096];
    size_t budget = kReadBudget;
    while (budget > 0 && p.fd >= 0) {
        const ssize_t n = ::recv(p.fd, buf, sizeof(buf), 0);
        if (n > 0) {
            budget -= std::min(budget, static_cast<size_t>(n));
            if (m_recording) {
                const size_t room = kMaxRecord - std::min(kMaxRecord, p.raw.size());
                const size_t keep = std::min(static_cast<size_t>(n), room);
                p.raw.insert(p.raw.end(), buf, buf + keep);
                p.dropped += static_cast<size_t>(n) - keep;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

void GameServer::Flush(Peer& p) {
    while (p.fd >= 0 && p.outSent < p.out.size()) {
        ssize_t n = ::send(p.fd, p.out.data() + p.outSent, p.out.size() - p.outSent, MSG_NOSIGNAL);
        if (n > 0) {
            p.outSent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && wouldBlock()) break;
        CloseFd(p, CloseReason::kError);
        return;
    }
    if (p.fd < 0) return;
    if (p.outSent == p.out.size()) {
        p.out.clear();
        p.outSent = 0;
        // clear() keeps the capacity, so a large buffer is swapped away to give its memory back
        // after a burst.
        if (p.out.capacity() > 65536) Bytes().swap(p.out);
    } else if (p.outSent > 65536) {
        // The sent prefix is cut only once it passes 64 KiB, to avoid moving the tail on each
        // partial send. With 200000 bytes queued and 70000 sent, the remaining 130000 move to the
        // front.
        p.out.erase(p.out.begin(), p.out.begin() + static_cast<long>(p.outSent));
        p.outSent = 0;
    }
    UpdateEvents(p);
}

void GameServer::UpdateEvents(Peer& p) {
    // EPOLLOUT is asked for only while output is pending: an idle socket is nearly always writable
    // and would end each wait at once.
    const bool want = !p.silent && p.outSent < p.out.size();
    epoll_event ev{};
    ev.events = p.silent ? 0u : (EPOLLIN | (want ? EPOLLOUT : 0u));
    ev.data.fd = p.fd;
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, p.fd, &ev);
    p.wantOut = want;
}

void GameServer::CloseFd(Peer& p, CloseReason reason) {
    if (p.fd < 0) return;
    // The descriptor leaves epoll and m_byFd before it is closed, because the system may give the
    // same number to the next connection.
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, p.fd, nullptr);
    m_byFd.erase(p.fd);
    ::close(p.fd);
    p.fd = -1;
    p.reason = reason;
    Bytes().swap(p.out);
    p.outSent = 0;
    p.reader = FrameReader();
    --m_open;
    m_closedOrder.push_back(p.id);
    // Runs last, when the peer already counts as closed: a handler that closes it again returns at
    // once, and its id enters m_closedOrder only once.
    if (m_onClose) m_onClose(*this, p.id);
}

void GameServer::Sweep() {
    // Without the record nothing of a closed peer is kept; with it, the newest few, within
    // a total of kMaxKeptRecord bytes.
    const size_t keep = m_recording ? kKeptClosed : 0;
    // Oldest first: with recording on and 515 closed peers, the first three are erased.
    while (m_closedOrder.size() > keep) {
        m_peers.erase(m_closedOrder.front());
        m_closedOrder.pop_front();
    }
    if (m_closedOrder.empty()) return;
    size_t total = 0;
    for (int id : m_closedOrder)
        if (const Peer* p = Find(id)) total += p->raw.size() + p->recorded;
    // The count limit alone does not bound memory, so the oldest records go until the total fits.
    while (total > kMaxKeptRecord && !m_closedOrder.empty()) {
        if (const Peer* p = Find(m_closedOrder.front())) total -= p->raw.size() + p->recorded;
        m_peers.erase(m_closedOrder.front());
        m_closedOrder.pop_front();
    }
}

void GameServer::CheckIdle(int64_t now) {
    // Collected before any is closed, since CloseFd runs the close handler. If that handler closes
    // another peer on the list, CloseFd does nothing when its turn comes.
    std::vector<Peer*> idle;
    for (auto& [id, p] : m_peers)
        if (p->fd >= 0 && now - p->lastRecv > m_idleMs) idle.push_back(p.get());
    for (Peer* p : idle) CloseFd(*p, CloseReason::kIdle);
}

void GameServer::Dispatch(Peer& p, const Bytes& body) {
    const Request req{p.id, body};
    m_dispatching = p.id;
    if (m_decoder) {
        if (std::optional<int> cmd = m_decoder(body)) {
            auto it = m_handlers.find(*cmd);
            if (it != m_handlers.end()) {
                it->second(*this, req);
                return;
            }
        }
    }
    // Reached without a decoder, when the decoder gives no command, or when the command has no
    // handler. Without a default handler the frame is ignored.
    if (m_default) m_default(*this, req);
}

void GameServer::Wake() {
    if (m_wake[1] >= 0) {
        char c = 1;
        // The result can be ignored: if the pipe is full, bytes are already waiting that will end
        // the next wait.
        [[maybe_unused]] ssize_t n = ::write(m_wake[1], &c, 1);
    }
}

}  // namespace gameserver
