// The window path: an accelerated renderer where the display has one, premultiplied alpha
// where it blends that way. Runs under a virtual display (see engine.cmake); skipped without.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../support/ImageFiles.h"
#include "EngineTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/ImageCodec.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using namespace engine;

namespace {

// Owns the hidden window and a scratch search directory, while the renderer made for that window
// is handed to the director.
class WindowDraw : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // An unset driver variable is accepted as long as DISPLAY is set. The skip returns from
        // here, yet TearDown still runs, so m_window and m_dir may be null there.
        if ((driver && std::string(driver) != "x11") || !std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_window = SDL_CreateWindow("t", 0, 0, 1400, 800, SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        std::unique_ptr<Renderer> r = Renderer::createForWindow(m_window);
        ASSERT_NE(r, nullptr);
        // A GL renderer blends premultiplied pictures itself.
        if (r->isAccelerated()) {
            EXPECT_TRUE(r->usesPremultipliedAlpha());
        }
        director()->setRenderer(std::move(r));
        m_dir = std::make_unique<zorotest::ScopedSearchDir>();
    }
    void TearDown() override {
        // The base teardown comes first, while the window that the director's renderer was made
        // for still exists.
        EngineTest::TearDown();
        if (m_window) SDL_DestroyWindow(m_window);
        m_dir.reset();
    }
    SDL_Window* m_window = nullptr;
    std::unique_ptr<zorotest::ScopedSearchDir> m_dir;
};

TEST_F(WindowDraw, BlendsLikeTheOffScreenTargetAndCapturesTheFrame) {
    Scene* scene = Scene::create();
    Sprite* half = Sprite::createWithTexture(
        Texture2D::createWithPixels(zorotest::solidPixels(10, 10, {255, 0, 0, 255})));
    half->setPosition(100, 100);
    // Full red at opacity 128 over black must give 255 * 128 / 255 = 128.
    half->setOpacity(128);
    scene->addChild(half);
    // Here the half alpha sits in the texels instead of the sprite's opacity, and green must come
    // out at 128 all the same.
    Sprite* texel = Sprite::createWithTexture(
        Texture2D::createWithPixels(zorotest::solidPixels(10, 10, {0, 255, 0, 128})));
    texel->setPosition(200, 100);
    scene->addChild(texel);
    director()->runWithScene(scene);
    std::string shot;
    // The callback writes to the local shot, so the frames that deliver it have to run inside this
    // test.
    director()->captureScreen([&](const std::string& p) { shot = p; }, m_dir->path("w.png"));
    frame();
    frame();
    ASSERT_FALSE(shot.empty());
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(shot);
    PixelData p;
    ASSERT_TRUE(decodePicture(bytes.data(), bytes.size(), p));
    ASSERT_EQ(p.width, 1400);
    auto px = [&](int x, int yUp) {
        // Picture rows run from the top, scene y from the bottom: y 100 is row 699, and pixel
        // (100, 100) starts at byte (699 * 1400 + 100) * 4 = 3914800.
        return &p.rgba[(static_cast<size_t>(799 - yUp) * 1400 + x) * 4];
    };
    EXPECT_NEAR(px(100, 100)[0], 128, 1);
    EXPECT_NEAR(px(200, 100)[1], 128, 1);
    // Ten pixels to the right is past the edge of a 10 wide sprite, so the background shows.
    EXPECT_EQ(px(110, 100)[0], 0);
}

}  // namespace
