#pragma once
// The packet layer: one TCP connection turned into a message pipe for one owner. Outgoing
// messages get a two-byte big-endian length that counts itself; incoming frames reach the
// owner as whole bodies.

// The owner's callbacks. All run on the thread that calls OnTimer and SendPackage.
class IProtocolEvent {
  public:
    virtual void OnConnConnected(bool ok, int code) = 0;
    // The connection has stayed shut up (41st tick, then every tick from the 242nd on).
    virtual void OnConnDisConnect() = 0;
    // The connection was shut up just now.
    virtual void OnReleaseConn() = 0;
    // One whole body; the bytes are valid only during the call.
    virtual void OnRecvData(void* body, int len) = 0;
    virtual void OnNetworkChanged(int oldType, int newType) = 0;
};

class IBaseProtocolHandler {
  public:
    // Results of SendPackage. Only 0 means the message went out.
    enum : int {
        SEND_OK = 0,          // sent; an unsent rest that would block goes first next time
        SEND_CLOSED = -1,     // no connection, or it is closed or shut up
        SEND_CONGESTED = -2,  // the previous message's rest is still pending: shut up
        SEND_FAILED = -3,     // the socket reported an error: shut up
        SEND_NOT_READY = -4,  // still connecting: dropped, the connection stays
        SEND_TOO_LONG = -5,   // body above kMaxBody: dropped, the connection stays
        SEND_NO_BODY = -6,    // null body or a length of 0 or less: nothing happens
    };
    static constexpr int kMaxBody = 32765;

    virtual int Initialize(IProtocolEvent* sink) = 0;
    virtual void Unitialize() = 0;
    virtual void OnTimer() = 0;
    // 0 connected at once (or already connected: OnConnConnected(true, 0) comes at once, and
    // 0 also without a connection), 1 connect under way, 3 refused at once, -1 no socket.
    virtual int ConnectToServer(unsigned long ip, unsigned short* ports, int count) = 0;
    virtual void Close() = 0;
    virtual void Shutup() = 0;
    virtual bool IsConnConnecting() = 0;
    virtual bool IsConnValid() = 0;
    virtual bool IsConnShutup() = 0;
    virtual bool IsConnClosed() = 0;
    virtual short GetConnectPort() = 0;
    virtual unsigned long GetConnectIP() = 0;
    // The next id of one process-wide sequence; the first is 1.
    virtual int GetNextSequenceID() = 0;
    virtual int SendPackage(unsigned char* body, int len) = 0;
    virtual ~IBaseProtocolHandler() = default;
};
