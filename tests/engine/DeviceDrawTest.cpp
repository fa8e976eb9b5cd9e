// Drawing at device resolution and within memory bounds: text rasterised at the window's
// scale, a bounded glyph cache, textures that let their memory copy go and leave with the scene
// that used them, scaled pictures without dark edges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../support/ImageFiles.h"
#include "EngineTestSupport.h"
#include "engine/GlyphCache.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextRenderer.h"
#include "engine/TextureCache.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

// Fixture for tests that choose their own target size. The glyph cache is a singleton, so it is
// dropped on both sides of a test and its byte and glyph counts start afresh.
class DeviceDrawTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GlyphCache::destroyInstance();
    }
    void TearDown() override {
        EngineTest::TearDown();
        GlyphCache::destroyInstance();
    }
    // A 1400 x 800 design drawn on a width x height target.
    Scene* start(int width, int height) {
        // The view carries the scale from design to target, and the director has it before
        // offscreen rendering starts. EXACT_FIT scales the axes separately: a 1920 x 1080 target
        // gives 1.371 across and 1.35 up.
        GLView* view = GLView::create("test");
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        view->setDesignResolutionSize(1400, 800, ResolutionPolicy::EXACT_FIT);
        director()->setOpenGLView(view);
        // This method returns a value, so a fatal ASSERT_TRUE would not compile here.
        EXPECT_TRUE(director()->startOffscreenRendering(width, height));
        Scene* scene = Scene::create();
        director()->runWithScene(scene);
        return scene;
    }
    // Of the lit pixels of the target, the share that are neither black nor fully lit, and
    // the lit columns' extent.
    static double greyShare(int& minX, int& maxX) {
        PixelData px;
        EXPECT_TRUE(director()->readPixels(Rect(), px));
        long lit = 0, grey = 0;
        // Starting values outside the range of pixels let the first lit pixel replace both. If
        // nothing is lit they stay as they are, which the callers' checks on the extent do not
        // accept.
        minX = 1 << 30;
        maxX = -1;
        for (int y = 0; y < px.height; ++y)
            for (int x = 0; x < px.width; ++x) {
                // Green alone decides, as byte 1 of the four in a pixel. In a row 1400 wide, the
                // pixel at x = 2, y = 1 has its green at (1400 + 2) * 4 + 1 = 5609.
                const int g = px.rgba[(static_cast<size_t>(y) * px.width + x) * 4 + 1];
                if (g == 0) continue;
                ++lit;
                // From 250 up a pixel counts as fully lit, so slight rounding does not make it
                // grey.
                if (g < 250) ++grey;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        // An empty target gives 1, the highest share there is, and avoids a division by zero.
        return lit ? static_cast<double>(grey) / static_cast<double>(lit) : 1;
    }
};

const char* kText = "楚河汉界将帅仕相车马炮兵";

// CJK code points are three bytes in UTF-8.
void appendCjk(std::string& s, uint32_t c) {
    // The three bytes hold 4, 6 and 6 bits, which fits code points from 0x0800 to 0xFFFF. 0x4E00
    // becomes E4 B8 80.
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
}

// Glyphs rasterised at design size and then enlarged would have wider soft edges, so the share of
// grey pixels would go up. The share at 1400 x 800, where a design unit is one pixel, serves as
// the measure for the larger target.
TEST_F(DeviceDrawTest, TextIsSharpOnA1080pTargetAndKeepsItsMeasuredWidth) {
    struct Case {
        int width, height;
    };
    // Filled by the first case and used by the second, so the 1400 wide case has to stay first.
    double oneToOne = 0;
    for (const Case& c : {Case{1400, 800}, Case{1920, 1080}}) {
        SCOPED_TRACE(c.width);
        Scene* scene = start(c.width, c.height);
        Label* l = Label::createWithSystemFont(kText, "", 32);
        l->setAnchorPoint(Vec2());
        l->setPosition(100, 400);
        scene->addChild(l);
        frame();
        Size measured;
        ASSERT_TRUE(TextRenderer::measure(kText, "", 32, &measured));
        // The label's size stays in design units whatever the target, so the comparison is exact.
        EXPECT_EQ(l->getContentSize().width, measured.width);
        int minX = 0, maxX = 0;
        const double share = greyShare(minX, maxX);
        if (c.width == 1400) oneToOne = share;
        // Within a few target pixels of the measured width, scaled.
        const float scale = static_cast<float>(c.width) / 1400;
        // The label starts at design x = 100, which is pixel 137.1 on the 1920 target. The
        // tolerance grows with the scale too, from 6 pixels to about 8.2.
        EXPECT_NEAR(maxX + 1 - 100 * scale, measured.width * scale, 6 * scale);
        EXPECT_LE(share, oneToOne + 0.06) << share << " against " << oneToOne;
        // The next case needs its own view and target, so the director and its scene go before
        // start() is called again.
        Director::destroyInstance();
    }
}

TEST_F(DeviceDrawTest, FiveThousandGlyphsStayUnderTheCacheCap) {
    Scene* scene = start(1400, 800);
    GlyphCache* cache = GlyphCache::getInstance();
    const size_t cap = cache->getMemoryCap();
    // 16 << 20 is 16777216 bytes, or 16 MiB.
    EXPECT_EQ(cap, 16u << 20);
    Label* l = Label::createWithSystemFont("", "", 32);
    l->setAnchorPoint(Vec2());
    l->setPosition(0, 0);
    l->setDimensions(1400, 800);
    scene->addChild(l);
    // 100 new characters a frame, 40 to a line.
    for (uint32_t first = 0x4E00; first < 0x4E00 + 5000; first += 100) {
        std::string s;
        for (uint32_t c = first; c < first + 100; ++c) appendCjk(s, c);
        l->setString(s);
        frame();
        // Checked after each of the 50 frames, so a cache that went over for a while and shrank
        // later would fail as well.
        ASSERT_LE(cache->getMemoryBytes(), cap);
    }
    // The 5000 code points are all different, so each needs rasterising at least once. Without
    // this the cap could hold simply because little was drawn.
    EXPECT_GE(cache->getRasterisedCount(), 5000u);
    // The last frame's glyphs were drawn: ink in the top line.
    int minX = 0, maxX = 0;
    // Only the extent is used here; the share it returns is dropped.
    greyShare(minX, maxX);
    EXPECT_LT(minX, 40);
    EXPECT_GT(maxX, 1000);
}

TEST_F(DeviceDrawTest, FileTexturesLetTheirMemoryCopyGoAndLeaveWithTheirScene) {
    zorotest::ScopedSearchDir dir;
    zorotest::writePng(dir.path("a.png"), zorotest::solidPixels(16, 16, {255, 0, 0, 255}));
    zorotest::writePng(dir.path("b.png"), zorotest::solidPixels(16, 16, {0, 255, 0, 255}));
    zorotest::writePng(dir.path("c.png"), zorotest::solidPixels(16, 16, {0, 0, 255, 255}));
    Scene* scene = start(1400, 800);
    TextureCache* cache = director()->getTextureCache();
    Sprite* a = Sprite::create("a.png");
    a->setPosition(100, 100);
    scene->addChild(a);
    ui::ImageView* b = ui::ImageView::create("b.png");  // drawn by name, holding no texture
    b->setPosition(Vec2(200, 100));
    scene->addChild(b);
    // Added from pixels in memory, with a key that names no file.
    Texture2D* made = cache->addImage(zorotest::solidPixels(4, 4, {9, 9, 9, 255}), "made");
    frame();
    // Fetched after the frame, because drawing is what lets the copy in memory go.
    Texture2D* ta = a->getTexture();
    EXPECT_FALSE(ta->hasPixelsInMemory());
    EXPECT_TRUE(made->hasPixelsInMemory());  // nothing to read it again from
    // The colour can still be asked for once the copy in memory has gone.
    EXPECT_EQ(ta->getPixel(3, 3), Color4B(255, 0, 0, 255));
    EXPECT_EQ(director()->readPixel(200, 100), Color4B(0, 255, 0, 255));

    // The next scene draws b only; the one after nothing.
    cache->addImage("c.png");
    Scene* next = Scene::create();
    ui::ImageView* again = ui::ImageView::create("b.png");
    again->setPosition(Vec2(300, 100));
    next->addChild(again);
    director()->replaceScene(next);
    frame();
    // Only b.png is left: a.png went with its scene, and c.png and the texture made from pixels
    // went as well. The pointers ta and made must not be used from here on.
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_NE(cache->getTextureForKey("b.png"), nullptr);
    EXPECT_EQ(director()->readPixel(300, 100), Color4B(0, 255, 0, 255));
    director()->replaceScene(Scene::create());
    frame();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

// Linear filtering mixes the disc's edge with the transparent black around it. If colour and alpha
// were not weighted together, that black would show as a dark ring. White over white has to stay
// white, so any darker pixel is an error.
TEST_F(DeviceDrawTest, AScaledPictureOffScreenHasNoDarkFringe) {
    Scene* scene = start(1400, 800);
    director()->getTextureCache()->addImage(zorotest::solidPixels(8, 8, {255, 255, 255, 255}),
                                            "white");
    // The cache key given above serves as the sprite's name. 8 pixels scaled by 200 make 1600,
    // which covers the 1400 x 800 design from its centre.
    Sprite* bg = Sprite::create("white");
    bg->setScale(200);
    bg->setPosition(700, 400);
    scene->addChild(bg);
    // A white disc on transparent black, scaled 3.3 times with linear filtering.
    PixelData disc = zorotest::solidPixels(40, 40, {0, 0, 0, 0});
    // Distances are taken from pixel centres, hence the 0.5. A radius of 16 about (20, 20) leaves
    // 4 transparent pixels between the disc and the picture's edge.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (std::hypot(x + 0.5 - 20, y + 0.5 - 20) < 16) {
                uint8_t* p = &disc.rgba[(static_cast<size_t>(y) * 40 + x) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
    Sprite* s = Sprite::createWithTexture(Texture2D::createWithPixels(disc));
    s->setScale(3.3f);
    s->setPosition(700, 400);
    scene->addChild(s);
    frame();
    PixelData px;
    // The scaled picture is 40 * 3.3 = 132 pixels wide, so it runs from 700 - 66 = 634 and from
    // 400 - 66 = 334. The whole of it is read.
    ASSERT_TRUE(director()->readPixels(Rect(634, 334, 132, 132), px));
    int dark = 0;
    for (size_t i = 0; i < px.rgba.size(); i += 4)
        if (px.rgba[i] < 250 || px.rgba[i + 1] < 250 || px.rgba[i + 2] < 250) ++dark;
    EXPECT_EQ(dark, 0);
}

TEST_F(DeviceDrawTest, NineSliceCornersKeepTheirPictureFromATurnedSheetFrame) {
    zorotest::ScopedSearchDir dir;
    // A 40 x 30 picture, corners 10 x 10 red, green (top), blue, yellow (bottom), stored
    // turned clockwise as 30 x 40: the stored top row is the picture's left column.
    const Color4B corner[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    // Colour of the upright picture at column u and row v, with v counted down from the top.
    // Outside the four corners it is white.
    auto picture = [&](int u, int v) -> Color4B {
        if (v < 10 && u < 10) return corner[0];
        if (v < 10 && u >= 30) return corner[1];
        if (v >= 20 && u < 10) return corner[2];
        if (v >= 20 && u >= 30) return corner[3];
        return {255, 255, 255, 255};
    };
    PixelData stored = zorotest::solidPixels(30, 40, {0, 0, 0, 0});
    for (int sy = 0; sy < 40; ++sy)
        for (int sx = 0; sx < 30; ++sx) {
            // Finds the upright pixel that a stored one comes from. Stored (29, 0) is picture (0,
            // 0), red; stored (0, 0) is picture (0, 29), blue.
            const Color4B c = picture(sy, 29 - sx);
            uint8_t* p = &stored.rgba[(static_cast<size_t>(sy) * 30 + sx) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    zorotest::writePng(dir.path("nine.png"), stored);
    // With rotated set, the frame's size is given upright as 40 x 30 although the region in the
    // sheet is 30 wide and 40 high.
    const std::string plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
  <key>panel.png</key><dict>
    <key>frame</key><string>{{0,0},{40,30}}</string><key>offset</key><string>{0,0}</string>
    <key>rotated</key><true/><key>sourceSize</key><string>{40,30}</string></dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>nine.png</string></dict></dict></plist>)";
    zorotest::writeBytes(dir.path("nine.plist"), std::vector<uint8_t>(plist.begin(), plist.end()));
    Scene* scene = start(1400, 800);
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("nine.plist"));
    // The insets name the middle part: 40 - 10 - 20 and 30 - 10 - 10 both leave 10, so the borders
    // are 10 pixels on all sides.
    ui::Scale9Sprite* nine = ui::Scale9Sprite::create("panel.png", Rect(10, 10, 20, 10));
    ASSERT_NE(nine, nullptr);
    nine->setContentSize(Size(200, 100));
    nine->setPosition(700, 400);  // 600..800 x 350..450
    scene->addChild(nine);
    frame();
    struct Where {
        float x, y;
        Color4B c;
    };
    // Target rows count upwards here, so the picture's top corners are at y = 440 and its bottom
    // ones at 350.
    const Where corners[4] = {
        {600, 440, corner[0]}, {790, 440, corner[1]}, {600, 350, corner[2]}, {790, 350, corner[3]}};
    int wrong = 0;
    for (const Where& w : corners) {
        PixelData px;
        ASSERT_TRUE(director()->readPixels(Rect(w.x, w.y, 10, 10), px));
        // Compares the 100 pixels of a corner one by one and leaves alpha out. Wrong ones are
        // added up over the four corners, so a failure shows how far off the drawing is.
        for (size_t i = 0; i < px.rgba.size(); i += 4)
            if (px.rgba[i] != w.c.r || px.rgba[i + 1] != w.c.g || px.rgba[i + 2] != w.c.b) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // The corners keep their 10 pixels: the edges beside them are the picture's white.
    const Color4B white(255, 255, 255, 255);
    // 612.5 is just past the 10 pixel corner that ends at 610. The second probe is just below that
    // corner, the third beside the bottom right one and the last in the stretched middle.
    EXPECT_EQ(director()->readPixel(612.5f, 445.5f), white);
    EXPECT_EQ(director()->readPixel(605.5f, 437.5f), white);
    EXPECT_EQ(director()->readPixel(787.5f, 355.5f), white);
    EXPECT_EQ(director()->readPixel(700.5f, 400.5f), white);
}

// The host's picture lies over the scene at its rectangle of target pixels (top-left
// origin), on a target larger than the design, and goes when cleared.
TEST_F(DeviceDrawTest, AHostOverlayCoversItsTargetRectangleOverTheScene) {
    // Twice the design on both axes, so target pixels and design units cannot be mixed up
    // unnoticed.
    Scene* scene = start(2800, 1600);
    ui::Layout* green = ui::Layout::create();
    green->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    green->setBackGroundColor(Color3B(0, 255, 0));
    green->setContentSize(Size(1400, 800));
    scene->addChild(green);
    frame();
    // 200 x 100 target pixels at (400, 200): design (200, 800 - 100) to (300, 800 - 150).
    EXPECT_TRUE(director()->setHostOverlay(zorotest::solidPixels(4, 2, {255, 0, 0, 255}),
                                           Rect(400, 200, 200, 100)));
    frame();
    // readPixel takes design units counted from the bottom. The overlay fills 200..300 by
    // 650..700: two probes lie inside opposite corners, the next three just outside its left, top
    // and bottom edges.
    EXPECT_EQ(director()->readPixel(201, 699), Color4B(255, 0, 0, 255));
    EXPECT_EQ(director()->readPixel(299, 651), Color4B(255, 0, 0, 255));
    EXPECT_EQ(director()->readPixel(199, 699), Color4B(0, 255, 0, 255));
    EXPECT_EQ(director()->readPixel(250, 701), Color4B(0, 255, 0, 255));
    EXPECT_EQ(director()->readPixel(250, 649), Color4B(0, 255, 0, 255));
    // A picture with no pixels is refused, yet the call still has an effect: the overlay set
    // before is gone.
    EXPECT_FALSE(director()->setHostOverlay(PixelData(), Rect(0, 0, 10, 10)));
    EXPECT_FALSE(director()->hasHostOverlay()) << "a refused picture removes the one shown";
    // The target keeps the old overlay until a new frame is drawn.
    frame();
    EXPECT_EQ(director()->readPixel(250, 675), Color4B(0, 255, 0, 255));
}

}  // namespace
