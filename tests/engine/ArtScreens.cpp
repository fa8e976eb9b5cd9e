// The shared base art in place: the board with the opening position, buttons in their states
// with the focus frame, a nine-sliced parchment panel with text, on the background. With
// ZORO_SCREENS_DIR set (scripts/screens.sh) the picture is saved there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "EngineTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// Fixture for pictures made with the real resource files: the search path points at the resource
// directory and a 1400 by 800 offscreen target is drawn to, so positions below are pixels of that
// target.
class ArtScreens : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A skip in SetUp keeps the test body from running but TearDown still runs, so the base
        // SetUp has to come before it.
        if (!std::filesystem::is_directory(ZORO_RESOURCE_DIR)) GTEST_SKIP() << "no resources";
        FileUtils::getInstance()->setSearchPaths({ZORO_RESOURCE_DIR});
        ASSERT_TRUE(director()->startOffscreenRendering(1400, 800));
    }
    void TearDown() override {
        // FileUtils is a singleton, so the path would otherwise stay set for the tests that follow
        // in the same process.
        FileUtils::getInstance()->setSearchPaths({});
        EngineTest::TearDown();
    }
    void shot(const std::string& name) {
        frame();
        const char* dir = std::getenv("ZORO_SCREENS_DIR");
        // An unset or empty variable ends here: the scene has been drawn once and can still be
        // probed, but nothing is written.
        if (!dir || !*dir) return;
        std::string saved;
        // The callback writes to a local by reference, so it has to run before this method
        // returns; the two frames below give it that time.
        director()->captureScreen([&saved](const std::string& path) { saved = path; },
                                  std::string(dir) + "/art_" + name + ".png");
        frame();
        frame();
        EXPECT_FALSE(saved.empty()) << name;
    }
};

TEST_F(ArtScreens, BoardButtonsAndPanel) {
    ASSERT_TRUE(
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("chess_pieces/pieces.plist"));
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    ui::ImageView* bg = ui::ImageView::create("common_bg_new2.jpg");
    bg->setPosition(700, 400);
    scene->addChild(bg);

    ui::Layout* board = ui::Layout::create();
    board->setContentSize(Size(638, 724));
    board->setPosition(80, 38);
    board->setBackGroundImage("chess_gamebg_new/chessboard.png");
    scene->addChild(board);
    // The opening position by mailbox piece code (red at the bottom).
    const int back[9] = {12, 11, 10, 9, 8, 9, 10, 11, 12};
    // File and rank count from 1 and squares are 68 apart. File 5, rank 1 gives x = 127 + 4 * 68 =
    // 399 and y = 94. The assertion leaves only the lambda, so the test goes on after a missing
    // frame.
    auto put = [&](int code, int file, int rank) {
        Sprite* s = Sprite::createWithSpriteFrameName("xq" + std::to_string(code) + ".png");
        ASSERT_NE(s, nullptr);
        s->setPosition(80 + 3 + 44 + (file - 1) * 68, 38 + 12 + 44 + (rank - 1) * 68);
        scene->addChild(s);
    };
    // The other side's codes are 8 higher: 12 becomes 20 here, 13 becomes 21 and 14 becomes 22
    // below.
    for (int f = 1; f <= 9; ++f) {
        put(back[f - 1], f, 1);
        put(back[f - 1] + 8, f, 10);
    }
    for (int f : {2, 8}) {
        put(13, f, 3);
        put(21, f, 8);
    }
    for (int f : {1, 3, 5, 7, 9}) {
        put(14, f, 4);
        put(22, f, 7);
    }
    Sprite* select = Sprite::createWithSpriteFrameName("xq_select.png");
    // This is file 8, rank 3, or (603, 230), on top of a piece with code 13 placed above.
    select->setPosition(80 + 3 + 44 + 7 * 68, 38 + 12 + 44 + 2 * 68);
    scene->addChild(select);

    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize(Size(560, 420));
    panel->setPosition(780, 320);
    panel->setBackGroundImage("common/panel_parchment.png");
    panel->setBackGroundImageScale9Enabled(true);
    // The stretched middle begins 40 pixels in from the picture's edge, so the border keeps its
    // drawn size.
    panel->setBackGroundImageCapInsets(Rect(40, 40, 520, 320));
    scene->addChild(panel);
    ui::Text* title = ui::Text::create("对局设置", "", 40);
    title->setTextColor(Color3B(91, 45, 20));
    title->setPosition(280, 370);
    panel->addChild(title);
    ui::Text* body = ui::Text::create("红方先行，每步限时六十秒。", "", 28);
    body->setTextColor(Color3B(59, 36, 18));
    body->setPosition(280, 280);
    panel->addChild(body);
    const char* names[3] = {"common/btn_ok.png", "common/btn_okP.png", "common/btn_okD.png"};
    const Vec2 at[3] = {{920, 220}, {1180, 220}, {1180, 110}};
    for (int i = 0; i < 3; ++i) {
        ui::Button* b = ui::Button::create(names[i]);
        b->setPosition(at[i]);
        scene->addChild(b);
    }
    ui::ImageView* focus = ui::ImageView::create("common/btn_ok_focus.png");
    focus->setPosition(at[0]);
    scene->addChild(focus);
    ui::Button* back2 = ui::Button::create("common/btn_back.png");
    back2->setPosition(920, 110);
    scene->addChild(back2);
    shot("base");
    // The red king stands on file 5, rank 1: his carved ring is red.
    Color4B ring = director()->readPixel(80 + 3 + 44 + 4 * 68 + 25.5f, 38 + 12 + 44 + 1.5f);
    // The pixel read is (424.5, 95.5), 25.5 right of the piece's centre. It is read after shot(),
    // which has drawn the frame.
    EXPECT_GT(ring.r, 140);
    EXPECT_LT(ring.g, 90);
}

}  // namespace
