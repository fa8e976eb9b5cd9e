// The packet layer against the local game server over real loopback sockets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "NetTestSockets.h"
#include "NetTestSupport.h"
#include "util/Utils.h"

using gameserver::Bytes;
using gameserver::EncodeFrame;
using gameserver::FrameWithLength;
using gameserver::GameServer;
using gameserver::PatternBody;
using nettest::RecordingSink;

namespace {

// Server and layer are stepped from the test and move only on Poll, OnTimer or a helper that calls
// them, so ticks can be counted exactly. The sink is declared before the layer and so outlives it:
// members are destroyed in reverse order, and SetUp gives the layer a pointer to the sink.
class PacketLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Listen());
        layer.Initialize(&sink);
    }

    // One step of both sides: the server's round, then the client's tick.
    void Step() {
        active->Poll(0);
        layer.OnTimer();
    }
    bool Until(const std::function<bool()>& done) {
        return nettest::PollUntil(done, [&] { Step(); });
    }

    // Leaves an established connection with its server-side id in peer. A server passed in stays
    // active for the steps that follow. The sink must not have counted a connection before,
    // because the last check wants exactly 1; a test that connects a second time therefore resets
    // the sink first.
    void Connect(GameServer* to = nullptr) {
        if (to) active = to;
        unsigned short port = active->Port();
        const int r = layer.ConnectToServer(GameServer::LoopbackAddress(), &port, 1);
        // 0 means connected at once; 1 means the attempt goes on and later ticks finish it.
        ASSERT_TRUE(r == 0 || r == 1) << r;
        // Both ends are awaited: the client may already be connected while the server has not yet
        // accepted, and peer would then be 0.
        ASSERT_TRUE(Until([&] { return layer.IsConnValid() && active->LastPeer() != 0; }));
        peer = active->LastPeer();
        ASSERT_EQ(sink.connected, 1);
    }

    CTCPConn& Conn() { return *static_cast<CTCPConn*>(layer.GetConnection()); }

    int Send(const Bytes& body) {
        return layer.SendPackage(const_cast<unsigned char*>(body.data()),
                                 static_cast<int>(body.size()));
    }

    GameServer server;
    RecordingSink sink;
    CBaseProtocolHandlerImp layer;
    GameServer* active = &server;
    int peer = 0;
};

// The two length bytes come first, high byte first, and count themselves: a body of 10 gives 12,
// or 00 0C, and 32765 gives 32767, or 7F FF, the largest frame.
TEST_F(PacketLayerTest, OutgoingMessagesAreFramedWithTheirOwnLength) {
    Connect();
    struct Case {
        size_t body;
        uint8_t hi, lo;
    } cases[] = {{10, 0x00, 0x0C}, {1, 0x00, 0x03}, {32765, 0x7F, 0xFF}};
    Bytes expected;
    for (const Case& c : cases) {
        const Bytes body = PatternBody(c.body, static_cast<uint8_t>(c.body));
        ASSERT_EQ(Send(body), IBaseProtocolHandler::SEND_OK) << c.body;
        expected.push_back(c.hi);
        expected.push_back(c.lo);
        expected.insert(expected.end(), body.begin(), body.end());
    }
    ASSERT_TRUE(Until([&] { return server.RawReceived(peer).size() >= expected.size(); }));
    EXPECT_EQ(server.RawReceived(peer), expected);
    EXPECT_EQ(server.FrameCount(peer), 3u);
}

TEST_F(PacketLayerTest, RefusedMessagesAreReportedAsNotSent) {
    const Bytes small = PatternBody(5, 1);
    // No connection yet.
    EXPECT_EQ(Send(small), IBaseProtocolHandler::SEND_CLOSED);
    // A missing body is answered before the connection is looked at: there is none here, yet the
    // code is not SEND_CLOSED.
    EXPECT_EQ(layer.SendPackage(nullptr, 5), IBaseProtocolHandler::SEND_NO_BODY);

    Connect();
    EXPECT_EQ(layer.SendPackage(const_cast<unsigned char*>(small.data()), 0),
              IBaseProtocolHandler::SEND_NO_BODY);
    // One byte too many for the length field: not sent, and the connection stays.
    EXPECT_EQ(Send(PatternBody(32766, 2)), IBaseProtocolHandler::SEND_TOO_LONG);
    // 32766 and the 2 length bytes make 32768, or 0x8000, a length the receiving side rejects too.
    EXPECT_TRUE(layer.IsConnValid());
    ASSERT_EQ(Send(small), IBaseProtocolHandler::SEND_OK);
    ASSERT_TRUE(Until([&] { return server.FrameCount(peer) == 1; }));
    EXPECT_EQ(server.Frames(peer)[0], small);
    EXPECT_EQ(sink.releases, 0);

    layer.Close();
    EXPECT_EQ(Send(small), IBaseProtocolHandler::SEND_CLOSED);
}

TEST_F(PacketLayerTest, SendWhileConnectingIsDroppedAndTheConnectGoesOn) {
    nettest::HangingListener hanging;
    unsigned short port = hanging.port;
    ASSERT_EQ(layer.ConnectToServer(GameServer::LoopbackAddress(), &port, 1), 1);
    layer.OnTimer();
    ASSERT_TRUE(layer.IsConnConnecting());
    EXPECT_EQ(Send(PatternBody(10, 3)), IBaseProtocolHandler::SEND_NOT_READY);
    EXPECT_TRUE(layer.IsConnConnecting());
    EXPECT_EQ(sink.releases, 0);
}

TEST_F(PacketLayerTest, FramesArriveWholeSplitOrGlued) {
    Connect();
    const Bytes a = PatternBody(20, 1), b = PatternBody(300, 2), c = PatternBody(7, 3),
                d = PatternBody(1, 4), e = PatternBody(50, 5);

    server.SendFrame(peer, a);
    ASSERT_TRUE(Until([&] { return sink.bodies.size() == 1; }));

    // Split across three segments, the first one inside the length field.
    const Bytes fb = EncodeFrame(b);
    // The frame of b has 302 bytes, sent as 1, 99 and 202. The tick after each of the first two
    // parts makes the layer take it alone and keep it.
    server.SendRaw(peer, Bytes(fb.begin(), fb.begin() + 1));
    layer.OnTimer();
    server.SendRaw(peer, Bytes(fb.begin() + 1, fb.begin() + 100));
    layer.OnTimer();
    EXPECT_EQ(sink.bodies.size(), 1u);
    server.SendRaw(peer, Bytes(fb.begin() + 100, fb.end()));
    ASSERT_TRUE(Until([&] { return sink.bodies.size() == 2; }));

    // Two frames and half of a third in one segment: one poll delivers two, the half waits.
    Bytes glued = EncodeFrame(c);
    const Bytes fd = EncodeFrame(d), fe = EncodeFrame(e);
    // c gives 9 bytes, d gives 3, and 25 of the 52 bytes of e follow: 37 bytes that end in the
    // middle of a body.
    glued.insert(glued.end(), fd.begin(), fd.end());
    glued.insert(glued.end(), fe.begin(), fe.begin() + 25);
    server.SendRaw(peer, glued);
    layer.OnTimer();
    EXPECT_EQ(sink.bodies.size(), 4u);
    server.SendRaw(peer, Bytes(fe.begin() + 25, fe.end()));
    ASSERT_TRUE(Until([&] { return sink.bodies.size() == 5; }));

    EXPECT_EQ(sink.bodies, (std::vector<Bytes>{a, b, c, d, e}));
    EXPECT_TRUE(layer.IsConnValid());
}

TEST_F(PacketLayerTest, TheLargestFrameIsDelivered) {
    Connect();
    const Bytes body = PatternBody(32765, 9);
    server.SendFrame(peer, body);
    ASSERT_TRUE(Until([&] { return sink.bodies.size() == 1; }));
    EXPECT_EQ(sink.bodies[0], body);
    EXPECT_TRUE(layer.IsConnValid());
}

TEST_F(PacketLayerTest, ABadLengthShutsTheConnectionUp) {
    // A valid length runs from 3, which is one body byte, to 0x7FFF. The values here lie just
    // outside both ends and at the extremes.
    for (uint16_t length : {2, 1, 0, 0x8000, 0xFFFF}) {
        SCOPED_TRACE(length);
        sink = RecordingSink();
        layer.Close();
        Connect();
        // A good frame first, glued to the bad one: it still arrives.
        Bytes bytes = EncodeFrame(PatternBody(4, 1));
        const Bytes bad = FrameWithLength(length, 40, 0x11);
        bytes.insert(bytes.end(), bad.begin(), bad.end());
        server.SendRaw(peer, bytes);
        ASSERT_TRUE(Until([&] { return sink.releases == 1; }));
        EXPECT_TRUE(layer.IsConnShutup());
        EXPECT_EQ(sink.bodies.size(), 1u);
    }
}

TEST_F(PacketLayerTest, ABurstLargerThanTheReceiveBufferIsDeliveredWhole) {
    Connect();
    Bytes burst;
    std::vector<Bytes> bodies;
    for (int i = 0; i < 10; ++i) {
        bodies.push_back(PatternBody(32765 - i, static_cast<uint8_t>(i)));
        const Bytes f = EncodeFrame(bodies.back());
        burst.insert(burst.end(), f.begin(), f.end());
    }
    // The ten frames make 327625 bytes. Being over three buffer capacities, they cannot be taken
    // in without emptying the buffer in between.
    ASSERT_GT(burst.size(), static_cast<size_t>(CCodeBuffer::kCapacity) * 3);
    server.SendRaw(peer, burst);
    ASSERT_TRUE(Until([&] { return sink.bodies.size() == bodies.size(); }));
    EXPECT_EQ(sink.bodies, bodies);
    EXPECT_TRUE(layer.IsConnValid());
}

TEST_F(PacketLayerTest, TheServersCloseIsNoticedOnTheNextPoll) {
    Connect();
    const Bytes last = PatternBody(12, 7);
    server.SendFrame(peer, last);
    server.ClosePeer(peer);
    layer.OnTimer();
    // What came before the close is delivered, then the close is a shut-down.
    EXPECT_EQ(sink.bodies, std::vector<Bytes>{last});
    EXPECT_EQ(sink.releases, 1);
    EXPECT_TRUE(layer.IsConnShutup());
}

TEST_F(PacketLayerTest, ALastingShutDownIsReportedOnThe41stTickAndAfter241) {
    Connect();
    server.ClosePeer(peer);
    std::vector<int> reportedAt;
    // Tick 1 finds the close. The report comes at 41, nothing follows up to 241, and from 242 on
    // each tick reports again. The loop does not wait between ticks, so the count is in ticks, not
    // in milliseconds.
    for (int tick = 1; tick <= 245; ++tick) {
        const int before = sink.disconnects;
        layer.OnTimer();
        if (tick == 1) {
            ASSERT_TRUE(layer.IsConnShutup());
        }
        if (sink.disconnects != before) reportedAt.push_back(tick);
    }
    EXPECT_EQ(reportedAt, (std::vector<int>{41, 242, 243, 244, 245}));

    // A reconnect starts the count again.
    sink = RecordingSink();
    Connect();
    server.ClosePeer(peer);
    for (int tick = 1; tick <= 40; ++tick) layer.OnTimer();
    EXPECT_EQ(sink.disconnects, 0);
    layer.OnTimer();
    EXPECT_EQ(sink.disconnects, 1);
}

TEST_F(PacketLayerTest, ASecondSendWhileARestIsPendingAnswersCongested) {
    GameServer small;  // a small receive buffer fills quickly
    // Set before Listen, since on Linux accepted sockets take the buffer size from the listening
    // one.
    small.SetReceiveBuffer(4096);
    ASSERT_TRUE(small.Listen());
    Connect(&small);
    small.SetSilent(peer, true);

    std::vector<Bytes> sent;
    int result = IBaseProtocolHandler::SEND_OK;
    // A frame that fits only in part is still answered SEND_OK and its rest is kept pending. The
    // next send finds that rest and gets SEND_CONGESTED, which ends the loop; 2000 is just a
    // bound, about 65 MB.
    for (int i = 0; i < 2000 && result == IBaseProtocolHandler::SEND_OK; ++i) {
        if (Conn().Socket().HasPendingSend()) {
            // The close that follows must not wait out the linger time on a silent peer.
            linger off{};
            setsockopt(Conn().Socket().GetFD(), SOL_SOCKET, SO_LINGER, &off, sizeof(off));
        }
        const Bytes body = PatternBody(32765, static_cast<uint8_t>(i));
        result = Send(body);
        if (result == IBaseProtocolHandler::SEND_OK) sent.push_back(body);
    }
    ASSERT_EQ(result, IBaseProtocolHandler::SEND_CONGESTED);
    EXPECT_EQ(sink.releases, 1);
    EXPECT_TRUE(layer.IsConnShutup());

    // The peer gets whole frames up to the one whose rest was still pending; never the
    // refused one.
    small.SetSilent(peer, false);
    // The server sees the close only after reading what was queued before it, so the frames are
    // complete by then.
    ASSERT_TRUE(Until([&] { return !small.IsOpen(peer); }));
    const std::vector<Bytes> got = small.Frames(peer);
    // The last accepted frame is the one cut short: with 5 accepted, 4 arrive whole.
    ASSERT_EQ(got.size(), sent.size() - 1);
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], sent[i]) << i;
}

TEST_F(PacketLayerTest, SendingToAClosedPeerFailsWithoutASignal) {
    Connect();
    server.ClosePeer(peer);
    int result = IBaseProtocolHandler::SEND_OK;
    // The first sends can still succeed, because the kernel takes the bytes before the peer's
    // reset arrives; hence the loop. No tick runs, so it is a send and not a read that finds the
    // closed peer.
    for (int i = 0; i < 100 && result == IBaseProtocolHandler::SEND_OK; ++i)
        result = Send(PatternBody(1000, 1));
    // Reaching here at all means no SIGPIPE ended the process.
    EXPECT_EQ(result, IBaseProtocolHandler::SEND_FAILED);
    EXPECT_EQ(sink.releases, 1);
    EXPECT_TRUE(layer.IsConnShutup());
}

TEST_F(PacketLayerTest, ARefusedConnectIsReportedAfterBoundedAttempts) {
    nettest::RefusingPort refusing;
    unsigned short port = refusing.port;
    // The serial changes with each new socket, so its rise counts the attempts.
    const unsigned serial0 = Conn().Socket().GetSerial();
    const int r = layer.ConnectToServer(GameServer::LoopbackAddress(), &port, 1);
    // Loopback may refuse while the connect is still being made, giving 3, or afterwards, giving 1
    // and leaving the retries to the ticks.
    ASSERT_TRUE(r == 1 || r == 3) << r;
    int ticks = 0;
    ASSERT_TRUE(Until([&] {
        ++ticks;
        return layer.IsConnShutup();
    }));
    if (r == 1) {
        EXPECT_EQ(Conn().Socket().GetSerial() - serial0, unsigned(CTCPConn::kConnectAttempts));
        EXPECT_EQ(sink.releases, 1);
    }
    EXPECT_EQ(sink.connected, 0);
    // Then the lasting shut-down is reported like a lost connection.
    ASSERT_TRUE(Until([&] { return sink.disconnects == 1; }));
    EXPECT_LE(ticks, CTCPConn::kConnectAttempts + 50);
}

// At namespace scope so that the lambda given to setTimeSource can read it without a capture.
uint64_t g_now = 0;

TEST_F(PacketLayerTest, AConnectThatNeverCompletesTimesOut) {
    uint64_t& now = g_now;
    now = 1000000;
    Utils::setTimeSource([] { return g_now; });
    // The destructor runs also when an ASSERT leaves the test early, so the faked clock does not
    // last into later tests.
    struct Restore {
        ~Restore() { Utils::setTimeSource(nullptr); }
    } restore;
    nettest::HangingListener hanging;
    unsigned short port = hanging.port;
    const unsigned serial0 = Conn().Socket().GetSerial();
    ASSERT_EQ(layer.ConnectToServer(GameServer::LoopbackAddress(), &port, 1), 1);
    // The first tick of each round opens the next socket. After exactly kConnectTimeoutMs the
    // attempt still stands; the extra millisecond lets the next round's tick replace it or, after
    // the last attempt, lets the tick below the loop give up.
    for (int attempt = 1; attempt <= CTCPConn::kConnectAttempts; ++attempt) {
        SCOPED_TRACE(attempt);
        layer.OnTimer();
        EXPECT_TRUE(layer.IsConnConnecting());
        EXPECT_EQ(Conn().Socket().GetSerial() - serial0, unsigned(attempt));
        now += CTCPConn::kConnectTimeoutMs;
        layer.OnTimer();  // not yet over the time-out
        EXPECT_EQ(Conn().Socket().GetSerial() - serial0, unsigned(attempt));
        now += 1;
    }
    layer.OnTimer();
    EXPECT_TRUE(layer.IsConnShutup());
    EXPECT_EQ(sink.releases, 1);
    for (int tick = 0; tick < 40; ++tick) layer.OnTimer();
    EXPECT_EQ(sink.disconnects, 1);
    EXPECT_EQ(sink.connected, 0);
}

TEST_F(PacketLayerTest, ConnectingWhenConnectedReportsAtOnce) {
    Connect();
    unsigned short port = server.Port();
    EXPECT_EQ(layer.ConnectToServer(GameServer::LoopbackAddress(), &port, 1), 0);
    EXPECT_EQ(sink.connected, 2);
    server.Poll(0);
    // The poll would accept a second connection if one had been opened; a single peer means the
    // existing one was kept.
    EXPECT_EQ(server.Peers().size(), 1u);
    // GetConnectPort returns a short, so a port above 32767 is negative there: 50000 reads as
    // -15536. The cast makes both sides agree.
    EXPECT_EQ(layer.GetConnectPort(), static_cast<short>(server.Port()));
    EXPECT_EQ(layer.GetConnectIP(), GameServer::LoopbackAddress());
}

TEST_F(PacketLayerTest, OnlyItsOwnConnectionsEventsReachTheOwner) {
    CNetManagerImp other;
    ITCPConnection* foreign = other.GetFreeConnection(false);
    layer.OnReleaseConn(foreign);
    layer.OnConnConnected(foreign, true, 0);
    layer.OnConnDisConnect(foreign);
    unsigned char frame[] = {0, 3, 9};
    layer.OnReceveData(foreign, 3, frame);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_TRUE(sink.bodies.empty());

    layer.OnReceveData(layer.GetConnection(), 3, frame);
    EXPECT_EQ(sink.bodies, std::vector<Bytes>{Bytes{9}});
    layer.OnNetworkChanged(1, 2);
    EXPECT_EQ(sink.events, std::vector<std::string>{"net 1 2"});
}

TEST_F(PacketLayerTest, DescriptorZeroIsAValidSocket) {
    const int saved = dup(0);
    ASSERT_GE(saved, 0);
    ::close(0);
    // POSIX hands out the lowest free descriptor, so the client's socket gets 0; the server's
    // listening socket has been open since SetUp.
    Connect();
    EXPECT_EQ(Conn().Socket().GetFD(), 0);
    const Bytes body = PatternBody(30, 4);
    ASSERT_EQ(Send(body), IBaseProtocolHandler::SEND_OK);
    server.SendFrame(peer, body);
    ASSERT_TRUE(Until([&] { return server.FrameCount(peer) == 1 && sink.bodies.size() == 1; }));
    EXPECT_EQ(sink.bodies[0], body);
    layer.Close();
    errno = 0;
    EXPECT_EQ(fcntl(0, F_GETFD), -1);  // closed, not leaked
    EXPECT_EQ(errno, EBADF);
    dup2(saved, 0);
    ::close(saved);
}

}  // namespace
