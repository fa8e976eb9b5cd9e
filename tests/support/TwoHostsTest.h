#pragma once
// Two desktop hosts (two data folders, two platform accounts "open-a" and "open-b") against
// the local game server program with its database in the test's folder, and the cannon mate
// they play by remote keys; a third host "open-c" may come to watch them. The tests of the
// online table, the spectator table and the ladder stand on it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "ServerSpawn.h"
#include "TablePlayer.h"
#include "gameserver/WireClient.h"
#include "gameserver/ZoneServer.h"

namespace zorotest {

// Red mates in three with the cannon, black helping.
inline constexpr Ply kCannonMate[] = {
    {{2, 3}, {2, 6}}, {{4, 10}, {5, 9}}, {{2, 6}, {7, 6}}, {{3, 10}, {1, 8}}, {{7, 6}, {7, 10}}};

class TwoHostsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/zoro_hosts_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_root = dir;
        std::filesystem::create_directories(m_root + "/server");
        const int port = m_server.start(
            ZORO_LOCAL_GAMESERVER, {"--port", "0", "--http-port", "0", "--data", m_root + "/server",
                                    "--no-bots", "--log-level", "error"});
        ASSERT_GT(port, 0) << "the local game server did not start";
        m_port = std::to_string(port);
        a = std::make_unique<Player>(ZORO_DESKTOP_PROGRAM, "a", m_root, m_port);
        b = std::make_unique<Player>(ZORO_DESKTOP_PROGRAM, "b", m_root, m_port);
        ASSERT_TRUE(a->start());
        ASSERT_TRUE(b->start());
    }
    void TearDown() override {
        a.reset();
        b.reset();
        c.reset();
        stopServer();
        std::filesystem::remove_all(m_root);
    }
    void stopServer() { m_server.stop(); }
    // Both seated at one table and the game begun (the logs in a failure).
    void bothPlaying() {
        const size_t fromA = a->host().lineCount(), fromB = b->host().lineCount();
        ASSERT_TRUE(a->sitAndBegin()) << a->host().log();
        ASSERT_TRUE(b->sitAndBegin()) << b->host().log();
        ASSERT_TRUE(a->gameBegan(fromA)) << a->host().log();
        ASSERT_TRUE(b->gameBegan(fromB)) << b->host().log();
        ASSERT_NE(a->red, b->red);
    }

    // The spectator's account follows both players (the only other accounts, 10001 and 10002),
    // so that both are in its friends list; the 1-based row of the player in `seat` there, or
    // 0. Then the spectator host "c" starts and logs in. Call it once the game runs.
    int befriendPlayersAndStartSpectator(int seat) {
        gameserver::WireClient w;
        if (!w.Connect(static_cast<uint16_t>(std::stoi(m_port)))) return 0;
        w.SendLogin("open-c", gameserver::SdkToken("open-c", "zorodari-local-sdk"));
        auto await = [&w](int cmd) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!w.Has(cmd) && std::chrono::steady_clock::now() < until) {
                w.WaitReadable(100);
                w.Pump();
            }
            return w.Pop(cmd);
        };
        if (!await(85001) || w.loginResult != 0) return 0;
        for (unsigned int uin : {10001u, 10002u}) {
            ZorOdariCommProto::TUserID who;
            who.uUin = uin;
            w.SendWith(85011, [&](nuv::KroOutput& out) { out.write(who, 0); });
            const auto followed = await(85011);
            if (!followed) return 0;
            nuv::KroInput in(followed->body.data(), static_cast<unsigned>(followed->body.size()));
            int result = -1;
            in.read(result, 0, true);
            if (result != 0) return 0;
        }
        w.SendWith(85008, [](nuv::KroOutput& out) {
            out.write(0, 0);
            out.write(20, 1);
            out.write(0, 2);
        });
        const auto list = await(85008);
        if (!list) return 0;
        const auto friends = gameserver::Decode<ZorOdariZoneProto::TResponseFriends>(list->body);
        int row = 0;
        for (size_t i = 0; i < friends.vecFriends.size(); ++i) {
            const auto& game = friends.vecFriends[i].stState.stUserGameState;
            if (game.iGameState == 2 && game.iTag3 == seat) row = static_cast<int>(i) + 1;
        }
        w.Close();
        c = std::make_unique<Player>(ZORO_DESKTOP_PROGRAM, "c", m_root, m_port);
        return c->start() ? row : 0;
    }

    Player& redPlayer() { return a->red ? *a : *b; }
    Player& blackPlayer() { return a->red ? *b : *a; }
    // Ply i of the mate by its side; the other host draws it.
    void play(size_t i) {
        Player& mover = i % 2 == 0 ? redPlayer() : blackPlayer();
        Player& other = i % 2 == 0 ? blackPlayer() : redPlayer();
        const size_t from = other.host().lineCount();
        ASSERT_TRUE(mover.play(kCannonMate[i])) << mover.name() << " ply " << i << "\n"
                                                << mover.host().log();
        ASSERT_TRUE(other.waitFor("the opponent's move drawn", from))
            << other.name() << " ply " << i << "\n"
            << other.host().log();
    }

    std::string m_root, m_port;
    LocalServer m_server;
    std::unique_ptr<Player> a, b;
    std::unique_ptr<Player> c;  // the spectator, once started
};

}  // namespace zorotest
