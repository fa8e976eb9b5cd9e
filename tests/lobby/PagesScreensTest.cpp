// The help, about, feedback and promotion panels over the lobby, drawn off screen in their main
// states. The web view is the host's (the desktop host draws the page, see
// tests/desktop/DesktopPagesTest.cpp): here its rectangle stays empty. With ZORO_SCREENS_DIR
// set (see scripts/screens.sh) each state is saved there as a PNG.
#include <cstdlib>

#include "LobbyTestSupport.h"
#include "engine/ui/TextField.h"
#include "lobby/ADScene.h"
#include "lobby/FeedBackScene.h"
#include "lobby/StartScene.h"
#include "lobby/WebPageScenes.h"

namespace {

class PagesScreenShots : public LobbyFixture {
  protected:
    void shot(const std::string& name) {
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        if (!dir || !*dir) return;
        std::string saved;
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/pages_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
    template <typename T>
    T* over(StartScene* lobby, T* panel, int z = 10) {
        if (!panel) return nullptr;
        panel->m_notifyTarget = lobby;
        lobby->addChild(panel, z);
        run(0.2f);
        return panel;
    }
};

TEST_F(PagesScreenShots, EveryPanel) {
    StartScene* s = show(StartScene::create());
    ASSERT_NE(s, nullptr);
    HelpAndAboutScene* tabs = over(s, HelpAndAboutScene::create());
    ASSERT_NE(tabs, nullptr);
    shot("help_tab");
    tabs->receiveKeyCode(RemoteKey::Right);
    shot("about_tab");
    s->removeChild(tabs, true);
    AboutScene* about = over(s, AboutScene::create(), 15);
    ASSERT_NE(about, nullptr);
    shot("about_close_row");
    about->receiveKeyCode(RemoteKey::Down);
    shot("about_page_row");
    s->removeChild(about, true);
    HelpNewScene* help = over(s, HelpNewScene::create(), 15);
    ASSERT_NE(help, nullptr);
    shot("help_page");
    s->removeChild(help, true);
    FeedBackScene* feedback = over(s, FeedBackScene::create());
    ASSERT_NE(feedback, nullptr);
    shot("feedback_empty");
    feedback->textField()->setString("希望增加残局的提示次数。");
    shot("feedback_text");
    feedback->textField()->setString("");
    feedback->onSend();  // an empty text: the notice, no post
    ASSERT_FALSE(feedback->isSending());
    shot("feedback_empty_notice");
    s->removeChild(feedback, true);
    ADScene* ad = over(s, ADScene::create());
    ASSERT_NE(ad, nullptr);
    shot("promotion");
    ad->receiveKeyCode(RemoteKey::Up);
    shot("promotion_close_focus");
}

}  // namespace
