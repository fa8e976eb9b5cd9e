#pragma once
// One local game server in the test process over real sockets, with its clock in the test's
// hands, and wire clients that the pump steps together with it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ZoneHelpers.h"
#include "gameserver/GameProtocol.h"
#include "gameserver/GameServer.h"
#include "gameserver/Storage.h"
#include "gameserver/ZoneServer.h"

namespace gstest {

class ZoneFixture : public ::testing::Test {
  protected:
    static constexpr const char* kSecret = "test-sdk-secret";

    void SetUp() override { Start(":memory:"); }
    void TearDown() override { Stop(); }

    void Start(const std::string& db) {
        storage = std::make_unique<gameserver::Storage>();
        ASSERT_TRUE(storage->Open(db));
        server = std::make_unique<gameserver::GameServer>();
        server->SetClock([this] { return now.load(); });
        // As the program runs it: no record of what peers sent.
        server->SetRecording(false);
        proto = std::make_unique<gameserver::GameProtocol>(*server);
        proto->SetRecordRequests(false);
        gameserver::ZoneConfig cfg = config;
        cfg.sdkSecret = kSecret;
        zone = std::make_unique<gameserver::ZoneServer>(*server, *proto, *storage, cfg);
        ASSERT_TRUE(server->Listen(0));
    }
    void Stop() {
        zone.reset();
        proto.reset();
        server.reset();
        storage.reset();
    }

    std::unique_ptr<WireClient> NewClient() {
        auto c = std::make_unique<WireClient>();
        EXPECT_TRUE(c->Connect(server->Port()));
        c->onBlocked = [this] { server->Poll(0); };
        return c;
    }

    // Steps the server and every client until pred holds.
    bool Pump(const std::function<bool()>& pred, int rounds = 4000) {
        for (int i = 0; i < rounds; ++i) {
            if (pred()) return true;
            server->Poll(0);
            for (WireClient* c : clients) c->Pump();
        }
        return pred();
    }
    void Settle(int rounds = 50) {
        Pump([] { return false; }, rounds);
    }

    // A client logged in with the token of its open id.
    std::unique_ptr<WireClient> LoggedIn(const std::string& openId) {
        auto c = NewClient();
        clients.push_back(c.get());
        c->SendLogin(openId, gameserver::SdkToken(openId, kSecret));
        EXPECT_TRUE(Pump([&] { return c->loginResult >= 0; }));
        EXPECT_EQ(c->loginResult, 0);
        c->packets.clear();
        return c;
    }
    void Forget(WireClient* c) {
        clients.erase(std::remove(clients.begin(), clients.end(), c), clients.end());
    }

    // Waits for the reply or push cmd of client c and hands it over.
    std::optional<Packet> Await(WireClient& c, int cmd) {
        if (!Pump([&] { return c.Has(cmd); })) return std::nullopt;
        return c.Pop(cmd);
    }

    ZorOdariZoneProto::TResponseSitDown SitReply(WireClient& c) {
        auto p = Await(c, 86001);
        EXPECT_TRUE(p.has_value());
        return p ? Decode<ZorOdariZoneProto::TResponseSitDown>(p->body)
                 : ZorOdariZoneProto::TResponseSitDown();
    }
    // The next game record of one type that c receives.
    Bytes NextRecord(WireClient& c, int type) {
        Bytes rec;
        Pump([&] {
            for (auto it = c.packets.begin(); it != c.packets.end(); ++it) {
                if (it->cmd != 86005) continue;
                Bytes r = EventRecord(*it);
                if (!r.empty() && r[0] == type) {
                    rec = r;
                    c.packets.erase(it);
                    return true;
                }
            }
            return false;
        });
        return rec;
    }

    // The next room event of one type that c receives.
    bool NextRoomEvent(WireClient& c, int type) {
        return Pump([&] {
            for (auto it = c.packets.begin(); it != c.packets.end(); ++it) {
                if (it->cmd != 86006) continue;
                if (Decode<ZorOdariPlayProto::TRoomEvent>(it->body).shType == type) {
                    c.packets.erase(it);
                    return true;
                }
            }
            return false;
        });
    }
    // Lets time pass as it does with live clients: each says hello every ten seconds.
    void Advance(int64_t ms, std::initializer_list<WireClient*> live) {
        nuv::KroOutput hello;
        hello.write(1, 0);
        hello.write(0, 1);
        for (int64_t done = 0; done < ms; done += 10000) {
            now += std::min<int64_t>(10000, ms - done);
            for (WireClient* c : live) c->Send(85000, ToBytes(hello));
            Settle(20);
        }
    }

    gameserver::ZoneConfig config;
    std::atomic<int64_t> now{1000000};
    std::unique_ptr<gameserver::Storage> storage;
    std::unique_ptr<gameserver::GameServer> server;
    std::unique_ptr<gameserver::GameProtocol> proto;
    std::unique_ptr<gameserver::ZoneServer> zone;
    std::vector<WireClient*> clients;
};

}  // namespace gstest
