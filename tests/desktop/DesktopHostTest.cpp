// Runs the desktop host headless, as a user or a script does, over the real Java VM: the host
// jar loads libzorodari.so with System.load and hands keys to the game through the activity's
// JNI native.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct HostRun {
    int status = -1;
    std::string output;
};

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

HostRun runHost(const std::vector<std::string>& args, const std::string& env = "") {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY ZORO_LOG=1 ZORO_CHECK_JNI=1 " + env + " " +
                      quote(ZORO_DESKTOP_PROGRAM);
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + quote(a) at -O3.
    for (const std::string& a : args) {
        cmd += ' ';
        cmd += quote(a);
    }
    cmd += " 2>&1";
    HostRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    return r;
}

class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "desktop_host_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(std::system(("rm -rf " + quote(dir) + " && mkdir -p " + quote(dir)).c_str()), 0);
    }
    void TearDown() override { std::system(("rm -rf " + quote(dir)).c_str()); }
    static bool isPng(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        char sig[8] = {};
        in.read(sig, 8);
        return in && std::string(sig + 1, 3) == "PNG";
    }
    std::string dir;
};

}  // namespace

TEST_F(DesktopHostTest, HeadlessRunTakesScriptedKeysThroughTheActivityNative) {
    HostRun r =
        runHost({"--headless", "--keys", "22,22,23@2.0,4", "--frames", "200", "--data",
                 dir + "/data", "--screenshot", dir + "/last.png", "--screenshot-every", "1",
                 dir + "/shots", "--host", "127.0.0.1", "--port", "18080", "--zone", "1"});
    EXPECT_EQ(r.status, 0) << r.output;
    // Each key reaches the engine thread in the frame after the host sent it: the first two at
    // 0.5 s and 0.75 s, the timed one at 2.0 s. The back key is the engine's own key event.
    std::vector<std::pair<int, int>> keys;
    std::istringstream lines(r.output);
    for (std::string l; std::getline(lines, l);) {
        int code = 0, frame = 0;
        if (std::sscanf(l.c_str(), "D/main: nativeTVReceiveKeyCode %d at frame %d", &code,
                        &frame) == 2)
            keys.emplace_back(code, frame);
    }
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{22, 30}, {22, 45}, {23, 120}})) << r.output;
    EXPECT_NE(r.output.find("D/main: game server 127.0.0.1:18080 zone 1"), std::string::npos)
        << r.output;
    // The host's exit ends the engine through the activity.
    EXPECT_NE(r.output.find("D/main: Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeEnd"),
              std::string::npos);
    EXPECT_EQ(r.output.find("WARNING"), std::string::npos) << r.output;  // -Xcheck:jni
    EXPECT_TRUE(isPng(dir + "/last.png"));
    EXPECT_TRUE(isPng(dir + "/shots/shot-0001.png"));
    EXPECT_TRUE(isPng(dir + "/shots/shot-0003.png"));
    EXPECT_FALSE(isPng(dir + "/shots/shot-0004.png"));
    EXPECT_EQ(::access((dir + "/data").c_str(), W_OK), 0);
}

TEST_F(DesktopHostTest, DataFolderDefaultsUnderTheUsersDataHome) {
    HostRun r = runHost({"--headless", "--seconds", "0.1"}, "XDG_DATA_HOME=" + quote(dir + "/xdg"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(::access((dir + "/xdg/zorodari").c_str(), W_OK), 0);
    // Without server options the built-in environment stays.
    EXPECT_EQ(r.output.find("game server"), std::string::npos) << r.output;
}

TEST_F(DesktopHostTest, FailuresGiveANonZeroStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"--frames", "3"}, 2, "--headless"},  // no display
        {{"--headless", "--bogus"}, 2, "unknown option"},
        {{"--headless", "--keys", "22@x"}, 2, "usage"},
        {{"--headless", "--port", "70000"}, 2, "bad port"},
        {{"--headless", "--frames", "3", "--screenshot", "/proc/none/x.png"}, 1, "screenshot"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data", dir + "/data"});
        HostRun r = runHost(args);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}
