// The local game server: its framing, its handler per command, and its own thread.
#include <gtest/gtest.h>

#include "NetTestSupport.h"

using gameserver::Bytes;
using gameserver::FrameReader;
using gameserver::FrameWithLength;
using gameserver::GameServer;
using gameserver::PatternBody;
using gameserver::Request;
using nettest::RecordingSink;

namespace {

// One byte is fed at a time, so the reader is asked for a frame at each possible cut, inside a
// length as well as inside a body. The stream holds the same good frame twice, then one whose
// length is wrong.
TEST(FrameReader, CutsFramesFedInPiecesAndStopsAtABadLength) {
    FrameReader reader;
    const Bytes a = gameserver::EncodeFrame(PatternBody(3, 1));
    const Bytes bad = FrameWithLength(2, 5);
    Bytes stream = a;
    stream.insert(stream.end(), a.begin(), a.end());
    stream.insert(stream.end(), bad.begin(), bad.end());
    std::vector<FrameReader::Result> seen;
    Bytes body;
    for (uint8_t byte : stream) {
        reader.Feed(&byte, 1);
        FrameReader::Result r;
        while ((r = reader.Next(body)) == FrameReader::kFrame) seen.push_back(r);
        // The loop above ends on any result but a frame. Broken is noted and ends the feeding,
        // while a frame still incomplete just waits for the next byte.
        if (r == FrameReader::kBroken) {
            seen.push_back(r);
            break;
        }
    }
    EXPECT_EQ(seen, (std::vector<FrameReader::Result>{FrameReader::kFrame, FrameReader::kFrame,
                                                      FrameReader::kBroken}));
    // The broken frame leaves the last good body in place.
    EXPECT_EQ(body, PatternBody(3, 1));
}

// A client of the packet layer against a server whose first body byte is the command.
class GameServerHandlers : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Listen());
        // The empty check comes first because body[0] needs at least one byte.
        server.SetCommandDecoder([](const Bytes& body) -> std::optional<int> {
            if (body.empty()) return std::nullopt;
            return body[0];
        });
        // Command 7 answers with the body reversed; anything else is only noted.
        server.On(7, [](GameServer& s, const Request& req) {
            // The command byte is reversed along with the rest, so {7, 1, 2} comes back as {2, 1,
            // 7}.
            s.SendFrame(req.peer, Bytes(req.body.rbegin(), req.body.rend()));
        });
        server.SetDefaultHandler(
            [this](GameServer&, const Request& req) { unhandled.push_back(req.body); });
        layer.Initialize(&sink);
    }
    void Connect(const std::function<void()>& step) {
        unsigned short port = server.Port();
        layer.ConnectToServer(GameServer::LoopbackAddress(), &port, 1);
        ASSERT_TRUE(nettest::PollUntil([&] { return layer.IsConnValid(); }, step));
    }
    int Send(Bytes body) { return layer.SendPackage(body.data(), static_cast<int>(body.size())); }

    // Members are destroyed in reverse order, so the layer goes before the sink it was given.
    GameServer server;
    std::vector<Bytes> unhandled;
    RecordingSink sink;
    CBaseProtocolHandlerImp layer;
};

TEST_F(GameServerHandlers, EachCommandGoesToItsHandler) {
    // One thread drives both ends here. Without either call the connect and the exchange would
    // stall until the deadline.
    auto step = [&] {
        server.Poll(0);
        layer.OnTimer();
    };
    Connect(step);
    ASSERT_EQ(Send({7, 1, 2}), 0);
    ASSERT_EQ(Send({8, 5}), 0);
    ASSERT_TRUE(
        nettest::PollUntil([&] { return sink.bodies.size() == 1 && unhandled.size() == 1; }, step));
    EXPECT_EQ(sink.bodies[0], (Bytes{2, 1, 7}));
    EXPECT_EQ(unhandled[0], (Bytes{8, 5}));
    // Both commands count, though only command 7 was answered.
    EXPECT_EQ(server.FrameCount(server.LastPeer()), 2u);
}

TEST_F(GameServerHandlers, ABrokenFrameFromTheClientEndsItsConnection) {
    auto step = [&] {
        server.Poll(0);
        layer.OnTimer();
    };
    Connect(step);
    // Noted while the connection is up, because the checks after its end ask about this same peer.
    const int peer = server.LastPeer();
    // The packet layer never sends such a frame; the raw connection underneath can.
    Bytes bad = FrameWithLength(2, 0);
    ASSERT_EQ(layer.GetConnection()->SendData(static_cast<short>(bad.size()), bad.data()), 0);
    ASSERT_TRUE(nettest::PollUntil([&] { return sink.releases == 1; }, step));
    EXPECT_TRUE(server.SentBrokenFrame(peer));
    EXPECT_FALSE(server.IsOpen(peer));
}

TEST_F(GameServerHandlers, RunsOnItsOwnThread) {
    // The server now polls itself, so the steps below drive only the client. Only command 7 is
    // sent, so the server's thread doesn't touch the unguarded list of unhandled bodies.
    server.Start();
    Connect([&] { layer.OnTimer(); });
    ASSERT_EQ(Send({7, 9, 8}), 0);
    ASSERT_TRUE(
        nettest::PollUntil([&] { return sink.bodies.size() == 1; }, [&] { layer.OnTimer(); }));
    EXPECT_EQ(sink.bodies[0], (Bytes{8, 9, 7}));
    ASSERT_TRUE(server.WaitFor([&] { return server.FrameCount(server.LastPeer()) == 1; }, 5000));
    // Stopped before the fixture goes, since the default handler holds a pointer to it.
    server.Stop();
}

}  // namespace
