// Two desktop hosts climb the ladder against the local game server program: from the lobby to
// the ladder map and its station by remote keys, paired by the server, a game to mate, both
// game-over panels, and the winner one level higher in the server's storage after it stops.
#include <gtest/gtest.h>

#include <string>

#include "TablePlayer.h"
#include "TwoHostsTest.h"
#include "board/RemoteKey.h"
#include "gameserver/Storage.h"

namespace {

using zorotest::Player;

class LadderEndToEnd : public zorotest::TwoHostsTest {
  protected:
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
