// The help panel on the desktop host: logged in to the local game server, the lobby's help
// button opens the two-tab panel, and the host draws the packaged help page with Java's HTML
// component in the rectangle the panel gives it. The screenshots are decoded and looked at
// where the geometry fixes a pixel.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ServerSpawn.h"
#include "engine/TextureCache.h"
#include "support/JniWarnings.h"

namespace {

namespace fs = std::filesystem;

// The page's rectangle at 1400 x 800 device pixels (one pixel a design point): the marker of
// the help panel, 1000 x 500 at (200, 200) from the top left.
constexpr int kLeft = 200, kTop = 200, kRight = 1200, kBottom = 700;
// The page's own margins (help.html: 18 px above, 26 px at the sides).
constexpr int kMarginLeft = 26;

struct Rgb {
    int r, g, b;
};

Rgb at(const engine::PixelData& p, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + x) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

bool isPageBackground(Rgb c) {
    // #fbf1da
    return std::abs(c.r - 251) <= 4 && std::abs(c.g - 241) <= 4 && std::abs(c.b - 218) <= 4;
}

bool isTitleRed(Rgb c) {
    return c.r > 140 && c.g < 90 && c.b < 90;
}

bool isInk(Rgb c) {
    return c.r < 120 && c.g < 90 && c.b < 70;
}

class DesktopPages : public ::testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/zoro_pages_XXXXXX";
        m_root = mkdtemp(dir);
    }
    void TearDown() override { fs::remove_all(m_root); }
    std::string log() const {
        std::ifstream in(m_root + "/log.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    engine::PixelData shot(double seconds) {
        char name[64];
        std::snprintf(name, sizeof name, "/shots/shot-%04d.png", static_cast<int>(seconds * 2));
        engine::PixelData p;
        engine::TextureCache::loadPixels(m_root + name, p);
        return p;
    }
    std::string m_root;
};

TEST_F(DesktopPages, TheHelpPageIsDrawnInItsRectangle) {
    pid_t server = -1;
    int out = -1;
    const int port = zorotest::spawnLocalServer(
        ZORO_LOCAL_GAMESERVER, {"--port", "0", "--http-port", "0", "--data", ":memory:"}, server,
        out);
    ASSERT_GT(port, 0) << "the local game server did not start";
    // First messenger, the remote-control notice, down to the settings row, right to the help
    // button, OK; later right to the about tab.
    const std::string keys = "20@3.0,23@3.3,23@6.0,20@7.0,20@7.25,20@7.5,22@7.75,23@8.0,22@10.0";
    const std::string cmd = "ZORO_LOG=1 ZORO_CHECK_JNI=1 '" + std::string(ZORO_DESKTOP_PROGRAM) +
                            "' --headless --host 127.0.0.1 --port " + std::to_string(port) +
                            " --data '" + m_root + "/data' --keys '" + keys +
                            "' --seconds 11.5 --screenshot-every 0.5 '" + m_root + "/shots' > '" +
                            m_root + "/log.txt' 2>&1";
    const int rc = std::system(cmd.c_str());
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    ::close(out);
    ASSERT_EQ(rc, 0) << log();
    EXPECT_EQ(zorotest::ourJniWarnings(log()), "");
    ASSERT_NE(log().find("lobby drawn"), std::string::npos) << log();

    const engine::PixelData help = shot(9.5);
    ASSERT_EQ(help.width, 1400);
    ASSERT_EQ(help.height, 800);
    // The page's background fills its rectangle to the corners, and stops there.
    for (auto [x, y] : {std::pair{kLeft + 2, kTop + 2},
                        {kRight - 3, kTop + 2},
                        {kLeft + 2, kBottom - 3},
                        {kRight - 3, kBottom - 3}}) {
        const Rgb c = at(help, x, y);
        EXPECT_TRUE(isPageBackground(c))
            << x << "," << y << ": " << c.r << " " << c.g << " " << c.b;
    }
    for (auto [x, y] :
         {std::pair{kLeft - 4, 450}, {kRight + 3, 450}, {700, kTop - 4}, {700, kBottom + 3}}) {
        EXPECT_FALSE(isPageBackground(at(help, x, y))) << x << "," << y;
    }
    // The title's red text starts at the page's left margin, in the first rows of the page.
    int firstRed = -1, redPixels = 0;
    for (int y = kTop; y < kTop + 70; ++y)
        for (int x = kLeft; x < kRight; ++x)
            if (isTitleRed(at(help, x, y))) {
                ++redPixels;
                if (firstRed < 0 || x < firstRed) firstRed = x;
            }
    EXPECT_GT(redPixels, 400) << "the help page's title";
    EXPECT_GE(firstRed, kLeft + kMarginLeft - 2);
    EXPECT_LE(firstRed, kLeft + kMarginLeft + 12);
    // Body text below it, inside the rectangle only.
    int ink = 0;
    for (int y = kTop + 80; y < kBottom; ++y)
        for (int x = kLeft; x < kRight; ++x) ink += isInk(at(help, x, y)) ? 1 : 0;
    EXPECT_GT(ink, 3000) << "the help page's paragraphs";

    // The about tab replaces the page: the title row now holds the about page's shorter title.
    const engine::PixelData about = shot(11.0);
    ASSERT_FALSE(about.empty());
    int aboutRed = 0, lastRed = 0, helpLastRed = 0;
    for (int y = kTop; y < kTop + 70; ++y)
        for (int x = kLeft; x < kRight; ++x) {
            if (isTitleRed(at(about, x, y))) {
                ++aboutRed;
                lastRed = std::max(lastRed, x);
            }
            if (isTitleRed(at(help, x, y))) helpLastRed = std::max(helpLastRed, x);
        }
    EXPECT_GT(aboutRed, 200);
    EXPECT_NE(lastRed, helpLastRed) << "another page is shown";
    EXPECT_TRUE(isPageBackground(at(about, kLeft + 2, kTop + 2)));
}

}  // namespace
