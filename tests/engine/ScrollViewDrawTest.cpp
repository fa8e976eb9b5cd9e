// Scroll views on the remote: focus brings a row into view, long lists draw only what shows,
// pages turn, progress bars fill, the chat log follows its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../support/ImageFiles.h"
#include "EngineTestSupport.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
// makeList() builds rows of this height and rowShown() measures with it; ten of them fill the
// list's 400 pixels.
constexpr float kRowHeight = 40;

// Every test starts with offscreen rendering on, a running scene and a red texture to draw with.
class ScrollViewDrawTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Frames must really be drawn for the renderer's counts and readPixel() to mean anything.
        // If this fails, SetUp stops and the test body is not run.
        ASSERT_TRUE(director()->startOffscreenRendering());
        // Caching the pixels under a name lets widgets ask for "red.png" without a file on disk.
        director()->getTextureCache()->addImage(zorotest::solidPixels(8, 8, kRed), "red.png");
        scene = Scene::create();
        director()->runWithScene(scene);
        // One frame puts the scene on stage before a test adds to it.
        frame();
    }
    // A 600 x 400 list at (100, 100) of rows 40 high, each a picture and a label.
    ListView* makeList(int rows) {
        ListView* list = ListView::create();
        list->setContentSize(Size(600, 400));
        list->setPosition(Vec2(100, 100));
        for (int i = 0; i < rows; ++i) {
            Layout* row = Layout::create();
            row->setContentSize(Size(600, kRowHeight));
            row->setTag(i);
            ImageView* pic = ImageView::create("red.png");
            pic->setContentSize(Size(30, 30));
            pic->setPosition(Vec2(20, 20));
            row->addChild(pic);
            row->addChild(Text::create("好友 " + std::to_string(i), "", 24));
            list->pushBackCustomItem(row);
        }
        // The scene's reference keeps the list past the first frame; the pointer returned is a
        // borrowed one.
        scene->addChild(list);
        return list;
    }
    // The rows wholly inside the list's 400 pixels.
    static bool rowShown(ListView* list, int index) {
        // The row's own origin, taken to world space, is its lower edge, wherever the container
        // has scrolled. The list spans 100 to 500, so a row with its lower edge at 460 just fits
        // and one at 470 does not. The 0.01 absorbs rounding.
        Widget* row = list->getItem(index);
        const float bottom = row->convertToWorldSpace(Vec2()).y;
        return bottom >= 100 - 0.01f && bottom + kRowHeight <= 500 + 0.01f;
    }
    Scene* scene = nullptr;
};

TEST_F(ScrollViewDrawTest, AThousandRowsDrawOnlyTheRowsInView) {
    ListView* list = makeList(1000);
    frame();
    // 400 pixels of view over rows of 40.
    EXPECT_EQ(list->getDrawnChildCount(), 10u);
    // The triangles of a frame with ten rows, as the measure for the frame with eleven.
    const unsigned calls = director()->getRenderer()->getFrameStats().triangles;
    // Half a row off: eleven rows show in part.
    list->setInnerContainerPosition(list->getInnerContainerPosition() + Vec2(0, 20));
    frame();
    EXPECT_EQ(list->getDrawnChildCount(), 11u);
    // One row more may cost a tenth more, plus a small allowance: 100 triangles would allow 118.
    // The product comes before the division so that the integer result keeps its precision.
    EXPECT_LE(director()->getRenderer()->getFrameStats().triangles, calls * 11 / 10 + 8);
}

TEST_F(ScrollViewDrawTest, FocusScrollsTheRowIntoViewAnimated) {
    ListView* list = makeList(1000);
    list->setFocusScrollTime(0.2f);
    frame();
    // Row 9 is the last row in view: no scroll.
    list->getItem(9)->setFocused(true);
    EXPECT_FALSE(list->isAutoScrolling());
    // Each focus is taken away before the next is given, so that one row at a time asks to be
    // shown.
    list->getItem(9)->setFocused(false);
    // Row 10 just below: one row further, not at once.
    const float before = list->getInnerContainerPosition().y;
    // Going down the list raises the container, so its y grows. After one frame it must lie
    // strictly between start and goal, which shows that the scroll neither jumps nor stands still.
    list->getItem(10)->setFocused(true);
    EXPECT_TRUE(list->isAutoScrolling());
    frame();
    const float mid = list->getInnerContainerPosition().y;
    EXPECT_GT(mid, before);
    EXPECT_LT(mid, before + kRowHeight);
    // Enough frames to outlast the 0.2 s of the scroll.
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_FALSE(list->isAutoScrolling());
    // The scroll goes just far enough: one row of 40 brings row 10 in at the lower edge and pushes
    // row 0 out at the top, leaving rows 1 to 10.
    EXPECT_NEAR(list->getInnerContainerPosition().y, before + kRowHeight, 0.01);
    EXPECT_TRUE(rowShown(list, 10));
    EXPECT_TRUE(rowShown(list, 1));
    EXPECT_FALSE(rowShown(list, 0));

    // Far down and back up: the row comes in at the edge it came from.
    list->getItem(10)->setFocused(false);
    list->getItem(700)->setFocused(true);
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_TRUE(rowShown(list, 700));
    // Coming from above, row 700 stops at the lower edge, so the ten rows in view are 691 to 700.
    EXPECT_TRUE(rowShown(list, 691));
    EXPECT_LE(list->getDrawnChildCount(), 11u);
    list->getItem(700)->setFocused(false);
    // A time of 0 moves the list at once, so no frame is needed before the check. Coming from
    // below, row 3 stops at the upper edge and rows 3 to 12 show.
    list->scrollToItem(3, 0);
    EXPECT_TRUE(rowShown(list, 3));
    EXPECT_TRUE(rowShown(list, 12));
    frame();
    EXPECT_LE(list->getDrawnChildCount(), 11u);
    // A widget outside the view scrolls nothing.
    Widget* outside = Widget::create();
    scene->addChild(outside);
    list->scrollToChild(outside, 0);
    EXPECT_TRUE(rowShown(list, 3));
}

TEST_F(ScrollViewDrawTest, QuadsOffTheTargetAreNotSent) {
    ImageView* in = ImageView::create("red.png");
    in->setContentSize(Size(50, 50));
    in->setPosition(Vec2(100, 100));
    ImageView* out = ImageView::create("red.png");
    out->setContentSize(Size(50, 50));
    // This lies beyond the edge of the render target, so its quad counts as culled and the two
    // triangles sent are those of the other picture.
    out->setPosition(Vec2(1600, 100));
    scene->addChild(in);
    scene->addChild(out);
    frame();
    EXPECT_EQ(director()->getRenderer()->getFrameStats().culled, 1u);
    EXPECT_EQ(director()->getRenderer()->getFrameStats().triangles, 2u);
}

TEST_F(ScrollViewDrawTest, PagesTurnToTheNearestAfterADragAndOnRequest) {
    PageView* pages = PageView::create();
    pages->setContentSize(Size(400, 300));
    for (int i = 0; i < 3; ++i) pages->addPage(Layout::create());
    scene->addChild(pages);
    int turns = 0;
    pages->addEventListener([&](Ref*, PageView::EventType) { ++turns; });
    // Pages stand side by side and take the view's size: page i starts at 400 x i and is 300 high.
    EXPECT_EQ(pages->getPage(1)->getPositionX(), 400);
    EXPECT_EQ(pages->getPage(2)->getContentSize().height, 300);
    pages->scrollToPage(2);
    // The index and the event change at once, while the container needs frames to arrive at -2 x
    // 400.
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_EQ(turns, 1);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -800);
    pages->scrollToPage(7);  // past the end: the last page, no turn
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_EQ(turns, 1);
    // Unlike scrollToPage(), this moves the container without waiting for a frame, and it still
    // counts as a turn.
    pages->setCurrentPageIndex(0);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, 0);
    EXPECT_EQ(turns, 2);
    pages->removePageAtIndex(0);
    EXPECT_EQ(pages->getPages().size(), 2u);
    // The pages left close up: what was page 2 is now page 1 and moves from 800 to 400.
    EXPECT_FLOAT_EQ(pages->getPage(1)->getPositionX(), 400);
}

TEST_F(ScrollViewDrawTest, ALoadingBarFillsItsShareFromItsSide) {
    LoadingBar* bar = LoadingBar::create("red.png", 50);
    bar->setContentSize(Size(200, 20));
    // With the anchor at the lower left corner the bar spans x from 100 to 300, which the pixel
    // positions below rely on.
    bar->setAnchorPoint(Vec2());
    bar->setPosition(Vec2(100, 100));
    scene->addChild(bar);
    frame();
    auto red = [](Color4B c) { return c.r > 200 && c.g < 50; };
    EXPECT_TRUE(red(director()->readPixel(105.5f, 110.5f)));
    // Half of 200 pixels ends the fill at x = 200; the two samples stand just inside and just
    // outside that edge.
    EXPECT_TRUE(red(director()->readPixel(198.5f, 110.5f)));
    EXPECT_FALSE(red(director()->readPixel(202.5f, 110.5f)));
    bar->setDirection(LoadingBar::Direction::RIGHT);
    bar->setPercent(150);  // clamped
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(25);
    frame();
    // A quarter is 50 pixels, now counted from the right end, so the fill runs from 250 to 300.
    EXPECT_FALSE(red(director()->readPixel(245.5f, 110.5f)));
    EXPECT_TRUE(red(director()->readPixel(255.5f, 110.5f)));
    EXPECT_TRUE(red(director()->readPixel(298.5f, 110.5f)));
}

TEST_F(ScrollViewDrawTest, TheChatLogFollowsItsEndUnlessScrolledBack) {
    TextArea* log = TextArea::create();
    log->setContentSize(Size(300, 200));
    log->setFontSize(20);
    log->setMaxParagraphs(50);
    scene->addChild(log);
    for (int i = 0; i < 80; ++i)
        log->appendText("第" + std::to_string(i) + "句：一句很长很长的话，长得一行放不下了。");
    // Of the 80 paragraphs appended, the limit keeps 50.
    EXPECT_EQ(log->getParagraphCount(), 50u);
    EXPECT_TRUE(log->isAtEnd());
    // Wrapped to the width: each paragraph takes more than one line.
    Widget* last = log->getItem(49);
    EXPECT_LE(last->getContentSize().width, 300);
    // At font size 20 a single line would stay below 30, so this height shows that the text
    // wrapped.
    EXPECT_GT(last->getContentSize().height, 30);
    frame();
    EXPECT_LE(log->getDrawnChildCount(), 5u);
    // Scrolled back, new text leaves the view where it is.
    log->jumpToPercentVertical(50);
    // The height of the content's upper edge within the view: 1000 of content at y -400 gives 600.
    // The container's y alone would not do, since it depends on the content's height as well.
    auto fromTop = [&] {
        return log->getInnerContainerSize().height + log->getInnerContainerPosition().y;
    };
    const float before = fromTop();
    log->appendText("新的一句");
    EXPECT_FALSE(log->isAtEnd());
    EXPECT_FLOAT_EQ(fromTop(), before);
    // Empty text adds no paragraph, so there is no widget to return.
    EXPECT_EQ(log->appendText(""), nullptr);
}

TEST_F(ScrollViewDrawTest, LayoutsNameTheNewKinds) {
    Widget* root = LayoutReader::widgetFromJsonString(R"({ "root": { "kind": "Panel",
      "width": 400, "height": 300, "children": [
        { "kind": "PageView", "name": "pages", "width": 400, "height": 300,
          "children": [ { "kind": "Panel" }, { "kind": "Panel" } ] },
        { "kind": "LoadingBar", "name": "bar", "image": "red.png", "percent": 30,
          "direction": "right" },
        { "kind": "TextArea", "name": "log", "width": 300, "height": 100, "fontSize": 18 } ] } })");
    ASSERT_NE(root, nullptr) << LayoutReader::getLastError();
    // The cast gives null both when no widget has the name and when it is of another kind, so one
    // check covers both.
    auto* pages = dynamic_cast<PageView*>(seekWidgetByName(root, "pages"));
    ASSERT_NE(pages, nullptr);
    // The panels listed as children became pages.
    EXPECT_EQ(pages->getPages().size(), 2u);
    auto* bar = dynamic_cast<LoadingBar*>(seekWidgetByName(root, "bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 30);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getContentSize().width, 8);  // the picture's size
    EXPECT_NE(dynamic_cast<TextArea*>(seekWidgetByName(root, "log")), nullptr);
    // A page must be a layout; one child of another kind makes the whole document fail, not just
    // that page.
    EXPECT_EQ(LayoutReader::widgetFromJsonString(R"({ "root": { "kind": "PageView",
      "children": [ { "kind": "Text" } ] } })"),
              nullptr);
}

}  // namespace

namespace {

// A holder without size has an empty box at the bottom of the content, far from the view. Judging
// by that box alone would drop the picture it carries, so its children have to be taken into
// account.
TEST_F(ScrollViewDrawTest, AHolderWithoutSizeIsDrawnWhereverItsChildrenAre) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(400, 400));
    view->setInnerContainerSize(Size(400, 4000));
    scene->addChild(view);
    // A plain node at the container's origin, its picture far up the content.
    Node* holder = Node::create();
    ImageView* pic = ImageView::create("red.png");
    pic->setContentSize(Size(50, 50));
    pic->setPosition(Vec2(200, 3800));
    holder->addChild(pic);
    view->addChild(holder);
    // At the top, 4000 of content in a view of 400 is shifted down by 3600, which brings the
    // picture from y 3800 to 200, where the pixel is read.
    view->jumpToTop();
    frame();
    EXPECT_EQ(director()->readPixel(200.5f, 200.5f), kRed);
}

}  // namespace
