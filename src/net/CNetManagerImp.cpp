/*
 * Owns the connections and drives them by polling: Update gathers their descriptors for one
 * select, then settles pending connects and reads what arrived. Received bytes are cut into codes,
 * and each code goes to the registered handlers, or into a queue while paused. Handlers run inside
 * Update and may close or replace sockets, so a descriptor is matched by its serial before its
 * result is used. After Unitialize the slots are empty until Initialize fills them again.
 */
#include "net/CNetManagerImp.h"

#include <sys/select.h>
#include <sys/socket.h>

#include <algorithm>

#include "util/Utils.h"

CNetManagerImp::CNetManagerImp() {
    for (int i = 0; i < kSlots; ++i) m_conns[i] = std::make_unique<CTCPConn>(this, i);
}

CNetManagerImp::~CNetManagerImp() {
    Unitialize();
}

int64_t CNetManagerImp::NowMs() const {
    return static_cast<int64_t>(Utils::getCurrentTime());
}

// The constructor has already filled the slots; this refills those that Unitialize emptied.
// Setting m_lastPollMs keeps the first Update from counting all time since 0 as elapsed.
int CNetManagerImp::Initialize() {
    for (int i = 0; i < kSlots; ++i)
        if (!m_conns[i]) m_conns[i] = std::make_unique<CTCPConn>(this, i);
    m_lastPollMs = NowMs();
    return 1;
}

// Queued data goes too, because its entries point at the connections destroyed here. Handlers stay
// registered.
void CNetManagerImp::Unitialize() {
    for (auto& conn : m_conns) {
        if (conn) conn->Close();
        conn.reset();
    }
    m_pauseBuffer.clear();
}

void CNetManagerImp::Update(unsigned timeoutMicroseconds) {
    const int64_t now = NowMs();
    const int64_t elapsed = now - m_lastPollMs;
    m_lastPollMs = now;

    struct Polled {
        bool in = false;
        int fd = -1;
        unsigned serial = 0;
    };
    std::array<Polled, kSlots> polled{};
    fd_set rd, wr;
    FD_ZERO(&rd);
    FD_ZERO(&wr);
    int highest = -1;
    for (int i = 0; i < kSlots; ++i) {
        CTCPConn* conn = m_conns[i].get();
        if (!conn) continue;
        CTCPSocket& sock = conn->Socket();
        sock.Statistics().Update(elapsed);
        const int status = sock.GetStatus();
        const int fd = sock.GetFD();
        // A descriptor select cannot watch is handled below, never left waiting.
        if (status == TCP_STATUS_NONE || status == TCP_STATUS_SHUTUP || fd < 0 || fd >= FD_SETSIZE)
            continue;
        // A pending connect shows its outcome by becoming writable, so it is watched for that
        // alone.
        if (status == TCP_STATUS_CONNECTING) {
            FD_SET(fd, &wr);
        } else {
            if ((sock.GetEvents() & CTCPSocket::EVENT_READ) || status == TCP_STATUS_CONNECTED)
                FD_SET(fd, &rd);
            if (sock.GetEvents() & CTCPSocket::EVENT_WRITE) FD_SET(fd, &wr);
        }
        polled[i] = {true, fd, sock.GetSerial()};
        highest = std::max(highest, fd);
    }

    timeval tv{static_cast<time_t>(timeoutMicroseconds / 1000000),
               static_cast<suseconds_t>(timeoutMicroseconds % 1000000)};
    // With no descriptor to watch, highest stays -1 and select merely sleeps out the time-out. On
    // an error the sets are undefined, so nothing is read from them.
    if (::select(highest + 1, &rd, &wr, nullptr, &tv) < 0) return;

    for (int i = 0; i < kSlots; ++i) {
        CTCPConn* conn = m_conns[i].get();
        if (!conn) continue;
        CTCPSocket& sock = conn->Socket();
        const int status = sock.GetStatus();
        if (status == TCP_STATUS_NONE || status == TCP_STATUS_SHUTUP) continue;
        // CloseSocket keeps the status while dropping the descriptor, so a slot can look active
        // with nothing to poll.
        if (sock.GetFD() < 0) {
            conn->OnConnectFailed();
            continue;
        }
        if (sock.GetFD() >= FD_SETSIZE) {
            // Too high for select: a connect that cannot complete, or a connection that can
            // never be read.
            if (status == TCP_STATUS_CONNECTING)
                conn->OnConnectFailed();
            else
                conn->Shutup();
            continue;
        }
        // Not in this select, or replaced by a handler meanwhile: its bits mean nothing.
        if (!polled[i].in || polled[i].fd != sock.GetFD() || polled[i].serial != sock.GetSerial())
            continue;
        const int fd = sock.GetFD();
        if (status == TCP_STATUS_CONNECTING) {
            if (FD_ISSET(fd, &wr)) {
                // Writable alone does not mean connected: a refused connect is writable too, and
                // SO_ERROR tells them apart.
                int err = 0;
                socklen_t len = sizeof(err);
                if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0)
                    conn->OnConnectFailed();
                else
                    conn->OnConnectDone();
            } else if (conn->ConnectTimedOut(now)) {
                conn->OnConnectFailed();
            }
            continue;
        }
        if (FD_ISSET(fd, &rd) && Receive(*conn) < 0) conn->Shutup();
    }
}

// Alternates between reading and cutting: a full buffer is emptied of whole codes and then read
// again, until a read ends some other way or the budget is spent. The serial taken at the start
// shows whether a handler replaced the socket.
int CNetManagerImp::Receive(CTCPConn& conn) {
    CTCPSocket& sock = conn.Socket();
    const unsigned serial = sock.GetSerial();
    std::unique_ptr<unsigned char[]> scratch(new unsigned char[CCodeBuffer::kMaxCode]);
    bool delivered = false;
    // A peer that sends without pause gets one budget a poll; the rest waits in the socket.
    int budget = m_pollBudget;
    for (;;) {
        int got = 0;
        const int r = sock.RecvData(budget, got);
        budget -= got;
        if (r == CTCPSocket::RECV_ERROR) return -1;
        if (r == CTCPSocket::RECV_NOT_CONNECTED) break;
        for (;;) {
            short len = 0;
            const int cut = sock.GetOneCode(len, scratch.get());
            if (cut == -2) return -1;
            if (cut != 1) break;
            Deliver(conn, len, scratch.get());
            delivered = true;
            // A handler closed or replaced the socket: what was buffered is gone with it.
            if (sock.GetSerial() != serial || sock.GetStatus() != TCP_STATUS_CONNECTED) return 1;
        }
        // What came before the close has been delivered; the close itself is a disconnect.
        if (r == CTCPSocket::RECV_PEER_CLOSED) return -1;
        if (r != CTCPSocket::RECV_BUFFER_FULL || budget <= 0) break;
    }
    return delivered ? 1 : 0;
}

// Pausing holds back data only; reading goes on, and connect and release events still reach the
// handlers. The bytes are copied because Receive reuses its scratch buffer for the next code.
void CNetManagerImp::Deliver(CTCPConn& conn, short len, unsigned char* bytes) {
    if (m_paused) {
        _tagPauseBuffInfo info{&conn, static_cast<unsigned short>(len),
                               std::unique_ptr<unsigned char[]>(new unsigned char[len])};
        std::copy(bytes, bytes + len, info.bytes.get());
        m_pauseBuffer.push_back(std::move(info));
        return;
    }
    CallReceveData(&conn, len, bytes);
}

void CNetManagerImp::Restore() {
    if (!m_paused) return;
    // Flag and queue are reset before the handlers run, so a Pause inside a handler starts with an
    // empty queue.
    m_paused = false;
    std::list<_tagPauseBuffInfo> queued;
    queued.swap(m_pauseBuffer);
    for (auto& info : queued)
        CallReceveData(info.conn, static_cast<short>(info.len), info.bytes.get());
}

void CNetManagerImp::AddEventHandler(INetEvent* handler) {
    if (handler) m_handlers.insert(handler);
}

void CNetManagerImp::RemoveEventHandler(INetEvent* handler) {
    if (handler) m_handlers.erase(handler);
}

void CNetManagerImp::CallConnConnected(ITCPConnection* conn, bool ok, int code) {
    if (conn) ForEachHandler([&](INetEvent* h) { h->OnConnConnected(conn, ok, code); });
}

void CNetManagerImp::CallDisConnectEvent(ITCPConnection* conn) {
    if (conn) ForEachHandler([&](INetEvent* h) { h->OnConnDisConnect(conn); });
}

void CNetManagerImp::CallReleaseConnEvent(ITCPConnection* conn) {
    if (conn) ForEachHandler([&](INetEvent* h) { h->OnReleaseConn(conn); });
}

void CNetManagerImp::CallReceveData(ITCPConnection* conn, short len, unsigned char* bytes) {
    if (conn) ForEachHandler([&](INetEvent* h) { h->OnReceveData(conn, len, bytes); });
}

// Ordinary callers get slots 0 to 3, raw ones 4 to 11. A slot must be both idle and unclaimed,
// since a claimed one is also idle until it connects; null means none is left.
ITCPConnection* CNetManagerImp::GetFreeConnection(bool raw) {
    const int first = raw ? kOrdinarySlots : 0;
    const int last = raw ? kSlots : kOrdinarySlots;
    for (int i = first; i < last; ++i) {
        CTCPConn* conn = m_conns[i].get();
        if (!conn || conn->GetStatus() != TCP_STATUS_NONE) continue;
        // A raw slot must also not be handed out twice.
        if (conn->IsInUse() || (raw && conn->getSocketUseOrNot())) continue;
        conn->SetInUse(true);
        conn->SetFttp(raw);
        return conn;
    }
    return nullptr;
}

// Reset comes before the flag drops, so the slot is already closed when it can be handed out
// again. A pointer that matches no slot is ignored.
void CNetManagerImp::ReleaseConnection(ITCPConnection* conn) {
    for (auto& c : m_conns) {
        if (c && c.get() == conn) {
            c->Reset();
            c->SetInUse(false);
        }
    }
}
