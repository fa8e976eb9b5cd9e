// Peers that break the rules: the server closes and forgets them, stays up, keeps its memory
// bounded and still answers a clean login at once.
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "ZoneFixture.h"

namespace gstest {
namespace {

// The sanitizer keeps freed memory in quarantine: resident memory says nothing there. GCC names
// it with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRssMeans = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRssMeans = false;
#else
constexpr bool kRssMeans = true;
#endif
#else
constexpr bool kRssMeans = true;
#endif

// Resident memory of this process (server and test together), in bytes.
size_t Rss() {
    std::ifstream f("/proc/self/statm");
    size_t pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

class HostilePeer : public ZoneFixture {
  protected:
    // The server still takes a login and answers it.
    void ExpectCleanLogin() {
        auto c = LoggedIn("open-clean-" + std::to_string(++m_logins));
        EXPECT_NE(c->uin, 0u);
        Forget(c.get());
    }
    int m_logins = 0;
};

TEST_F(HostilePeer, BadLengthsGarbageAndSilenceCloseThePeer) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool closesAtOnce;
    };
    const Case cases[] = {
        {"length 1", {0x00, 0x01, 0x41}, true},
        {"length 2 (no body)", {0x00, 0x02}, true},
        {"length over the limit", {0x80, 0x00, 1, 2, 3}, true},
        {"garbage body", gameserver::EncodeFrame(gameserver::PatternBody(300, 9)), true},
        {"half a frame, then nothing", {0x00, 0x40, 1, 2, 3}, false},
    };
    for (const Case& k : cases) {
        auto c = NewClient();
        clients.push_back(c.get());
        c->SendRaw(k.bytes);
        if (k.closesAtOnce) {
            EXPECT_TRUE(Pump([&] { return c->closed; })) << k.name;
        } else {
            Settle();
            EXPECT_FALSE(c->closed) << k.name;
            now += 91000;  // past the idle window
            EXPECT_TRUE(Pump([&] { return c->closed; })) << k.name;
        }
        Forget(c.get());
        EXPECT_EQ(server->OpenPeerCount(), 0u) << k.name;
        EXPECT_EQ(server->KnownPeerCount(), 0u) << k.name;
    }
    ExpectCleanLogin();
}

TEST_F(HostilePeer, AFloodOfFramesThatAreNotEnvelopesClosesThePeerAfterTheFirst) {
    // Well-framed garbage, 200,000 one-byte bodies at a time, reconnecting after each close:
    // the first frame closes the peer, and nothing after it is handed on (no handler runs for
    // a closed peer, so nothing recurses once per frame).
    server->SetRecording(true);
    Bytes flood;
    for (int i = 0; i < 200000; ++i) flood.insert(flood.end(), {0x00, 0x03, 0x41});
    for (int round = 0; round < 3; ++round) {
        auto c = NewClient();
        clients.push_back(c.get());
        ASSERT_TRUE(Pump([&] { return server->OpenPeerCount() == 1; }));
        const int peer = server->LastPeer();
        c->SendRaw(flood);
        EXPECT_TRUE(Pump([&] { return c->closed; })) << round;
        Forget(c.get());
        EXPECT_EQ(server->FrameCount(peer), 1u) << round;
        EXPECT_EQ(server->ReasonClosed(peer), gameserver::CloseReason::kByServer) << round;
    }
    EXPECT_EQ(server->OpenPeerCount(), 0u);
    ExpectCleanLogin();
}

TEST_F(HostilePeer, DeepNestingIsRefusedWithoutHarm) {
    // 30,000 struct-begin heads as the login body: refused, the connection kept.
    auto c = NewClient();
    clients.push_back(c.get());
    c->openId = "open-deep";
    c->Send(85001, Bytes(30000, 0x0A));
    ASSERT_TRUE(Pump([&] { return c->loginResult >= 0 || c->closed; }));
    EXPECT_EQ(c->loginResult, 1);
    EXPECT_FALSE(c->closed);
    // The same inside the envelope itself: not an envelope, closed.
    Bytes deep = gameserver::EncodeFrame(Bytes(30000, 0x0A));
    c->SendRaw(deep);
    EXPECT_TRUE(Pump([&] { return c->closed; }));
    Forget(c.get());
    ExpectCleanLogin();
}

TEST_F(HostilePeer, FloodsKeepMemoryFlat) {
    // Bounds stated here: the server holds at most 2 MiB for its peers at any time, and the
    // whole process grows by less than 64 MiB while 96 MiB of requests arrive and while a
    // peer that never reads asks for replies.
    size_t held = 0;
    const size_t before = Rss();
    auto a = LoggedIn("open-flood");
    Bytes junk(32000, 0x5A);
    const Bytes frameBody = [&] {
        ZorOdariCommProto::TPackage pkg;
        pkg.stMsg.stHead.iCmd = 85007;  // accepted and ignored
        pkg.stMsg.vecBody.assign(junk.begin(), junk.end());
        return gameserver::EncodeFrame(Encode(pkg));
    }();
    Bytes chunk;
    for (int i = 0; i < 32; ++i) chunk.insert(chunk.end(), frameBody.begin(), frameBody.end());
    for (int i = 0; i < 96; ++i) {
        a->SendRaw(chunk);  // 32 frames of 32 KB each time
        held = std::max(held, server->BufferedBytes());
    }
    Settle(200);
    EXPECT_TRUE(a->Open());
    EXPECT_LT(held, 2u << 20);
    if (kRssMeans) {
        EXPECT_LT(Rss(), before + (64u << 20));
    }

    // Hellos from a peer that reads nothing: its backlog is bounded, then it is dropped.
    auto b = LoggedIn("open-deaf");
    Forget(b.get());
    b->deaf = true;  // nothing of it is read any more
    nuv::KroOutput hello;
    hello.write(1, 0);
    hello.write(2, 1);
    const Bytes helloBody = ToBytes(hello);
    for (int i = 0; i < 400000 && server->OpenPeerCount() > 1; ++i) {
        b->Send(85000, helloBody);
        if (i % 64 == 0) {
            server->Poll(0);
            held = std::max(held, server->BufferedBytes());
        }
    }
    Settle(200);
    EXPECT_LT(held, 2u << 20);
    if (kRssMeans) {
        EXPECT_LT(Rss(), before + (64u << 20));
    }
    EXPECT_EQ(server->OpenPeerCount(), 1u);  // only the first flooder, which reads
    ExpectCleanLogin();
}

TEST_F(HostilePeer, TwoThousandConnectionsOpenedAndDropped) {
    const size_t before = Rss();
    for (int batch = 0; batch < 10; ++batch) {
        std::vector<std::unique_ptr<WireClient>> many;
        for (int i = 0; i < 200; ++i) {
            many.push_back(NewClient());
            if (i % 2) many.back()->SendRaw({0x00, 0x10, 1});  // some leave half a frame
        }
        ASSERT_TRUE(Pump([&] { return server->OpenPeerCount() == 200; }));
        many.clear();
        ASSERT_TRUE(Pump([&] { return server->OpenPeerCount() == 0; }));
    }
    EXPECT_EQ(server->KnownPeerCount(), 0u);
    EXPECT_EQ(server->BufferedBytes(), 0u);
    if (kRssMeans) {
        EXPECT_LT(Rss(), before + (32u << 20));
    }
    ExpectCleanLogin();
}

}  // namespace
}  // namespace gstest
