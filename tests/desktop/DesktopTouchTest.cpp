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

#include "JniWarnings.h"
#include "ServerSpawn.h"
#include "TablePlayer.h"
#include "board/RemoteKey.h"

namespace {

namespace fs = std::filesystem;
using zorotest::Player;

// The text field of the risen chat panel, in shot pixels (rows from the top).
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
        const int port = m_server.start(ZORO_LOCAL_GAMESERVER, {"--port", "0", "--http-port", "0",
                                                                "--data", ":memory:", "--no-bots"});
        ASSERT_GT(port, 0) << "the local game server did not start";
        m_player =
            std::make_unique<Player>(ZORO_DESKTOP_PROGRAM, "p", m_root, std::to_string(port));
        // Logged in by a tap, not by timed keys.
        ASSERT_TRUE(m_player->start({}, false));
    }
    void TearDown() override {
        m_player.reset();
        m_server.stop();
        fs::remove_all(m_root);
    }

    std::string m_root;
    zorotest::LocalServer m_server;
    std::unique_ptr<Player> m_player;
};

TEST_F(DesktopTouch, TapsReachWidgetsAndTextReachesTheAttachedField) {
    Player& p = *m_player;
    zorotest::HostProcess& host = p.host();
    // Its buttons take touches once the login screen is drawn.
    ASSERT_TRUE(p.waitFor("login screen drawn")) << host.log();
    p.tap(zorotest::kMessengerLogin);
    ASSERT_TRUE(p.waitFor("lobby drawn")) << host.log();

    // Seated alone at a table of the ten-minute room (the notice, the online button).
    p.keys({RemoteKey::Ok, RemoteKey::Ok});
    ASSERT_TRUE(p.waitFor("zone list drawn")) << host.log();
    p.keys({RemoteKey::Down, RemoteKey::Down, RemoteKey::Ok});
    ASSERT_TRUE(p.waitFor("NetGameScene: seated")) << host.log();
    ASSERT_FALSE(p.shot("seated").empty());

    size_t from = host.lineCount();
    p.tap(zorotest::kTableChat);
    ASSERT_TRUE(p.waitFor("chat panel in place: y 499", from)) << host.log();
    ASSERT_FALSE(p.shot("open").empty());
    // No field has the keyboard yet: the text goes nowhere, and says so.
    from = host.lineCount();
    host.send("text lost");
    ASSERT_TRUE(p.waitFor("text dropped: no field attached", from)) << host.log();

    // The field takes the keyboard: the panel rises for it.
    from = host.lineCount();
    p.tap(zorotest::kChatField);
    ASSERT_TRUE(p.waitFor("chat panel in place: y 600", from)) << host.log();
    const engine::PixelData empty = p.shot("raised");
    ASSERT_EQ(empty.width, 1400);
    ASSERT_EQ(empty.height, 800);
    EXPECT_LT(inkInField(empty), 20) << "only the light place holder";

    from = host.lineCount();
    host.send("text 你好，再来一局");
    const engine::PixelData typed = p.shot("typed");
    ASSERT_EQ(typed.width, 1400);
    EXPECT_GT(inkInField(typed), 300) << "the typed line in the field";

    // The send button sends the field's line: the server answers with my own bubble.
    p.tap(zorotest::kChatSendRaised);
    ASSERT_TRUE(p.waitFor("chat panel closed", from)) << host.log();
    EXPECT_TRUE(p.waitFor("chat bubble shown: side 0", from)) << host.log();
    // Only the text sent before the field had the keyboard was dropped.
    const std::string log = host.log();
    EXPECT_EQ(log.find("text dropped"), log.rfind("text dropped"));
    EXPECT_EQ(host.finish(), 0) << host.log();
    EXPECT_EQ(zorotest::ourJniWarnings(host.log()), "");
}

}  // namespace
