#pragma once
// One non-blocking TCP socket of the connection manager, with its receive buffer (cut into
// length-prefixed codes) and the unsent rest of the last code.
#include <cstdint>
#include <vector>

// Traffic counters of one socket; the per-second figures close every 1,000 ms of polls.
class CStatistics {
  public:
    void Reset();
    void OnRecv(unsigned bytes);
    void OnSend(unsigned bytes);
    void Update(int64_t elapsedMs);

    unsigned m_totalRecvBytes = 0, m_totalRecvPackets = 0;
    unsigned m_totalSendBytes = 0, m_totalSendPackets = 0;
    unsigned m_maxRecvBytesPerSec = 0, m_maxRecvPacketsPerSec = 0;
    unsigned m_maxSendBytesPerSec = 0, m_maxSendPacketsPerSec = 0;
    unsigned m_maxRecv = 0, m_maxSend = 0;
    unsigned m_curRecvBytes = 0, m_curRecvPackets = 0;
    unsigned m_curSendBytes = 0, m_curSendPackets = 0;
    int64_t m_accumulatedMs = 0;
    unsigned m_seconds = 0;
};

// The receive buffer and its code cutter. A code starts with its length, 16 bits big-endian,
// read as a signed number that counts its own two bytes.
class CCodeBuffer {
  public:
    static constexpr int kCapacity = 102401;
    static constexpr int kMaxCode = 32767;

    CCodeBuffer();
    void Clear() { m_read = m_fill = 0; }
    // Start over at the front when everything has been cut out.
    void Rewind();
    bool IsFull() const { return m_fill >= kCapacity; }
    int Available() const { return m_fill - m_read; }
    unsigned char* FreeSpace() { return m_buf.data() + m_fill; }
    int FreeBytes() const { return kCapacity - m_fill; }
    void Commit(int n) { m_fill += n; }
    // 1 a code was copied to dst (len set, prefix included); 0 no complete code; -1 no dst;
    // -2 a length of 2 or less (0x8000 and above read negative): the stream is broken.
    // In raw mode everything available (at most kMaxCode bytes) is one code.
    int GetOneCode(short& len, unsigned char* dst, bool raw);

  private:
    std::vector<unsigned char> m_buf;
    int m_read = 0;
    int m_fill = 0;
};

class CTCPSocket {
  public:
    // Results of RecvData.
    enum : int {
        RECV_OK = 0,  // read all there was
        RECV_NOT_CONNECTED = -1,
        RECV_BUFFER_FULL = -2,  // cut codes out, then read again
        RECV_PEER_CLOSED = -3,  // the peer closed its side; what came before is buffered
        RECV_ERROR = -4,
    };

    // Bits of GetEvents: what the poll waits for besides a connected socket's input.
    enum : int {
        EVENT_READ = 1,
        EVENT_WRITE = 2,  // a connect under way, or a rest to send
    };

    CTCPSocket();
    ~CTCPSocket();
    CTCPSocket(const CTCPSocket&) = delete;
    CTCPSocket& operator=(const CTCPSocket&) = delete;

    // New client socket (linger on, 3 s), status 1: 0, or -1 when no socket could be made.
    int CreateClient();
    // Listening socket on ip (null: any) and port: 0, or -1.
    int CreateServer(unsigned short port, char* ip);
    // Takes over an accepted descriptor as a connected socket: 0, or -1.
    int Accept(int fd);
    // Connect (non-blocking unless wait): 0 connected, 1 under way, 2 wrong state, 3 refused.
    int Connect(unsigned long ipNetOrder, unsigned short port, bool wait = false);

    // Closes the descriptor; status 0.
    void Close();
    // Closes the descriptor; status 5.
    void Shutup();

    int GetFD() const { return m_fd; }
    int GetStatus() const { return m_status; }
    int SetStatus(int status);
    int GetEvents() const { return m_events; }
    void ClearEvents() { m_events = 0; }
    void SetRawMode(bool raw) { m_raw = raw; }
    bool IsRawMode() const { return m_raw; }
    // Grows each time a new descriptor is made, so a poll can tell a replaced socket.
    unsigned GetSerial() const { return m_serial; }

    int RecvData();
    // Reads at most maxBytes (RECV_BUFFER_FULL when it stopped there); received counts them.
    int RecvData(int maxBytes, int& received);
    int GetOneCode(short& len, unsigned char* dst) { return m_in.GetOneCode(len, dst, m_raw); }
    // 0 sent (a rest that would block is kept and goes first next time); -1 no bytes or not
    // connected; -2 the kept rest still cannot go (the new code is dropped); -3 send error.
    int SendOneCode(short len, unsigned char* bytes);
    bool HasPendingSend() const { return m_pendSent < m_pendLen; }

    CStatistics& Statistics() { return m_stats; }

  private:
    void CloseDescriptor();
    void EmptyBuffers();

    CStatistics m_stats;
    bool m_raw = false;
    int m_fd = -1;
    int m_status = 0;
    CCodeBuffer m_in;
    std::vector<unsigned char> m_pend;
    int m_pendSent = 0;
    int m_pendLen = 0;
    int m_events = 0;
    unsigned m_serial = 0;
};
