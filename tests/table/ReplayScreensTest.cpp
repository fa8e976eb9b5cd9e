// Replay review and the saved-games list in their main states, drawn off screen. With
// ZORO_SCREENS_DIR set (see scripts/screens.sh) each state is saved there as a PNG to look at.
#define REPLAY_SCREENS
#include "ReplayTest.cpp"  // NOLINT: the same fixture, its cases left out

namespace {

class ReplayScreens : public ReplayListTest {
  protected:
    void shot(const std::string& name) {
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        if (!dir || !*dir) return;
        std::string saved;
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/replay_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
};

TEST_F(ReplayScreens, ListAndReview) {
    keep({{2, 3, 2, 10}, {1, 10, 2, 10}, {8, 3, 5, 3}}, 0, 1457341502, "十分钟场", 0);
    keep({{2, 3, 2, 5}}, 0, 1457341602, "", 1);
    keep({{2, 3, 2, 5}}, 0, 1457341702, "好友对局", 2);
    ReplayScene* s = list();
    ASSERT_NE(s, nullptr);
    run(0.5f);
    shot("list");
    s->receiveKeyCode(RemoteKey::Up);
    s->receiveKeyCode(RemoteKey::Ok);
    s->receiveKeyCode(RemoteKey::Down);
    run(0.2f);
    shot("list_edit");
    s->onBtnEventCallBack(s->getNodeByName("btn_edit"), engine::ui::Widget::TouchEventType::ENDED);
    s->receiveKeyCode(RemoteKey::Ok);
    run(0.5f);
    auto* replay = dynamic_cast<FupanGameScene*>(director()->getRunningScene());
    ASSERT_NE(replay, nullptr);
    replay->toNextStep();
    run(1.0f);
    replay->receiveKeyCode(RemoteKey::Down);
    run(0.2f);
    shot("review");
}

}  // namespace
