#include <gtest/gtest.h>

#include <cstdlib>

#include "../support/ImageFiles.h"
#include "EngineTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/ImageCodec.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class DrawTest : public OffscreenSceneTest {
  protected:
    static Texture2D* solid(int w, int h, Color4B c) {
        return Texture2D::createWithPixels(zorotest::solidPixels(w, h, c));
    }
    Sprite* square(float x, float y, Color4B c = kRed, int side = 10) {
        Sprite* s = Sprite::createWithTexture(solid(side, side, c));
        s->setPosition(x, y);
        m_scene->addChild(s);
        return s;
    }
    // Pixel centres of the design space: (x + 0.5, y + 0.5) is the pixel x, y from the bottom.
    static Color4B at(int x, int y) { return director()->readPixel(x + 0.5f, y + 0.5f); }
    static bool near(Color4B a, Color4B b, int tol = 1) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol &&
               std::abs(a.b - b.b) <= tol && std::abs(a.a - b.a) <= tol;
    }
};

::testing::AssertionResult covers(int x0, int y0, int x1, int y1, Color4B inside) {
    // Every pixel of [x0, x1) x [y0, y1) has the colour, and the ring around it does not.
    for (int y = y0 - 1; y <= y1; ++y) {
        for (int x = x0 - 1; x <= x1; ++x) {
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            Color4B c = Director::getInstance()->readPixel(x + 0.5f, y + 0.5f);
            if ((c == inside) != in)
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << int(c.r) << "," << int(c.g) << ","
                       << int(c.b) << "," << int(c.a) << (in ? " (inside)" : " (outside)");
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DrawTest, SpriteCoversExactlyItsSquare) {
    square(100, 100);
    frame();
    EXPECT_TRUE(covers(95, 95, 105, 105, kRed));
}

TEST_F(DrawTest, AnchorRotationAndScaledParentMoveTheSquare) {
    // Rotated 90 degrees clockwise about its bottom-left anchor: a 20 x 10 bar becomes 10 x 20,
    // hanging below the anchor.
    Sprite* bar = Sprite::createWithTexture(solid(20, 10, kRed));
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(300, 300);
    bar->setRotation(90);
    m_scene->addChild(bar);
    // A child of a parent scaled by 2 at (600, 200): its 10 x 10 square at (5, 5) lands as a
    // 20 x 20 square centred at (610, 210).
    Node* parent = Node::create();
    parent->setPosition(600, 200);
    parent->setScale(2);
    m_scene->addChild(parent);
    Sprite* child = Sprite::createWithTexture(solid(10, 10, {0, 0, 255, 255}));
    child->setPosition(5, 5);
    parent->addChild(child);
    frame();
    EXPECT_TRUE(covers(300, 280, 310, 300, kRed));
    EXPECT_TRUE(covers(600, 200, 620, 220, Color4B(0, 0, 255, 255)));
}

TEST_F(DrawTest, OpacityBlendsAndCascades) {
    Sprite* half = square(100, 100);
    half->setOpacity(128);
    Node* parent = Node::create();
    parent->setOpacity(128);
    m_scene->addChild(parent);
    Sprite* inner = Sprite::createWithTexture(solid(10, 10, {255, 255, 255, 255}));
    inner->setPosition(300, 300);
    parent->addChild(inner);
    // A half-transparent texel under full opacity blends the same way.
    Sprite* texel = square(500, 500, {0, 255, 0, 128});
    frame();
    EXPECT_TRUE(near(at(100, 100), {128, 0, 0, 255})) << int(at(100, 100).r);
    EXPECT_TRUE(near(at(300, 300), {128, 128, 128, 255}));
    EXPECT_TRUE(near(at(500, 500), {0, 128, 0, 255}));
    // Colour multiplies the texture.
    texel->setOpacity(255);
    half->setOpacity(255);
    half->setColor(Color3B(255, 0, 0));
    inner->setVisible(false);
    director()->drawScene();
    EXPECT_EQ(at(100, 100), kRed);
    EXPECT_EQ(at(300, 300), kBlack);
}

TEST_F(DrawTest, ZOrderThenArrivalDecidesWhatIsOnTop) {
    Sprite* a = square(100, 100, kRed);
    Sprite* b = square(100, 100, {0, 255, 0, 255});
    frame();
    EXPECT_EQ(at(100, 100), Color4B(0, 255, 0, 255));  // later arrival on top
    a->setLocalZOrder(1);
    director()->drawScene();
    EXPECT_EQ(at(100, 100), kRed);
    // A negative child is drawn under its parent.
    Sprite* under = Sprite::createWithTexture(solid(30, 30, {0, 0, 255, 255}));
    under->setPosition(5, 5);
    b->addChild(under, -1);
    a->setVisible(false);
    director()->drawScene();
    EXPECT_EQ(at(100, 100), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(112, 100), Color4B(0, 0, 255, 255));
}

TEST_F(DrawTest, TrimmedFramesAndLaterContentSizesPlaceThePicture) {
    // A 10 x 10 region trimmed from a 30 x 20 picture, 5 right of its centre.
    Texture2D* t = solid(10, 10, kRed);
    auto* frame =
        SpriteFrame::createWithTexture(t, Rect(0, 0, 10, 10), false, Vec2(5, 0), Size(30, 20));
    Sprite* trimmed = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(trimmed->getContentSize(), Size(30, 20));
    trimmed->setPosition(100, 100);  // the picture spans 85..115 x 90..110
    m_scene->addChild(trimmed);
    // A content size set afterwards moves the anchor: the picture stays at node (0, 0).
    Sprite* grown = square(300, 300);
    grown->setContentSize(Size(30, 30));
    this->frame();
    EXPECT_TRUE(covers(100, 95, 110, 105, kRed));
    EXPECT_TRUE(covers(285, 285, 295, 295, kRed));
}

TEST_F(DrawTest, FlippedSpritesMirrorTheirPicture) {
    // Left half red, right half blue; the top row green.
    PixelData p = zorotest::solidPixels(20, 20, kRed);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * 20 + x) * 4];
            if (x >= 10) px[0] = 0, px[2] = 255;
            if (y == 0) px[0] = 0, px[1] = 255, px[2] = 0;
        }
    Texture2D* t = Texture2D::createWithPixels(p);
    Sprite* plain = Sprite::createWithTexture(t);
    Sprite* flipX = Sprite::createWithTexture(t);
    Sprite* flipY = Sprite::createWithTexture(t);
    flipX->setFlippedX(true);
    flipY->setFlippedY(true);
    plain->setPosition(100, 100);
    flipX->setPosition(200, 100);
    flipY->setPosition(300, 100);
    m_scene->addChild(plain);
    m_scene->addChild(flipX);
    m_scene->addChild(flipY);
    frame();
    EXPECT_EQ(at(92, 100), kRed);
    EXPECT_EQ(at(108, 100), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(100, 109), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(192, 100), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(208, 100), kRed);
    EXPECT_EQ(at(292, 90), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(292, 109), kRed);
}

TEST_F(DrawTest, DesignSpaceIsMappedToAnyTargetSize) {
    // A 700 x 400 target shows the 1400 x 800 design at half size.
    ASSERT_TRUE(director()->startOffscreenRendering(700, 400));
    square(100, 100, kRed, 20);
    frame();
    PixelData all;
    ASSERT_TRUE(director()->readPixels(Rect(), all));
    EXPECT_EQ(all.width, 700);
    EXPECT_EQ(all.height, 400);
    auto px = [&](int x, int y) {
        const uint8_t* p = &all.rgba[(static_cast<size_t>(y) * 700 + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    // Design (90..110, 90..110) is target (45..55) with rows counted from the top.
    EXPECT_EQ(px(45, 400 - 46), kRed);
    EXPECT_EQ(px(54, 400 - 55), kRed);
    EXPECT_EQ(px(44, 400 - 50), kBlack);
    EXPECT_EQ(px(55, 400 - 50), kBlack);
}

}  // namespace

namespace {

class ScreenshotTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_dir = std::make_unique<zorotest::ScopedSearchDir>();
        FileUtils::getInstance()->setWritablePath(m_dir->path(""));
        m_scene = Scene::create();
        director()->runWithScene(m_scene);
        Sprite* s = Sprite::createWithTexture(
            Texture2D::createWithPixels(zorotest::solidPixels(100, 50, {255, 0, 0, 255})));
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(200, 100);
        m_scene->addChild(s);
    }
    void TearDown() override {
        FileUtils::getInstance()->setWritablePath("");
        EngineTest::TearDown();
        m_dir.reset();
    }
    static PixelData decode(const std::string& path) {
        std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
        PixelData p;
        EXPECT_TRUE(decodePicture(bytes.data(), bytes.size(), p)) << path;
        return p;
    }
    std::unique_ptr<zorotest::ScopedSearchDir> m_dir;
    Scene* m_scene = nullptr;
};

TEST_F(ScreenshotTest, WholeScreenAndRectangleDecodeToTheDrawnPixels) {
    // No renderer was started: the capture draws the frame off screen by itself.
    std::vector<std::string> paths;
    auto keep = [&](const std::string& p) { paths.push_back(p); };
    director()->captureScreen(keep, "image-0.jpg");
    director()->captureScreen(Rect(190, 90, 40, 20), keep, "part.png");
    frame();
    EXPECT_TRUE(paths.empty());  // handed over on the engine thread, in the next frame
    frame();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], m_dir->path("image-0.jpg"));
    EXPECT_EQ(paths[1], m_dir->path("part.png"));

    PixelData whole = decode(paths[0]);
    EXPECT_EQ(whole.width, 1400);
    EXPECT_EQ(whole.height, 800);
    auto px = [](const PixelData& p, int x, int y) {
        return &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    };
    // JPEG: red within its loss, black around (rows from the top: design y 100..150 is 650..700).
    EXPECT_GT(px(whole, 250, 675)[0], 240);
    EXPECT_LT(px(whole, 250, 675)[1], 20);
    EXPECT_LT(px(whole, 150, 675)[0], 20);

    PixelData part = decode(paths[1]);
    ASSERT_EQ(part.width, 40);
    ASSERT_EQ(part.height, 20);
    // Design (190..230, 90..110): the sprite fills the top-right 30 x 10 exactly (PNG).
    EXPECT_EQ(px(part, 10, 9)[0], 255);
    EXPECT_EQ(px(part, 39, 0)[0], 255);
    EXPECT_EQ(px(part, 9, 9)[0], 0);
    EXPECT_EQ(px(part, 10, 10)[0], 0);
    EXPECT_EQ(director()->getRenderer(), nullptr);  // the temporary target is gone
}

TEST_F(ScreenshotTest, ANowCaptureHoldsTheFrameDrawnLastNotTheNextOne) {
    ASSERT_TRUE(director()->startOffscreenRendering(1400, 800));
    Node* red = m_scene->getChildren().front();
    frame();
    red->setVisible(false);
    director()->drawScene();  // nothing on the target
    red->setVisible(true);
    director()->drawScene();  // red on the target
    std::string got;
    director()->captureScreenNow(
        Rect(190, 90, 40, 20), [&](const std::string& p) { got = p; }, "now.png");
    red->setVisible(false);    // changed back before any frame
    EXPECT_TRUE(got.empty());  // the answer comes on the engine thread, with the next frame
    frame();
    ASSERT_EQ(got, m_dir->path("now.png"));
    PixelData part = decode(got);
    ASSERT_EQ(part.width, 40);
    EXPECT_EQ(part.rgba[(9 * 40 + 10) * 4], 255);
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenGivesAnEmptyPath) {
    std::string got = "unset";
    director()->captureScreen([&](const std::string& p) { got = p; }, "no/such/dir/x.jpg");
    frame();
    frame();
    EXPECT_EQ(got, "");
}

}  // namespace

namespace {

TEST(DesignResolution, WindowPointsMapBackToDesignCoordinates) {
    Director::destroyInstance();
    GLView* view = GLView::createWithRect("t", Rect(0, 0, 1920, 1080));
    view->setDesignResolutionSize(1400, 800, ResolutionPolicy::SHOW_ALL);
    // 1920 x 1080 shows 1400 x 800 scaled by 1.35 (1890 x 1080), 15 pixels of border each side.
    Vec2 p = view->convertFramePointToDesign(Vec2(15, 1080));
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-3);
    p = view->convertFramePointToDesign(Vec2(960, 540));
    EXPECT_NEAR(p.x, 700, 1e-3);
    EXPECT_NEAR(p.y, 400, 1e-3);
    p = view->convertFramePointToDesign(Vec2(1905, 0));
    EXPECT_NEAR(p.x, 1400, 1e-3);
    EXPECT_NEAR(p.y, 800, 1e-3);
    view->setDesignResolutionSize(1400, 800, ResolutionPolicy::EXACT_FIT);
    p = view->convertFramePointToDesign(Vec2(1920, 0));
    EXPECT_NEAR(p.x, 1400, 1e-3);
    EXPECT_NEAR(p.y, 800, 1e-3);
    // Drawn off screen at that size, a design point lands where the mouse maps from.
    view->setDesignResolutionSize(1400, 800, ResolutionPolicy::SHOW_ALL);
    Director* d = Director::getInstance();
    d->setOpenGLView(view);
    ASSERT_TRUE(d->startOffscreenRendering(1920, 1080));
    Vec2 target = d->getDesignToTargetTransform().apply(Vec2(700, 400));
    EXPECT_NEAR(target.x, 960, 1e-3);
    EXPECT_NEAR(target.y, 540, 1e-3);
    Director::destroyInstance();
}

}  // namespace
