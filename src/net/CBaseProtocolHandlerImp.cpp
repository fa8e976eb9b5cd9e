/*
 * Carries whole message bodies over one connection of its own manager. Outgoing bodies get a
 * two-byte length in front; incoming bytes are gathered in one buffer and cut back into bodies for
 * the sink. Initialize must come first, since it makes the manager and takes the connection, and
 * OnTimer must then be called regularly, because polling and receiving happen inside it.
 * Unitialize undoes this, and Initialize may follow it again.
 */
#include "net/CBaseProtocolHandlerImp.h"

#include <cstring>

namespace {

// One sequence for every packet layer of the process.
int g_sequenceID = 0;

constexpr unsigned kPollMicroseconds = 200;
// The count is tested before it grows, so the first report falls on the 41st shut tick; then
// nothing is reported until the count passes 240, and from there every tick reports.
constexpr int kDisconnectTick = 40;
constexpr int kRepeatAfterTick = 240;

}  // namespace

CBaseProtocolHandlerImp::CBaseProtocolHandlerImp() : m_reassembly(kReassemblySize) {}

CBaseProtocolHandlerImp::~CBaseProtocolHandlerImp() {
    Unitialize();
}

int CBaseProtocolHandlerImp::Initialize(IProtocolEvent* sink) {
    if (!m_manager) {
        m_manager = std::make_unique<CNetManagerImp>();
        m_manager->Initialize();
        m_manager->AddEventHandler(this);
        m_conn = m_manager->GetFreeConnection(false);
    }
    // Startup may send a first change from unknown to the current kind; adding this observer
    // afterwards keeps that notice from the sink.
    GetApnServiceInstance()->Startup();
    GetApnServiceInstance()->AddObserver(this);
    m_sink = sink;
    return 0;
}

void CBaseProtocolHandlerImp::Unitialize() {
    // Cleared first so that nothing during the teardown reaches the owner. A second call stops at
    // the manager test, which lets the destructor call this again.
    m_sink = nullptr;
    if (!m_manager) return;
    GetApnServiceInstance()->Shutdown();
    if (m_conn) m_conn->Reset();
    m_conn = nullptr;
    m_manager->Unitialize();
    m_manager->RemoveEventHandler(this);
    m_manager.reset();
    m_fill = 0;
}

void CBaseProtocolHandlerImp::OnTimer() {
    if (!m_conn || Status() == TCP_STATUS_NONE) return;
    m_manager->Update(kPollMicroseconds);
    if (!m_conn) return;  // the owner let go of us during a callback
    const int status = Status();
    if (status == TCP_STATUS_SHUTUP) {
        if (m_sink && (m_shutupTicks == kDisconnectTick || m_shutupTicks > kRepeatAfterTick))
            m_sink->OnConnDisConnect();
        // Past the repeat mark every tick reports; the count need not grow any further.
        if (m_shutupTicks <= kRepeatAfterTick) ++m_shutupTicks;
    } else if (status == TCP_STATUS_CONNECTED) {
        m_shutupTicks = 0;
    }
}

int CBaseProtocolHandlerImp::ConnectToServer(unsigned long ip, unsigned short* ports, int count) {
    if (!m_conn) return 0;
    // Already connected counts as success: the sink hears it at once, the live connection is kept,
    // and ip and ports are not looked at.
    if (Status() == TCP_STATUS_CONNECTED) {
        if (m_sink) m_sink->OnConnConnected(true, 0);
        return 0;
    }
    if (Status() != TCP_STATUS_NONE) m_conn->Close();
    m_conn->Initialize(ip, ports, count);
    // Every connect that ends shut is reported 40 ticks after it, as the first one is: a
    // second failed attempt is not left to the repeat mark, 240 ticks on.
    m_shutupTicks = 0;
    return m_conn->NBConnectToServer();
}

void CBaseProtocolHandlerImp::Close() {
    if (m_conn) m_conn->Close();
}

void CBaseProtocolHandlerImp::Shutup() {
    if (m_conn) m_conn->Shutup();
}

bool CBaseProtocolHandlerImp::IsConnConnecting() {
    return m_conn && Status() == TCP_STATUS_CONNECTING;
}
bool CBaseProtocolHandlerImp::IsConnValid() {
    return m_conn && Status() == TCP_STATUS_CONNECTED;
}
bool CBaseProtocolHandlerImp::IsConnShutup() {
    return m_conn && Status() == TCP_STATUS_SHUTUP;
}
bool CBaseProtocolHandlerImp::IsConnClosed() {
    return m_conn && Status() == TCP_STATUS_NONE;
}

short CBaseProtocolHandlerImp::GetConnectPort() {
    return m_conn ? static_cast<short>(m_conn->GetConnPort()) : 0;
}

unsigned long CBaseProtocolHandlerImp::GetConnectIP() {
    return m_conn ? m_conn->GetConnAddr() : 0;
}

int CBaseProtocolHandlerImp::GetNextSequenceID() {
    return ++g_sequenceID;
}

int CBaseProtocolHandlerImp::SendPackage(unsigned char* body, int len) {
    if (!body || len <= 0) return SEND_NO_BODY;
    const int status = Status();
    if (!m_conn || status == TCP_STATUS_NONE || status == TCP_STATUS_SHUTUP) return SEND_CLOSED;
    if (status != TCP_STATUS_CONNECTED) return SEND_NOT_READY;
    if (len > kMaxBody) return SEND_TOO_LONG;
    // The length counts its own two bytes and goes high byte first: a 300-byte body makes 302,
    // sent as 0x01 0x2E.
    const int frameLen = len + 2;
    std::vector<unsigned char> frame(frameLen);
    frame[0] = static_cast<unsigned char>(frameLen >> 8);
    frame[1] = static_cast<unsigned char>(frameLen & 0xFF);
    std::memcpy(frame.data() + 2, body, len);
    const int r = m_conn->SendData(static_cast<short>(frameLen), frame.data());
    if (r == TCP_SEND_OK) return SEND_OK;
    // Any result but OK ends the connection, a pending one included, so the sink may get
    // OnReleaseConn before this method returns.
    m_conn->Shutup();
    return r == TCP_SEND_PENDING ? SEND_CONGESTED : r == TCP_SEND_ERROR ? SEND_FAILED : SEND_CLOSED;
}

// The manager tells every handler about all its connections, so those other than m_conn are
// filtered out here.
void CBaseProtocolHandlerImp::OnConnConnected(ITCPConnection* conn, bool ok, int code) {
    if (conn == m_conn && m_sink) m_sink->OnConnConnected(ok, code);
}

void CBaseProtocolHandlerImp::OnConnDisConnect(ITCPConnection* conn) {
    if (conn == m_conn && m_sink) m_sink->OnConnDisConnect();
}

void CBaseProtocolHandlerImp::OnReleaseConn(ITCPConnection* conn) {
    if (conn == m_conn && m_sink) m_sink->OnReleaseConn();
}

void CBaseProtocolHandlerImp::OnReceveData(ITCPConnection* conn, short len, unsigned char* bytes) {
    if (conn != m_conn || !bytes || len <= 0) return;
    if (m_fill + len > kReassemblySize - 1) return;
    std::memcpy(m_reassembly.data() + m_fill, bytes, len);
    m_fill += len;
    while (m_fill > 0) {
        if (m_fill < 2) break;
        // Mirrors SendPackage: 0x01 0x2E reads as 302, so the loop waits until 302 bytes are held
        // and hands on 300. One read may bring several frames or part of one.
        const int frameLen = (m_reassembly[0] << 8) | m_reassembly[1];
        if (m_fill < frameLen || frameLen < 2) break;
        std::vector<unsigned char> block(m_reassembly.begin() + 2, m_reassembly.begin() + frameLen);
        std::memmove(m_reassembly.data(), m_reassembly.data() + frameLen, m_fill - frameLen);
        // The count drops before the sink runs, so buffer and count already agree when the sink
        // calls back into this class.
        m_fill -= frameLen;
        if (m_sink) m_sink->OnRecvData(block.data(), frameLen - 2);
    }
}

void CBaseProtocolHandlerImp::OnNetworkChanged(int oldType, int newType) {
    if (m_sink) m_sink->OnNetworkChanged(oldType, newType);
}
