// The chat panel (phrases with the focus on a phrase, emoticons) and the bubbles and lookers'
// line over a table, drawn off screen. With ZORO_SCREENS_DIR set (see scripts/screens.sh) each
// state is saved there as a PNG to look at; without it the states are only drawn.
#include <cstdlib>

#include "ChatTestSupport.h"
#include "engine/Sprite.h"

namespace {

class ChatScreens : public ChatTest {
  protected:
    void SetUp() override {
        ChatTest::SetUp();
        if (engine::Sprite* bg = engine::Sprite::create("common_bg_new2.jpg")) {
            bg->setPosition(engine::Vec2(700, 400));
            m_table->addChild(bg, -1);
        }
    }
    void shot(const std::string& name) {
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        if (!dir || !*dir) return;
        std::string saved;
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/chat_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
};

TEST_F(ChatScreens, PanelAndBubbles) {
    ASSERT_TRUE(ChatScene::showChatPanel(m_table, ""));
    run(0.3f);
    ChatScene* panel = ChatScene::openPanel();
    panel->receiveKeyCode(RemoteKey::Down);
    panel->receiveKeyCode(RemoteKey::Down);
    run(0.4f);
    shot("panel_phrases");
    panel->onClickFace();
    panel->setEditText("好棋/wx");
    run(0.3f);
    shot("panel_faces");
    ChatScene::hideChatPanel(m_table);

    note(10001, "这步棋走得真妙！/dy");
    note(10002, "承让了，下次再和你切磋！我们明天继续下一局，看看谁的棋艺更高一筹。");
    note(30004, "两位都下得很精彩");
    run(0.2f);
    shot("bubbles");
}

}  // namespace
