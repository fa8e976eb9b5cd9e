// The connection manager and its connections, below the packet layer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/select.h>

#include <string>

#include "NetTestSockets.h"
#include "NetTestSupport.h"
#include "net/CNetManagerImp.h"

using gameserver::Bytes;
using gameserver::EncodeFrame;
using gameserver::GameServer;
using gameserver::PatternBody;

namespace {

// Records the manager's notices in order. Each record is made before onCall runs, so a callback
// that closes the connection or changes the handlers finds the current call already noted. The
// bytes are copied, which keeps them comparable after the call returns.
struct RecordingHandler : INetEvent {
    std::vector<std::string> calls;
    std::vector<Bytes> codes;
    std::function<void()> onCall;
    void Note(const char* what) {
        calls.push_back(what);
        if (onCall) onCall();
    }
    void OnConnConnected(ITCPConnection*, bool, int) override { Note("connected"); }
    void OnConnDisConnect(ITCPConnection*) override { Note("disconnect"); }
    void OnReleaseConn(ITCPConnection*) override { Note("release"); }
    void OnReceveData(ITCPConnection*, short len, unsigned char* bytes) override {
        codes.emplace_back(bytes, bytes + len);
        Note("data");
    }
};

// Initialize is repeated on one connection to follow its port list. With no ports given, 443 is
// used but not listed. With 8080 alone ChangePort returns 0; with 8080 and 9000 it returns 1 and
// leaves 8080 current.
TEST(TCPConn, PortsDefaultTo443AndKeepEachOnce) {
    CNetManagerImp mgr;
    auto* conn = static_cast<CTCPConn*>(mgr.GetFreeConnection(false));
    ASSERT_NE(conn, nullptr);
    // The address is in network byte order: on a little-endian host 0x0100007F lies in memory as
    // 7F 00 00 01, which is 127.0.0.1.
    conn->Initialize(0x0100007F, nullptr, 0);
    EXPECT_EQ(conn->GetConnPort(), 443);
    EXPECT_TRUE(conn->Ports().empty());

    unsigned short twice[] = {8080, 8080};
    conn->Initialize(0x0100007F, twice, 2);
    EXPECT_EQ(conn->GetConnPort(), 8080);
    EXPECT_EQ(conn->Ports(), std::vector<unsigned short>{8080});
    EXPECT_EQ(conn->ChangePort(), 0);

    unsigned short more[] = {9000, 8080};
    conn->Initialize(0x0100007F, more, 2);
    EXPECT_EQ(conn->Ports(), (std::vector<unsigned short>{8080, 9000}));
    EXPECT_EQ(conn->ChangePort(), 1);  // 9000 goes, 8080 is current
    EXPECT_EQ(conn->GetConnPort(), 8080);

    char text[32];
    conn->GetConnIpAndPortStr(text, sizeof(text));
    EXPECT_STREQ(text, "127.0.0.1:8080");
    // Five bytes hold four characters and the terminating zero, so the text is cut to "127.".
    conn->GetConnIpAndPortStr(text, 5);
    EXPECT_STREQ(text, "127.");
}

TEST(NetManager, HandsOutFourOrdinaryAndEightRawConnections) {
    CNetManagerImp mgr;
    // Each loop takes connections until the manager returns null, which shows that the two kinds
    // have separate limits. Slots run on from one kind to the other: ordinary ones have 0 to 3,
    // and the first raw one has 4.
    std::vector<ITCPConnection*> ordinary, raw;
    while (ITCPConnection* c = mgr.GetFreeConnection(false)) ordinary.push_back(c);
    while (ITCPConnection* c = mgr.GetFreeConnection(true)) raw.push_back(c);
    ASSERT_EQ(ordinary.size(), 4u);
    ASSERT_EQ(raw.size(), 8u);
    for (size_t i = 0; i < ordinary.size(); ++i)
        EXPECT_EQ(static_cast<CTCPConn*>(ordinary[i])->Slot(), static_cast<int>(i));
    EXPECT_EQ(static_cast<CTCPConn*>(raw[0])->Slot(), 4);
    EXPECT_TRUE(static_cast<CTCPConn*>(raw[0])->IsRaw());

    // All the others are still out, so the one given back is the only ordinary connection that can
    // be handed out next.
    mgr.ReleaseConnection(ordinary[2]);
    EXPECT_EQ(mgr.GetFreeConnection(false), ordinary[2]);
}

TEST(NetManager, HandlersMayRegisterAndUnregisterDuringACall) {
    CNetManagerImp mgr;
    ITCPConnection* conn = mgr.GetFreeConnection(false);
    RecordingHandler a, b, c;
    mgr.AddEventHandler(&a);
    mgr.AddEventHandler(&a);  // once only
    mgr.AddEventHandler(&b);
    mgr.AddEventHandler(nullptr);
    // Whichever runs first takes the other out and brings c in.
    auto swap = [&] {
        // This runs inside the manager's own round of calls and also removes the handler being
        // called, so the round must survive changes to the set it is walking.
        mgr.RemoveEventHandler(&a);
        mgr.RemoveEventHandler(&b);
        mgr.AddEventHandler(&c);
    };
    a.onCall = swap;
    b.onCall = swap;
    mgr.CallDisConnectEvent(conn);
    // The order of a and b is left open, so only the sum is checked: whichever runs first removes
    // the other before its turn.
    EXPECT_EQ(a.calls.size() + b.calls.size(), 1u);
    EXPECT_TRUE(c.calls.empty());  // not in the set when the call began

    mgr.CallReleaseConnEvent(conn);
    // A null connection produces no notice, so c ends with a single "release". It is the only
    // handler left after the swap.
    mgr.CallReleaseConnEvent(nullptr);
    EXPECT_EQ(c.calls, std::vector<std::string>{"release"});
}

TEST(TCPConn, BlockingAndTimedConnects) {
    GameServer server;
    ASSERT_TRUE(server.Listen());
    CNetManagerImp mgr;
    auto* conn = static_cast<CTCPConn*>(mgr.GetFreeConnection(false));
    unsigned short port = server.Port();
    conn->Initialize(GameServer::LoopbackAddress(), &port, 1);
    // This succeeds before the server has polled, because the kernel completes the handshake for a
    // listening socket. The server accepts and reads in the poll loop below.
    ASSERT_EQ(conn->ConnectToServer(), 0);
    EXPECT_EQ(conn->GetStatus(), TCP_STATUS_CONNECTED);
    Bytes code = EncodeFrame(PatternBody(9, 1));
    ASSERT_EQ(conn->SendData(static_cast<short>(code.size()), code.data()), 0);
    ASSERT_TRUE(nettest::PollUntil([&] { return server.FrameCount(server.LastPeer()) == 1; },
                                   [&] { server.Poll(1); }));
    conn->Close();
    ASSERT_EQ(conn->ConnectToServer(1000000u), 0);
    EXPECT_EQ(conn->GetStatus(), TCP_STATUS_CONNECTED);
    // Giving a connected connection back closes its socket rather than leaking it.
    const int fd = conn->Socket().GetFD();
    mgr.ReleaseConnection(conn);
    EXPECT_EQ(conn->GetStatus(), TCP_STATUS_NONE);
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);

    // The timed connect is tried on a listener that never answers, where only its own limit ends
    // the wait. The blocking one is tried on a port that refuses, since on the hanging listener it
    // would last as long as the system's own timeout.
    nettest::HangingListener hanging;
    port = hanging.port;
    conn->Initialize(GameServer::LoopbackAddress(), &port, 1);
    EXPECT_EQ(conn->ConnectToServer(1000u), -1);
    EXPECT_EQ(conn->GetStatus(), TCP_STATUS_NONE);
    nettest::RefusingPort refusing;
    port = refusing.port;
    conn->Initialize(GameServer::LoopbackAddress(), &port, 1);
    EXPECT_EQ(conn->ConnectToServer(), -1);
}

// Gives each test a connection that is up at both ends, with its notices recorded. Client and
// server are stepped in turn on the test's thread, so nothing moves unless a test polls or
// updates.
class ManagerOnLoopback : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Listen());
        mgr.Initialize();
        mgr.AddEventHandler(&handler);
        conn = static_cast<CTCPConn*>(mgr.GetFreeConnection(false));
        unsigned short port = server.Port();
        conn->Initialize(GameServer::LoopbackAddress(), &port, 1);
        const int r = conn->NBConnectToServer();
        // A non-blocking connect may finish at once or remain under way, so both results are
        // accepted and the loop below waits for the end.
        ASSERT_TRUE(r == 0 || r == 1);
        // The client can be connected before the server has accepted, so both are awaited;
        // otherwise peer could still be 0.
        ASSERT_TRUE(Until([&] { return conn->GetStatus() == 2 && server.LastPeer() != 0; }));
        peer = server.LastPeer();
        // Drops the notices of connecting, so that tests can compare the whole list with what they
        // caused.
        handler.calls.clear();
    }
    bool Until(const std::function<bool()>& done) {
        return nettest::PollUntil(done, [&] {
            server.Poll(0);
            mgr.Update(200);
        });
    }

    GameServer server;
    RecordingHandler handler;
    CNetManagerImp mgr;
    CTCPConn* conn = nullptr;
    int peer = 0;
};

TEST_F(ManagerOnLoopback, CodesArriveWithTheirLengthOneCallEach) {
    const Bytes a = PatternBody(3, 1), b = PatternBody(40, 2);
    Bytes both = EncodeFrame(a);
    const Bytes fb = EncodeFrame(b);
    // Both codes go out as one run of bytes, so the manager has to find the boundary itself.
    // Unlike the bodies given to the packet layer's owner, these still carry their length.
    both.insert(both.end(), fb.begin(), fb.end());
    server.SendRaw(peer, both);
    ASSERT_TRUE(Until([&] { return handler.codes.size() == 2; }));
    EXPECT_EQ(handler.codes[0], EncodeFrame(a));
    EXPECT_EQ(handler.codes[1], fb);
}

TEST_F(ManagerOnLoopback, PausedCodesAreDeliveredInOrderOnRestore) {
    mgr.Pause();
    server.SendFrame(peer, PatternBody(5, 1));
    server.SendFrame(peer, PatternBody(6, 2));
    // Waits until the server has handed everything to its socket. The updates that follow then
    // have data to read, and an empty record shows that the pause held it back.
    ASSERT_TRUE(Until([&] { return server.PendingOutput(peer) == 0; }));
    for (int i = 0; i < 5; ++i) mgr.Update(200);
    EXPECT_TRUE(handler.codes.empty());
    mgr.Restore();
    // No update comes between Restore and this check, so Restore itself must deliver the waiting
    // codes.
    EXPECT_EQ(handler.codes,
              (std::vector<Bytes>{EncodeFrame(PatternBody(5, 1)), EncodeFrame(PatternBody(6, 2))}));
}

TEST_F(ManagerOnLoopback, ACodeRefusedForCongestionIsNeitherSentNorKept) {
    server.SetSilent(peer, true);
    std::vector<Bytes> sent;
    int r = 0;
    for (int i = 0; i < 4000 && r == 0; ++i) {
        // With its two length bytes the code is 32767 bytes, the most a short can hold. Up to 4000
        // of them, about 131 MB, are offered to fill the buffers of a peer that does not read.
        Bytes code = EncodeFrame(PatternBody(32765, static_cast<uint8_t>(i)));
        r = conn->SendData(static_cast<short>(code.size()), code.data());
        // A refused code stays out of the list, so the comparison at the end fails if any part of
        // it was sent or kept.
        if (r == 0) sent.push_back(code);
    }
    ASSERT_EQ(r, -2);
    EXPECT_EQ(conn->GetStatus(), 2);  // the connection itself stays

    // Once the peer reads again, the kept rest goes out ahead of the next code.
    server.SetSilent(peer, false);
    Bytes marker = EncodeFrame(PatternBody(8, 0xEE));
    sent.push_back(marker);
    ASSERT_TRUE(nettest::PollUntil(
        [&] {
            // The marker is retried until it is accepted and not sent again after that. The
            // manager is not updated in this loop, so the kept rest has to leave through these
            // SendData calls.
            if (r != 0) r = conn->SendData(static_cast<short>(marker.size()), marker.data());
            return r == 0 && server.FrameCount(peer) == sent.size();
        },
        [&] { server.Poll(0); }));
    const std::vector<Bytes> got = server.Frames(peer);
    ASSERT_EQ(got.size(), sent.size());
    // Each body is patterned by its index, so a lost or swapped code shows up as a mismatch.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(EncodeFrame(got[i]), sent[i]) << i;
}

TEST_F(ManagerOnLoopback, OnePollReadsAtMostItsBudget) {
    // 24 codes of 1 KiB wait in the socket at once (well within its buffer); a poll may read
    // 4 KiB of them.
    constexpr int kBudget = 4 * 1024;
    mgr.SetPollBudget(kBudget);
    Bytes flood;
    std::vector<Bytes> sent;
    for (int i = 0; i < 24; ++i) {
        sent.push_back(EncodeFrame(PatternBody(1022, static_cast<uint8_t>(i))));
        flood.insert(flood.end(), sent.back().begin(), sent.back().end());
    }
    server.SendRaw(peer, flood);
    // Waits until all 24576 bytes are in the client's socket, without updating the manager, which
    // would read them. From then on only the budget can limit a poll, not late arrival.
    ASSERT_TRUE(nettest::PollUntil(
        [&] {
            int queued = 0;
            return ::ioctl(conn->Socket().GetFD(), FIONREAD, &queued) == 0 &&
                   queued == static_cast<int>(flood.size());
        },
        [&] { server.Poll(0); }));
    size_t polls = 0;
    // The cap of 100 ends the loop if delivery stalls; the comparison after it then fails.
    while (handler.codes.size() < sent.size() && polls < 100) {
        const size_t before = handler.codes.size();
        mgr.Update(0);
        ++polls;
        // Each code is 1024 bytes, so at most four may arrive in one poll.
        EXPECT_LE((handler.codes.size() - before) * 1024, static_cast<size_t>(kBudget)) << polls;
    }
    // 24576 bytes at 4096 a poll need at least 6 polls.
    EXPECT_GE(polls, flood.size() / kBudget);
    EXPECT_EQ(handler.codes, sent);  // nothing lost or reordered across the polls
    EXPECT_EQ(conn->GetStatus(), TCP_STATUS_CONNECTED);
}

TEST(NetManager, ADescriptorSelectCannotWatchIsAFailedConnect) {
    // Fill every descriptor below FD_SETSIZE, so that the connection's socket lands above.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit saved = limit;
    // The 64 extra descriptors leave room above FD_SETSIZE for the listener and the connection. A
    // process may raise its soft limit only as far as the hard one, hence the skip.
    if (limit.rlim_cur < FD_SETSIZE + 64) {
        if (limit.rlim_max < FD_SETSIZE + 64) GTEST_SKIP() << "descriptor limit too low";
        limit.rlim_cur = FD_SETSIZE + 64;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    std::vector<int> fillers;
    // dup returns the lowest free number, so the copies fill every gap from below. The first one
    // at or above FD_SETSIZE shows that none is left, and is closed again.
    for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) {
        if (fd >= FD_SETSIZE) {
            ::close(fd);
            break;
        }
        fillers.push_back(fd);
    }
    nettest::HangingListener hanging;  // above FD_SETSIZE too; never accepts
    CNetManagerImp mgr;
    mgr.Initialize();
    RecordingHandler handler;
    mgr.AddEventHandler(&handler);
    auto* conn = static_cast<CTCPConn*>(mgr.GetFreeConnection(false));
    unsigned short port = hanging.port;
    conn->Initialize(GameServer::LoopbackAddress(), &port, 1);
    // The timed connect cannot wait on it either.
    EXPECT_EQ(conn->ConnectToServer(1000u), -1);
    EXPECT_EQ(conn->GetStatus(), TCP_STATUS_NONE);
    const int r = conn->NBConnectToServer();
    // Confirms that the setup worked. It does not abort on failure, so the descriptors and the
    // limit are still restored below.
    EXPECT_GE(conn->Socket().GetFD(), FD_SETSIZE);
    // The listener never accepts, so the manager has to give up by itself within its number of
    // attempts. The one extra round allows for the notice, and the loop ends at the first one.
    for (int i = 0; i < CTCPConn::kConnectAttempts + 1 && handler.calls.empty(); ++i) mgr.Update(0);
    // Descriptors and limit belong to the whole process, so they are given back before the last
    // checks, for the tests that follow.
    for (int fd : fillers) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(handler.calls, std::vector<std::string>{"release"});
    EXPECT_EQ(conn->GetStatus(), TCP_STATUS_SHUTUP);
}

TEST_F(ManagerOnLoopback, APeerCloseIsAShutDownWithItsNotice) {
    server.ClosePeer(peer);
    mgr.Update(200);
    EXPECT_EQ(conn->GetStatus(), TCP_STATUS_SHUTUP);
    EXPECT_EQ(handler.calls, std::vector<std::string>{"release"});
    // A connection already shut down answers 0.
    EXPECT_EQ(conn->Shutup(), 0);  // only once
}

TEST_F(ManagerOnLoopback, AHandlerClosingTheConnectionStopsDelivery) {
    // Closes the connection from inside the delivery of the first code, when the second may
    // already have been read from the socket.
    handler.onCall = [&] { conn->Close(); };
    Bytes two = EncodeFrame(PatternBody(5, 1));
    const Bytes second = EncodeFrame(PatternBody(5, 2));
    two.insert(two.end(), second.begin(), second.end());
    server.SendRaw(peer, two);
    ASSERT_TRUE(Until([&] { return !handler.codes.empty(); }));
    // These further rounds would bring out the second code if it were still held for delivery.
    for (int i = 0; i < 3; ++i) mgr.Update(200);
    EXPECT_EQ(handler.codes.size(), 1u);
    // Close leaves the status at none, whereas a close by the peer leaves it at shut up.
    EXPECT_EQ(conn->GetStatus(), TCP_STATUS_NONE);
}

}  // namespace
