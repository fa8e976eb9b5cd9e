/*
 * Declares the packet layer that sits between an IProtocolEvent sink and one managed connection.
 * It is at once a handler of the manager's events and an observer of network changes, and it
 * forwards both to the sink.
 */
#pragma once
#include <memory>
#include <vector>

#include "net/ApnService.h"
#include "net/CNetManagerImp.h"
#include "net/IBaseProtocolHandler.h"
#include "net/INetManager.h"

class CBaseProtocolHandlerImp : public IBaseProtocolHandler, public INetEvent, public IApnObserver {
  public:
    static constexpr int kReassemblySize = 65536;

    CBaseProtocolHandlerImp();
    ~CBaseProtocolHandlerImp() override;

    int Initialize(IProtocolEvent* sink) override;
    void Unitialize() override;
    void OnTimer() override;
    int ConnectToServer(unsigned long ip, unsigned short* ports, int count) override;
    void Close() override;
    void Shutup() override;
    bool IsConnConnecting() override;
    bool IsConnValid() override;
    bool IsConnShutup() override;
    bool IsConnClosed() override;
    short GetConnectPort() override;
    unsigned long GetConnectIP() override;
    int GetNextSequenceID() override;
    int SendPackage(unsigned char* body, int len) override;

    // INetEvent
    void OnConnConnected(ITCPConnection* conn, bool ok, int code) override;
    void OnConnDisConnect(ITCPConnection* conn) override;
    void OnReleaseConn(ITCPConnection* conn) override;
    void OnReceveData(ITCPConnection* conn, short len, unsigned char* bytes) override;

    // IApnObserver
    void OnNetworkChanged(int oldType, int newType) override;

    CNetManagerImp* GetNetManager() { return m_manager.get(); }
    ITCPConnection* GetConnection() { return m_conn; }

  private:
    int Status() { return m_conn ? m_conn->GetStatus() : TCP_STATUS_NONE; }

    std::unique_ptr<CNetManagerImp> m_manager;
    // Points into a slot of m_manager, so it must be cleared before the manager is destroyed.
    ITCPConnection* m_conn = nullptr;
    IProtocolEvent* m_sink = nullptr;
    std::vector<unsigned char> m_reassembly;
    // Bytes of m_reassembly in use, counted from its start; a partial frame waits there for the
    // next read.
    int m_fill = 0;
    // Shut ticks since the last connect; it stops growing at 241.
    int m_shutupTicks = 0;
};
