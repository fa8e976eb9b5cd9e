// Taps and typed text from the desktop host's command input, as a finger and the box's input
// method give them: a tap on the login screen's messenger button logs in to the local game
// server, and at a table a tap on the chat button opens the chat panel, a tap on its text field
// attaches the keyboard, and typed text shows in the field and goes out with the send button.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "HostProcess.h"
#include "JniWarnings.h"
#include "ServerSpawn.h"
#include "board/RemoteKey.h"
#include "engine/TextureCache.h"

namespace {

namespace fs = std::filesystem;
using zorotest::HostProcess;

constexpr double kBound = 90;  // seconds for any one event: the machine may be loaded

// Design points (1400 x 800, y up from the bottom left) of the widgets tapped.
constexpr const char* kMessengerLogin = "tap 1010 402";
constexpr const char* kTableChat = "tap 190 190";
constexpr const char* kChatField = "tap 615 439";
constexpr const char* kChatSendRaised = "tap 1050 540";
// The text field of the risen panel, in shot pixels (rows from the top).
constexpr int kFieldLeft = 300, kFieldRight = 930, kFieldTop = 238, kFieldBottom = 282;

// Pixels of the field's text colour (#4A2C17) or near it.
int inkInField(const engine::PixelData& p) {
    int ink = 0;
    for (int y = kFieldTop; y < kFieldBottom; ++y)
        for (int x = kFieldLeft; x < kFieldRight; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + x) * 4;
            if (p.rgba[i] < 130 && p.rgba[i + 1] < 100 && p.rgba[i + 2] < 80) ++ink;
        }
    return ink;
}

class DesktopTouch : public ::testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/zoro_touch_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_root = dir;
        const int port = zorotest::spawnLocalServer(
            ZORO_LOCAL_GAMESERVER,
            {"--port", "0", "--http-port", "0", "--data", ":memory:", "--no-bots"}, m_server,
            m_serverOut);
        ASSERT_GT(port, 0) << "the local game server did not start";
        ASSERT_TRUE(
            m_host.start(ZORO_DESKTOP_PROGRAM,
                         {"--headless", "--stdin", "--seconds", "600", "--host", "127.0.0.1",
                          "--port", std::to_string(port), "--data", m_root + "/data"},
                         {"ZORO_LOG=1", "ZORO_CHECK_JNI=1"}));
    }
    void TearDown() override {
        m_host.stop(SIGKILL);
        if (m_server > 0) {
            ::kill(m_server, SIGTERM);
            ::waitpid(m_server, nullptr, 0);
        }
        if (m_serverOut >= 0) ::close(m_serverOut);
        fs::remove_all(m_root);
    }
    bool waitFor(const std::string& text, size_t from = 0) {
        return m_host.waitFor(text, kBound, from) >= 0;
    }
    // A drawn frame, once the host says it is written.
    engine::PixelData shot(const std::string& label) {
        const std::string path = m_root + "/" + label + ".png";
        const size_t from = m_host.lineCount();
        m_host.send("shot " + path);
        engine::PixelData p;
        if (waitFor("shot saved " + path, from)) engine::TextureCache::loadPixels(path, p);
        return p;
    }
    void keys(std::initializer_list<int> codes) {
        for (int k : codes) m_host.send(std::to_string(k));
    }

    std::string m_root;
    pid_t m_server = -1;
    int m_serverOut = -1;
    HostProcess m_host;
};

TEST_F(DesktopTouch, TapsReachWidgetsAndTextReachesTheAttachedField) {
    // Its buttons take touches once the login screen is drawn.
    ASSERT_TRUE(waitFor("login screen drawn")) << m_host.log();
    m_host.send(kMessengerLogin);
    ASSERT_TRUE(waitFor("lobby drawn")) << m_host.log();

    // Seated alone at a table of the ten-minute room (the notice, the online button).
    keys({RemoteKey::Ok, RemoteKey::Ok});
    ASSERT_TRUE(waitFor("zone list drawn")) << m_host.log();
    keys({RemoteKey::Down, RemoteKey::Down, RemoteKey::Ok});
    ASSERT_TRUE(waitFor("NetGameScene: seated")) << m_host.log();
    ASSERT_FALSE(shot("seated").empty());

    size_t from = m_host.lineCount();
    m_host.send(kTableChat);
    ASSERT_TRUE(waitFor("chat panel in place: y 499", from)) << m_host.log();
    ASSERT_FALSE(shot("open").empty());
    // No field has the keyboard yet: the text goes nowhere, and says so.
    from = m_host.lineCount();
    m_host.send("text lost");
    ASSERT_TRUE(waitFor("text dropped: no field attached", from)) << m_host.log();

    // The field takes the keyboard: the panel rises for it.
    from = m_host.lineCount();
    m_host.send(kChatField);
    ASSERT_TRUE(waitFor("chat panel in place: y 600", from)) << m_host.log();
    const engine::PixelData empty = shot("raised");
    ASSERT_EQ(empty.width, 1400);
    ASSERT_EQ(empty.height, 800);
    EXPECT_LT(inkInField(empty), 20) << "only the light place holder";

    from = m_host.lineCount();
    m_host.send("text 你好，再来一局");
    const engine::PixelData typed = shot("typed");
    ASSERT_EQ(typed.width, 1400);
    EXPECT_GT(inkInField(typed), 300) << "the typed line in the field";
    EXPECT_EQ(m_host.log().find("text dropped", m_host.log().find("chat panel in place: y 600")),
              std::string::npos);

    // The send button sends the field's line: the server answers with my own bubble.
    m_host.send(kChatSendRaised);
    ASSERT_TRUE(waitFor("chat panel closed", from)) << m_host.log();
    EXPECT_TRUE(waitFor("chat bubble shown: side 0", from)) << m_host.log();
    EXPECT_EQ(m_host.finish(), 0) << m_host.log();
    EXPECT_EQ(zorotest::ourJniWarnings(m_host.log()), "");
    EXPECT_EQ(m_host.log().find("zorodari-desktop: bad tap"), std::string::npos);
}

}  // namespace
