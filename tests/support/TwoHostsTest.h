#pragma once
// Two desktop hosts (two data folders, two platform accounts "open-a" and "open-b") against
// the local game server program with its database in the test's folder, and the cannon mate
// they play by remote keys. The tests of the online table and the ladder stand on it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ServerSpawn.h"
#include "TablePlayer.h"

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
        const int port = spawnLocalServer(ZORO_LOCAL_GAMESERVER,
                                          {"--port", "0", "--http-port", "0", "--data",
                                           m_root + "/server", "--no-bots", "--log-level", "error"},
                                          m_server, m_serverOut);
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
        stopServer();
        std::filesystem::remove_all(m_root);
    }
    void stopServer() {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
            m_server = -1;
        }
        if (m_serverOut >= 0) close(m_serverOut);
        m_serverOut = -1;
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
    pid_t m_server = -1;
    int m_serverOut = -1;
    std::unique_ptr<Player> a, b;
};

}  // namespace zorotest
