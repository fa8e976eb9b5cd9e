// Two desktop hosts (two data folders, two platform accounts) log in to the local game server
// program, sit at one table of the ten-minute room and play a game to mate by remote keys; both
// screens are decoded at known squares, both reach their game-over panel and the server's
// database holds the result. A host killed in the middle of a game comes back to it.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "TablePlayer.h"
#include "TableShots.h"
#include "TwoHostsTest.h"
#include "board/RemoteKey.h"
#include "gameserver/Storage.h"

namespace {

using zorotest::at;
using zorotest::focusIn;
using zorotest::manOn;
using zorotest::Player;
using zorotest::Point;
using zorotest::Rgb;
using zorotest::squareX;
using zorotest::squareY;
using zorotest::woodOn;

const auto& kMate = zorotest::kCannonMate;

using OnlineTableEndToEnd = zorotest::TwoHostsTest;

TEST_F(OnlineTableEndToEnd, TwoHostsPlayATimedGameToMateAndBothSeeTheirPanels) {
    bothPlaying();
    if (HasFatalFailure()) return;
    Player& red = redPlayer();
    Player& black = blackPlayer();

    engine::PixelData start = red.shot("start");
    ASSERT_FALSE(start.empty());
    for (int c = 1; c <= 9; ++c) {
        EXPECT_TRUE(manOn(start, {c, 1})) << c;
        EXPECT_TRUE(manOn(start, {c, 10})) << c;
    }
    EXPECT_TRUE(woodOn(start, {5, 5}));
    EXPECT_TRUE(focusIn(start, squareX(1) - 42, squareY(1) - 42, squareX(1) - 30, squareY(1) - 30))
        << "the board cursor starts on the bottom left";

    for (size_t i = 0; i < 3; ++i) {
        play(i);
        if (HasFatalFailure()) return;
    }
    // Both screens: the red cannon on its new square, the black advisor in the palace centre,
    // each player's own men at the bottom.
    engine::PixelData r = red.shotUntil("mid", [&](const auto& p) {
        return manOn(p, red.screen({7, 6}));
    });
    engine::PixelData k = black.shotUntil("mid", [&](const auto& p) {
        return manOn(p, black.screen({7, 6}));
    });
    ASSERT_FALSE(r.empty());
    ASSERT_FALSE(k.empty());
    EXPECT_TRUE(manOn(r, red.screen({7, 6})));
    EXPECT_TRUE(woodOn(r, red.screen({2, 6})));
    EXPECT_TRUE(woodOn(r, red.screen({2, 3})));
    EXPECT_TRUE(manOn(r, red.screen({5, 9})));
    EXPECT_TRUE(woodOn(r, red.screen({4, 10})));
    EXPECT_TRUE(manOn(k, black.screen({7, 6})));
    EXPECT_TRUE(woodOn(k, black.screen({2, 3})));
    EXPECT_TRUE(manOn(k, black.screen({5, 9})));
    EXPECT_TRUE(woodOn(k, black.screen({4, 10})));
    EXPECT_TRUE(manOn(k, {5, 1})) << "black's king at the bottom of black's screen";

    const size_t redFrom = red.host().lineCount(), blackFrom = black.host().lineCount();
    for (size_t i = 3; i < std::size(kMate); ++i) {
        play(i);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(red.waitFor("game-over panel shown: result 0, end code 9", redFrom))
        << red.host().log();
    ASSERT_TRUE(black.waitFor("game-over panel shown: result 1, end code 9", blackFrom))
        << black.host().log();
    for (Player* p : {&red, &black}) {
        engine::PixelData panel = p->shot("over");
        ASSERT_FALSE(panel.empty());
        const Rgb parchment = at(panel, 1100, 200);
        EXPECT_GT(parchment.r, 200) << p->name();
        EXPECT_GT(parchment.b, 140) << p->name() << ": the panel over the board";
        EXPECT_TRUE(focusIn(panel, 622, 180, 634, 200)) << p->name() << ": focus on close";
    }
    // Closing the panel by the remote seats the player again with the begin button.
    red.keys({RemoteKey::Ok});
    engine::PixelData closed = red.shotUntil("closed", [](const auto& p) {
        return woodOn(p, {2, 2});
    });
    EXPECT_TRUE(woodOn(closed, {2, 2})) << "the panel is gone";

    for (Player* p : {a.get(), b.get()}) EXPECT_EQ(p->host().finish(), 0) << p->host().log();
    stopServer();
    gameserver::Storage db;
    ASSERT_TRUE(db.Open(m_root + "/server/gameserver.db"));
    EXPECT_EQ(db.GameCount(), 1);
    std::vector<gameserver::GameRecord> games = db.Games(10001, 10);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].zone, 1);
    EXPECT_EQ(games[0].winner, 0) << "red, the first seat, won";
    EXPECT_EQ(games[0].moves, 5);
}

TEST_F(OnlineTableEndToEnd, AHostKilledInTheGameComesBackToItAndTheGameGoesOnToMate) {
    bothPlaying();
    if (HasFatalFailure()) return;
    play(0);
    if (HasFatalFailure()) return;
    Player& red = redPlayer();
    Player& black = blackPlayer();
    black.host().stop(SIGKILL);

    // The same account on the same data folder: after the login it is seated at its table
    // again with the game's board, without the lobby.
    ASSERT_TRUE(black.start());
    ASSERT_TRUE(black.waitFor("NetGameScene: seated")) << black.host().log();
    ASSERT_TRUE(black.gameBegan(0)) << black.host().log();
    EXPECT_EQ(black.host().waitFor("lobby drawn", 0), -1);
    EXPECT_FALSE(black.red);
    engine::PixelData back = black.shotUntil("back", [&](const auto& p) {
        return manOn(p, black.screen({2, 6}));
    });
    ASSERT_FALSE(back.empty());
    EXPECT_TRUE(manOn(back, black.screen({2, 6}))) << "the cannon's move is on the board again";
    EXPECT_TRUE(woodOn(back, black.screen({2, 3})));

    for (size_t i = 1; i < std::size(kMate); ++i) {
        play(i);
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(red.waitFor("game-over panel shown: result 0, end code 9")) << red.host().log();
    EXPECT_TRUE(black.waitFor("game-over panel shown: result 1, end code 9")) << black.host().log();
}

}  // namespace
