// The spectator table in its main states, drawn off screen while it watches a game on the
// local game server. With ZORO_SCREENS_DIR set (see scripts/screens.sh) each state is saved
// there as a PNG to look at; without it the states are only drawn.
#include <cstdlib>

#include "WatchTestSupport.h"

namespace nettest {
namespace {

class WatchScreens : public WatchVSGameSceneTest {
  protected:
    void shot(const std::string& name) {
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        if (!dir || !*dir) return;
        std::string saved;
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/watch_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
};

TEST_F(WatchScreens, FollowingLookersBigBoardAndTheEnd) {
    startGame();
    play(0);
    play(1);
    WatchVSGameScene* t = watch(red->uin);
    ASSERT_NE(t, nullptr);
    play(2);
    ASSERT_TRUE(until([&] { return sameMen(t) && t->inputEnabled(); }));
    run(6.0f);
    shot("following");
    // Lines of a player and the system, long enough to take three list rows each.
    t->AddChatMsg("玩家10001：你好，很高兴认识你！你好，很高兴认识你！你好，很高兴认识你！",
                  engine::Color3B(163, 55, 1), 0);
    t->AddChatMsg("系统提示：玩家10002战胜了玩家10001", engine::Color3B(0, 0, 0), -1);
    run(0.5f);
    shot("chat");
    t->onBtnEventCallBack(t->widget("btn_look"), Widget::TouchEventType::ENDED);
    run(0.2f);
    shot("lookers");
    t->receiveKeyCode(RemoteKey::Back);
    t->onBtnEventCallBack(t->widget("image_chessboard"), Widget::TouchEventType::ENDED);
    run(0.2f);
    shot("big_board");
    t->receiveKeyCode(RemoteKey::Back);
    play(3);
    play(4);
    ASSERT_TRUE(until([&] { return t->gameDialog() != nullptr; }));
    run(0.5f);
    shot("game_over");
}

}  // namespace
}  // namespace nettest
