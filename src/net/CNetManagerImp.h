#pragma once
// The connection manager: 12 connections (slots 0-3 length-prefixed, 4-11 raw) polled
// together by one select per Update, all on the caller's thread.
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <vector>

#include "net/CTCPConn.h"
#include "net/INetManager.h"

struct _tagPauseBuffInfo {
    ITCPConnection* conn;
    unsigned short len;
    std::unique_ptr<unsigned char[]> bytes;
};

class CNetManagerImp : public INetManager {
  public:
    static constexpr int kSlots = 12;
    static constexpr int kOrdinarySlots = 4;
    // Most bytes one Update reads from one connection.
    static constexpr int kPollBudget = 256 * 1024;

    CNetManagerImp();
    ~CNetManagerImp() override;

    int Initialize() override;
    void Unitialize() override;
    void Update(unsigned timeoutMicroseconds) override;
    void Pause() override { m_paused = true; }
    void Restore() override;
    void AddEventHandler(INetEvent* handler) override;
    void RemoveEventHandler(INetEvent* handler) override;
    void CallConnConnected(ITCPConnection* conn, bool ok, int code) override;
    void CallDisConnectEvent(ITCPConnection* conn) override;
    void CallReleaseConnEvent(ITCPConnection* conn) override;
    void CallReceveData(ITCPConnection* conn, short len, unsigned char* bytes) override;
    ITCPConnection* GetFreeConnection(bool raw) override;
    void ReleaseConnection(ITCPConnection* conn) override;

    // Milliseconds for the statistics and the connect time-out (Utils::getCurrentTime).
    int64_t NowMs() const;

    CTCPConn* Connection(int slot) { return m_conns[slot].get(); }
    // Replaces kPollBudget (at least 1).
    void SetPollBudget(int bytes) { m_pollBudget = bytes > 0 ? bytes : 1; }

  private:
    // Reads and delivers what arrived: 1 something delivered, 0 nothing, -1 the connection
    // must be shut up.
    int Receive(CTCPConn& conn);
    void Deliver(CTCPConn& conn, short len, unsigned char* bytes);
    // Runs over a copy of the handler set, so that a handler may register or unregister
    // during the call; one unregistered meanwhile is not called any more.
    template <class F>
    void ForEachHandler(F&& call) {
        const std::set<INetEvent*> handlers = m_handlers;
        for (INetEvent* h : handlers)
            if (m_handlers.count(h)) call(h);
    }

    std::array<std::unique_ptr<CTCPConn>, kSlots> m_conns;
    std::set<INetEvent*> m_handlers;
    bool m_paused = false;
    std::list<_tagPauseBuffInfo> m_pauseBuffer;
    int64_t m_lastPollMs = 0;
    int m_pollBudget = kPollBudget;
};
