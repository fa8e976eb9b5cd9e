// Text widgets keep their laid-out text between frames: whatever the layout depends on, once
// changed, must show on the next frame (a stale layout draws the old text).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/GlyphCache.h"
#include "engine/Label.h"
#include "engine/TextRenderer.h"
#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The box of lit pixels (design units, y up), in the window's left half.
struct Ink {
    // An Ink with nothing lit keeps any false and its start values, and its width is then hugely
    // negative. Check any before comparing sizes, or a "wider than before" test passes against a
    // blank screen.
    bool any = false;
    // The low edges start above every pixel index and the high ones below, so the first lit pixel
    // sets all four through min and max.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    // Both edges are lit pixels themselves, hence the + 1: x0 = 100 and x1 = 163 is a width of 64.
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

// Reads the whole 1400 x 800 window but scans only x below 700. A failed read returns the same
// empty Ink as a blank screen.
Ink inkOnScreen() {
    PixelData px;
    Ink ink;
    if (!engine::Director::getInstance()->readPixels(Rect(0, 0, 1400, 800), px)) return ink;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 700; ++x) {
            // The buffer's first row is taken as the top of the window, while y counts upwards: y
            // = 0 reads row 799 and y = 799 reads row 0. Each pixel is four bytes.
            const uint8_t* p = &px.rgba[(static_cast<size_t>(799 - y) * 1400 + x) * 4];
            // Alpha is left out, so any pixel that is not pure black counts, faint glyph edges
            // included. This relies on a black background.
            if (p[0] + p[1] + p[2] == 0) continue;
            ink.any = true;
            ink.x0 = std::min(ink.x0, x);
            ink.x1 = std::max(ink.x1, x);
            ink.y0 = std::min(ink.y0, y);
            ink.y1 = std::max(ink.y1, y);
        }
    return ink;
}

// Draws widgets offscreen and compares the boxes of lit pixels before and after a change. The
// system font file is a process-wide setting, so the fixture saves it and puts it back around each
// test.
class TextCacheTest : public OffscreenSceneTest {
  protected:
    void SetUp() override {
        m_systemFont = TextRenderer::getSystemFontFile();
        OffscreenSceneTest::SetUp();
    }
    void TearDown() override {
        // Restored here as well as in the test that changes it, since a fatal assertion would
        // leave that test early and later tests would run with a font file that does not exist.
        TextRenderer::setSystemFontFile(m_systemFont);
        EngineTest::TearDown();
    }
    // Pins the node's lower left corner at (100, 300), so a change of size keeps that corner where
    // it is. Text must stay left of x = 700 to be measured in full. Returns the node in its own
    // type for further calls.
    template <class T>
    T* place(T* node) {
        node->setAnchorPoint(Vec2(0, 0));
        node->setPosition(100, 300);
        m_scene->addChild(node);
        return node;
    }
    // Draws exactly one frame before reading, so a layout that needed a second frame to catch up
    // would be caught.
    static Ink drawn() {
        frame();
        return inkOnScreen();
    }
    static Text* text(const std::string& s, float size = 32) {
        return Text::create(s, "Microsoft YaHei", size);
    }
    std::string m_systemFont;
};

// What a change must do to the ink compared with the frame before it.
enum class Shows { Wider, Narrower, Taller, MovedRight, Gone };

// One row of the table: make builds the widget in its first state, and change is applied to that
// same widget after it has been drawn once, when a layout may already be kept.
struct Change {
    const char* name;
    std::function<Node*()> make;
    std::function<void(Node*)> change;
    Shows shows;
};

// Unchecked cast, valid only in rows whose make returns a Text.
Text* asText(Node* n) {
    return static_cast<Text*>(n);
}

// Each case draws the widget, changes one property, draws one frame and compares the two ink
// boxes. A new property that affects layout needs a row here.
TEST_F(TextCacheTest, WhatTheLayoutDependsOnIsDrawnAnewOnTheNextFrame) {
    const Change cases[] = {
        {"Text string", [] { return text("象棋"); },
         [](Node* n) { asText(n)->setString("象棋象棋"); }, Shows::Wider},
        {"Text font size", [] { return text("象棋"); }, [](Node* n) { asText(n)->setFontSize(64); },
         Shows::Taller},
        {"Text font name", [] { return text("象棋"); },
         [](Node* n) { asText(n)->setFontName("missing-font.ttf"); }, Shows::Gone},
        {"Text area wraps", [] { return text("象棋象棋"); },
         [](Node* n) { asText(n)->setTextAreaSize(Size(70, 0)); }, Shows::Taller},
        {"Text alignment",
         [] {
             // The area is much wider than the text, which gives right alignment room to move it.
             // Two characters at this size fit in 70 units, so at least 330 of the 400 are free,
             // well over the 100 asked for below.
             Text* t = text("象棋");
             t->setTextAreaSize(Size(400, 60));
             return t;
         },
         [](Node* n) { asText(n)->setTextHorizontalAlignment(TextHAlignment::RIGHT); },
         Shows::MovedRight},
        {"Label string", [] { return Label::createWithSystemFont("象棋", "", 32); },
         [](Node* n) { static_cast<Label*>(n)->setString("象"); }, Shows::Narrower},
        {"Label font size", [] { return Label::createWithSystemFont("象棋", "", 32); },
         [](Node* n) { static_cast<Label*>(n)->setSystemFontSize(48); }, Shows::Taller},
        {"Label dimensions wrap", [] { return Label::createWithSystemFont("象棋象棋", "", 32); },
         [](Node* n) { static_cast<Label*>(n)->setDimensions(70, 0); }, Shows::Taller},
        {"Button title",
         [] {
             // No pictures are given, so the title is the only ink. The fixed size keeps the
             // button itself the same when the title grows.
             Button* b = Button::create();
             b->setContentSize(Size(500, 100));
             b->setTitleText("象");
             return b;
         },
         [](Node* n) { static_cast<Button*>(n)->setTitleText("象棋象棋"); }, Shows::Wider},
        {"Button title size",
         [] {
             Button* b = Button::create();
             b->setContentSize(Size(500, 100));
             b->setTitleText("象棋");
             return b;
         },
         [](Node* n) { static_cast<Button*>(n)->setTitleFontSize(48); }, Shows::Taller},
        {"TextField password",
         [] {
             // Password mode is on before the first string is set, so both drawings are of a
             // masked field, first with two characters and then with six.
             TextField* f = TextField::create("", "", 32);
             f->setPasswordEnabled(true);
             f->setString("ab");
             return f;
         },
         [](Node* n) { static_cast<TextField*>(n)->setString("abcdef"); }, Shows::Wider},
        {"TextField place holder to text", [] { return TextField::create("象棋象棋", "", 32); },
         [](Node* n) { static_cast<TextField*>(n)->setString("象"); }, Shows::Narrower},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the previous case's widget, whose ink would otherwise be measured together
        // with this one's.
        m_scene->removeAllChildren();
        Node* n = place(c.make());
        const Ink before = drawn();
        // Fatal on purpose: compared with an empty box, the size checks below would mean nothing.
        // It ends the whole test, so the cases after it do not run.
        ASSERT_TRUE(before.any);
        c.change(n);
        const Ink after = drawn();
        // Handled before the check that something is lit, which this case must fail.
        if (c.shows == Shows::Gone) {
            EXPECT_FALSE(after.any);
            continue;
        }
        ASSERT_TRUE(after.any);
        switch (c.shows) {
            case Shows::Wider:
                // The margin of 10 pixels keeps a shift of an edge pixel or two from passing as a
                // real change of layout.
                EXPECT_GT(after.width(), before.width() + 10);
                break;
            case Shows::Narrower:
                EXPECT_LT(after.width(), before.width() - 10);
                break;
            case Shows::Taller:
                EXPECT_GT(after.height(), before.height() + 10);
                break;
            case Shows::MovedRight:
                // Compares the left edge, since aligning the text moves it without changing its
                // width.
                EXPECT_GT(after.x0, before.x0 + 100);
                break;
            // Not reached, as the loop has already continued; it keeps every enumerator named in
            // the switch.
            case Shows::Gone:
                break;
        }
        // A steady frame after the change shows the same.
        const Ink again = drawn();
        // All four edges must match exactly, so a layout reused from the cache lands on the same
        // pixels as the one just made.
        EXPECT_EQ(again.x0, after.x0);
        EXPECT_EQ(again.x1, after.x1);
        EXPECT_EQ(again.y0, after.y0);
        EXPECT_EQ(again.y1, after.y1);
    }
}

// No frame is drawn here: the size getters are called straight after the setters and must already
// answer for the new text, font size or width.
TEST_F(TextCacheTest, TheLaidOutSizeFollowsTheText) {
    Text* t = place(text("象棋"));
    const Size one = t->getTextSize();
    t->setString("象棋象棋");
    // Four characters must measure exactly twice the first two, so a size kept from the old string
    // would show.
    EXPECT_EQ(t->getTextSize().width, 2 * one.width);
    EXPECT_EQ(t->getContentSize(), t->getTextSize());
    t->setFontSize(64);
    // Twice the font size need not give exactly twice the line height, so the check asks only for
    // clearly more than before.
    EXPECT_GT(t->getTextSize().height, 1.5f * one.height);
    // Wrapped to a width: the height grows by lines, the width is the area's.
    t->setFontSize(32);
    // A height of 0 leaves the height to the number of lines. Two characters fit in 70 and four do
    // not, which gives two lines.
    t->setTextAreaSize(Size(70, 0));
    EXPECT_EQ(t->getTextSize(), Size(70, 2 * one.height));

    Label* l = place(Label::createWithSystemFont("象棋象棋", "", 32));
    EXPECT_EQ(l->getStringNumLines(), 1);
    l->setDimensions(70, 0);
    EXPECT_EQ(l->getStringNumLines(), 2);
    // The width limit of 70 stays in force; one character simply fits on one line again.
    l->setString("象");
    EXPECT_EQ(l->getStringNumLines(), 1);
}

// Covers changes made outside the widgets: the glyph cache is replaced, or the font files that
// names lead to change, while no setter of the text or label is called.
TEST_F(TextCacheTest, ADroppedGlyphCacheOrAnotherFontIsLaidOutAgain) {
    Text* t = place(text("象棋 Xiangqi"));
    Label* l = place(Label::createWithSystemFont("楚河汉界", "", 32));
    // Moves the label above the text, as place puts both at (100, 300). The ink box then spans the
    // two, so either one drawing wrongly can shift an edge.
    l->setPosition(100, 500);
    const Ink first = drawn();
    ASSERT_TRUE(first.any);
    // The layouts point into the cache's atlases: a new cache must not be drawn from them.
    GlyphCache::destroyInstance();
    const Ink fresh = drawn();
    EXPECT_EQ(fresh.x0, first.x0);
    EXPECT_EQ(fresh.x1, first.x1);
    EXPECT_EQ(fresh.y0, first.y0);
    EXPECT_EQ(fresh.y1, first.y1);

    // The system font names another file: the text no longer has a font to draw with, then
    // has it again.
    const uint64_t generation = GlyphCache::getInstance()->getGeneration();
    // Setting the font file must change the cache's generation, the number by which a kept layout
    // can be told to be out of date.
    TextRenderer::setSystemFontFile("/nonexistent/font.ttc");
    EXPECT_NE(GlyphCache::getInstance()->getGeneration(), generation);
    EXPECT_FALSE(drawn().any);
    TextRenderer::setSystemFontFile(m_systemFont);
    // The text must come back without being set again: having had no font for a frame leaves no
    // lasting mark on the layout.
    const Ink back = drawn();
    EXPECT_EQ(back.x0, first.x0);
    EXPECT_EQ(back.y1, first.y1);
    EXPECT_NE(t->getTextSize().width, 0);

    // Search paths decide which file a font file name stands for.
    const uint64_t beforePaths = GlyphCache::getInstance()->getGeneration();
    FileUtils* files = FileUtils::getInstance();
    // A copy of the list, so that adding a path below does not alter what is put back at the end.
    const std::vector<std::string> paths = files->getSearchPaths();
    files->addSearchPath("/nonexistent/");
    const uint64_t added = GlyphCache::getInstance()->getGeneration();
    EXPECT_NE(added, beforePaths);
    // Putting the old list back counts as a change of its own, so the generation must move again.
    // It also keeps the added path from later tests.
    files->setSearchPaths(paths);
    EXPECT_NE(GlyphCache::getInstance()->getGeneration(), added);
}

// Takes one RichText through adding, narrowing, removing and clearing; each step is compared with
// the drawing before it.
TEST_F(TextCacheTest, RichTextFlowsAgainWhenItsElementsOrWidthChange) {
    RichText* r = place(RichText::create());
    r->pushBackElement(RichElementText::create(1, Color3B(), 255, "象棋", "", 32));
    r->setContentSize(Size(600, 100));
    const Ink one = drawn();
    ASSERT_TRUE(one.any);
    r->pushBackElement(RichElementText::create(2, Color3B(), 255, "象棋象棋", "", 32));
    const Ink two = drawn();
    EXPECT_GT(two.width(), one.width() + 50);
    // Narrower: the second element wraps onto a second row.
    const float oneRow = r->getLaidOutSize().height;
    // At a nominal 32 units a character, the six characters need about 192, so they fit in one row
    // of 600 but not of 150. The new height is asked for before any frame is drawn.
    r->setContentSize(Size(150, 100));
    EXPECT_GT(r->getLaidOutSize().height, 1.5f * oneRow);
    const Ink wrapped = drawn();
    EXPECT_GT(wrapped.height(), two.height() + 10);
    r->removeElement(1);
    const Ink removed = drawn();
    // The one element left fits in a single row, so the ink loses a row's height and must not grow
    // wider.
    EXPECT_LT(removed.width(), wrapped.width() + 1);
    EXPECT_LT(removed.height(), wrapped.height() - 10);
    r->removeAllElements();
    EXPECT_FALSE(drawn().any);
}

}  // namespace
