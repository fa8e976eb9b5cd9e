#include "gameserver/GameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace gameserver {

namespace {

void setNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

bool wouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

}  // namespace

GameServer::GameServer() {
    if (pipe(m_wake) == 0) {
        setNonBlocking(m_wake[0]);
        setNonBlocking(m_wake[1]);
    }
}

GameServer::~GameServer() {
    Stop();
    for (auto& [id, p] : m_peers) CloseFd(*p);
    if (m_listenFd >= 0) ::close(m_listenFd);
    for (int fd : m_wake)
        if (fd >= 0) ::close(fd);
}

unsigned long GameServer::LoopbackAddress() {
    return htonl(INADDR_LOOPBACK);
}

bool GameServer::Listen(uint16_t port) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    if (m_listenFd >= 0) return true;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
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
        ::listen(fd, 16) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return false;
    }
    setNonBlocking(fd);
    m_listenFd = fd;
    m_port = ntohs(addr.sin_port);
    return true;
}

void GameServer::Poll(int timeoutMs) {
    std::vector<pollfd> fds;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        if (m_wake[0] >= 0) fds.push_back({m_wake[0], POLLIN, 0});
        if (m_listenFd >= 0) fds.push_back({m_listenFd, POLLIN, 0});
        for (auto& [id, p] : m_peers) {
            if (p->fd < 0 || p->silent) continue;
            short events = POLLIN;
            if (p->outSent < p->out.size()) events |= POLLOUT;
            fds.push_back({p->fd, events, 0});
        }
    }
    ::poll(fds.data(), fds.size(), timeoutMs);
    {
        std::lock_guard<std::recursive_mutex> lock(m_mu);
        char drain[64];
        while (m_wake[0] >= 0 && ::read(m_wake[0], drain, sizeof(drain)) > 0) {
        }
        AcceptAll();
        for (auto& [id, p] : m_peers) {
            if (p->fd < 0 || p->silent) continue;
            ReadFrom(*p);
            if (p->fd >= 0) Flush(*p);
        }
    }
    m_changed.notify_all();
}

void GameServer::Start() {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    if (m_running) return;
    m_running = true;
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
        Wake();
    }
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

void GameServer::SendFrame(int peer, const Bytes& body) {
    SendRaw(peer, EncodeFrame(body));
}

void GameServer::SendRaw(int peer, const Bytes& bytes) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    Peer* p = Find(peer);
    if (!p || p->fd < 0) return;
    p->out.insert(p->out.end(), bytes.begin(), bytes.end());
    if (!p->silent) Flush(*p);
    Wake();
}

void GameServer::ClosePeer(int peer) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    Peer* p = Find(peer);
    if (!p || p->fd < 0) return;
    // Take in what already arrived, so that the close is a plain end of stream.
    if (!p->silent) ReadFrom(*p);
    CloseFd(*p);
    m_changed.notify_all();
}

void GameServer::SetSilent(int peer, bool silent) {
    std::lock_guard<std::recursive_mutex> lock(m_mu);
    if (Peer* p = Find(peer)) p->silent = silent;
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
        int fd = ::accept(m_listenFd, nullptr, nullptr);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;
        }
        setNonBlocking(fd);
        auto p = std::make_unique<Peer>();
        p->id = m_nextPeer++;
        p->fd = fd;
        m_peers[p->id] = std::move(p);
    }
}

void GameServer::ReadFrom(Peer& p) {
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::recv(p.fd, buf, sizeof(buf), 0);
        if (n > 0) {
            p.raw.insert(p.raw.end(), buf, buf + n);
            p.reader.Feed(buf, static_cast<size_t>(n));
            Bytes body;
            FrameReader::Result r;
            while ((r = p.reader.Next(body)) == FrameReader::kFrame) {
                p.frames.push_back(body);
                Dispatch(p, body);
                if (p.fd < 0) return;  // a handler closed it
            }
            if (r == FrameReader::kBroken) {
                p.broken = true;
                CloseFd(p);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && wouldBlock()) return;
        p.peerClosed = true;
        CloseFd(p);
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
        if (n < 0 && wouldBlock()) return;
        CloseFd(p);
        return;
    }
    if (p.outSent == p.out.size()) {
        p.out.clear();
        p.outSent = 0;
    }
}

void GameServer::CloseFd(Peer& p) {
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
}

void GameServer::Dispatch(Peer& p, const Bytes& body) {
    const Request req{p.id, body};
    if (m_decoder) {
        if (std::optional<int> cmd = m_decoder(body)) {
            auto it = m_handlers.find(*cmd);
            if (it != m_handlers.end()) {
                it->second(*this, req);
                return;
            }
        }
    }
    if (m_default) m_default(*this, req);
}

void GameServer::Wake() {
    if (m_wake[1] >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(m_wake[1], &c, 1);
    }
}

}  // namespace gameserver
