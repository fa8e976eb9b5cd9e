// The campaign on the desktop host against the local game server: a level entered from the
// lobby (the scripted way in), solved by remote keys, its result screen with the stars, and the
// passed level found on the server after both were restarted.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ServerSpawn.h"
#include "engine/TextureCache.h"
#include "gameserver/Storage.h"

namespace {

namespace fs = std::filesystem;
using gameserver::Account;
using gameserver::PveBest;
using gameserver::Storage;

// The first messenger's login, the remote-control notice, down to the campaign button, confirm.
constexpr const char* kToTheLevel = "20@3.0,23@3.3,23@6.0,20@7.0,23@7.5";

class CampaignEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/zoro_campaign_e2e_XXXXXX";
        m_root = mkdtemp(dir);
    }
    void TearDown() override {
        stopServer();
        fs::remove_all(m_root);
    }
    void startServer() {
        m_port = zorotest::spawnLocalServer(
            ZORO_LOCAL_GAMESERVER,
            {"--port", "0", "--http-port", "0", "--data", m_root + "/server"}, m_server, m_out);
        ASSERT_GT(m_port, 0) << "the local game server did not start";
    }
    void stopServer() {
        if (m_server > 0) {
            ::kill(m_server, SIGTERM);
            ::waitpid(m_server, nullptr, 0);
            ::close(m_out);
        }
        m_server = -1;
    }
    // One headless run; a screenshot every half second of game time into shots/<name>.
    int runHost(const std::string& name, const std::string& env, const std::string& keys,
                double seconds, const std::string& data) {
        m_run = name;
        std::string cmd = env + " ZORO_LOG=1 ZORO_CHECK_JNI=1 '" +
                          std::string(ZORO_DESKTOP_PROGRAM) + "' --headless --host 127.0.0.1 " +
                          "--port " + std::to_string(m_port) + " --data '" + m_root + "/" + data +
                          "' --keys '" + keys + "' --seconds " + std::to_string(seconds) +
                          " --screenshot-every 0.5 '" + m_root + "/shots-" + name + "' > '" +
                          m_root + "/log-" + name + ".txt' 2>&1";
        return std::system(cmd.c_str());
    }
    engine::PixelData shot(double seconds) {
        char name[64];
        std::snprintf(name, sizeof name, "/shot-%04d.png", static_cast<int>(seconds * 2));
        engine::PixelData p;
        engine::TextureCache::loadPixels(m_root + "/shots-" + m_run + name, p);
        return p;
    }
    struct Rgb {
        int r, g, b;
    };
    static Rgb at(const engine::PixelData& p, int x, int y) {
        int row = p.height - 1 - y;
        const uint8_t* px = &p.rgba[(static_cast<size_t>(row) * p.width + x) * 4];
        return {px[0], px[1], px[2]};
    }
    static bool focusIn(const engine::PixelData& p, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Rgb c = at(p, x, y);
                if (c.r < 120 && c.g > 190 && c.b > 220) return true;
            }
        return false;
    }
    // A full star is gold; an empty one grey.
    static bool goldStar(const engine::PixelData& p, int x, int y) {
        Rgb c = at(p, x, y);
        return c.r > 200 && c.g > 160 && c.b < 160;
    }
    std::string log() {
        FILE* f = std::fopen((m_root + "/log-" + m_run + ".txt").c_str(), "r");
        std::string s;
        if (!f) return s;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
        return s;
    }
    std::string m_root, m_run;
    pid_t m_server = -1;
    int m_out = -1;
    int m_port = 0;
};

// The first level, a puzzle: the rook one file to the left of the black king mates. The win
// is on the server after both were restarted, and a new box learns it from there.
TEST_F(CampaignEndToEnd, APuzzleWonByKeysStaysPassedAfterBothRestart) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    const std::string puzzle =
        std::string(kToTheLevel) + ",22@9.0,22,19,19,19,19,19,19,19,19,19,23,22,23";
    ASSERT_EQ(runHost("puzzle", "ZORO_CAMPAIGN_LEVEL=1", puzzle, 16.0, "box"), 0) << log();
    EXPECT_NE(log().find("level 1, my current level 1"), std::string::npos) << log();
    engine::PixelData passed = shot(15.5);
    ASSERT_FALSE(passed.empty());
    EXPECT_TRUE(focusIn(passed, 580, 250, 598, 270)) << "the puzzle result, close focused";
    stopServer();
    {
        Storage db;
        ASSERT_TRUE(db.Open(m_root + "/server/gameserver.db"));
        std::vector<Account> all = db.WorldRank(5, 0);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].pveLevel, 2);
        bool first = false;
        for (const PveBest& b : db.PveBests(all[0].uin))
            first = first || (b.level == 1 && b.steps == 1);
        EXPECT_TRUE(first) << "the first level, passed in one move";
    }
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_EQ(runHost("after", "ZORO_CAMPAIGN_LEVEL=2", kToTheLevel, 10.0, "box2"), 0) << log();
    EXPECT_NE(log().find("level 2, my current level 2"), std::string::npos) << log();
}

// An ordinary level starts from the standard position, here replaced by a prepared one where
// the rook's second step mates: the result screen with its close button focused, then the
// three stars one after another.
TEST_F(CampaignEndToEnd, AnOrdinaryLevelWonByKeysShowsItsStars) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    const std::string rook =
        std::string(kToTheLevel) + ",19@9.0,19,19,19,19,19,19,23@11.0,19@11.5,19,23@12.25";
    ASSERT_EQ(
        runHost("stars", "ZORO_CAMPAIGN_LEVEL=5 ZORO_CAMPAIGN_FEN='4k4/8R/R8/9/9/9/9/9/9/5K3 w'",
                rook, 18.0, "box"),
        0)
        << log();
    engine::PixelData early = shot(13.5);
    ASSERT_FALSE(early.empty());
    EXPECT_TRUE(focusIn(early, 342, 150, 352, 190)) << "the result screen, close focused";
    EXPECT_FALSE(goldStar(early, 980, 400)) << "the third star is not there yet";
    engine::PixelData stars = shot(17.5);
    for (int x : {740, 860, 980})
        EXPECT_TRUE(goldStar(stars, x, x == 860 ? 420 : 400)) << "star at " << x;
}

}  // namespace
