// The campaign on the desktop host against the local game server program, by remote keys fed
// to the host's standard input: from the lobby through the chapter list to the first chapter's
// map, into its first level (a puzzle), solved, its result screen, and back on the map with the
// level passed and the flag raised on the next one; the pass kept by the server across restarts
// and learnt from it by another box. An ordinary level's result shows its stars one by one.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ServerSpawn.h"
#include "TablePlayer.h"
#include "TableShots.h"
#include "board/RemoteKey.h"
#include "gameserver/Storage.h"

namespace {

namespace fs = std::filesystem;
using zorotest::at;
using zorotest::focusIn;
using zorotest::Player;
using zorotest::Rgb;

// Design pixels (y up) of the first chapter's map at its first page: the centres of the points
// of levels 0 and 1 (read "1" and "2").
struct MapPoint {
    int x, y;
};
constexpr MapPoint kLevel0{350, 199};
constexpr MapPoint kLevel1{700, 229};

template <typename Pred>
bool anyIn(const engine::PixelData& p, int x0, int y0, int x1, int y1, Pred is) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (is(at(p, x, y))) return true;
    return false;
}
// The focus ring's top edge, 70 px above the point's centre.
bool focusOn(const engine::PixelData& p, MapPoint m) {
    return focusIn(p, m.x - 6, m.y + 66, m.x + 6, m.y + 74);
}
// The flag's red cloth, up and to the right of its point.
bool flagOn(const engine::PixelData& p, MapPoint m) {
    return anyIn(p, m.x + 60, m.y + 100, m.x + 110, m.y + 130,
                 [](Rgb c) { return c.r > 150 && c.g < 60 && c.b < 60; });
}
// A passed point wears a wide gold ring: gold 50 px left of its centre.
bool passedRing(const engine::PixelData& p, MapPoint m) {
    return anyIn(p, m.x - 52, m.y - 2, m.x - 48, m.y + 2,
                 [](Rgb c) { return c.r > 190 && c.g > 130 && c.g < 185 && c.b < 100; });
}
// A full star on the result screen is gold.
bool goldStar(const engine::PixelData& p, int x, int y) {
    const Rgb c = at(p, x, y);
    return c.r > 200 && c.g > 160 && c.b < 160;
}

class CampaignEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/zoro_campaign_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_root = dir;
        ASSERT_NO_FATAL_FAILURE(startServer());
    }
    void TearDown() override {
        m_player.reset();
        stopServer();
        fs::remove_all(m_root);
    }
    void startServer() {
        const int port = m_server.start(
            ZORO_LOCAL_GAMESERVER, {"--port", "0", "--http-port", "0", "--data", m_root + "/server",
                                    "--no-bots", "--log-level", "error"});
        ASSERT_GT(port, 0) << "the local game server did not start";
        m_port = std::to_string(port);
    }
    void stopServer() { m_server.stop(); }
    // A box (its own data folder) logged in with the account "open-box".
    Player& box(const std::string& name, const std::vector<std::string>& env = {}) {
        m_player = std::make_unique<Player>(ZORO_DESKTOP_PROGRAM, name, m_root, m_port, "open-box");
        EXPECT_TRUE(m_player->start(env));
        return *m_player;
    }
    // The lobby's notice closed, then down from the online button to the campaign button and
    // OK. Each step waits for a drawn frame: the notice comes a moment after the lobby's first
    // frame, and a scene logged at init is not running yet.
    static bool toTheCampaign(Player& p) {
        if (!p.waitFor("lobby drawn") || p.shot("lobby").empty()) return false;
        p.keys({RemoteKey::Ok});
        if (p.shot("notice-closed").empty()) return false;
        p.keys({RemoteKey::Down, RemoteKey::Ok});
        return true;
    }
    // The chapter list, its first chapter focused, and OK: the chapter's map. The index of the
    // map's line, or -1.
    static int toTheMap(Player& p) {
        if (!toTheCampaign(p)) return -1;
        if (!p.waitFor("chapter list drawn")) return -1;
        const engine::PixelData list = p.shot("chapters");
        EXPECT_TRUE(focusIn(list, 404, 580, 414, 600)) << "the first chapter is focused";
        const size_t from = p.host().lineCount();
        p.keys({RemoteKey::Ok});
        return p.host().waitFor("campaign map shown", zorotest::kHostBound, from);
    }

    std::string m_root, m_port;
    zorotest::LocalServer m_server;
    std::unique_ptr<Player> m_player;
};

// The first level is a puzzle: the rook one file to the left of the black king mates.
TEST_F(CampaignEndToEnd, TheFirstLevelIsWonFromTheMapAndTheMapShowsItPassed) {
    Player& p = box("box");
    const int shown = toTheMap(p);
    ASSERT_GE(shown, 0) << p.host().log();
    EXPECT_NE(p.host().line(shown).find("chapter 0, current level 0, focus on level 0"),
              std::string::npos)
        << p.host().line(shown);
    // The map scrolls to my level's page first.
    const engine::PixelData map =
        p.shotUntil("map", [](const engine::PixelData& s) { return focusOn(s, kLevel0); });
    EXPECT_TRUE(focusOn(map, kLevel0)) << "the focus on my level";
    EXPECT_TRUE(flagOn(map, kLevel0)) << "the flag on my level";
    EXPECT_FALSE(passedRing(map, kLevel0));
    EXPECT_FALSE(flagOn(map, kLevel1));

    p.keys({RemoteKey::Ok});
    ASSERT_TRUE(p.waitFor("level 0, my current level 0")) << p.host().log();
    ASSERT_TRUE(p.waitFor("level 0 begins")) << p.host().log();
    ASSERT_FALSE(p.shot("level").empty());
    p.keys({RemoteKey::Right, RemoteKey::Right});
    for (int i = 0; i < 9; ++i) p.keys({RemoteKey::Up});
    p.keys({RemoteKey::Ok, RemoteKey::Right, RemoteKey::Ok});
    ASSERT_TRUE(p.waitFor("level result shown: level 0, won in 1 moves")) << p.host().log();
    const engine::PixelData result = p.shot("result");
    EXPECT_TRUE(focusIn(result, 580, 250, 598, 270)) << "the puzzle result, close focused";

    // Close: back on the map, level 0 passed, the flag raised on level 1, the focus on it.
    const size_t closed = p.host().lineCount();
    p.keys({RemoteKey::Ok});
    const int back = p.host().waitFor("campaign map shown", zorotest::kHostBound, closed);
    ASSERT_GE(back, 0) << p.host().log();
    EXPECT_NE(p.host().line(back).find("chapter 0, current level 1, focus on level 1"),
              std::string::npos)
        << p.host().line(back);
    ASSERT_TRUE(p.waitFor("campaign map: flag raised on level 1", static_cast<size_t>(back)))
        << p.host().log();
    const engine::PixelData passed = p.shotUntil("passed", [](const engine::PixelData& s) {
        return focusOn(s, kLevel1) && flagOn(s, kLevel1);
    });
    EXPECT_TRUE(focusOn(passed, kLevel1)) << "the focus on the next level";
    EXPECT_FALSE(focusOn(passed, kLevel0));
    EXPECT_TRUE(flagOn(passed, kLevel1)) << "the flag on the next level";
    EXPECT_FALSE(flagOn(passed, kLevel0));
    EXPECT_TRUE(passedRing(passed, kLevel0)) << "the first level shows passed";
    EXPECT_FALSE(passedRing(passed, kLevel1));
    EXPECT_EQ(p.host().finish(), 0) << p.host().log();

    // The server kept the pass; after both restarted, another box of the same account learns
    // it from there.
    stopServer();
    {
        gameserver::Storage db;
        ASSERT_TRUE(db.Open(m_root + "/server/gameserver.db"));
        const auto me = db.LoginAccount("open-box", 10001, 0);
        ASSERT_TRUE(me);
        EXPECT_EQ(me->pveLevel, 1);
        bool first = false;
        for (const gameserver::PveBest& b : db.PveBests(me->uin))
            first = first || (b.level == 0 && b.steps == 1);
        EXPECT_TRUE(first) << "the first level, passed in one move";
    }
    ASSERT_NO_FATAL_FAILURE(startServer());
    Player& other = box("box2");
    const int again = toTheMap(other);
    ASSERT_GE(again, 0) << other.host().log();
    EXPECT_NE(other.host().line(again).find("chapter 0, current level 1, focus on level 1"),
              std::string::npos)
        << other.host().line(again);
    const engine::PixelData known = other.shotUntil("map", [](const engine::PixelData& s) {
        return focusOn(s, kLevel1) && passedRing(s, kLevel0);
    });
    EXPECT_TRUE(focusOn(known, kLevel1));
    EXPECT_TRUE(flagOn(known, kLevel1));
    EXPECT_TRUE(passedRing(known, kLevel0));
    EXPECT_EQ(other.host().finish(), 0) << other.host().log();
}

// An ordinary level (the fifth, id 4) entered the scripted way from a prepared position where
// the rook mates on the back rank: the result screen with its close button focused, then the
// three stars one after another.
TEST_F(CampaignEndToEnd, AnOrdinaryLevelWonByKeysShowsItsStarsOneByOne) {
    Player& p =
        box("box", {"ZORO_CAMPAIGN_LEVEL=4", "ZORO_CAMPAIGN_FEN=4k4/8R/R8/9/9/9/9/9/9/5K3 w"});
    ASSERT_TRUE(toTheCampaign(p)) << p.host().log();
    ASSERT_TRUE(p.waitFor("level 4 begins")) << p.host().log();
    ASSERT_FALSE(p.shot("level").empty());
    for (int i = 0; i < 7; ++i) p.keys({RemoteKey::Up});
    p.keys({RemoteKey::Ok, RemoteKey::Up, RemoteKey::Up, RemoteKey::Ok});
    const int shown =
        p.host().waitFor("level result shown: level 4, won in 1 moves", zorotest::kHostBound);
    ASSERT_GE(shown, 0) << p.host().log();
    const engine::PixelData early = p.shot("result");
    EXPECT_TRUE(focusIn(early, 342, 150, 352, 190)) << "the result screen, close focused";
    int last = shown;
    for (int star = 1; star <= 3; ++star) {
        const int line = p.host().waitFor("result star " + std::to_string(star) + " shown",
                                          zorotest::kHostBound, static_cast<size_t>(last));
        ASSERT_GT(line, last) << "star " << star << " after the one before\n" << p.host().log();
        last = line;
    }
    const engine::PixelData stars = p.shotUntil("stars", [](const engine::PixelData& s) {
        return goldStar(s, 740, 400) && goldStar(s, 860, 420) && goldStar(s, 980, 400);
    });
    for (int x : {740, 860, 980})
        EXPECT_TRUE(goldStar(stars, x, x == 860 ? 420 : 400)) << "star at " << x;
    EXPECT_EQ(p.host().finish(), 0) << p.host().log();
}

}  // namespace
