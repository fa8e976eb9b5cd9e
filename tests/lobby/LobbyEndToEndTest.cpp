// The lobby on a desktop host against the local game server program: a seat facing the
// server's bot, who plays; the host killed with SIGKILL in the game comes back into the same
// game after its next login (the resume rule), without the lobby; and a messenger's
// invitation that wakes the game up asks before it seats the player at the friend's table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "../gameserver/ZoneHelpers.h"
#include "ServerSpawn.h"
#include "TablePlayer.h"
#include "TableShots.h"
#include "board/RemoteKey.h"
#include "gameserver/ZoneServer.h"
#include "wire/ZorOdariZoneProto.h"

namespace {

namespace fs = std::filesystem;
using zorotest::Player;
using zorotest::Ply;

// The server's own secret of platform tokens (the host's SDK stand-in signs with it).
constexpr const char* kSdkSecret = "zorodari-local-sdk";

class LobbyEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/zoro_lobby_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_root = dir;
        fs::create_directories(m_root + "/server");
    }
    void TearDown() override {
        player.reset();
        m_server.stop();
        fs::remove_all(m_root);
    }
    void startServer(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--port",      "0",      "--http-port",
                                         "0",           "--data", m_root + "/server",
                                         "--log-level", "error"};
        args.insert(args.end(), extra.begin(), extra.end());
        m_port = m_server.start(ZORO_LOCAL_GAMESERVER, args);
        ASSERT_GT(m_port, 0) << "the local game server did not start";
        player =
            std::make_unique<Player>(ZORO_DESKTOP_PROGRAM, "a", m_root, std::to_string(m_port));
        ASSERT_TRUE(player->start());
    }

    std::string m_root;
    int m_port = -1;
    zorotest::LocalServer m_server;
    std::unique_ptr<Player> player;
};

TEST_F(LobbyEndToEnd, TheBotPlaysAndAHostKilledInTheGameComesBackIntoIt) {
    startServer({"--bot-wait", "0"});
    if (HasFatalFailure()) return;
    Player& p = *player;
    const size_t from = p.host().lineCount();
    ASSERT_TRUE(p.sitAndBegin()) << p.host().log();
    ASSERT_TRUE(p.gameBegan(from)) << p.host().log();

    // A central cannon for red; black's cannon to the centre after the bot's opening.
    const Ply mine = p.red ? Ply{{2, 3}, {5, 3}} : Ply{{2, 8}, {5, 8}};
    const size_t beforeMine = p.host().lineCount();
    if (!p.red) {
        ASSERT_TRUE(p.waitFor("the opponent's move drawn", from)) << p.host().log();
    }
    ASSERT_TRUE(p.play(mine)) << p.host().log();
    if (p.red) {
        ASSERT_TRUE(p.waitFor("the opponent's move drawn", beforeMine)) << "the bot answers\n"
                                                                        << p.host().log();
    }

    p.host().stop(SIGKILL);
    const bool red = p.red;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("NetGameScene: seated")) << p.host().log();
    ASSERT_TRUE(p.gameBegan(0)) << p.host().log();
    EXPECT_EQ(p.host().waitFor("lobby drawn", 0), -1) << "back at the table, not in the lobby";
    EXPECT_EQ(p.red, red);
    engine::PixelData back = p.shotUntil("back", [&](const engine::PixelData& shot) {
        return zorotest::manOn(shot, p.screen(mine.to));
    });
    ASSERT_FALSE(back.empty());
    EXPECT_TRUE(zorotest::manOn(back, p.screen(mine.to))) << "my cannon's move is on the board";
    EXPECT_TRUE(zorotest::woodOn(back, p.screen(mine.from)));
    EXPECT_EQ(p.host().finish(), 0) << p.host().log();
}

TEST_F(LobbyEndToEnd, AnInvitationWakingTheGameUpAsksBeforeSeating) {
    startServer({"--no-bots"});
    if (HasFatalFailure()) return;
    Player& p = *player;
    ASSERT_TRUE(p.waitFor("lobby drawn")) << p.host().log();

    // The friend opens a table with a password (no quick seat lands there) and invites.
    gameserver::WireClient friendClient;
    ASSERT_TRUE(friendClient.Connect(static_cast<uint16_t>(m_port)));
    friendClient.SendLogin("open-friend", gameserver::SdkToken("open-friend", kSdkSecret));
    auto pumpUntil = [&](auto done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < until) {
            friendClient.WaitReadable(100);
            friendClient.Pump();
        }
        return done();
    };
    ASSERT_TRUE(pumpUntil([&] { return friendClient.loginResult >= 0; }));
    ASSERT_EQ(friendClient.loginResult, 0);
    gstest::SitDown(friendClient, 1, 1, 0, "pw7");
    ASSERT_TRUE(pumpUntil([&] { return friendClient.Has(86001); }));
    const auto sat =
        gstest::Decode<ZorOdariZoneProto::TResponseSitDown>(friendClient.Pop(86001)->body);
    ASSERT_EQ(sat.iResult, 0);
    const std::string invitation =
        std::to_string(friendClient.uin) + "-1-1-" + std::to_string(sat.shTableID) + "-pw7-1";

    const size_t before = p.host().lineCount();
    p.host().send("wakeup 0 1 open-a " + invitation);
    const int asked = p.host().waitFor("invitation asked", zorotest::kHostBound, before);
    ASSERT_GE(asked, 0) << p.host().log();
    EXPECT_NE(p.host().line(static_cast<size_t>(asked)).find("邀请你到十分钟场"), std::string::npos)
        << p.host().line(static_cast<size_t>(asked));
    // Nothing is taken before the answer: no seat, and the friend sees nobody arrive (whatever
    // the server sends the friend meanwhile is read as it comes, for half a second at most).
    const auto window = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < window && !friendClient.Has(86006)) {
        friendClient.WaitReadable(50);
        friendClient.Pump();
    }
    EXPECT_EQ(p.host().waitFor("NetGameScene: seated", 0.1, before), -1);
    EXPECT_FALSE(friendClient.Has(86006));

    // Yes (the focus starts on no, yes is to its right): seated at the friend's table.
    p.keys({RemoteKey::Right, RemoteKey::Ok});
    ASSERT_TRUE(p.waitFor("NetGameScene: seated", before)) << p.host().log();
    EXPECT_TRUE(pumpUntil([&] { return friendClient.Has(86006); })) << "the friend sees me sit";
    EXPECT_EQ(p.host().finish(), 0) << p.host().log();
}

}  // namespace
