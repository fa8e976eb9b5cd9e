/*
 * Draws widgets into an offscreen window and checks single pixels of the result. The fixture
 * registers plain coloured pictures in the texture cache under file names, and the widgets then
 * ask for them by those names. Each test builds a small scene, draws a frame and samples points on
 * both sides of an edge, so a wrong place, picture or clipping shows as a wrong colour. After a
 * change of state a new frame must be drawn before pixels are read again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "../support/ImageFiles.h"
#include "EngineTestSupport.h"
#include "engine/TextureCache.h"
#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kGreen{0, 255, 0, 255};

class WidgetDrawTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Without a surface to draw on there are no pixels to read; a fatal failure in SetUp keeps
        // the test body from running.
        ASSERT_TRUE(director()->startOffscreenRendering());
        TextureCache* cache = director()->getTextureCache();
        // Each name must be in the cache before a widget asks for it, as no picture files are
        // written here.
        cache->addImage(zorotest::solidPixels(8, 8, kRed), "red.png");
        cache->addImage(zorotest::solidPixels(8, 8, kBlue), "blue.png");
        cache->addImage(zorotest::solidPixels(8, 8, kGreen), "green.png");
        scene = Scene::create();
        director()->runWithScene(scene);
    }
    // Adds half a unit to sample the middle of a pixel, not the border between two.
    static Color4B at(int x, int y) { return director()->readPixel(x + 0.5f, y + 0.5f); }
    // Allows small rounding differences in each colour channel; alpha is not compared.
    static bool near(Color4B a, Color4B b, int tol = 2) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol &&
               std::abs(a.b - b.b) <= tol;
    }
    Scene* scene = nullptr;
};

TEST_F(WidgetDrawTest, ButtonShowsItsStateAndPanelsTheirBackground) {
    Layout* panel = Layout::create();
    panel->setContentSize(Size(400, 300));
    panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(Color3B(0, 0, 255));
    scene->addChild(panel);
    Button* b = Button::create("red.png", "green.png");
    b->setContentSize(Size(100, 50));
    b->setPosition(200, 150);  // spans 150..250 x 125..175
    panel->addChild(b);
    frame();
    EXPECT_TRUE(near(at(200, 150), kRed));
    // One unit inside the lower left corner, so the picture must be stretched from 8 x 8 over the
    // whole button.
    EXPECT_TRUE(near(at(151, 126), kRed));
    EXPECT_TRUE(near(at(148, 150), kBlue));                  // the panel beside it
    EXPECT_TRUE(near(at(500, 150), Color4B(0, 0, 0, 255)));  // beyond the panel

    b->setHighlighted(true);
    frame();
    EXPECT_TRUE(near(at(200, 150), kGreen));
    b->setHighlighted(false);
    b->setBright(false);  // no disabled picture: greyed
    frame();
    // Full red drops to about half, 255 to 128, with a slightly wider tolerance for the rounding.
    EXPECT_TRUE(near(at(200, 150), Color4B(128, 0, 0, 255), 3));
}

TEST_F(WidgetDrawTest, ScrollViewClipsItsContent) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(200, 120));
    view->setPosition(100, 100);
    // The content is 400 high but the view only 120, so the view shows y = 100 to 220 on screen.
    // The samples at 218 and 222 lie just inside and just outside its top edge.
    view->setInnerContainerSize(Size(200, 400));
    ImageView* img = ImageView::create("green.png");
    img->setContentSize(Size(200, 400));
    img->setAnchorPoint(Vec2::ZERO);
    view->addChild(img);
    scene->addChild(view);
    frame();
    EXPECT_TRUE(near(at(150, 150), kGreen));
    EXPECT_TRUE(near(at(150, 218), kGreen));
    EXPECT_FALSE(near(at(150, 222), kGreen));  // above the view: clipped
    EXPECT_FALSE(near(at(150, 95), kGreen));

    ImageView* own = ImageView::create("blue.png");  // no size: the picture's
    EXPECT_EQ(own->getContentSize(), Size(8, 8));
}

}  // namespace
