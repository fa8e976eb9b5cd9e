#pragma once
// One client connection of the connection manager: the server address, its known ports and
// the socket.
#include <cstdint>
#include <vector>

#include "net/CTCPSocket.h"
#include "net/INetManager.h"

class CTCPConn : public ITCPConnection {
  public:
    // A connect that is refused or stays pending longer than kConnectTimeoutMs counts as a
    // failed attempt; after kConnectAttempts of them in a row the connection is shut up.
    static constexpr int kConnectAttempts = 3;
    static constexpr int64_t kConnectTimeoutMs = 5000;

    CTCPConn(INetManager* manager, int slot);
    ~CTCPConn() override;

    int Initialize(unsigned long ip, unsigned short* ports, int count) override;
    int ConnectToServer() override;
    int ConnectToServer(unsigned timeoutMicroseconds) override;
    int NBConnectToServer() override;
    unsigned long GetConnAddr() override { return m_ip; }
    unsigned short GetConnPort() override { return m_port; }
    void GetConnIpAndPortStr(char* buf, short len) override;
    void Close() override;
    int Shutup() override;
    void Reset() override;
    int GetStatus() override { return m_socket.GetStatus(); }
    int SetStatus(int status) override { return m_socket.SetStatus(status); }
    int SendData(short len, unsigned char* bytes) override;
    int ReConnect() override;
    int ChangePort() override;
    void DoSimulatorDisconnect() override;
    void SetFttp(bool raw) override { m_raw = raw; }
    void setSocketUseOrNot(bool inUse) override { m_socketInUse = inUse; }
    bool getSocketUseOrNot() override { return m_socketInUse; }
    void UpdateData() override {}

    void GetEntityInfo(short* type, short* id, unsigned long* ip);
    short GetEntityType() const { return m_entityType; }
    short GetEntityID() const { return m_entityID; }
    void SetEntity(short type, short id) { m_entityType = type, m_entityID = id; }
    // Closes the descriptor only, leaving the status.
    void CloseSocket();

    CTCPSocket& Socket() { return m_socket; }
    int Slot() const { return m_slot; }
    bool IsInUse() const { return m_inUse; }
    void SetInUse(bool inUse) { m_inUse = inUse; }
    bool IsRaw() const { return m_raw; }
    const std::vector<unsigned short>& Ports() const { return m_ports; }

    // Called by the poll: the pending connect completed, or did not.
    void OnConnectDone();
    // A failed attempt: tries again while attempts remain, else shuts the connection up.
    void OnConnectFailed();
    // A pending connect older than the time-out.
    bool ConnectTimedOut(int64_t nowMs) const;

  private:
    int StartConnect();

    short m_entityType = 0;
    short m_entityID = 0;
    CTCPSocket m_socket;
    unsigned long m_ip = 0;
    unsigned short m_port = 0;
    std::vector<unsigned short> m_ports;
    INetManager* m_manager;
    bool m_inUse = false;
    bool m_raw = false;
    int m_slot;
    bool m_socketInUse = false;
    int m_failedConnects = 0;
    int64_t m_connectStartMs = 0;
};
