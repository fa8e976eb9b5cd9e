// The frame's screens in their main states, drawn off screen. With ZORO_SCREENS_DIR set (see
// scripts/screens.sh) each state is saved there as a PNG to look at; without it the states are
// only drawn.
#include <cstdlib>

#include "DialogTestSupport.h"
#include "frame/JieSuanSF.h"
#include "frame/JieSuanStar.h"
#include "frame/Loading.h"
#include "frame/PaiMing.h"
#include "frame/QiZhi.h"
#include "frame/TimeNumCountDown.h"
#include "frame/Zhan.h"

namespace {

class Screens : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // A fatal failure here makes the framework skip the test body, so nothing is drawn without
        // a render target.
        ASSERT_TRUE(director()->startOffscreenRendering(1400, 800));
        director()->setClearColor(engine::Color4B{74, 20, 16, 255});
    }
    void TearDown() override {
        // These overlays are held in static pointers and would outlast the test, so they go before
        // the base fixture ends.
        JieSuanSF::delJieSuanSF();
        JieSuanStar::delJieSuanStar();
        QiZhi::delQiZhi();
        Zhan::delZhan();
        PaiMing::delPaiMing();
        DialogFixture::TearDown();
    }
    // Draws the state and, when asked, saves it.
    void shot(const std::string& name) {
        // Drawn before the directory is looked at, so a run that saves nothing still exercises the
        // drawing.
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        // An unset and an empty variable both mean that nothing is saved.
        if (!dir || !*dir) return;
        std::string saved;
        // The callback writes to a local by reference and runs in a later frame. The frames below
        // let it finish while that local still exists; a path still empty after them counts as a
        // failed capture.
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/frame_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
};

}  // namespace

TEST_F(Screens, Dialogs) {
    struct State {
        const char* name;
        int style, id, seconds;
        const char* text;
        // Key codes sent after the dialog's first frame, for states that only input can reach.
        std::vector<int> keys;
    };
    const std::vector<State> states = {
        {"dialog_100_notice", 100, 200, 0, "服务器维护中，请稍后再试。", {}},
        {"dialog_101_draw_offer", 101, 204, 0, "对方请求和棋，是否同意？", {}},
        {"dialog_101_focus_second", 101, 212, 0, "确定要退出当前对局吗？", {22}},
        {"dialog_103_toast", 103, 214, 2, "棋谱已保存", {}},
        {"dialog_105_offline_locked", 105, 213, 3, "您已断线，请检查网络设置！", {}},
        {"dialog_107_matching", 107, 9, 30, "正在为您匹配对手", {}},
        {"dialog_424_close", 424, 3, 0, "分享成功！", {}},
        {"dialog_427_opponent_offline", 427, 428, 60, "", {}},
        {"dialog_433_busy", 433, 432, 5, "服务器繁忙,请5秒后重试!", {}},
        {"dialog_437_ban",
         437,
         100,
         0,
         "您因非法游戏行为已被封号。账号将于11月15日6时13分解封",
         {}},
        {"dialog_10001_tips", 10001, 1, 0, "用遥控器的方向键选择，确认键确定", {}},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        DialogNewScene* d = show(s.style, s.id, s.seconds, s.text);
        ASSERT_NE(d, nullptr);
        frame();
        for (int k : s.keys) d->receiveKeyCode(k);
        shot(s.name);
        // Each dialog is removed so that the next picture shows one alone.
        d->removeFromParent();
    }
    DialogNewScene* w = DialogNewScene::createWatch(416, 3, 0, "红方棋手", "胜", "黑方棋手");
    // Unlike the states above, this dialog does not come from show(), so it is added to the screen
    // by hand.
    screen->addChild(w, 10);
    shot("dialog_416_watch_result");
    w->removeFromParent();
}

TEST_F(Screens, Overlays) {
    // The middle of the 1400 by 800 render target.
    const engine::Vec2 centre(700, 400);
    JieSuanStar::showJieSuanStar(screen, centre);
    // Lets the animation run on for a while, so the picture is not taken at its first frame.
    for (int i = 0; i < 30; ++i) frame();
    shot("overlay_result_star");
    JieSuanStar::delJieSuanStar();

    JieSuanSF::showJieSuanSF(screen, centre);
    for (int i = 0; i < 30; ++i) frame();
    shot("overlay_result_win");
    JieSuanSF::delJieSuanSF();

    QiZhi::showQiZhi(screen, centre);
    // This overlay stands still until told to play. The three sit at x 400, 700 and 1000 to share
    // one picture without a common centre.
    Zhan::showZhan(screen, engine::Vec2(400, 400))->playAnimation();
    Loading* loading = Loading::showLoading(screen, engine::Vec2(1000, 400));
    for (int i = 0; i < 10; ++i) frame();
    shot("overlay_flag_marker_loading");
    QiZhi::delQiZhi();
    Zhan::delZhan();
    Loading::delLoading(loading);

    TimeNumCountDown* digits = TimeNumCountDown::create();
    digits->setPosition(640, 340);
    screen->addChild(digits);
    digits->startCountDown(5);
    // A digit lasts 30 frames. Twelve here and at most three in shot() keep the 5 on view.
    for (int i = 0; i < 12; ++i) frame();
    shot("countdown_5");
    digits->removeFromParent();

    PaiMing::showPaiMing(screen, nullptr, centre, 3, "", "我的昵称", "超越了好友", 4, "",
                         "好友昵称", "第4名");
    // The rank on the arrow is attached by frame 62, so 75 frames bring it into the picture.
    for (int i = 0; i < 75; ++i) frame();
    shot("overlay_ranking");
}
