// A burst of 10,000 mixed enciphered replies through a logged-in session on the engine
// thread: moves (game events), table updates (room events, sit-downs) and rank lists of 20
// entries, each decoded, deciphered and applied to its model. Reports the time and the heap
// allocations per reply.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../tests/support/LocalSession.h"
#include "CountingNew.h"
#include "engine/FileUtils.h"
#include "frame/ManageMsg.h"
#include "gameserver/GameProtocol.h"
#include "gameserver/GameServer.h"
#include "models/GameInfoModel.h"
#include "session/GameSvrManager.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariPlayProto.h"
#include "wire/ZorOdariZoneProto.h"

namespace {

using gameserver::Bytes;

// Measures the receiving side of a session by feeding it packages made in advance. Setup logs a
// GameSvrManager in to an in-process GameServer, then builds one package of each kind and repeats
// them into two bursts of equal length. BM_MixedReplyBurst hands a burst to HandleRespData package
// by package and empties the message queue as it goes. Both runs of the benchmark share one Setup,
// so the session and its models carry over from the first run to the second.
const char kKey[] = "0123456789abcdef";
const int kBurst = 10000;

Bytes bytesOf(const nuv::KroOutput& o) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(o.getBuffer());
    return Bytes(p, p + o.getLength());
}

// The server is declared before proto because proto is constructed with a reference to it. The
// session and the sink point at each other: the session gets the sink when it is made, and
// sink.session is filled in right after.
struct Setup {
    gameserver::GameServer server;
    gameserver::GameProtocol proto{server};
    localsession::Sink sink;
    GameSvrManager* session = nullptr;
    std::string dir;
    std::vector<Bytes> burst;
    std::vector<Bytes> noRanks;

    // The steps depend on their order: the writable path is set before the session exists, the key
    // and login script before the server listens, and the login is done before the packages are
    // built. A failed listen or login aborts the program, so no figures are reported for a session
    // that never logged in.
    Setup() {
        char tmpl[] = "/tmp/zoro_bench_session_XXXXXX";
        if (mkdtemp(tmpl)) dir = tmpl;
        engine::FileUtils::getInstance()->setWritablePath(dir + "/");
        proto.SetSessionKey(kKey);
        gameserver::LoginScript script;
        script.uin = 10001;
        proto.SetLoginScript(script);
        if (!server.Listen(0)) std::abort();
        localsession::pointAt(server);
        session = new GameSvrManager(&sink);
        sink.session = session;
        if (!localsession::connectAndLogin(server, session, sink, "bench-open-id", "bench-token",
                                           1))
            std::abort();
        build();
    }
    ~Setup() {
        // Cleared before the release so that the sink is not left holding a pointer to a session
        // that may be gone.
        sink.session = nullptr;
        session->release();
        std::filesystem::remove_all(dir);
    }

    // Fills kinds in a fixed order that the pattern below indexes: 0 is the move, 1 and 2 the room
    // events of type 4 and 3, 3 the rank list, 4 the sit-down. A new kind must go at the end, or
    // the pattern has to be renumbered. Packages are made here once, so their encoding stays out
    // of the measured loop.
    void build() {
        std::vector<Bytes> kinds;
        // A move result inside a game event.
        {
            ZorOdariPlayProto::TGameEvent e;
            e.shType = 1;
            e.vecData.assign(20, 0);
            e.vecData[0] = 49;
            e.vecData[16] = 9;
            nuv::KroOutput o;
            e.writeTo(o);
            kinds.push_back(proto.MakePackage(86005, bytesOf(o), true));
        }
        // The opponent is ready; the opponent goes offline.
        for (short type : {4, 3}) {
            nuv::KroOutput inner;
            inner.write(static_cast<short>(0), 0);
            ZorOdariPlayProto::TRoomEvent e;
            e.shType = type;
            e.shSeatID = 0;
            // p points into inner's buffer, so the bytes are copied into vecData while inner is
            // still in scope.
            const char* p = static_cast<const char*>(inner.getBuffer());
            e.vecData.assign(p, p + inner.getLength());
            nuv::KroOutput o;
            e.writeTo(o);
            kinds.push_back(proto.MakePackage(86006, bytesOf(o), true));
        }
        // A rank list of 20 friends.
        {
            ZorOdariZoneProto::TResponseFriendsRank r;
            r.iRankType = 2;
            for (int i = 0; i < 20; ++i) {
                ZorOdariZoneProto::TUserRankInfo e;
                e.tUserID.uUin = 3000000u + static_cast<unsigned>(i);
                // The last digit repeats after ten entries, which keeps each ID at 32 characters;
                // entries 0 and 10 share an sOpenID but differ in uUin.
                e.tUserID.sOpenID = "8F3A9C1D2E4B5F60718293A4B5C6D7E" + std::to_string(i % 10);
                e.iRankNo = i + 1;
                e.vecValue = {1200 + i, 30, 20};
                e.stProfile.sNick = "\xe6\xa3\x8b\xe5\x8f\x8b" + std::to_string(i);
                e.stProfile.sHeadUrl = "http://head.example.invalid/" + std::to_string(i);
                r.vecRankInfo.push_back(e);
            }
            nuv::KroOutput o;
            r.writeTo(o);
            kinds.push_back(proto.MakePackage(85009, bytesOf(o), true));
        }
        // A sit-down reply with both players.
        {
            ZorOdariZoneProto::TResponseSitDown r;
            r.shZoneID = 1;
            r.shTableID = 12;
            r.shSeatID = 0;
            for (unsigned uin : {10001u, 20002u}) {
                ZorOdariCommProto::TPlayerInfo p;
                p.tUserID.uUin = uin;
                p.sName = "\xe6\xa3\x8b\xe5\x8f\x8b";
                p.sHeadUrl = "http://head.example.invalid/avatar/1";
                r.vecPlayers.push_back(p);
            }
            nuv::KroOutput o;
            r.writeTo(o);
            kinds.push_back(proto.MakePackage(86001, bytesOf(o), true));
        }
        // 35 % moves, 40 % room events, 20 % rank lists, 5 % sit-downs.
        const int pattern[20] = {0, 1, 0, 2, 0, 1, 3, 0, 2, 0, 1, 0, 2, 3, 0, 1, 3, 4, 2, 3};
        for (int i = 0; i < kBurst; ++i) {
            // The pattern repeats 500 times, giving 3500 moves, 4000 room events, 2000 rank lists
            // and 500 sit-downs. In noRanks a move stands in for each rank list: at i = 6 the kind
            // is 3, so burst gets the list and noRanks gets kind 0. Both bursts stay at kBurst
            // packages, which the benchmark's indexing relies on.
            const int kind = pattern[i % 20];
            burst.push_back(kinds[static_cast<size_t>(kind)]);
            noRanks.push_back(kinds[static_cast<size_t>(kind == 3 ? 0 : kind)]);
        }
    }
};

Setup* sharedSetup() {
    static Setup* s = new Setup();
    return s;
}

// range(0): 1 for the full mix, 0 without the rank lists (whose entries the model keeps).
void BM_MixedReplyBurst(benchmark::State& state) {
    Setup* setup = sharedSetup();
    const bool ranks = state.range(0) != 0;
    GameSvrManager* session = setup->session;
    unsigned long long allocs = 0;
    for (auto _ : state) {
        // Taking the difference around the whole burst counts what the replies and the queue
        // clearing allocate, and leaves out set-up and login.
        unsigned long long before = g_allocs;
        for (int i = 0; i < kBurst; ++i) {
            const Bytes& pkg = (ranks ? setup->burst : setup->noRanks)[static_cast<size_t>(i)];
            session->HandleRespData(pkg.data(), static_cast<int>(pkg.size()));
            // The screens drain the queue every frame.
            if (i % 64 == 63) ManageMsg::Get()->removeMsgAll();
        }
        // 10,000 is not a multiple of 64: the last clearing in the loop comes at i = 9983, so 16
        // replies are left for this call. Without it their messages would spill into the next
        // iteration.
        ManageMsg::Get()->removeMsgAll();
        allocs += g_allocs - before;
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
    state.counters["allocs_per_reply"] = benchmark::Counter(
        static_cast<double>(allocs) / (static_cast<double>(state.iterations()) * kBurst));
    // The rate is replies per second, and kInvert turns it into seconds per reply: 10,000 replies
    // in 0.02 s are 500,000 a second, or 2e-6 s each, which the console prints with a micro
    // prefix.
    state.counters["us_per_reply"] = benchmark::Counter(
        static_cast<double>(kBurst) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_MixedReplyBurst)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
