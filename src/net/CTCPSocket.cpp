/*
 * Carries one TCP connection over a POSIX socket: RecvData collects bytes in the receive buffer,
 * GetOneCode cuts them into codes, and SendOneCode writes codes out, keeping what the kernel does
 * not take. A descriptor comes from CreateClient, which has to precede Connect, or from Accept;
 * both empty the buffers, so nothing of an earlier connection mixes into the new stream. The
 * status decides which calls act: reading and sending need an open descriptor and the connected
 * status. Status changes also set the event bits that tell a poll what to wait for.
 */
#include "net/CTCPSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "net/INetManager.h"

namespace {

// A send to a peer that has gone must fail with an error, never end the process by SIGPIPE.
#ifdef MSG_NOSIGNAL
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;
#endif

void noSigPipe([[maybe_unused]] int fd) {
#ifdef SO_NOSIGPIPE
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof(on));
#endif
}

// Both names are tested because POSIX allows them to be different values.
bool wouldBlock(int err) {
    return err == EAGAIN || err == EWOULDBLOCK;
}

}  // namespace

// --- CStatistics

void CStatistics::Reset() {
    *this = CStatistics();
}

void CStatistics::OnRecv(unsigned bytes) {
    ++m_curRecvPackets;
    m_curRecvBytes += bytes;
    m_maxRecv = std::max(m_maxRecv, bytes);
}

void CStatistics::OnSend(unsigned bytes) {
    ++m_curSendPackets;
    m_curSendBytes += bytes;
    m_maxSend = std::max(m_maxSend, bytes);
}

// Closes at most one second per call and carries the surplus over: a gap of 2,500 ms closes one
// and leaves 1,500, so the next call closes another even if no time has passed. The totals leave
// out the current counters until then.
void CStatistics::Update(int64_t elapsedMs) {
    if (elapsedMs > 0) m_accumulatedMs += elapsedMs;
    if (m_accumulatedMs < 1000) return;
    m_maxRecvBytesPerSec = std::max(m_maxRecvBytesPerSec, m_curRecvBytes);
    m_maxRecvPacketsPerSec = std::max(m_maxRecvPacketsPerSec, m_curRecvPackets);
    m_maxSendBytesPerSec = std::max(m_maxSendBytesPerSec, m_curSendBytes);
    m_maxSendPacketsPerSec = std::max(m_maxSendPacketsPerSec, m_curSendPackets);
    m_totalRecvBytes += m_curRecvBytes;
    m_totalRecvPackets += m_curRecvPackets;
    m_totalSendBytes += m_curSendBytes;
    m_totalSendPackets += m_curSendPackets;
    m_curRecvBytes = m_curRecvPackets = m_curSendBytes = m_curSendPackets = 0;
    ++m_seconds;
    m_accumulatedMs -= 1000;
}

// --- CCodeBuffer

CCodeBuffer::CCodeBuffer() : m_buf(kCapacity) {}

// Moves no bytes, so it can reclaim space only when no partial code is waiting.
void CCodeBuffer::Rewind() {
    if (m_read == m_fill) m_read = m_fill = 0;
}

int CCodeBuffer::GetOneCode(short& len, unsigned char* dst, bool raw) {
    if (!dst) return -1;
    const int available = Available();
    if (available <= 0) return 0;
    const unsigned char* at = m_buf.data() + m_read;
    int codeLen;
    if (raw) {
        codeLen = std::min(available, kMaxCode);
    } else {
        if (available < 2) {
            // A prefix that has not fully arrived takes the same path as a code whose body is
            // still short.
            codeLen = -1;
        } else {
            // The bytes 0x00 0x05 give 5, which is the prefix plus three body bytes.
            codeLen = static_cast<int16_t>(static_cast<uint16_t>((at[0] << 8) | at[1]));
            if (codeLen <= 2) return -2;
        }
        if (codeLen < 0 || codeLen > available) {
            // Incomplete: when the buffer is full, make room behind the partial code.
            if (IsFull()) {
                // The regions may overlap, hence memmove. A partial code is at most 32,766 bytes,
                // so the move frees at least 69,635 of the 102,401; without it a full buffer could
                // never take in the rest of the code.
                std::memmove(m_buf.data(), at, available);
                m_read = 0;
                m_fill = available;
            }
            return 0;
        }
    }
    // No size is passed for dst, so the caller must provide room for kMaxCode bytes.
    std::memcpy(dst, at, codeLen);
    len = static_cast<short>(codeLen);
    m_read += codeLen;
    Rewind();
    return 1;
}

// --- CTCPSocket

CTCPSocket::CTCPSocket() : m_pend(CCodeBuffer::kCapacity) {}

CTCPSocket::~CTCPSocket() {
    CloseDescriptor();
}

// Leaves status, events and buffers alone, so codes already received can still be cut out
// afterwards.
void CTCPSocket::CloseDescriptor() {
    // Descriptor 0 is as good a socket as any other.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void CTCPSocket::EmptyBuffers() {
    m_in.Clear();
    m_pendSent = m_pendLen = 0;
}

// Connecting and connected add their bit to those already set, while the shut-up status leaves the
// bits as they are.
int CTCPSocket::SetStatus(int status) {
    if (status < 0 || status > TCP_STATUS_SHUTUP) return -1;
    m_status = status;
    if (status == TCP_STATUS_CONNECTING) m_events |= EVENT_WRITE;
    if (status == TCP_STATUS_CONNECTED) m_events |= EVENT_READ;
    if (status == TCP_STATUS_NONE || status == TCP_STATUS_CREATED ||
        status == TCP_STATUS_SEND_FAILED)
        m_events = 0;
    return 0;
}

int CTCPSocket::CreateClient() {
    CloseDescriptor();
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        m_fd = -1;
        SetStatus(TCP_STATUS_NONE);
        return -1;
    }
    m_fd = fd;
    ++m_serial;
    linger lg{};
    lg.l_onoff = 1;
    lg.l_linger = 3;
    // With linger on, close gives queued data up to 3 seconds to go out.
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof(lg));
    noSigPipe(fd);
    SetStatus(TCP_STATUS_CREATED);
    EmptyBuffers();
    return 0;
}

int CTCPSocket::CreateServer(unsigned short port, char* ip) {
    CloseDescriptor();
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int on = 1;
    // Lets the port be bound again while old connections on it are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = ip ? inet_addr(ip) : htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(fd, 10) != 0) {
        ::close(fd);
        return -1;
    }
    m_fd = fd;
    ++m_serial;
    SetStatus(TCP_STATUS_CREATED);
    EmptyBuffers();
    return 0;
}

int CTCPSocket::Accept(int fd) {
    if (fd < 0) return -1;
    // Closing is skipped when the same descriptor is handed in again, as it would kill the socket
    // being taken over.
    if (fd != m_fd) CloseDescriptor();
    m_fd = fd;
    ++m_serial;
    noSigPipe(fd);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    EmptyBuffers();
    SetStatus(TCP_STATUS_CONNECTED);
    return 0;
}

int CTCPSocket::Connect(unsigned long ipNetOrder, unsigned short port, bool wait) {
    m_events = 0;
    if (m_status != TCP_STATUS_CREATED || m_fd < 0) return TCP_CONNECT_WRONG_STATE;
    // A waiting connect turns non-blocking once connected: the poll expects that.
    if (!wait) fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL, 0) | O_NONBLOCK);
    EmptyBuffers();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // The address is already in network order, so unlike the port it is not swapped.
    addr.sin_addr.s_addr = static_cast<in_addr_t>(ipNetOrder);
    const int rc = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    if (rc == 0) {
        if (wait) fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL, 0) | O_NONBLOCK);
        SetStatus(TCP_STATUS_CONNECTED);
        return TCP_CONNECT_OK;
    }
    if (!wait && errno == EINPROGRESS) {
        SetStatus(TCP_STATUS_CONNECTING);
        return TCP_CONNECT_PENDING;
    }
    // A failure closes the descriptor, so another attempt has to start with CreateClient.
    Shutup();
    return TCP_CONNECT_REFUSED;
}

void CTCPSocket::Close() {
    CloseDescriptor();
    SetStatus(TCP_STATUS_NONE);
    m_events = 0;
}

void CTCPSocket::Shutup() {
    CloseDescriptor();
    SetStatus(TCP_STATUS_SHUTUP);
    // Cleared here because SetStatus keeps the bits for this status.
    m_events = 0;
}

int CTCPSocket::RecvData() {
    int received = 0;
    return RecvData(INT_MAX, received);
}

int CTCPSocket::RecvData(int maxBytes, int& received) {
    received = 0;
    // A failed send shows up here as a receive error, so a reader learns of it too.
    if (m_fd < 0 || m_status != TCP_STATUS_CONNECTED)
        return m_status == TCP_STATUS_SEND_FAILED ? RECV_ERROR : RECV_NOT_CONNECTED;
    m_in.Rewind();
    while (!m_in.IsFull() && received < maxBytes) {
        ssize_t n =
            ::recv(m_fd, m_in.FreeSpace(), std::min(m_in.FreeBytes(), maxBytes - received), 0);
        if (n > 0) {
            m_in.Commit(static_cast<int>(n));
            m_stats.OnRecv(static_cast<unsigned>(n));
            received += static_cast<int>(n);
            continue;
        }
        // The loop condition keeps the requested length above zero, so 0 can only mean the end of
        // the stream.
        if (n == 0) return RECV_PEER_CLOSED;
        if (errno == EINTR) continue;
        if (wouldBlock(errno)) return RECV_OK;
        return RECV_ERROR;
    }
    return RECV_BUFFER_FULL;
}

int CTCPSocket::SendOneCode(short len, unsigned char* bytes) {
    if (!bytes || m_fd < 0 || m_status != TCP_STATUS_CONNECTED) return TCP_SEND_NOT_CONNECTED;
    // The kept rest must go first, or the new code would land in the middle of the previous one
    // and break the peer's framing.
    while (m_pendSent < m_pendLen) {
        ssize_t n = ::send(m_fd, m_pend.data() + m_pendSent, m_pendLen - m_pendSent, kSendFlags);
        if (n > 0) {
            m_pendSent += static_cast<int>(n);
            m_stats.OnSend(static_cast<unsigned>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // errno is meaningful only after a negative result, so 0 is tested first.
        if (n == 0 || wouldBlock(errno)) return TCP_SEND_PENDING;
        SetStatus(TCP_STATUS_SEND_FAILED);
        return TCP_SEND_ERROR;
    }
    m_pendSent = m_pendLen = 0;
    int sent = 0;
    while (sent < len) {
        ssize_t n = ::send(m_fd, bytes + sent, len - sent, kSendFlags);
        if (n > 0) {
            sent += static_cast<int>(n);
            m_stats.OnSend(static_cast<unsigned>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || wouldBlock(errno)) {
            // If 600 of 1,000 bytes went out, the last 400 are copied and the call still reports
            // success, so the caller's buffer is free again. The rest fits because len is a short.
            m_pendLen = len - sent;
            std::memcpy(m_pend.data(), bytes + sent, m_pendLen);
            break;
        }
        SetStatus(TCP_STATUS_SEND_FAILED);
        return TCP_SEND_ERROR;
    }
    m_events |= EVENT_WRITE;
    return TCP_SEND_OK;
}
