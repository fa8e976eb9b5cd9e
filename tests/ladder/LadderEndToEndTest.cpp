// Two desktop hosts climb the ladder against the local game server program: from the lobby to
// the ladder map and its station by remote keys, paired by the server, a game to mate, both
// game-over panels, and the winner one level higher in the server's storage after it stops.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ServerSpawn.h"
#include "TablePlayer.h"
#include "board/RemoteKey.h"
#include "gameserver/Storage.h"

namespace {

namespace fs = std::filesystem;
using zorotest::Player;
using zorotest::Ply;

// Red mates in three with the cannon, black helping.
const Ply kMate[] = {
    {{2, 3}, {2, 6}}, {{4, 10}, {5, 9}}, {{2, 6}, {7, 6}}, {{3, 10}, {1, 8}}, {{7, 6}, {7, 10}}};

class LadderEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/zoro_ladder_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_root = dir;
        fs::create_directories(m_root + "/server");
        const int port =
            zorotest::spawnLocalServer(ZORO_LOCAL_GAMESERVER,
                                       {"--port", "0", "--http-port", "0", "--data",
                                        m_root + "/server", "--no-bots", "--log-level", "error"},
                                       m_server, m_serverOut);
        ASSERT_GT(port, 0) << "the local game server did not start";
        a = std::make_unique<Player>(ZORO_DESKTOP_PROGRAM, "a", m_root, std::to_string(port));
        b = std::make_unique<Player>(ZORO_DESKTOP_PROGRAM, "b", m_root, std::to_string(port));
        ASSERT_TRUE(a->start());
        ASSERT_TRUE(b->start());
    }
    void TearDown() override {
        a.reset();
        b.reset();
        stopServer();
        fs::remove_all(m_root);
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
    // The lobby's notice, down to the ladder button, the map, and OK on its station.
    static bool climb(Player& p) {
        if (!p.waitFor("lobby drawn")) return false;
        // The remote-control notice comes a moment after the lobby's first frame: a drawn
        // frame before it is closed, and one after, before the arrows go.
        if (p.shot("lobby").empty()) return false;
        p.keys({RemoteKey::Ok});
        if (p.shot("notice-closed").empty()) return false;
        p.keys({RemoteKey::Down, RemoteKey::Down, RemoteKey::Ok});
        if (!p.waitFor("ladder map shown: level 0")) return false;
        // A drawn frame first: the map is made before it replaces the lobby.
        if (p.shot("map").empty()) return false;
        p.keys({RemoteKey::Ok});
        return p.waitFor("NetGameScene: seated: zone 7");
    }

    std::string m_root;
    pid_t m_server = -1;
    int m_serverOut = -1;
    std::unique_ptr<Player> a, b;
};

TEST_F(LadderEndToEnd, TwoPlayersArePairedPlayToMateAndTheWinnerClimbsALevel) {
    ASSERT_TRUE(climb(*a)) << a->host().log();
    ASSERT_TRUE(climb(*b)) << b->host().log();
    ASSERT_TRUE(a->gameBegan(0)) << a->host().log();
    ASSERT_TRUE(b->gameBegan(0)) << b->host().log();
    ASSERT_NE(a->red, b->red);
    Player& red = a->red ? *a : *b;
    Player& black = a->red ? *b : *a;
    for (size_t i = 0; i < std::size(kMate); ++i) {
        Player& mover = i % 2 == 0 ? red : black;
        Player& other = i % 2 == 0 ? black : red;
        const size_t from = other.host().lineCount();
        ASSERT_TRUE(mover.play(kMate[i])) << mover.name() << " ply " << i << "\n"
                                          << mover.host().log();
        if (i + 1 < std::size(kMate)) {
            ASSERT_TRUE(other.waitFor("the opponent's move drawn", from))
                << other.name() << " ply " << i << "\n"
                << other.host().log();
        }
    }
    EXPECT_TRUE(red.waitFor("game-over panel shown: result 0, end code 9")) << red.host().log();
    EXPECT_TRUE(black.waitFor("game-over panel shown: result 1, end code 9")) << black.host().log();

    for (Player* p : {a.get(), b.get()}) EXPECT_EQ(p->host().finish(), 0) << p->host().log();
    stopServer();
    gameserver::Storage db;
    ASSERT_TRUE(db.Open(m_root + "/server/gameserver.db"));
    // Accounts by open id: which host logged in first is not fixed.
    const auto winner = db.LoginAccount("open-" + red.name(), 10001, 0);
    const auto loser = db.LoginAccount("open-" + black.name(), 10001, 0);
    ASSERT_TRUE(winner && loser);
    EXPECT_EQ(winner->ladderLevel, 1) << "the winner climbed one level";
    EXPECT_EQ(loser->ladderLevel, 0) << "the loser stays at the foot";
}

}  // namespace
