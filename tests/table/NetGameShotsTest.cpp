// The online table in its main states, drawn off screen against the local game server: seated
// and waiting, a game under way with a man selected, and the game-over panel over the board.
// With ZORO_SCREENS_DIR set (scripts/screens.sh) each state is saved there as a PNG.
#include <cstdlib>

#include "NetTableFixture.h"

namespace nettest {
namespace {

class NetGameShots : public NetTableFixture {
  protected:
    void SetUp() override {
        NetTableFixture::SetUp();
        loginMe();
        loginOpponent();
    }
    void shot(const std::string& name) {
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        if (!dir || !*dir) return;
        std::string saved;
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/nettable_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
};

TEST_F(NetGameShots, SeatedPlayingAndThePanel) {
    NetGameScene* t = openTable(1);
    ASSERT_NE(t, nullptr);
    opponentSits(1);
    run(0.5f);
    shot("seated");
    t->onBtnEventCallBack(t->beginButton(), engine::ui::Widget::TouchEventType::ENDED);
    opponentReady();
    ASSERT_TRUE(until([&] { return BaseGame::isBeginGame; }));
    run(1.5f);
    click(t, {2, 3});
    click(t, {5, 3});
    ASSERT_TRUE(until([&] { return zone->TableOf(LoginModel::Get()->getUin())->moves == 1; }));
    opponentMoves({2, 10}, {3, 8});
    ASSERT_TRUE(until([&] { return manAt(t, {3, 8}) != CXQGame::NO_MAN; }));
    run(1.0f);
    click(t, {2, 1});
    run(0.2f);
    shot("playing_selected");
    opponentSends(18);  // he resigns
    ASSERT_TRUE(until([&] { return t->gameOverPanel() && t->gameOverPanel()->getParent(); }));
    run(0.5f);
    shot("gameover_panel");
}

}  // namespace
}  // namespace nettest
