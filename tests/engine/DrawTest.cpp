#include <gtest/gtest.h>

#include <cstdlib>

#include "../support/ImageFiles.h"
#include "EngineTestSupport.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class DrawTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(director()->startOffscreenRendering());
        m_scene = Scene::create();
        director()->runWithScene(m_scene);
    }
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
    Scene* m_scene = nullptr;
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
