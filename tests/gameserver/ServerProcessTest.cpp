// The server as its own program: a game to mate, kill -9 in the middle of the next game,
// and a restart that finds accounts, results and ranks intact; SIGTERM ends it cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "../support/ServerSpawn.h"
#include "ZoneHelpers.h"
#include "gameserver/Storage.h"
#include "gameserver/WireClient.h"
#include "gameserver/ZoneServer.h"
#include "wire/InTableRecord.h"

extern char** environ;

namespace gstest {
namespace {

constexpr const char* kSecret = "process-secret";

class ServerProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zoro_proc_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
        std::filesystem::remove_all(dir);
    }

    int Start() {
        if (out >= 0) close(out);
        out = -1;
        return zorotest::spawnLocalServer(
            ZORO_LOCAL_GAMESERVER,
            {"--port", "0", "--http-port", "0", "--data", dir, "--no-bots", "--sdk-secret", kSecret,
             "--log-level", "error"},
            pid, out);
    }

    // Waits for the server's answer with a bound far beyond any answer's time, so that a
    // loaded machine (or a sanitizer build of the server) does not fail the test.
    bool Pump(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (pred()) return true;
            for (WireClient* c : clients) c->Pump();
            usleep(200);
        }
        return pred();
    }
    std::unique_ptr<WireClient> Login(uint16_t port, const std::string& openId) {
        auto c = std::make_unique<WireClient>();
        EXPECT_TRUE(c->Connect(port));
        clients.push_back(c.get());
        c->SendLogin(openId, gameserver::SdkToken(openId, kSecret));
        EXPECT_TRUE(Pump([&] { return c->loginResult >= 0; }));
        EXPECT_EQ(c->loginResult, 0);
        return c;
    }
    // The next record of the type (that also passes `also`); the records before it go.
    bool SawRecord(WireClient& c, int type,
                   const std::function<bool(const Bytes&)>& also = nullptr) {
        return Pump([&] {
            for (auto it = c.packets.begin(); it != c.packets.end(); ++it)
                if (it->cmd == 86005) {
                    Bytes r = EventRecord(*it);
                    c.packets.erase(it);
                    return !r.empty() && r[0] == type && (!also || also(r));
                }
            return false;
        });
    }
    // Move `number` (from 1) by `seat`: every player at the table gets every move, its own
    // too, so a move record alone may be the echo of the waiting player's last move.
    bool SawMove(WireClient& c, int seat, int number) {
        namespace mr = intable::moveresult;
        return SawRecord(c, intable::kMoveResult, [&](const Bytes& r) {
            return r.size() >= mr::kSize && static_cast<int8_t>(r[mr::kSeat]) == seat &&
                   Le32(r, mr::kMoveNumber) == number;
        });
    }

    std::string dir;
    pid_t pid = -1;
    int out = -1;
    std::vector<WireClient*> clients;
};

TEST_F(ServerProcess, KilledDuringAGameItRestartsWithEveryFinishedResult) {
    int port = Start();
    ASSERT_GT(port, 0);
    auto a = Login(static_cast<uint16_t>(port), "open-a");
    auto b = Login(static_cast<uint16_t>(port), "open-b");
    SitDown(*a, 1, 1);
    ASSERT_TRUE(Pump([&] { return a->Has(86001); }));
    const int table = Decode<ZorOdariZoneProto::TResponseSitDown>(a->Pop(86001)->body).shTableID;
    SitDown(*b, 1, 1);
    ASSERT_TRUE(Pump([&] { return b->Has(86001); }));
    Ready(*a);
    Ready(*b);
    ASSERT_TRUE(SawRecord(*b, 63));
    const std::pair<tagPOINT, tagPOINT> mate[] = {{{2, 3}, {2, 6}},
                                                  {{4, 10}, {5, 9}},
                                                  {{2, 6}, {7, 6}},
                                                  {{3, 10}, {1, 8}},
                                                  {{7, 6}, {7, 10}}};
    for (size_t i = 0; i < std::size(mate); ++i) {
        const int seat = static_cast<int>(i % 2);
        SendMove(seat == 0 ? *a : *b, table, seat, mate[i].first, mate[i].second);
        ASSERT_TRUE(SawMove(seat == 0 ? *b : *a, seat, static_cast<int>(i) + 1)) << i;
    }
    ASSERT_TRUE(SawRecord(*b, 65));

    // The next game is under way when the process dies.
    Ready(*a);
    Ready(*b);
    ASSERT_TRUE(SawRecord(*a, 63));
    SendMove(*b, table, 1, {2, 3}, {5, 3});  // seat 1 plays red now
    ASSERT_TRUE(SawMove(*a, 1, 1));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    clients.clear();
    a.reset();
    b.reset();

    port = Start();
    ASSERT_GT(port, 0);
    auto a2 = Login(static_cast<uint16_t>(port), "open-a");
    EXPECT_EQ(a2->uin, 10001u);
    a2->SendWith(85005, [](nuv::KroOutput& o) {
        o.write(0LL, 0);
        o.write(1, 1);
        o.write(std::string("open-a"), 2);
    });
    ASSERT_TRUE(Pump([&] { return a2->Has(85005); }));
    auto info = a2->Pop(85005);
    nuv::KroInput in(info->body.data(), static_cast<unsigned>(info->body.size()));
    int result = -1;
    ZorOdariCommProto::TPlayerInfo me;
    in.read(result, 0, true);
    in.read(me, 1, true);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(me.iWinCount, 1);
    EXPECT_EQ(me.lPoints, 1030);
    // The world list reads the stored points: the winner first.
    ZorOdariZoneProto::TRequestFriendsRank rq;
    rq.iRankType = 3;
    rq.iCount = 10;
    a2->Send(85009, Encode(rq));
    ASSERT_TRUE(Pump([&] { return a2->Has(85009); }));
    auto rank = Decode<ZorOdariZoneProto::TResponseFriendsRank>(a2->Pop(85009)->body);
    ASSERT_EQ(rank.vecRankInfo.size(), 2u);
    EXPECT_EQ(rank.vecRankInfo[0].tUserID.uUin, 10001u);
    EXPECT_EQ(rank.stMyRankInfo.iRankNo, 1);

    // SIGTERM: a clean end, and the database is whole.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    gameserver::Storage db;
    ASSERT_TRUE(db.Open(dir + "/gameserver.db"));
    EXPECT_EQ(db.GameCount(), 1);
    EXPECT_EQ(db.GetAccount(10002)->lose, 1);
}

}  // namespace
}  // namespace gstest
