// Requests from outside through the local game server: a logged-in player at a running table
// sends one command whose id is picked by the first byte and whose body is the rest (enciphered
// as the client sends it); a first byte of 0xFF sends the rest as a raw frame body instead.
#include <cstdint>
#include <memory>

#include "gameserver/GameProtocol.h"
#include "gameserver/GameServer.h"
#include "gameserver/Storage.h"
#include "gameserver/WireClient.h"
#include "gameserver/ZoneServer.h"
#include "wire/ZorOdariZoneProto.h"

namespace {

using gameserver::Bytes;
using gameserver::WireClient;

const int kCommands[] = {85000, 85001, 85002, 85005, 85006, 85007, 85008, 85009,
                         85011, 85012, 85013, 85014, 85015, 85016, 85017, 85018,
                         85019, 85022, 85024, 85025, 86001, 86002, 86003, 86004,
                         86007, 86008, 86009, 89002, 89003, 89004, 89005, 89006};
const char kSecret[] = "fuzz-secret";

struct World {
    gameserver::Storage storage;
    std::unique_ptr<gameserver::GameServer> server;
    std::unique_ptr<gameserver::GameProtocol> proto;
    std::unique_ptr<gameserver::ZoneServer> zone;
    std::unique_ptr<WireClient> a, b;

    World() {
        storage.Open(":memory:");
        server = std::make_unique<gameserver::GameServer>();
        server->SetRecording(false);
        proto = std::make_unique<gameserver::GameProtocol>(*server);
        proto->SetRecordRequests(false);
        gameserver::ZoneConfig cfg;
        cfg.sdkSecret = kSecret;
        cfg.bots = false;
        zone = std::make_unique<gameserver::ZoneServer>(*server, *proto, storage, cfg);
        server->Listen(0);
    }
    void Pump(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            server->Poll(0);
            if (a) a->Pump();
            if (b) b->Pump();
        }
    }
    std::unique_ptr<WireClient> Login(const char* openId) {
        auto c = std::make_unique<WireClient>();
        c->Connect(server->Port());
        c->onBlocked = [this] { server->Poll(0); };
        c->SendLogin(openId, gameserver::SdkToken(openId, kSecret));
        for (int i = 0; i < 2000 && c->loginResult < 0; ++i) {
            server->Poll(0);
            c->Pump();
        }
        return c;
    }
    // Both players seated at one table with a game running.
    void Seat() {
        if (!a || !a->Open()) a = Login("fuzz-a");
        if (!b || !b->Open()) b = Login("fuzz-b");
        auto table = zone->TableOf(a->uin);
        if (table && table->playing) return;
        for (WireClient* c : {a.get(), b.get()}) {
            ZorOdariZoneProto::TRequestSitDown rq;
            rq.shZoneID = 1;
            rq.shMode = 1;
            c->Send(86001, gameserver::Encode(rq));
            Pump(20);
            c->SendWith(86003, [](nuv::KroOutput& out) { out.write(0, 0); });
            Pump(20);
        }
        a->packets.clear();
        b->packets.clear();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    if (size < 1 || size > 0x7F00) return 0;
    world->Seat();
    const Bytes body(data + 1, data + size);
    if (data[0] == 0xFF)
        world->a->SendRaw(gameserver::EncodeFrame(body));
    else
        world->a->Send(kCommands[data[0] % std::size(kCommands)], body);
    world->Pump(30);
    world->a->packets.clear();
    world->b->packets.clear();
    return 0;
}
