/*
 * Runs one connection slot over its socket: connecting, retrying, sending and shutting down, and
 * telling the manager about the outcome. NBConnectToServer starts an attempt that the manager's
 * Update finishes through OnConnectDone or OnConnectFailed; failures are retried until
 * kConnectAttempts is reached, and then the slot is shut. The two ConnectToServer forms return the
 * result themselves and send no event. Initialize must set the address and port before any of
 * them.
 */
#include "net/CTCPConn.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "util/Utils.h"

CTCPConn::CTCPConn(INetManager* manager, int slot) : m_manager(manager), m_slot(slot) {}

CTCPConn::~CTCPConn() = default;

// New ports join those already in m_ports, without duplicates, and ChangePort relies on that. The
// first port given becomes the current one; with none given it is 443.
int CTCPConn::Initialize(unsigned long ip, unsigned short* ports, int count) {
    m_ip = ip;
    if (!ports) count = 0;
    for (int i = 0; i < count; ++i)
        if (std::find(m_ports.begin(), m_ports.end(), ports[i]) == m_ports.end())
            m_ports.push_back(ports[i]);
    m_port = count >= 1 ? ports[0] : 443;
    m_failedConnects = 0;
    return 0;
}

int CTCPConn::ConnectToServer() {
    if (m_entityID < 0 || m_socket.CreateClient() != 0) return -1;
    m_socket.SetRawMode(m_raw);
    if (m_socket.Connect(m_ip, m_port, true) == TCP_CONNECT_OK) return 0;
    m_socket.Close();
    return -1;
}

int CTCPConn::ConnectToServer(unsigned timeoutMicroseconds) {
    if (m_entityID < 0 || m_socket.CreateClient() != 0) return -1;
    m_socket.SetRawMode(m_raw);
    int r = m_socket.Connect(m_ip, m_port);
    if (r == TCP_CONNECT_OK) return 0;
    if (r != TCP_CONNECT_PENDING) {
        m_socket.Close();
        return -1;
    }
    int fd = m_socket.GetFD();
    if (fd >= FD_SETSIZE) {  // select cannot wait for it (FD_SET would write past the set)
        m_socket.Close();
        return -1;
    }
    fd_set wr;
    FD_ZERO(&wr);
    FD_SET(fd, &wr);
    timeval tv{static_cast<time_t>(timeoutMicroseconds / 1000000),
               static_cast<suseconds_t>(timeoutMicroseconds % 1000000)};
    int err = 0;
    socklen_t errLen = sizeof(err);
    // A select result of 1 only says the attempt has ended; SO_ERROR must also be 0 for it to
    // count as connected. A time-out gives 0 and falls through to Close.
    if (::select(fd + 1, nullptr, &wr, nullptr, &tv) == 1 &&
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) == 0 && err == 0) {
        m_socket.SetStatus(TCP_STATUS_CONNECTED);
        return 0;
    }
    m_socket.Close();
    return -1;
}

// An immediate success is announced before this returns, whereas a pending one records its start
// for ConnectTimedOut. Other results are only returned, and the caller must deal with them.
int CTCPConn::NBConnectToServer() {
    if (m_entityID < 0) return TCP_CONNECT_NO_SOCKET;
    if (m_socket.CreateClient() != 0) return TCP_CONNECT_NO_SOCKET;
    m_socket.SetRawMode(m_raw);
    int r = m_socket.Connect(m_ip, m_port);
    if (r == TCP_CONNECT_OK) {
        m_failedConnects = 0;
        m_manager->CallConnConnected(this, true, 0);
    } else if (r == TCP_CONNECT_PENDING) {
        m_connectStartMs = static_cast<int64_t>(Utils::getCurrentTime());
    }
    return r;
}

void CTCPConn::GetConnIpAndPortStr(char* buf, short len) {
    if (!buf || len <= 0) return;
    in_addr a{};
    a.s_addr = static_cast<in_addr_t>(m_ip);
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &a, text, sizeof(text));
    std::snprintf(buf, static_cast<size_t>(len), "%s:%d", text, m_port);
}

void CTCPConn::Close() {
    m_socket.Close();
    m_failedConnects = 0;
}

// The early return keeps a repeated call from sending the release event again.
int CTCPConn::Shutup() {
    const int status = m_socket.GetStatus();
    if (status == TCP_STATUS_NONE || status == TCP_STATUS_SHUTUP) return 0;
    m_socket.Shutup();
    m_manager->CallReleaseConnEvent(this);
    return 1;
}

void CTCPConn::Reset() {
    // Any open descriptor goes, not only one that never connected: a reset slot is never
    // polled again, so what it keeps open would leak.
    m_socket.Close();
    m_socket.Statistics().Reset();
    m_ip = 0;
    m_port = 0;
    m_entityType = 0;
    m_entityID = 0;
    m_failedConnects = 0;
}

int CTCPConn::SendData(short len, unsigned char* bytes) {
    return m_socket.SendOneCode(len, bytes);
}

// Unlike Close, this keeps the status and the failure count. ReConnect needs that: with the count
// zeroed each time, OnConnectFailed could not reach its limit.
void CTCPConn::CloseSocket() {
    const int status = m_socket.GetStatus();
    m_socket.Close();
    m_socket.SetStatus(status);
}

int CTCPConn::ReConnect() {
    CloseSocket();
    return NBConnectToServer();
}

// The current port is dropped from the list, not just skipped. With 7000, 7001 and 7002 listed and
// 7000 current, successive calls move to 7001, then to 7002, then return 0. As the ports are
// unique, one is still left for front().
int CTCPConn::ChangePort() {
    if (m_ports.size() < 2) return 0;
    m_ports.erase(std::remove(m_ports.begin(), m_ports.end(), m_port), m_ports.end());
    m_port = m_ports.front();
    return 1;
}

void CTCPConn::DoSimulatorDisconnect() {
    Close();
    m_manager->CallDisConnectEvent(this);
}

void CTCPConn::GetEntityInfo(short* type, short* id, unsigned long* ip) {
    if (type) *type = m_entityType;
    if (id) *id = m_entityID;
    if (ip) *ip = m_ip;
}

void CTCPConn::OnConnectDone() {
    m_failedConnects = 0;
    m_socket.SetStatus(TCP_STATUS_CONNECTED);
    m_manager->CallConnConnected(this, true, 0);
}

void CTCPConn::OnConnectFailed() {
    if (++m_failedConnects >= kConnectAttempts) {
        m_failedConnects = 0;
        Shutup();
        return;
    }
    const int r = ReConnect();
    if (r != TCP_CONNECT_OK && r != TCP_CONNECT_PENDING) {
        // No new socket, or refused at once: this was the last attempt after all.
        m_failedConnects = 0;
        // Calls the socket directly, because this class's Shutup would send no release event if
        // the status were already none or shut.
        m_socket.Shutup();
        m_manager->CallReleaseConnEvent(this);
    }
}

bool CTCPConn::ConnectTimedOut(int64_t nowMs) const {
    if (m_socket.GetStatus() != TCP_STATUS_CONNECTING) return false;
    const int64_t waited = nowMs - m_connectStartMs;
    // A negative wait means the clock was set back; it counts as timed out so that the connect
    // does not hang until the clock catches up.
    return waited > kConnectTimeoutMs || waited < 0;
}
