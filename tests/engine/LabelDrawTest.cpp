/*
 * Draws labels into an offscreen scene and judges them by the pixels read back after a frame. The
 * tests place a label with its bottom-left corner at a known point, run frame(), then compare the
 * lit pixels with the measured size, the alignment box or the expected cell colour. The glyph
 * cache is shared between labels, which the test on repeated text relies on.
 */
#include <gtest/gtest.h>

#include "../support/ImageFiles.h"
#include "EngineTestSupport.h"
#include "engine/GlyphCache.h"
#include "engine/Label.h"
#include "engine/TextRenderer.h"

using namespace engine;

namespace {

class LabelDrawTest : public OffscreenSceneTest {
  protected:
    // With the anchor at (0, 0) the position is the label's bottom-left corner, so a test can work
    // out the expected pixel range directly from x and y.
    Label* place(Label* l, float x, float y) {
        l->setAnchorPoint(Vec2(0, 0));
        l->setPosition(x, y);
        m_scene->addChild(l);
        return l;
    }
    // The box of lit pixels in a design rectangle (x0, y0, x1, y1 with y up); false if none.
    static bool ink(int x0, int y0, int x1, int y1, int& minX, int& minY, int& maxX, int& maxY) {
        PixelData px;
        if (!director()->readPixels(Rect(0, 0, 1400, 800), px)) return false;
        bool any = false;
        // These start values lose against the first lit pixel in both directions. If nothing is
        // lit they stay as they are, so the box has a meaning only when the result is true.
        minX = minY = 1 << 30;
        maxX = maxY = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // The buffer starts with the top row while y counts upwards, so the row is
                // flipped: y = 0 reads row 799 and y = 300 reads row 499. The rectangle must stay
                // within 1400 x 800, as the index is not checked.
                const uint8_t* p = &px.rgba[(static_cast<size_t>(799 - y) * 1400 + x) * 4];
                // Only pure black counts as unlit and alpha is ignored, so the check needs a black
                // background and text that is not black.
                if (p[0] + p[1] + p[2] == 0) continue;
                any = true;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        return any;
    }
};

TEST_F(LabelDrawTest, InkLiesWithinTheMeasuredSize) {
    for (const char* text : {"Hello, xiangqi 123", "中国象棋 楚河汉界", "將帥 Mixed 车马炮"}) {
        // The label of the previous text stood at the same place, and its ink would be counted
        // with the new one.
        m_scene->removeAllChildren();
        Label* l = place(Label::createWithSystemFont(text, "Microsoft YaHei", 32), 100, 300);
        Size measured;
        ASSERT_TRUE(TextRenderer::measure(text, "Microsoft YaHei", 32, &measured));
        EXPECT_EQ(l->getContentSize(), measured) << text;
        frame();
        int x0, y0, x1, y1;
        ASSERT_TRUE(ink(50, 250, 800, 400, x0, y0, x1, y1)) << text << ": nothing drawn";
        // The ink box is inclusive at both ends, while the label covers 100 up to but not
        // including 100 + width. That is why the lower bounds use GE and the upper ones LT.
        EXPECT_GE(x0, 100) << text;
        EXPECT_LT(x1, 100 + static_cast<int>(measured.width)) << text;
        EXPECT_GE(y0, 300) << text;
        EXPECT_LT(y1, 300 + static_cast<int>(measured.height)) << text;
        // The ink spans most of the measured width: every glyph drew.
        EXPECT_GT(x1 - x0, measured.width * 0.85) << text;
    }
}

TEST_F(LabelDrawTest, ColourAlignmentAndWrapping) {
    // Right-aligned in a 400-wide box: the ink ends at the box's right edge.
    Label* right = place(Label::createWithSystemFont("象棋", "", 40, Size(400, 60),
                                                     TextHAlignment::RIGHT, TextVAlignment::CENTER),
                         100, 100);
    right->setTextColor(Color4B(255, 0, 0, 255));
    // A narrow box wraps Latin at spaces and CJK anywhere; the height follows the lines.
    Label* wrapped = place(
        Label::createWithSystemFont("one two three 一二三四五六", "", 24, Size(120, 0)), 700, 400);
    frame();
    int x0, y0, x1, y1;
    ASSERT_TRUE(ink(90, 90, 520, 170, x0, y0, x1, y1));
    // The limit is 410. Two glyphs about 40 wide that end at x = 500 start near 420, whereas
    // left-aligned or centred text would start well before 410.
    EXPECT_GT(x0, 100 + 400 - 90);
    EXPECT_LE(x1, 500);
    EXPECT_GE(y0, 100);
    EXPECT_LT(y1, 160);
    Color4B c = Color4B();
    // Searches column by column for the first pixel with some red in it. A half-covered edge pixel
    // will do, because only green and blue are compared, and both must be 0. The added 0.5 aims at
    // the pixel's centre.
    for (int x = x0; x <= x1 && c.r == 0; ++x)
        for (int y = y0; y <= y1 && c.r == 0; ++y) c = director()->readPixel(x + 0.5f, y + 0.5f);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    EXPECT_GE(wrapped->getStringNumLines(), 3);
    EXPECT_EQ(wrapped->getContentSize().width, 120);
    // One measured line gives the unit of height, so three wrapped lines must make the label
    // exactly three times as high.
    Size line;
    TextRenderer::measure("x", "", 24, &line);
    EXPECT_EQ(wrapped->getContentSize().height, line.height * wrapped->getStringNumLines());
    ASSERT_TRUE(ink(690, 300, 900, 500, x0, y0, x1, y1));
    EXPECT_GE(x0, 700);
    EXPECT_LT(x1, 820);
}

TEST_F(LabelDrawTest, AFontThatDoesNotLoadDrawsNothing) {
    zorotest::ScopedSearchDir dir;
    // This file exists but holds plain text, while missing.ttf does not exist at all. Both must
    // end the same way: an empty label and no atlas.
    zorotest::writeBytes(dir.path("broken.ttf"),
                         {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    for (const char* font : {"broken.ttf", "missing.ttf"}) {
        Label* l = place(Label::createWithSystemFont("象棋", font, 30), 100, 100);
        EXPECT_EQ(l->getContentSize(), Size(0, 0)) << font;
        EXPECT_EQ(GlyphCache::getInstance()->atlasFor(font, 30), nullptr) << font;
    }
    frame();
    int x0, y0, x1, y1;
    EXPECT_FALSE(ink(50, 50, 300, 200, x0, y0, x1, y1));
}

TEST_F(LabelDrawTest, TextDrawnAgainRasterisesNothing) {
    const std::string text = "红方先行黑方后走楚河汉界将帅士象车马炮兵卒胜";
    place(Label::createWithSystemFont(text, "", 30), 50, 50);
    frame();
    // The count is taken after a frame, so glyphs rasterised only while drawing are already
    // included. The second label has the same text, font and size and must add none.
    const unsigned long before = GlyphCache::getInstance()->getRasterisedCount();
    place(Label::createWithSystemFont(text, "", 30), 50, 150);
    frame();
    frame();
    EXPECT_EQ(GlyphCache::getInstance()->getRasterisedCount(), before);
}

TEST_F(LabelDrawTest, CharMapLabelDrawsCellsOfItsPicture) {
    zorotest::ScopedSearchDir dir;
    // Ten 8 x 10 cells "0".."9": cell i has red value 20 * i + 10.
    PixelData digits = zorotest::solidPixels(80, 10, {0, 0, 0, 255});
    // Only the first byte of each pixel, red, is changed. Cell 3 gets 20 * 3 + 10 = 70, and the
    // added 10 keeps cell 0 distinguishable from the black background.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 80; ++x)
            digits.rgba[(static_cast<size_t>(y) * 80 + x) * 4] =
                static_cast<uint8_t>(20 * (x / 8) + 10);
    zorotest::writePng(dir.path("digits.png"), digits);
    LabelAtlas* atlas = LabelAtlas::create("305", "digits.png", 8, 10, '0');
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getContentSize(), Size(24, 10));
    place(atlas, 200, 200);
    frame();
    // The label starts at x = 200 with cells 8 wide, so 204, 212 and 220 are the middles of the
    // cells for 3, 0 and 5, with red values 70, 10 and 110.
    EXPECT_EQ(director()->readPixel(204, 205).r, 70);
    EXPECT_EQ(director()->readPixel(212, 205).r, 10);
    EXPECT_EQ(director()->readPixel(220, 205).r, 110);
    EXPECT_EQ(LabelAtlas::create("1", "missing.png", 8, 10, '0'), nullptr);
    // The picture exists here, so it is the cell width of 0 that must be refused.
    EXPECT_EQ(Label::createWithCharMap("digits.png", 0, 10, '0'), nullptr);
}

}  // namespace
