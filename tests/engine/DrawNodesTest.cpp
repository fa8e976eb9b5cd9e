// Drawing of the engine's composite nodes: sheets, batches, 9-slice, masks, progress rings,
// clipping and the basic widgets, asserted on pixels the geometry fixes.
#include <android/LogCapture.h>
#include <gtest/gtest.h>

#include "../support/ImageFiles.h"
#include "EngineTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/MaskedSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextRenderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
// What the target reads where nothing has been drawn, so it stands for "empty" in the probes.
constexpr Color4B kBlack{0, 0, 0, 255};

// Fixture that gives a test a running scene on an offscreen target and a directory of its own for
// pictures. Files written through path() and png() can then be loaded by their bare name.
class DrawNodesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_dir = std::make_unique<zorotest::ScopedSearchDir>();
        ASSERT_TRUE(director()->startOffscreenRendering());
        m_scene = Scene::create();
        director()->runWithScene(m_scene);
    }
    void TearDown() override {
        // The engine is torn down before the directory goes, so nothing of the scene outlives the
        // files it was loaded from.
        EngineTest::TearDown();
        m_dir.reset();
    }
    std::string path(const std::string& name) const { return m_dir->path(name); }
    void png(const std::string& name, int w, int h, Color4B c) {
        zorotest::writePng(path(name), zorotest::solidPixels(w, h, c));
    }
    // Places a node in the scene and hands it back. Unless a test sets the anchor itself, the
    // position is the centre for sprites and the lower left corner for layouts.
    Node* add(Node* n, float x, float y) {
        n->setPosition(x, y);
        m_scene->addChild(n);
        return n;
    }
    // Reads at the pixel's centre, so whole numbers name a pixel by its lower left corner. A shape
    // that covers 290..310 therefore has 290 as its first pixel and 309 as its last.
    static Color4B at(float x, float y) { return director()->readPixel(x + 0.5f, y + 0.5f); }

    std::unique_ptr<zorotest::ScopedSearchDir> m_dir;
    Scene* m_scene = nullptr;
};

// A 40 x 20 sheet: left half red, right half blue stored turned clockwise (a 10 x 20 frame
// stored as 20 x 10 would not fit; the right half is 20 x 20, holding a 20 x 20 frame).
void writeSheet(const std::string& pngPath, const std::string& plistPath, const char* extra = "") {
    // The plist below names its texture as sheet.png, so pngPath has to end in that name. Text
    // given in extra goes in among the frames, which lets a caller add entries.
    PixelData p = zorotest::solidPixels(40, 20, kRed);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) {
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * 40 + x) * 4];
            // The top row of the stored region is the frame's left column: green, rest blue.
            px[0] = 0;
            // Only the first two stored rows are green. After turning back they form a strip two
            // pixels wide, which shows which way the frame was turned.
            px[1] = y < 2 ? 255 : 0;
            px[2] = y < 2 ? 0 : 255;
        }
    zorotest::writePng(pngPath, p);
    // The frame outside.png is wrong on purpose: it begins at x = 30 and is 20 wide, so it ends at
    // 50 in a sheet of 40.
    std::string plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>red.png</key><dict>
    <key>frame</key><string>{{0,0},{20,20}}</string><key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/><key>sourceSize</key><string>{20,20}</string></dict>
  <key>turned.png</key><dict>
    <key>frame</key><string>{{20,0},{20,20}}</string><key>offset</key><string>{0,0}</string>
    <key>rotated</key><true/><key>sourceSize</key><string>{20,20}</string></dict>
  <key>outside.png</key><dict>
    <key>frame</key><string>{{30,0},{20,20}}</string><key>rotated</key><false/></dict>)" +
                        std::string(extra) + R"(
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";
    zorotest::writeBytes(plistPath, std::vector<uint8_t>(plist.begin(), plist.end()));
}

TEST_F(DrawNodesTest, SheetFramesDrawTheirRegionEvenWhenStoredTurned) {
    writeSheet(path("sheet.png"), path("sheet.plist"));
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("sheet.plist"));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("sheet.plist"));
    // A frame that lies outside its texture is refused, the others load.
    EXPECT_EQ(frames->findSpriteFrame("outside.png"), nullptr);
    // An unknown frame name gives null, not an empty sprite.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    Sprite* red = Sprite::createWithSpriteFrameName("red.png");
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(turned, nullptr);
    // Both sides are 20, so the size would be the same unturned; the flag on the next line and the
    // pixels below tell the difference.
    EXPECT_EQ(turned->getContentSize(), Size(20, 20));
    EXPECT_TRUE(turned->isTextureRectRotated());
    add(red, 100, 100);
    add(turned, 200, 100);
    frame();
    // The red sprite covers 90..110 on both axes, so these two probes are near opposite corners.
    EXPECT_EQ(at(91, 91), kRed);
    EXPECT_EQ(at(108, 108), kRed);
    // The stored top row is the frame's left edge once turned back.
    EXPECT_EQ(at(190, 100), kGreen);
    EXPECT_EQ(at(191, 100), kGreen);
    // The turned sprite starts at x = 190 and its green strip takes 190 and 191, so blue is
    // expected at 193.
    EXPECT_EQ(at(193, 100), kBlue);
    EXPECT_EQ(at(209, 109), kBlue);

    // Frames are removed by the file they came from, and their names are then no longer found.
    frames->removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(frames->findSpriteFrame("red.png"), nullptr);
    EXPECT_FALSE(frames->addSpriteFramesWithFile("nosheet.plist"));
    // The file breaks off inside its first tag. It has to be refused in the same way as the
    // missing one above.
    zorotest::writeBytes(path("broken.plist"), {'<', 'p', 'l'});
    EXPECT_FALSE(frames->addSpriteFramesWithFile("broken.plist"));
}

TEST_F(DrawNodesTest, BatchChildrenShareOneDrawCall) {
    png("tip.png", 8, 8, kGreen);
    SpriteBatchNode* batch = SpriteBatchNode::create("tip.png", 29);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(SpriteBatchNode::create("none.png", 29), nullptr);
    add(batch, 0, 0);
    for (int i = 0; i < 29; ++i) {
        // The children take the batch's own texture, which is what lets them go out in one draw
        // call.
        Sprite* s = Sprite::createWithTexture(batch->getTexture());
        // They are 20 apart and 8 wide, so none hides another and the last, at x = 610, can be
        // checked by itself.
        s->setPosition(50 + 20 * i, 400);
        batch->addChild(s);
    }
    frame();
    EXPECT_EQ(director()->getRenderer()->getFrameStats().drawCalls, 1u);
    // Two triangles for each of the 29 sprites.
    EXPECT_EQ(director()->getRenderer()->getFrameStats().triangles, 58u);
    EXPECT_EQ(at(50 + 20 * 28, 400), kGreen);
}

TEST_F(DrawNodesTest, NineSliceKeepsCornersAndStretchesTheCentre) {
    // 30 x 30: red 10-pixel frame, blue centre.
    PixelData p = zorotest::solidPixels(30, 30, kRed);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) {
            // Clearing red and setting blue turns the middle 10 x 10 pixels blue; green and alpha
            // keep their values.
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * 30 + x) * 4];
            px[0] = 0;
            px[2] = 255;
        }
    zorotest::writePng(path("panel.png"), p);
    auto* nine = ui::Scale9Sprite::create("panel.png", Rect(10, 10, 10, 10));
    ASSERT_NE(nine, nullptr);
    nine->setAnchorPoint(Vec2(0, 0));
    // With the anchor at the lower left the panel covers 300..500 by 300..400. The borders keep
    // their 10 pixels, so the blue part is 310..490 by 310..390, and the probes sit on both sides
    // of those edges.
    nine->setPreferredSize(Size(200, 100));
    add(nine, 300, 300);
    frame();
    EXPECT_EQ(at(300, 300), kRed);
    EXPECT_EQ(at(309, 350), kRed);   // the left edge stays 10 wide
    EXPECT_EQ(at(310, 350), kBlue);  // the centre starts right after it
    EXPECT_EQ(at(489, 389), kBlue);
    EXPECT_EQ(at(490, 389), kRed);
    EXPECT_EQ(at(499, 399), kRed);
    EXPECT_EQ(at(500, 399), kBlack);
    EXPECT_EQ(ui::Scale9Sprite::create("none.png"), nullptr);
}

TEST_F(DrawNodesTest, MaskedSpriteIsTransparentWhereTheMaskIs) {
    png("face.png", 64, 64, kRed);
    // Mask 40 x 40: opaque left half, transparent right half.
    PixelData m = zorotest::solidPixels(40, 40, {255, 255, 255, 255});
    // Only alpha is cleared. The right half keeps its white colour, so a mask applied by colour
    // instead of alpha would fail.
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x) m.rgba[(static_cast<size_t>(y) * 40 + x) * 4 + 3] = 0;
    zorotest::writePng(path("mask.png"), m);
    // The face is larger than the mask, 64 against 40, and the result takes the mask's size.
    MaskedSprite* masked = MaskedSprite::create(Sprite::create("face.png"), "mask.png");
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->getContentSize(), Size(40, 40));
    add(masked, 500, 500);  // covers 480..520
    frame();
    EXPECT_EQ(at(481, 500), kRed);
    EXPECT_EQ(at(499, 510), kRed);
    // The mask's halves meet at x = 500, so 499 is still red and 501 is already empty.
    EXPECT_EQ(at(501, 500), kBlack);
    EXPECT_EQ(at(518, 490), kBlack);
}

TEST_F(DrawNodesTest, RadialRingShowsItsPercentageClockwiseOrBack) {
    png("ring.png", 100, 100, kGreen);
    ProgressTimer* ring = ProgressTimer::create(Sprite::create("ring.png"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    ring->setType(ProgressTimer::Type::RADIAL);
    // A quarter of the turn. The ring covers 650..750 by 350..450 about (700, 400), and the probes
    // lie in its four quarters.
    ring->setPercentage(25);
    add(ring, 700, 400);
    frame();
    // Twelve to three o'clock: the top-right quarter only.
    EXPECT_EQ(at(720, 420), kGreen);
    EXPECT_EQ(at(745, 445), kGreen);
    EXPECT_EQ(at(680, 420), kBlack);
    EXPECT_EQ(at(720, 380), kBlack);
    EXPECT_EQ(at(680, 380), kBlack);
    // The same 25 % now runs the other way from twelve o'clock and fills the top left quarter
    // instead.
    ring->setReverseDirection(true);
    director()->drawScene();
    EXPECT_EQ(at(680, 420), kGreen);
    EXPECT_EQ(at(720, 420), kBlack);
    // 62.5 %: three quarters less an eighth; the last eighth (seven to nine o'clock) is empty.
    ring->setReverseDirection(false);
    // 62.5 % is 225 degrees. The probe at (690, 360) lies about 194 degrees round and is drawn;
    // the one at (660, 390) lies about 256 degrees round and is not.
    ring->setPercentage(62.5f);
    director()->drawScene();
    EXPECT_EQ(at(720, 380), kGreen);
    EXPECT_EQ(at(690, 360), kGreen);
    EXPECT_EQ(at(660, 390), kBlack);
    // Nothing at all may be left at zero, not even where the sweep starts.
    ring->setPercentage(0);
    director()->drawScene();
    EXPECT_EQ(at(720, 420), kBlack);
}

TEST_F(DrawNodesTest, BarGrowsFromItsMidpointAlongItsRate) {
    writeSheet(path("sheet.png"), path("sheet.plist"));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    // A turned sheet frame, shown from the left up to 50 %: the green left edge and blue.
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("turned.png"));
    ASSERT_NE(bar, nullptr);
    bar->setType(ProgressTimer::Type::BAR);
    // The midpoint is where the bar grows from, here the left edge. The rate says which axes
    // follow the percentage: with (1, 0) the width does and the height stays full.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    // Half of 20 pixels, so 290..300 is shown. The green strip can only be at the left if the cut
    // is made along the frame as turned back, not along the sheet.
    bar->setPercentage(50);
    add(bar, 300, 300);  // covers 290..310
    frame();
    EXPECT_EQ(at(290, 300), kGreen);
    EXPECT_EQ(at(295, 309), kBlue);
    EXPECT_EQ(at(299, 290), kBlue);
    EXPECT_EQ(at(301, 300), kBlack);
}

TEST_F(DrawNodesTest, ClippingPanelCutsItsChildrenAtItsEdge) {
    auto* panel = ui::Layout::create();
    panel->setContentSize(Size(100, 100));
    // The panel covers 200..300 on both axes, and its child would reach from 100 to 400 if it were
    // not cut.
    panel->setClippingEnabled(true);
    add(panel, 200, 200);
    Sprite* big = Sprite::createWithTexture(
        Texture2D::createWithPixels(zorotest::solidPixels(300, 300, kBlue)));
    big->setPosition(50, 50);
    panel->addChild(big);
    // A sibling after the panel is not clipped.
    Sprite* outside =
        Sprite::createWithTexture(Texture2D::createWithPixels(zorotest::solidPixels(10, 10, kRed)));
    // This sprite lies outside the panel's area, so it would vanish if the clipping were still on
    // after the panel's children.
    add(outside, 150, 150);
    frame();
    // Pixels 200 and 299 are the first and last inside the panel; 199 and 300 just outside it have
    // to stay empty.
    EXPECT_EQ(at(200, 200), kBlue);
    EXPECT_EQ(at(299, 299), kBlue);
    EXPECT_EQ(at(300, 250), kBlack);
    EXPECT_EQ(at(250, 300), kBlack);
    EXPECT_EQ(at(199, 250), kBlack);
    EXPECT_EQ(at(150, 150), kRed);

    // A scroll view clips its container's items the same way.
    auto* scroll = ui::ScrollView::create();
    scroll->setContentSize(Size(50, 50));
    // The container is 200 high in a view of 50, and the item fills it, so the view is green
    // wherever it is scrolled to and whatever shows beyond it is an error.
    scroll->setInnerContainerSize(Size(50, 200));
    add(scroll, 600, 200);
    Sprite* item = Sprite::createWithTexture(
        Texture2D::createWithPixels(zorotest::solidPixels(50, 200, kGreen)));
    item->setAnchorPoint(Vec2(0, 0));
    scroll->addChild(item);
    frame();
    EXPECT_EQ(at(600, 200), kGreen);
    EXPECT_EQ(at(649, 249), kGreen);
    EXPECT_EQ(at(625, 250), kBlack);
    EXPECT_EQ(at(625, 199), kBlack);
}

TEST_F(DrawNodesTest, WidgetsShowTheirPicturesAndTitles) {
    png("normal.png", 10, 10, kBlue);
    png("pressed.png", 10, 10, kGreen);
    png("bg.png", 4, 4, kRed);
    auto* image = ui::ImageView::create("bg.png");
    // The 4 x 4 picture is drawn at this size about (100, 600), so it covers 80..120 by 590..610.
    image->setContentSize(Size(40, 20));  // stretched
    add(image, 100, 600);
    auto* button = ui::Button::create("normal.png", "pressed.png");
    button->setContentSize(Size(200, 60));
    button->setTitleText("开始");
    button->setTitleFontSize(36);
    add(button, 400, 600);
    frame();
    EXPECT_EQ(at(81, 591), kRed);
    EXPECT_EQ(at(118, 608), kRed);
    EXPECT_EQ(at(121, 600), kBlack);
    // The button covers 300..500 by 570..630. This probe is near its lower left corner, away from
    // the title, so it sees the background picture alone.
    EXPECT_EQ(at(301, 571), kBlue);
    // The title's white ink is in the middle of the button.
    int lit = 0;
    // Looks through 80 x 20 pixels about the centre. The blue background has no red or green in
    // it, so bright values in both can only come from the title.
    for (int x = 360; x < 440; ++x)
        for (int y = 590; y < 610; ++y)
            if (at(x, y).r > 200 && at(x, y).g > 200) ++lit;
    EXPECT_GT(lit, 20);
    button->setHighlighted(true);
    director()->drawScene();
    // The same pixel again: the highlight swaps the picture and the button keeps its size.
    EXPECT_EQ(at(301, 571), kGreen);
}

TEST_F(DrawNodesTest, RichTextFlowsTextAndPictures) {
    png("icon.png", 20, 20, kGreen);
    auto* rich = ui::RichText::create();
    rich->pushBackElement(ui::RichElementText::create(1, Color3B(255, 0, 0), 255, "对手", "", 24));
    rich->pushBackElement(ui::RichElementImage::create(2, Color3B(), 255, "icon.png"));
    // The size is read before a frame has been drawn, so the layout is done here.
    rich->formatText();
    const Size s = rich->getContentSize();
    EXPECT_GT(s.width, 20);
    EXPECT_GE(s.height, 20);
    rich->setAnchorPoint(Vec2(0, 0));
    add(rich, 100, 100);
    frame();
    // The picture ends the row, bottom-aligned.
    EXPECT_EQ(at(100 + s.width - 1, 100), kGreen);
    // The picture is 20 x 20, so these two probes are its bottom right and top left pixels; the
    // row's width must end exactly at its right edge.
    EXPECT_EQ(at(100 + s.width - 20, 119), kGreen);
}

TEST_F(DrawNodesTest, RichTextWrapsAtItsWidth) {
    png("icon.png", 40, 20, kGreen);
    auto* rich = ui::RichText::create();
    // Only the width matters for wrapping; the height comes from the rows.
    rich->setContentSize(Size(100, 0));
    rich->pushBackElement(ui::RichElementImage::create(1, Color3B(), 255, "icon.png"));
    rich->pushBackElement(
        ui::RichElementText::create(2, Color3B(), 255, "一二三四五六七八九十", "", 20));
    Size line;
    ASSERT_TRUE(TextRenderer::measure("一", "", 20, &line));
    const Size laid = rich->getLaidOutSize();
    EXPECT_LE(laid.width, 100);
    // 40 + 3 characters of 20 on the first row, then 5 a row: three rows.
    const int perRow = 100 / static_cast<int>(line.width);
    const int first = (100 - 40) / static_cast<int>(line.width);
    const int rows = 1 + (10 - first + perRow - 1) / perRow;
    // The first row is as high as the taller of picture and text; the others have the height of
    // the text.
    EXPECT_EQ(laid.height, std::max(line.height, 20.0f) + (rows - 1) * line.height);
}

TEST_F(DrawNodesTest, PicturesThatDoNotDecodeGiveNoSprite) {
    // A correct PNG signature with almost nothing after it, so the type is recognised but decoding
    // fails. The JPEG below breaks off in the same way.
    zorotest::writeBytes(path("bad.png"), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2});
    zorotest::writePngHeaderOnly(path("header.png"), 20, 20);
    zorotest::writeBytes(path("bad.jpg"), {0xFF, 0xD8, 0xFF, 0xE0, 0, 0});
    // The capture starts before the first load, since the counts below rely on seeing every line.
    androidlog::ScopedCapture log;
    for (const char* name : {"bad.png", "header.png", "bad.jpg", "missing.png"}) {
        EXPECT_EQ(Sprite::create(name), nullptr) << name;
        // A second try at the same name, by another way in. It has to fail again but add no line
        // to the log.
        EXPECT_EQ(director()->getTextureCache()->addImage(name), nullptr) << name;
        // Logged once, with the file's name.
        int lines = 0;
        // The comparison gives 0 or 1, so the sum is the number of lines that hold the name.
        for (const auto& l : log.lines()) lines += l.text.find(name) != std::string::npos;
        EXPECT_EQ(lines, 1) << name;
    }
    // Asked for twice, as the count of one below only means something if the second miss stays
    // silent.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothere.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothere.png"), nullptr);
    int missing = 0;
    for (const auto& l : log.lines()) missing += l.text.find("nothere.png") != std::string::npos;
    EXPECT_EQ(missing, 1);
    // A null texture or frame gives null as well, so callers can pass on a failed lookup.
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    // An image view of a broken picture draws nothing, and nothing breaks.
    add(ui::ImageView::create("bad.png"), 100, 100);
    frame();
    EXPECT_EQ(at(100, 100), kBlack);
}

TEST_F(DrawNodesTest, TextureCacheReloadsAndDropsUnused) {
    png("pic.png", 10, 10, kRed);
    TextureCache* cache = director()->getTextureCache();
    Sprite* s = Sprite::create("pic.png");
    ASSERT_NE(s, nullptr);
    add(s, 100, 100);
    // The sprite has loaded this file already, so the cache answers with the same object.
    Texture2D* t = cache->addImage("pic.png");
    EXPECT_EQ(s->getTexture(), t);
    // The file is overwritten while its texture is in use. Reloading puts the new pixels in the
    // existing object, so the sprite needs no change and t stays valid.
    png("pic.png", 10, 10, kBlue);
    EXPECT_TRUE(cache->reloadTexture("pic.png"));
    frame();
    EXPECT_EQ(at(100, 100), kBlue);  // the same texture, new pixels
    png("other.png", 4, 4, kGreen);
    // Loaded but given to no node, so it is the one that can be dropped below.
    ASSERT_NE(cache->addImage("other.png"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 2u);
    cache->removeUnusedTextures();  // only the sprite's texture is held
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("pic.png"), t);
    // A name is found again when the search paths change.
    const std::string other = path("other/");
    // The second directory holds a picture of the same name but 3 pixels wide, so the width tells
    // which file was found.
    std::filesystem::create_directories(other);
    zorotest::writePng(other + "pic.png", zorotest::solidPixels(3, 3, kGreen));
    FileUtils::getInstance()->setSearchPaths({other});
    EXPECT_EQ(cache->addImage("pic.png")->getPixelsWide(), 3);
    FileUtils::getInstance()->setSearchPaths({path("")});
    // The first texture comes back as the same object, so loading the other file did not replace
    // it.
    EXPECT_EQ(cache->addImage("pic.png"), t);
    // Removing a texture takes it out of the cache only; nodes that use it are not touched.
    cache->removeTextureForKey("pic.png");
    EXPECT_EQ(cache->getTextureForKey("pic.png"), nullptr);
    frame();
    EXPECT_EQ(at(100, 100), kBlue);  // the sprite keeps its own reference
}

}  // namespace
