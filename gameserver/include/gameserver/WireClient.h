/*
 * Drives one connection from the client's end. Send wraps a body in a package and a frame, and
 * Pump feeds arriving bytes to the frame reader and gives each whole frame to Take, which opens
 * the package, deciphers the body and queues a Packet for Pop, Has and Count. The login comes
 * first: its reply fills uin and key, and from then on Send enciphers. Nothing runs in the
 * background, so packets appear only when the caller pumps or when a blocked send pumps for
 * itself.
 */
#pragma once
// A game-server client made of the wire records alone: envelopes, the body cipher, the login
// and the key it delivers, over a non-blocking socket to 127.0.0.1; whoever uses it (tests,
// fuzz targets) pumps it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gameserver/Frame.h"
#include "gameserver/GameProtocol.h"
#include "gameserver/RecordBytes.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariZoneProto.h"

namespace gameserver {

// Catches nothing: whatever readFrom throws reaches the caller, and for a login reply decoded in
// Take that means the caller of Pump.
template <typename T>
T Decode(const Bytes& body) {
    nuv::KroInput in(body.data(), static_cast<unsigned>(body.size()));
    T rec;
    rec.readFrom(in);
    return rec;
}

// One message with its package removed. The body is already plain; enciphered only tells how it
// travelled.
struct Packet {
    int cmd = 0;
    int msgType = 0;
    int headResult = 0;
    bool enciphered = false;
    Bytes body;
};

class WireClient {
  public:
    WireClient() = default;
    ~WireClient() { Close(); }
    WireClient(const WireClient&) = delete;
    WireClient& operator=(const WireClient&) = delete;

    bool Connect(uint16_t port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_fd < 0) return false;
        // Set before connecting because TCP settles its window scale in the handshake.
        if (rcvBuf > 0) setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &rcvBuf, sizeof(rcvBuf));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return false;
        // Switched only now, so that the connect above blocks and a true result means an
        // established connection.
        fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL, 0) | O_NONBLOCK);
        int on = 1;
        setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        closed = false;
        return true;
    }
    // Can be called repeatedly. Key, uin and queued packets survive it.
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    // A hang-up sets closed but leaves the descriptor held until Close, so both are checked.
    bool Open() const { return m_fd >= 0 && !closed; }

    // Returns once the socket took every byte or the connection failed. MSG_NOSIGNAL turns a write
    // to a closed connection into an error instead of a SIGPIPE.
    void SendRaw(const Bytes& bytes) {
        size_t sent = 0;
        while (m_fd >= 0 && sent < bytes.size()) {
            ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // Reading here lets a server that is itself stuck on output move on. If the server
                // is polled from this same thread, onBlocked has to step it, or room never appears
                // and the loop does not end.
                Pump();
                if (onBlocked) onBlocked();
            } else {
                closed = true;
                return;
            }
        }
    }

    // One request, enciphered as the client does once logged in.
    void Send(int cmd, const Bytes& body) {
        // These three commands stay plain even with a key, the same set that EnciphersReplyTo
        // exempts on the server. After a login 85025 goes out with flag 1, 85000 with flag 0.
        const bool plain = key.empty() || cmd == 85000 || cmd == 85001 || cmd == 85018;
        ZorOdariCommProto::TPackage pkg;
        pkg.iVersion = 27;
        pkg.iAccountType = 1;
        pkg.uUin = uin;
        pkg.sOpenID = openId;
        pkg.iZoneID = 1;
        pkg.iPlatform = 10002;
        pkg.iSeq = ++m_seq;
        pkg.iFlag = plain ? 0 : 1;
        pkg.stMsg.stHead.iCmd = cmd;
        // Encipher returns nothing for a key that is not 16 bytes long, so after a login that
        // delivered a 15-byte key the package leaves with flag 1 and an empty body.
        const Bytes payload = plain ? body : gameserver::GameProtocol::Encipher(body, key);
        pkg.stMsg.vecBody.assign(payload.begin(), payload.end());
        SendRaw(gameserver::EncodeFrame(Encode(pkg)));
    }
    template <typename F>
    void SendWith(int cmd, F fill) {
        nuv::KroOutput out;
        fill(out);
        Send(cmd, ToBytes(out));
    }

    // The open id is stored first because Send copies it into the package. Tags 0 and 1 are the
    // version and token that HandleLogin reads as required fields.
    void SendLogin(const std::string& id, const std::string& token) {
        openId = id;
        SendWith(85001, [&](nuv::KroOutput& out) {
            out.write(27, 0);
            out.write(token, 1);
        });
    }

    // Waits up to ms for bytes from the server (or its hang-up); true when there are some.
    bool WaitReadable(int ms) const {
        if (m_fd < 0) return false;
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }

    // Reads what arrived; keeps the packets and takes the key of a successful login.
    void Pump() {
        // While deaf, arriving bytes stay in the kernel's buffer, so the server's output backs up.
        if (m_fd < 0 || deaf) return;
        uint8_t buf[16384];
        for (;;) {
            ssize_t n = ::recv(m_fd, buf, sizeof(buf), 0);
            if (n > 0) {
                // One read may hold several frames or a part of one; the reader keeps the
                // remainder for the next read.
                m_reader.Feed(buf, static_cast<size_t>(n));
                Bytes body;
                while (m_reader.Next(body) == gameserver::FrameReader::kFrame) Take(body);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            // Reached on an orderly hang-up (0 bytes) as well as on an error. Packets queued
            // earlier can still be popped.
            closed = true;
            return;
        }
    }

    // Takes the oldest packet of that command and leaves the others in order.
    std::optional<Packet> Pop(int cmd) {
        for (auto it = packets.begin(); it != packets.end(); ++it)
            if (it->cmd == cmd) {
                Packet p = *it;
                packets.erase(it);
                return p;
            }
        return std::nullopt;
    }
    bool Has(int cmd) const {
        for (const Packet& p : packets)
            if (p.cmd == cmd) return true;
        return false;
    }
    size_t Count(int cmd) const {
        size_t n = 0;
        for (const Packet& p : packets) n += p.cmd == cmd ? 1 : 0;
        return n;
    }

    // Runs while a send waits for room (the test steps the server there).
    std::function<void()> onBlocked;
    // A receive buffer size to set before connecting (0: the system's).
    int rcvBuf = 0;
    // Reads nothing at all.
    bool deaf = false;
    std::string openId;
    unsigned int uin = 0;
    // Empty until a login succeeds; being empty is what keeps Send plain.
    std::string key;
    // -1 until a login reply arrives, 0 after a success, otherwise the refusal code.
    int loginResult = -1;
    int unbanTime = 0;
    bool closed = true;
    std::deque<Packet> packets;

  private:
    void Take(const Bytes& frame) {
        nuv::KroInput in(frame.data(), static_cast<unsigned>(frame.size()));
        ZorOdariCommProto::TPackage pkg;
        pkg.readFrom(in);
        Packet p;
        p.cmd = pkg.stMsg.stHead.iCmd;
        p.msgType = pkg.stMsg.stHead.iMsgType;
        p.headResult = pkg.stMsg.stHead.iResult;
        p.enciphered = (pkg.iFlag & 1) != 0;
        Bytes raw(pkg.stMsg.vecBody.begin(), pkg.stMsg.vecBody.end());
        if (p.enciphered) {
            // A body that does not decipher is dropped here, so Has and Count never see the
            // packet.
            if (!gameserver::GameProtocol::Decipher(raw, key, p.body)) return;
        } else {
            p.body = raw;
        }
        if (p.cmd == 85001) {
            auto reply = Decode<ZorOdariZoneProto::TResponseLogin>(p.body);
            loginResult = reply.iResult;
            unbanTime = reply.iUnbanTime;
            if (reply.iResult == 0) {
                uin = reply.uUin;
                // The session key arrives enciphered under a key made from the uin. If unwrapping
                // fails, the previous key stays in place.
                Bytes wrapped(reply.sSessionKey.begin(), reply.sSessionKey.end()), plainKey;
                if (gameserver::GameProtocol::Decipher(
                        wrapped, gameserver::GameProtocol::UinKey(reply.uUin), plainKey))
                    key.assign(plainKey.begin(), plainKey.end());
            }
        }
        packets.push_back(std::move(p));
    }

    int m_fd = -1;
    int m_seq = 0;
    gameserver::FrameReader m_reader;
};

}  // namespace gameserver
