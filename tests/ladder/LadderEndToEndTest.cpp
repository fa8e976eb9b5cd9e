// Two desktop hosts climb the ladder against the local game server program: from the lobby to
// the ladder map and its station by remote keys, paired by the server, a game to mate, both
// game-over panels, the winner's level change and map one level up, today's ranking with both
// players, and the winner one level higher in the server's storage after it stops.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "TablePlayer.h"
#include "TableShots.h"
#include "TwoHostsTest.h"
#include "board/RemoteKey.h"
#include "gameserver/Storage.h"

namespace {

using zorotest::Player;

class LadderEndToEnd : public zorotest::TwoHostsTest {
  protected:
    // The lobby's notice, down to the ladder button, the map, and OK on its station.
    bool climb(Player& p) {
        if (!p.waitFor("lobby drawn")) return false;
        // The remote-control notice comes a moment after the lobby's first frame: a drawn
        // frame before it is closed, and one after, before the arrows go.
        if (p.shot("lobby").empty()) return false;
        p.keys({RemoteKey::Ok});
        if (p.shot("notice-closed").empty()) return false;
        p.keys({RemoteKey::Down, RemoteKey::Down, RemoteKey::Ok});
        if (!p.waitFor("ladder map shown: level 0")) return false;
        // A drawn frame first: the map is made before it replaces the lobby.
        m_foot = p.shot("map");
        if (m_foot.empty()) return false;
        p.keys({RemoteKey::Ok});
        return p.waitFor("NetGameScene: seated: zone 7");
    }
    static bool redIn(const engine::PixelData& p, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const zorotest::Rgb c = zorotest::at(p, x, y);
                if (c.r > 170 && c.g < 70 && c.b < 70) return true;
            }
        return false;
    }
    // The map at the foot, as the last host to climb saw it.
    engine::PixelData m_foot;
};

TEST_F(LadderEndToEnd, TwoPlayersArePairedPlayToMateAndTheWinnerClimbsALevel) {
    ASSERT_TRUE(climb(*a)) << a->host().log();
    ASSERT_TRUE(climb(*b)) << b->host().log();
    ASSERT_TRUE(a->gameBegan(0)) << a->host().log();
    ASSERT_TRUE(b->gameBegan(0)) << b->host().log();
    ASSERT_NE(a->red, b->red);
    Player& red = redPlayer();
    Player& black = blackPlayer();
    for (size_t i = 0; i < std::size(zorotest::kCannonMate); ++i) {
        play(i);
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(red.waitFor("game-over panel shown: result 0, end code 9")) << red.host().log();
    EXPECT_TRUE(black.waitFor("game-over panel shown: result 1, end code 9")) << black.host().log();

    // The winner closes the panel, watches the level change and is back on the map one level
    // up; the loser goes straight back to the foot.
    const size_t redFrom = red.host().lineCount(), blackFrom = black.host().lineCount();
    ASSERT_FALSE(red.shot("panel").empty());
    red.keys({RemoteKey::Ok});
    ASSERT_TRUE(red.waitFor("ladder level change played", redFrom)) << red.host().log();
    ASSERT_FALSE(red.shot("level-change").empty());
    red.keys({RemoteKey::Ok});
    ASSERT_TRUE(red.waitFor("ladder map shown: level 1", redFrom)) << red.host().log();
    ASSERT_FALSE(black.shot("panel").empty());
    black.keys({RemoteKey::Ok});
    EXPECT_TRUE(black.waitFor("ladder map shown: level 0", blackFrom)) << black.host().log();
    // The passed first level carries its flag and the station's ring stands on the second.
    const auto flagAt1 = [](const engine::PixelData& p) { return redIn(p, 125, 110, 165, 145); };
    const auto ringAt2 = [](const engine::PixelData& p) {
        return zorotest::focusIn(p, 530, 127, 556, 141);
    };
    const engine::PixelData higher = red.shotUntil("map-higher", flagAt1);
    ASSERT_FALSE(higher.empty());
    EXPECT_TRUE(flagAt1(higher));
    EXPECT_TRUE(ringAt2(higher));
    EXPECT_FALSE(flagAt1(m_foot) || ringAt2(m_foot)) << "the map before the game";

    // Today's ranking as the lobby asks for it again: back, down to the ladder, the info sign.
    const size_t lobbyFrom = red.host().lineCount();
    red.keys({RemoteKey::Back});
    ASSERT_TRUE(red.waitFor("lobby drawn", lobbyFrom)) << red.host().log();
    ASSERT_TRUE(red.waitFor("today's ladder ranking: 2 players", lobbyFrom)) << red.host().log();
    ASSERT_FALSE(red.shot("lobby-again").empty());
    red.keys({RemoteKey::Down, RemoteKey::Down, RemoteKey::Ok});
    ASSERT_TRUE(red.waitFor("ladder map shown: level 1", lobbyFrom)) << red.host().log();
    ASSERT_FALSE(red.shot("map-again").empty());
    red.keys({RemoteKey::Right, RemoteKey::Ok});
    const int ranking =
        red.host().waitFor("today's ladder ranking drawn", zorotest::kHostBound, lobbyFrom);
    ASSERT_GE(ranking, 0) << red.host().log();
    // Both players, the winner (my own row) at the top.
    const std::string rows = red.host().line(static_cast<size_t>(ranking));
    ASSERT_FALSE(red.shot("ranking").empty());
    std::smatch m;
    std::regex_search(rows, m, std::regex(R"(of 2 players: (\S+), (\S+) \(mine: (\S+)\))"));
    ASSERT_EQ(m.size(), 4u) << rows;
    EXPECT_EQ(m[1], m[3]) << rows;
    EXPECT_NE(m[2], m[3]) << rows;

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
