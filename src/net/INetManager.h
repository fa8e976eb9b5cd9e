#pragma once
// The TCP connection manager's interfaces: a fixed table of non-blocking client connections
// driven by one poll, and the handlers that hear of connects, shut-downs and received codes.

class ITCPConnection;

// Receiver of the manager's connection events.
class INetEvent {
  public:
    virtual void OnConnConnected(ITCPConnection* conn, bool ok, int code) = 0;
    virtual void OnConnDisConnect(ITCPConnection* conn) = 0;
    virtual void OnReleaseConn(ITCPConnection* conn) = 0;
    // One whole code, length prefix included; the bytes are valid only during the call.
    virtual void OnReceveData(ITCPConnection* conn, short len, unsigned char* bytes) = 0;
    virtual ~INetEvent() = default;
};

// Socket status values of a connection.
enum : int {
    TCP_STATUS_NONE = 0,     // no socket
    TCP_STATUS_CREATED = 1,  // socket made, not connected
    TCP_STATUS_CONNECTED = 2,
    TCP_STATUS_SEND_FAILED = 3,
    TCP_STATUS_CONNECTING = 4,  // non-blocking connect under way
    TCP_STATUS_SHUTUP = 5,      // shut up, descriptor closed
};

// Results of a connect attempt (CTCPSocket::Connect; the connection's connects add -1).
enum : int {
    TCP_CONNECT_NO_SOCKET = -1,
    TCP_CONNECT_OK = 0,
    TCP_CONNECT_PENDING = 1,  // non-blocking connect under way
    TCP_CONNECT_WRONG_STATE = 2,
    TCP_CONNECT_REFUSED = 3,  // refused at once; the socket is shut up
};

// Results of sending one code (ITCPConnection::SendData, CTCPSocket::SendOneCode).
enum : int {
    TCP_SEND_OK = 0,              // sent; an unsent rest that would block goes first next time
    TCP_SEND_NOT_CONNECTED = -1,  // or no bytes
    TCP_SEND_PENDING = -2,        // the previous code's rest still cannot go; nothing sent
    TCP_SEND_ERROR = -3,          // status 3
};

class ITCPConnection {
  public:
    // Stores the address (network order) and adds the ports; no ports means 443. Returns 0.
    virtual int Initialize(unsigned long ip, unsigned short* ports, int count) = 0;
    // Blocking connect: 0 connected, -1 no socket or refused.
    virtual int ConnectToServer() = 0;
    // Connect waiting at most the time-out: 0 connected, -1 failed or timed out.
    virtual int ConnectToServer(unsigned timeoutMicroseconds) = 0;
    // Non-blocking connect: 0 connected at once, 1 under way, 3 refused at once (shut up),
    // 2 socket in the wrong state, -1 no socket (or a negative entity id).
    virtual int NBConnectToServer() = 0;
    virtual unsigned long GetConnAddr() = 0;
    virtual unsigned short GetConnPort() = 0;
    virtual void GetConnIpAndPortStr(char* buf, short len) = 0;
    // Closes quietly: status 0, no notice.
    virtual void Close() = 0;
    // Closes with the release notice (status 5); 0 when there was nothing to shut up.
    virtual int Shutup() = 0;
    virtual void Reset() = 0;
    virtual int GetStatus() = 0;
    // -1 for values above 5, else 0.
    virtual int SetStatus(int status) = 0;
    // Sends one code: 0 sent (an unsent rest may be pending), -1 not connected or no bytes,
    // -2 the previous code's rest is still pending (nothing sent), -3 send error (status 3).
    virtual int SendData(short len, unsigned char* bytes) = 0;
    virtual int ReConnect() = 0;
    // 1 when another known port became current, else 0.
    virtual int ChangePort() = 0;
    virtual void DoSimulatorDisconnect() = 0;
    virtual void SetFttp(bool raw) = 0;
    virtual void setSocketUseOrNot(bool inUse) = 0;
    virtual bool getSocketUseOrNot() = 0;
    virtual void UpdateData() = 0;
    virtual ~ITCPConnection() = default;
};

class INetManager {
  public:
    virtual int Initialize() = 0;
    virtual void Unitialize() = 0;
    // One poll of every open connection; waits at most the time-out in select.
    virtual void Update(unsigned timeoutMicroseconds) = 0;
    virtual void Pause() = 0;
    virtual void Restore() = 0;
    virtual void AddEventHandler(INetEvent* handler) = 0;
    virtual void RemoveEventHandler(INetEvent* handler) = 0;
    virtual void CallConnConnected(ITCPConnection* conn, bool ok, int code) = 0;
    virtual void CallDisConnectEvent(ITCPConnection* conn) = 0;
    virtual void CallReleaseConnEvent(ITCPConnection* conn) = 0;
    virtual void CallReceveData(ITCPConnection* conn, short len, unsigned char* bytes) = 0;
    // An idle connection of the ordinary slots 0-3 (raw false) or the raw slots 4-11; null
    // when none is free.
    virtual ITCPConnection* GetFreeConnection(bool raw) = 0;
    virtual void ReleaseConnection(ITCPConnection* conn) = 0;
    virtual ~INetManager() = default;
};
