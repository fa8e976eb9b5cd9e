/*
 * Sends touches to widgets and checks the events, selection, scroll positions and text that
 * follow. The fixture sets up a window and a running scene, and touches enter through the view as
 * they would from a device. Listeners write into local logs, which the tests compare as whole
 * sequences, so a missing, extra or misplaced event fails. Animated scrolling moves only when a
 * test runs frames, so its end can be checked to the exact frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::ui;
using Type = Widget::TouchEventType;

namespace {

class WidgetTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GLView* view = GLView::create("test");
        view->setFrameSize(1400, 800);
        // Design and window size are the same, so the points passed to touch are also scene
        // coordinates.
        view->setDesignResolutionSize(1400, 800, ResolutionPolicy::SHOW_ALL);
        director()->setOpenGLView(view);
        scene = Scene::create();
        director()->runWithScene(scene);
        frame(0);
    }
    void touch(EventTouch::EventCode code, Vec2 p, int id = 1) {
        director()->getOpenGLView()->handleTouch(code, id, p);
    }
    // No frame runs between press and release, so the listeners must be called during the touch
    // itself.
    void tap(Vec2 p) {
        touch(EventTouch::EventCode::BEGAN, p);
        touch(EventTouch::EventCode::ENDED, p);
    }
    // A vertical list of `n` 200 x 50 items (button "item<i>" inside each), 200 x 120 on show,
    // at (100, 100).
    ListView* makeList(int n, std::vector<std::string>& log) {
        ListView* list = ListView::create();
        list->setContentSize(Size(200, 120));
        list->setPosition(100, 100);
        for (int i = 0; i < n; ++i) {
            Layout* row = Layout::create();
            row->setContentSize(Size(200, 50));
            row->setName("row" + std::to_string(i));
            Button* b = Button::create("btn.png");
            b->setName("item" + std::to_string(i));
            b->setContentSize(Size(180, 40));
            // The centre of its 200 x 50 row, leaving a margin of 5 above and below the button and
            // 10 at each side.
            b->setPosition(100, 25);
            b->addTouchEventListener([&log](Ref* s, Type t) {
                // Logs only completed taps, by the name of the sender, and cancelled presses.
                // Began and moved events leave no trace, so a plain tap gives one entry.
                if (t == Type::ENDED) log.push_back(static_cast<Widget*>(s)->getName());
                if (t == Type::CANCELED) log.push_back("cancel");
            });
            row->addChild(b);
            list->pushBackCustomItem(row);
        }
        scene->addChild(list);
        return list;
    }
    Scene* scene = nullptr;
};

TEST_F(WidgetTest, TapOnAButtonInsideAScrolledListHitsTheRightItem) {
    std::vector<std::string> log;
    ListView* list = makeList(10, log);
    // Top shown: item0 spans y 170..220 on screen.
    tap(Vec2(200, 195));
    // The 10 rows make 500 units of content in a 120 high view, so hit testing has to add the
    // scroll offset to find the row.
    EXPECT_EQ(log, std::vector<std::string>{"item0"});
    EXPECT_EQ(list->getCurSelectedIndex(), 0);

    // Scrolled to the bottom: the last three items show; item9 at the bottom (100..150).
    list->jumpToBottom();
    log.clear();
    tap(Vec2(200, 125));
    tap(Vec2(200, 175));
    // At the bottom, item9 covers y = 100 to 150 and item8 150 to 200, so taps at 125 and 175 hit
    // them in that order. The last tap decides the selected index.
    EXPECT_EQ(log, (std::vector<std::string>{"item9", "item8"}));
    EXPECT_EQ(list->getCurSelectedIndex(), 8);

    // Below the list's clipping rectangle nothing is hit, though item rows lie there.
    list->jumpToTop();
    log.clear();
    // Back at the top, item2's row spans y = 70 to 120, so this point is inside its button but
    // under the list's lower edge at 100.
    tap(Vec2(200, 80));
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, DraggingTheListScrollsAndCancelsThePressedButton) {
    std::vector<std::string> log;
    ListView* list = makeList(10, log);
    float y0 = list->getInnerContainerPosition().y;
    touch(EventTouch::EventCode::BEGAN, Vec2(200, 195));
    touch(EventTouch::EventCode::MOVED, Vec2(200, 215));
    touch(EventTouch::EventCode::MOVED, Vec2(200, 255));
    touch(EventTouch::EventCode::ENDED, Vec2(200, 255));
    // The content follows the finger by the full 215 - 195 = 20 and 255 - 215 = 40; no part is
    // lost to recognising the drag.
    EXPECT_EQ(list->getInnerContainerPosition().y, y0 + 60);
    // The press on item0 ends in one cancel and no tap, although the finger was lifted.
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});
}

TEST_F(WidgetTest, DisabledOrHiddenButtonsSendNothing) {
    int events = 0;
    Button* b = Button::create("n.png", "p.png", "d.png");
    b->setContentSize(Size(100, 50));
    b->setPosition(700, 400);
    b->addTouchEventListener([&](Ref*, Type) { ++events; });
    scene->addChild(b);

    // Each switch is turned off alone and back on before the next, so every tap tests just one
    // reason for being ignored.
    b->setEnabled(false);
    tap(Vec2(700, 400));
    b->setEnabled(true);
    b->setTouchEnabled(false);
    tap(Vec2(700, 400));
    b->setTouchEnabled(true);
    b->setVisible(false);
    tap(Vec2(700, 400));
    EXPECT_EQ(events, 0);

    b->setVisible(true);
    tap(Vec2(700, 400));
    // The count is still running from zero, so the two come from this last tap alone.
    EXPECT_EQ(events, 2);  // began, ended

    // Bright picks the picture; pressed while the finger is down.
    EXPECT_EQ(b->getCurrentTexture(), "n.png");
    touch(EventTouch::EventCode::BEGAN, Vec2(700, 400));
    EXPECT_EQ(b->getCurrentTexture(), "p.png");
    touch(EventTouch::EventCode::ENDED, Vec2(700, 400));
    b->setBright(false);
    EXPECT_EQ(b->getCurrentTexture(), "d.png");
}

TEST_F(WidgetTest, ListSelectionAndScrollEvents) {
    std::vector<std::string> log;
    ListView* list = makeList(10, log);
    std::vector<std::string> events;
    // Appends the selected index to each event, which shows that the selection is already updated
    // when the start event arrives.
    list->addEventListener([&](Ref*, ListView::EventType t) {
        events.push_back(t == ListView::EventType::ON_SELECTED_ITEM_START ? "start" : "end");
        events.back() += std::to_string(list->getCurSelectedIndex());
    });
    // A second listener of another event type. It must not replace the first, as both kinds are
    // expected from the same list.
    list->addEventListener([&](Ref*, ScrollView::EventType t) {
        if (t == ScrollView::EventType::SCROLL_TO_BOTTOM) events.push_back("bottom");
        if (t == ScrollView::EventType::SCROLL_TO_TOP) events.push_back("top");
        if (t == ScrollView::EventType::AUTOSCROLL_ENDED) events.push_back("auto end");
    });
    tap(Vec2(200, 145));  // item1: 120..170
    EXPECT_EQ(events, (std::vector<std::string>{"start1", "end1"}));

    // An animated scroll ends exactly after its time, at the percent asked for.
    events.clear();
    list->scrollToPercentVertical(50, 0.5f, true);
    // At 60 frames a second, half a second is 30 frames: after 29 the scroll is still running and
    // the next one ends it.
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_TRUE(list->isAutoScrolling());
    frame();
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 50);
    EXPECT_EQ(events, std::vector<std::string>{"auto end"});

    events.clear();
    list->scrollToBottom(0.3f, false);
    // 0.3 seconds is 18 frames. The content then sits at y = 0, its bottom, and reaching the
    // bottom is reported before the end of the scroll.
    for (int i = 0; i < 18; ++i) frame();
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"bottom", "auto end"}));
    list->jumpToPercentVertical(0);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0);

    list->setCurSelectedIndex(4);
    EXPECT_EQ(list->getCurSelectedIndex(), 4);
    list->setCurSelectedIndex(10);  // out of range: kept
    EXPECT_EQ(list->getCurSelectedIndex(), 4);
    list->removeItem(3);
    EXPECT_EQ(list->getItems().size(), 9u);
    // Removing row3 moves the later rows down by one, so index 3 is now row4.
    EXPECT_EQ(list->getItem(3)->getName(), "row4");
    list->insertCustomItem(Layout::create(), 0);
    // The new row at the front pushes row0 from index 0 to 1.
    EXPECT_EQ(list->getIndex(seekWidgetByName(list, "row0")), 1);
}

TEST_F(WidgetTest, AListTakenOffAndPutBackStillScrolls) {
    std::vector<std::string> log;
    ListView* list = makeList(10, log);
    // Holds a reference while the list has no parent; without it, leaving the scene could free the
    // list. It is released once the scene holds the list again.
    list->retain();
    list->removeFromParent();  // with clean-up
    scene->addChild(list);
    list->release();
    // Removing with clean-up may stop what a node has scheduled, so the list must be able to start
    // a scroll again: 0.1 seconds is 6 frames.
    list->scrollToBottom(0.1f, false);
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
}

TEST_F(WidgetTest, InertiaGlidesOnAfterAFastDrag) {
    std::vector<std::string> log;
    // Twenty rows are 1000 units high, which leaves 880 to scroll and so plenty of room to glide.
    ListView* list = makeList(20, log);
    list->setInertiaScrollEnabled(true);
    float y0 = list->getInnerContainerPosition().y;
    touch(EventTouch::EventCode::BEGAN, Vec2(150, 120));
    // The frames between the touches let time pass, so the drag of 40 units has a speed to carry
    // on with.
    frame();
    touch(EventTouch::EventCode::MOVED, Vec2(150, 160));
    frame();
    touch(EventTouch::EventCode::ENDED, Vec2(150, 160));
    // Lifting the finger moves nothing by itself; the glide comes with the frames that follow.
    EXPECT_EQ(list->getInnerContainerPosition().y, y0 + 40);
    for (int i = 0; i < 60; ++i) frame();
    float y1 = list->getInnerContainerPosition().y;
    EXPECT_GT(y1, y0 + 40);
    // 0 is the bottom of the content, and the glide must not go past it.
    EXPECT_LE(y1, 0);
}

// Clones a panel with a button and a list inside, then checks that the copy is a separate tree
// with the same settings and a working listener.
TEST_F(WidgetTest, CloneKeepsNamesTagsListenersAndItems) {
    int hits = 0;
    Layout* panel = Layout::create();
    panel->setName("panel");
    panel->setContentSize(Size(300, 200));
    panel->setBackGroundImage("bg.png");
    Button* b = Button::create("a.png", "b.png", "");
    b->setName("btn");
    b->setTag(42);
    b->setTitleText("开始");
    b->setContentSize(Size(100, 40));
    b->setPosition(150, 100);
    // Bright affects the picture only, so the copy must be dull and yet take touches, as checked
    // below.
    b->setBright(false);
    b->addTouchEventListener([&](Ref* sender, Type t) {
        if (t == Type::ENDED) hits += static_cast<Widget*>(sender)->getTag();
    });
    panel->addChild(b);
    ListView* list = ListView::create();
    list->setName("list");
    Text* t = Text::create("x", "", 24);
    t->setName("t");
    list->pushBackCustomItem(t);
    panel->addChild(list);

    auto* copy = dynamic_cast<Layout*>(panel->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "panel");
    EXPECT_EQ(copy->getBackGroundImage(), "bg.png");
    auto* cb = dynamic_cast<Button*>(seekWidgetByName(copy, "btn"));
    ASSERT_NE(cb, nullptr);
    // The names are equal, so only the pointers show that the copy has a button of its own.
    EXPECT_NE(cb, b);
    EXPECT_EQ(seekWidgetByTag(copy, 42), cb);
    EXPECT_EQ(cb->getTitleText(), "开始");
    EXPECT_EQ(cb->getPressedTexture(), "b.png");
    EXPECT_FALSE(cb->isBright());
    EXPECT_TRUE(cb->isTouchEnabled());
    auto* clist = dynamic_cast<ListView*>(seekWidgetByName(copy, "list"));
    ASSERT_NE(clist, nullptr);
    ASSERT_EQ(clist->getItems().size(), 1u);
    EXPECT_EQ(clist->getItem(0)->getName(), "t");

    // The copy's listener is the model's, and reports the copy as sender.
    copy->setPosition(500, 0);
    scene->addChild(copy);
    // Only the copy is in the scene. Its button is at 500 + 150 = 650 across and 100 up.
    tap(Vec2(650, 100));
    // One finished tap adds the tag once: 0 would mean the listener was not copied, and 84 that it
    // ran twice.
    EXPECT_EQ(hits, 42);
}

TEST_F(WidgetTest, CheckBoxTurnsAndTellsTextFieldTakesTypedText) {
    CheckBox* box = CheckBox::create("off.png", "on.png");
    box->setContentSize(Size(40, 40));
    box->setPosition(100, 100);
    scene->addChild(box);
    std::vector<CheckBox::EventType> got;
    box->addEventListener([&](Ref*, CheckBox::EventType t) { got.push_back(t); });
    tap(Vec2(100, 100));
    tap(Vec2(100, 100));
    box->setSelected(true);  // from code: no event
    EXPECT_EQ(got, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED,
                                                     CheckBox::EventType::UNSELECTED}));
    EXPECT_TRUE(box->isSelected());

    TextField* field = TextField::create("输入", "", 24);
    field->setContentSize(Size(300, 40));
    field->setPosition(700, 300);
    field->setMaxLengthEnabled(true);
    field->setMaxLength(5);
    scene->addChild(field);
    std::vector<TextField::EventType> fe;
    field->addEventListener([&](Ref*, TextField::EventType t) { fe.push_back(t); });
    tap(Vec2(700, 300));
    EXPECT_TRUE(field->getAttachWithIME());
    // Four characters but eight bytes in UTF-8, which shows that the limit of 5 counts characters.
    field->insertText("你好ab");
    field->insertText("cd");  // one more fits
    // Text over the limit is cut to what fits, so "c" is kept and "d" dropped; the insertion is
    // not refused as a whole.
    EXPECT_EQ(field->getString(), "你好abc");
    EXPECT_EQ(field->getStringLength(), 5);
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "你好ab");
    field->didNotSelectSelf();
    EXPECT_FALSE(field->getAttachWithIME());
    using FE = TextField::EventType;
    // Each insertText call gives one event however many characters it brings, including the one
    // that was cut short.
    EXPECT_EQ(fe, (std::vector<FE>{FE::ATTACH_WITH_IME, FE::INSERT_TEXT, FE::INSERT_TEXT,
                                   FE::DELETE_BACKWARD, FE::DETACH_WITH_IME}));
}

TEST_F(WidgetTest, PositionPercentAndWorldPosition) {
    Layout* panel = Layout::create();
    panel->setContentSize(Size(600, 400));
    panel->setPosition(100, 50);
    scene->addChild(panel);
    Widget* w = Widget::create();
    panel->addChild(w);
    w->setPosition(150, 100);
    // The percent is worked out from the parent's size: 150 / 600 and 100 / 400 are both 0.25.
    // Setting it goes the other way: 0.5 * 600 and 0.75 * 400 are both 300.
    EXPECT_EQ(w->getPositionPercent(), Vec2(0.25f, 0.25f));
    w->setPositionPercent(Vec2(0.5f, 0.75f));
    EXPECT_EQ(w->getPosition(), Vec2(300, 300));
    // The panel's own position is added: 100 + 300 and 50 + 300.
    EXPECT_EQ(w->getWorldPosition(), Vec2(400, 350));

    TextAtlas* digits = TextAtlas::create("05", "num.png", 20, 30, "0");
    // Two characters in cells 20 wide and 30 high give 40 x 30.
    EXPECT_EQ(digits->getContentSize(), Size(40, 30));
    EXPECT_EQ(digits->glyphIndex('5'), 5);
    // '/' comes just before the first character '0', so it has no cell; -1 here means no glyph.
    EXPECT_EQ(digits->glyphIndex('/'), -1);
}

}  // namespace
