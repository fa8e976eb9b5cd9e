// Free play on the desktop host: splash, login screen, guest button, difficulty, the board,
// moves by key codes, the engine's answer, a take-back, and a mate that ends on the result
// panel. Screenshots are decoded and looked at where the geometry fixes a pixel.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/TextureCache.h"

namespace {

namespace fs = std::filesystem;

// Design pixels of the board (y up): the grid origin is the board panel's corner + (3, 12).
constexpr int kLeftBar = 381 + 3, kTopBar = 38 + 12;
// Centre of an engine square on the turned board (red at the bottom).
int squareX(int file) {
    return kLeftBar + 44 + 68 * (14 - file - 3);
}
int squareY(int rank) {
    return kTopBar + 44 + 68 * (15 - rank - 3);
}

class FreePlayEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/zoro_e2e_XXXXXX";
        m_root = mkdtemp(dir);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Runs the host headless; a screenshot every half second of game time.
    int runHost(const std::string& keys, double seconds, const std::string& fen = "",
                const std::string& server = "") {
        std::string cmd;
        if (!fen.empty()) cmd += "ZORO_FREEPLAY_FEN='" + fen + "' ";
        cmd += "ZORO_LOG=1 ZORO_CHECK_JNI=1 '" + std::string(ZORO_DESKTOP_PROGRAM) +
               "' --headless " + server + " --data '" + m_root + "/data' --keys '" + keys +
               "' --seconds " + std::to_string(seconds) + " --screenshot-every 0.5 '" + m_root +
               "/shots' > '" + m_root + "/log.txt' 2>&1";
        return std::system(cmd.c_str());
    }
    // The shot at a time of game time.
    engine::PixelData shot(double seconds) {
        char name[64];
        std::snprintf(name, sizeof name, "/shots/shot-%04d.png", static_cast<int>(seconds * 2));
        engine::PixelData p;
        engine::TextureCache::loadPixels(m_root + name, p);
        return p;
    }
    struct Rgb {
        int r, g, b;
    };
    // A design point (y up) of a 1400 x 800 shot.
    static Rgb at(const engine::PixelData& p, int x, int y) {
        int row = p.height - 1 - y;
        const uint8_t* px = &p.rgba[(static_cast<size_t>(row) * p.width + x) * 4];
        return {px[0], px[1], px[2]};
    }
    // Ivory of a piece or wood of the board, 20 px right of and above a square's centre.
    static bool pieceOn(const engine::PixelData& p, int file, int rank) {
        return at(p, squareX(file) + 20, squareY(rank) + 20).b > 150;
    }
    static bool woodOn(const engine::PixelData& p, int file, int rank) {
        Rgb c = at(p, squareX(file) + 20, squareY(rank) + 20);
        return c.b < 130 && c.r > 150 && c.g > 110;
    }
    // Some pixel of a rectangle in the focus colour.
    static bool focusIn(const engine::PixelData& p, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Rgb c = at(p, x, y);
                if (c.r < 120 && c.g > 190 && c.b > 220) return true;
            }
        return false;
    }
    std::string log() {
        FILE* f = std::fopen((m_root + "/log.txt").c_str(), "r");
        std::string s;
        if (!f) return s;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
        return s;
    }
    std::string m_root;
};

// Guest, the first difficulty, start; the cannon on the right of the screen to the centre; the
// engine answers; the menu's take-back puts the cannon home again.
TEST_F(FreePlayEndToEnd, GuestPlaysAMoveTheEngineAnswersAndTheMoveIsTakenBack) {
    const std::string keys =
        "23@3.2,20@3.6,19@3.8,23@4.0,23@5.5,"
        "22@7.0,22,22,22,22,22,22,19,19,23@9.5,21,21,21,23@10.5,"
        "21@30.0,21,21,21,21,23@31.5,23@31.75";
    ASSERT_EQ(runHost(keys, 33.0), 0) << log();

    engine::PixelData login = shot(3.0);
    ASSERT_FALSE(login.empty());
    EXPECT_TRUE(focusIn(login, 808, 510, 826, 530)) << "the guest button is focused";

    engine::PixelData board = shot(5.0);
    ASSERT_FALSE(board.empty());
    EXPECT_TRUE(woodOn(board, 4, 11)) << "the wooden board";
    EXPECT_FALSE(pieceOn(board, 7, 12)) << "no pieces before the start";

    engine::PixelData start = shot(6.5);
    for (int file = 3; file <= 11; ++file) {
        EXPECT_TRUE(pieceOn(start, file, 12)) << file;
        EXPECT_TRUE(pieceOn(start, file, 3)) << file;
    }
    EXPECT_TRUE(pieceOn(start, 4, 10)) << "a red cannon";
    EXPECT_TRUE(woodOn(start, 7, 10));
    EXPECT_TRUE(
        focusIn(start, squareX(11) - 42, squareY(12) - 42, squareX(11) - 30, squareY(12) - 30))
        << "the board cursor starts on the bottom left";

    engine::PixelData moved = shot(12.0);
    EXPECT_TRUE(pieceOn(moved, 7, 10)) << "the cannon in the centre";
    EXPECT_TRUE(woodOn(moved, 4, 10));
    EXPECT_TRUE(pieceOn(moved, 7, 12)) << "the king stays";

    engine::PixelData back = shot(32.5);
    EXPECT_TRUE(pieceOn(back, 4, 10)) << "taken back: the cannon at home\n" << log();
    EXPECT_TRUE(woodOn(back, 7, 10));
}

// A prepared position: the rook's move mates, the result panel comes with its focus on close.
TEST_F(FreePlayEndToEnd, AMateEndsOnTheResultPanel) {
    const std::string keys =
        "23@3.2,23@4.0,23@5.5,19@7.0,19,19,19,19,19,19,23@9.0,19@9.5,19,23@10.25";
    // Rooks on the i-file (rank 9) and the a-file (rank 8), as the notation reads.
    ASSERT_EQ(runHost(keys, 13.0, "4k4/8R/R8/9/9/9/9/9/9/5K3 w"), 0) << log();
    engine::PixelData before = shot(8.5);
    EXPECT_TRUE(pieceOn(before, 11, 5)) << "the prepared rook";
    EXPECT_TRUE(pieceOn(before, 7, 3)) << "the black king";
    EXPECT_TRUE(woodOn(before, 4, 11));

    engine::PixelData panel = shot(12.5);
    ASSERT_FALSE(panel.empty());
    Rgb parchment = at(panel, 420, 330);
    EXPECT_GT(parchment.r, 200);
    EXPECT_GT(parchment.b, 140) << "the result panel";
    Rgb result = at(panel, 700, 540);
    (void)result;
    EXPECT_TRUE(focusIn(panel, 470, 250, 484, 270)) << "focus on the close button";
    Rgb dimmed = at(panel, squareX(3) + 20, squareY(12) + 20);
    EXPECT_LT(dimmed.r, 150) << "the board lies dimmed under the panel";
}

// The first messenger's button: the SDK stand-in logs in with its configured account and hands
// out the token the local game server (started here) accepts; the session logs in, the lobby
// follows and its online button opens the zone choice.
TEST_F(FreePlayEndToEnd, PlatformLoginReachesTheLocalGameServer) {
    const std::string serverLog = m_root + "/server.txt";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t server = ::fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        FILE* out = std::freopen(serverLog.c_str(), "w", stderr);
        (void)out;
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::execl(ZORO_LOCAL_GAMESERVER, ZORO_LOCAL_GAMESERVER, "--port", "0", "--http-port", "0",
                "--data", ":memory:", "--log-level", "info", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The server announces its port once it listens ("listening on 127.0.0.1:N").
    std::string line;
    char c = 0;
    pollfd pfd{fds[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&pfd, 1, 10000) > 0 &&
           ::read(fds[0], &c, 1) == 1)
        line += c;
    ::close(fds[0]);
    const size_t colon = line.rfind(':');
    const int port = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    ASSERT_GT(port, 0) << "the local game server did not start";
    int rc = runHost("20@3.0,23@3.3,23@6.0,23@7.0", 9.0, "",
                     "--host 127.0.0.1 --port " + std::to_string(port));
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    ASSERT_EQ(rc, 0) << log();
    const std::string host = log();
    EXPECT_NE(host.find("OnLoginNotify flag 0 platform 2"), std::string::npos) << host;
    EXPECT_NE(host.find("logged in to the game server"), std::string::npos) << host;
    FILE* f = std::fopen(serverLog.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[8192] = {};
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_NE(std::string(buf, n).find("login of uin"), std::string::npos) << buf;
    engine::PixelData screen = shot(6.5);
    EXPECT_TRUE(focusIn(screen, 748, 575, 768, 595))
        << "logged in, the lobby shows with the online button focused once the remote-control "
           "notice is confirmed";
    // Confirm on the online button: the zone choice, its first zone focused.
    engine::PixelData zones = shot(8.5);
    EXPECT_TRUE(focusIn(zones, 364, 535, 380, 555)) << "the zone choice, rating zone focused";
    EXPECT_FALSE(focusIn(zones, 748, 575, 768, 595)) << "the lobby is gone";
}

}  // namespace
