/*
 * Drives scenes, a touch layer and a list through frames and touches and checks what they report
 * back. Scenes come out of creation autoreleased, so one that is neither in a tree nor retained is
 * gone after a frame, and several tests depend on that. The fixture writes its layouts to a
 * directory of its own and makes it the only search path. Where touches go through the view, the
 * screen is first set to 1400 by 800, equal to the design size, so that touch and scene
 * coordinates agree.
 */
#include <android/LogCapture.h>
#include <unistd.h>

#include <cstdio>

#include "../support/ImageFiles.h"
#include "FrameTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/ui/ScrollView.h"
#include "frame/ListViewEx.h"
#include "frame/TouchLayer.h"

using engine::Director;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

class BaseSceneTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's files.
        dir = ::testing::TempDir() + "basescene_layouts_" + std::to_string(::getpid());
        // With -p an existing directory is no error, which matters because each test in the
        // process uses the same one.
        std::string cmd = "mkdir -p " + dir;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // The numbers are used below: the 640 wide root for centring, the button at (100, 100) as
        // the spot to touch.
        write("ok.ExportJson",
              R"({"root": {"kind": "Panel", "name": "root", "width": 640, "height": 800,
            "children": [{"kind": "Button", "name": "btn_ok", "x": 100, "y": 100, "width": 80, "height": 40},
                         {"kind": "ImageView", "name": "img", "touchEnabled": true}]}})");
        // Cut off inside the children array, so parsing has to fail.
        write("broken.ExportJson", R"({"root": {"kind": "Panel", "children": [)");
        engine::FileUtils::getInstance()->setSearchPaths({dir});
    }
    void TearDown() override {
        // FileUtils is shared, so the paths are put back for the tests that follow.
        engine::FileUtils::getInstance()->setSearchPaths({});
        FrameTest::TearDown();
    }
    void write(const std::string& name, const char* text) {
        FILE* f = std::fopen((dir + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }
    // Replaces the director's view. The design size stays 1400 by 800 and EXACT_FIT stretches each
    // axis to the frame, so only the frame's shape differs between screens. Call it before
    // anything that reads the screen size.
    void useScreen(float width, float height) {
        engine::GLView* view = engine::GLView::create("ZorOdari");
        view->setFrameSize(width, height);
        view->setDesignResolutionSize(1400, 800, engine::ResolutionPolicy::EXACT_FIT);
        director()->setOpenGLView(view);
    }
    std::string dir;
};

}  // namespace

TEST_F(BaseSceneTest, AfterVisitOnceForTheSceneAndItsDirectPanelsOnly) {
    RecordingScene* screen = RecordingScene::make("screen", &log);
    director()->runWithScene(screen);
    RecordingScene* panel = RecordingScene::make("panel", &log);
    RecordingScene* nested = RecordingScene::make("nested", &log);
    screen->addChild(panel, 10);
    panel->addChild(nested);
    EXPECT_EQ(screen->afterVisits, 0);
    // The first drawn frame reaches the scene and its direct panel. The nested panel is drawn too
    // but gets no call.
    frame();
    EXPECT_EQ(screen->afterVisits, 1);
    EXPECT_EQ(panel->afterVisits, 1);
    EXPECT_EQ(nested->afterVisits, 0);
    // The listener is dropped once it has fired, which is what keeps the call to a single one.
    EXPECT_EQ(screen->m_afterVisitListener, nullptr);
    EXPECT_NE(nested->m_afterVisitListener, nullptr);  // kept until it is destroyed

    RecordingScene* late = RecordingScene::make("late", &log);
    screen->addChild(late);  // created and added in the same frame: once, after the next one
    EXPECT_EQ(late->afterVisits, 0);
    // More frames than needed, to show that nobody is called a second time.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(screen->afterVisits, 1);
    EXPECT_EQ(panel->afterVisits, 1);
    EXPECT_EQ(late->afterVisits, 1);
    EXPECT_EQ(nested->afterVisits, 0);
}

TEST_F(BaseSceneTest, SceneNeverShownGetsNoAfterVisit) {
    director()->runWithScene(RecordingScene::make("shown", &log));
    RecordingScene* offstage = RecordingScene::make("offstage", &log);
    // Keeps the scene alive through the frames; otherwise it would be gone and the zero would
    // prove nothing.
    offstage->retain();
    frame();
    frame();
    EXPECT_EQ(offstage->afterVisits, 0);
    offstage->release();
}

TEST_F(BaseSceneTest, SceneDestroyedBeforeItsFirstFrameLeavesNoListener) {
    engine::EventDispatcher* events = director()->getEventDispatcher();
    size_t before = events->getListenerCount();
    RecordingScene* s = RecordingScene::make("brief", &log);
    // Creation alone registers one listener and one scene, before the scene is in any tree, so the
    // destructor has to take both back.
    EXPECT_EQ(events->getListenerCount(), before + 1);
    EXPECT_EQ(MsgDispatcher::getInstance()->getScenesCount(), 1);
    // From here on s dangles and must not be used.
    frame();  // the pool lets it go
    EXPECT_EQ(events->getListenerCount(), before);
    EXPECT_EQ(MsgDispatcher::getInstance()->getScenesCount(), 0);
    (void)s;
}

TEST_F(BaseSceneTest, SceneOutlivingTheDirectorGoesCleanly) {
    RecordingScene* s = RecordingScene::make("kept", &log);
    s->retain();
    // The scene's listener goes with the old director while the scene lives on.
    Director::destroyInstance();  // takes the listeners along
    // Counted before the release: the scene's destructor must not take a listener away from the
    // new dispatcher, which never had one of its own.
    size_t before = director()->getEventDispatcher()->getListenerCount();  // a fresh director
    s->release();
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), before);
}

TEST_F(BaseSceneTest, BackKeySlot) {
    RecordingScene* s = RecordingScene::make("s", &log);
    s->receiveKeyCode(4);
    EXPECT_EQ(s->backKeys, 1);
    // None of the other codes counts as back, so the count stays at 1.
    for (int code : {19, 20, 21, 22, 23, 66}) s->receiveKeyCode(code);
    EXPECT_EQ(s->backKeys, 1);
}

TEST_F(BaseSceneTest, NotifyGoesToTheTargetWhenThereIsOne) {
    RecordingScene* opener = RecordingScene::make("opener", &log);
    RecordingScene* dialog = RecordingScene::make("dialog", &log);
    // The qualified name runs the base version even if the class overrides it.
    dialog->BaseScene::notifyEvent(dialog, 212, 300);  // no target: nothing happens
    EXPECT_TRUE(opener->notified.empty());
    dialog->m_notifyTarget = opener;
    dialog->notifyEvent(dialog, 212, 301);
    // Only 301 arrived, with the dialog as sender; the 300 sent before there was a target is lost,
    // not kept for later.
    EXPECT_EQ(opener->notified, (std::vector<RecordingScene::Notice>{{dialog, 212, 301}}));
}

TEST_F(BaseSceneTest, ScaleToFitCentresOnSquarishScreensOnly) {
    struct Case {
        float frameW, frameH;
        bool center;
        float expectedX;
    };
    const Case cases[] = {
        {1024, 768, true, 380},  // 4:3, squarish: (1400 - 640) / 2
        {1024, 768, false, 0},
        {1920, 1080, true, 0},  // 16:9 keeps the layout position
        {1500, 1000, true, 0},  // exactly 1.5 is not below 1.5
    };
    for (const Case& c : cases) {
        // Has to come before the scene is scaled, because the frame's width to height ratio
        // decides: 1024 / 768 = 1.33 is below 1.5, 1920 / 1080 = 1.78 is not.
        useScreen(c.frameW, c.frameH);
        RecordingScene* s = RecordingScene::make("s", &log, "ok.ExportJson");
        ASSERT_NE(s, nullptr);
        s->scaleToFitScene(c.center);
        EXPECT_EQ(s->m_rootWidget->getPositionX(), c.expectedX) << c.frameW << "x" << c.frameH;
        EXPECT_EQ(s->m_rootWidget->getParent(), s);
        // One above the background's 0, so the layout is drawn over it.
        EXPECT_EQ(s->m_rootWidget->getLocalZOrder(), 1);
        EXPECT_EQ(s->relayouts, 1);
        // The scene was attached to nothing, so this frame lets it go before the next screen is
        // set.
        frame();
    }
    RecordingScene* bare = RecordingScene::make("bare", &log);
    bare->scaleToFitScene(true);  // no root: only the relayout
    EXPECT_EQ(bare->relayouts, 1);
}

TEST_F(BaseSceneTest, FullScreenBackgroundCoversTheVisibleAreaBehindEverything) {
    // The size of 200 by 100 is what the scale is worked out from.
    zorotest::writePngHeader(dir + "/bg.png", 200, 100);
    useScreen(1920, 1080);
    RecordingScene* s = RecordingScene::make("s", &log, "ok.ExportJson");
    ASSERT_NE(s, nullptr);
    engine::Sprite* bg = s->addFullScreenBackground("bg.png");
    ASSERT_NE(bg, nullptr);
    const engine::Size visible = director()->getVisibleSize();
    const Vec2 origin = director()->getVisibleOrigin();
    EXPECT_EQ(bg->getParent(), s);
    EXPECT_EQ(bg->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(bg->getPositionX(), origin.x + visible.width / 2);
    EXPECT_FLOAT_EQ(bg->getPositionY(), origin.y + visible.height / 2);
    // Each axis is scaled by itself: for a visible area of 1400 by 800 the factors would be 7 and
    // 8, so the picture is stretched, not cropped.
    EXPECT_FLOAT_EQ(bg->getScaleX() * 200, visible.width);
    EXPECT_FLOAT_EQ(bg->getScaleY() * 100, visible.height);
    const ssize_t children = s->getChildrenCount();
    // A missing picture and a null name both give null and leave the child count as it was.
    EXPECT_EQ(s->addFullScreenBackground("missing.png"), nullptr);
    EXPECT_EQ(s->addFullScreenBackground(nullptr), nullptr);
    EXPECT_EQ(s->getChildrenCount(), children);
    frame();
}

TEST_F(BaseSceneTest, MissingOrMalformedLayoutMakesCreateFail) {
    for (const char* layout : {"nothing.ExportJson", "broken.ExportJson"}) {
        // Made anew for each layout, so each failure has to log a line of its own.
        androidlog::ScopedCapture captured;
        EXPECT_EQ(RecordingScene::make("s", &log, layout), nullptr) << layout;
        EXPECT_FALSE(captured.lines().empty()) << layout;
        // A scene whose init failed must leave no entry behind in the dispatcher, which would
        // otherwise point to a deleted object.
        EXPECT_EQ(MsgDispatcher::getInstance()->getScenesCount(), 0);
    }
}

TEST_F(BaseSceneTest, WidgetHelpersIgnoreNullAndRouteTouches) {
    RecordingScene* s = RecordingScene::make("s", &log, "ok.ExportJson");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getNodeByName(nullptr), nullptr);
    EXPECT_EQ(s->getNodeByName("missing"), nullptr);
    engine::ui::Widget* img = s->getNodeByName("img");
    ASSERT_NE(img, nullptr);
    // Hiding also turns touch off and showing turns it on again, so an invisible image cannot
    // catch a touch.
    s->hideImage(img);
    EXPECT_FALSE(img->isVisible());
    EXPECT_FALSE(img->isTouchEnabled());
    s->showImage(img);
    EXPECT_TRUE(img->isVisible());
    EXPECT_TRUE(img->isTouchEnabled());
    s->hideImage(nullptr);
    s->showImage(nullptr);
    s->addBtnEventListener(nullptr);
    s->removeBtnEventListener(nullptr);
    // Without a touch layer there is nothing to register with: adding gives null, and removing or
    // clearing does nothing.
    EXPECT_EQ(s->addTouchEvent(img), nullptr);  // no touch layer
    s->remTouchEvent(img);
    s->clearAllTouchEvents();

    struct Router : RecordingScene {
        std::vector<std::pair<engine::Ref*, TouchType>> got;
        void onBtnEventCallBack(engine::Ref* sender, TouchType t) override {
            got.emplace_back(sender, t);
        }
    };
    // RecordingScene::make would build the base type, so the steps of creation are done by hand
    // here.
    auto* r = new Router();
    ASSERT_TRUE(r->init("ok.ExportJson"));
    r->autorelease();
    useScreen(1400, 800);
    director()->runWithScene(r);
    r->scaleToFitScene(false);
    frame();
    engine::ui::Widget* btn = r->getNodeByName("btn_ok");
    r->addBtnEventListener(btn);
    engine::GLView* view = director()->getOpenGLView();
    view->handleTouch(engine::EventTouch::EventCode::BEGAN, 1, Vec2(100, 100));
    view->handleTouch(engine::EventTouch::EventCode::ENDED, 1, Vec2(100, 100));
    r->removeBtnEventListener(btn);
    // The same touch once more under a new id: with the listener removed it must add nothing to
    // the two entries.
    view->handleTouch(engine::EventTouch::EventCode::BEGAN, 2, Vec2(100, 100));
    view->handleTouch(engine::EventTouch::EventCode::ENDED, 2, Vec2(100, 100));
    EXPECT_EQ(r->got, (std::vector<std::pair<engine::Ref*, TouchType>>{{btn, TouchType::BEGAN},
                                                                       {btn, TouchType::ENDED}}));
}

TEST_F(BaseSceneTest, TouchLayerAsksTheSceneForTheLastRegisteredNodeHit) {
    struct Toucher : RecordingScene {
        std::vector<std::string> got;
        // What onTouchBegan returns, so the test can see whether the layer passes the scene's
        // answer on.
        bool answer = true;
        bool onTouchBegan(engine::Node* n) override {
            got.push_back("began " + n->getName());
            return answer;
        }
        void onTouchEnded(engine::Node* n) override { got.push_back("ended " + n->getName()); }
    };
    auto* scene = new Toucher();
    ASSERT_TRUE(scene->init(nullptr));
    scene->autorelease();
    director()->runWithScene(scene);
    frame();
    TouchLayer* layer = TouchLayer::create();
    layer->setTouchScene(scene);
    scene->addChild(layer);
    auto box = [&](const std::string& name, float x) {
        engine::Node* n = engine::Node::create();
        n->setName(name);
        n->setContentSize(engine::Size(100, 100));
        n->setPosition(x, 0);
        layer->addChild(n);
        return n;
    };
    engine::Node* a = box("a", 0);
    engine::Node* b = box("b", 50);  // overlaps a from x = 50 to 100
    engine::Touch t(1, Vec2(75, 50));
    EXPECT_FALSE(layer->touchBegan(&t, nullptr));  // nothing registered
    layer->addTouchEvent(b);
    layer->addTouchEvent(a);
    // The list goes from b to b, a and then to a, b: adding a node again moves it and makes no
    // duplicate.
    layer->addTouchEvent(b);  // moves b to the end again
    EXPECT_EQ(layer->getTouchNodes(), (std::vector<engine::Node*>{a, b}));
    // x = 75 lies in both boxes. The search runs from the end of the list, so b is hit and a is
    // not asked.
    EXPECT_TRUE(layer->touchBegan(&t, nullptr));
    layer->touchEnded(&t, nullptr);
    scene->answer = false;
    // x = 25 is left of b, so a is hit, and the scene's false comes back as the layer's answer.
    engine::Touch onlyA(2, Vec2(25, 50));
    EXPECT_FALSE(layer->touchBegan(&onlyA, nullptr));
    engine::Touch miss(3, Vec2(500, 50));
    EXPECT_TRUE(layer->touchBegan(&miss, nullptr));  // a list but no hit
    EXPECT_EQ(scene->got, (std::vector<std::string>{"began b", "ended b", "began a"}));
}

TEST_F(BaseSceneTest, ListViewExReportsDraggingPastEitherEnd) {
    RecordingScene* screen = RecordingScene::make("screen", &log);
    useScreen(1400, 800);
    director()->runWithScene(screen);
    frame();
    ListViewEx* list = ListViewEx::create();
    list->setContentSize(engine::Size(200, 100));
    list->setPosition(0, 0);
    // Five items of 40 make 200 of content in a view of 100, so there is something to scroll.
    for (int i = 0; i < 5; ++i) {
        engine::ui::Widget* item = engine::ui::Widget::create();
        item->setContentSize(engine::Size(200, 40));
        list->pushBackCustomItem(item);
    }
    screen->addChild(list);
    std::vector<std::pair<int, float>> reports;
    list->addEventListenerScrollViewEx(
        screen, [&](engine::Ref*, int type, float d) { reports.emplace_back(type, d); });
    EXPECT_EQ(list->getFirstItem(), list->getItem(0));
    EXPECT_EQ(list->getLastItem(), list->getItem(4));
    // The container (200 high) shows its top: y = 100 - 200. Dragging down 30 pulls the top
    // of the content below the top edge.
    engine::GLView* view = director()->getOpenGLView();
    view->handleTouch(engine::EventTouch::EventCode::BEGAN, 1, Vec2(50, 50));
    // The container goes from y = -100 to -130 and its top from 100 to 70, which is 30 inside the
    // view: report {0, 30}.
    view->handleTouch(engine::EventTouch::EventCode::MOVED, 1, Vec2(50, 20));
    EXPECT_TRUE(list->isDraggingEx());
    view->handleTouch(engine::EventTouch::EventCode::ENDED, 1, Vec2(50, 20));
    EXPECT_FALSE(list->isDraggingEx());
    EXPECT_EQ(list->getInnerContainerPosition().y, -100);  // back within bounds
    // Dragging up 130 lifts the bottom of the content 30 above the bottom edge.
    view->handleTouch(engine::EventTouch::EventCode::BEGAN, 2, Vec2(50, 10));
    view->handleTouch(engine::EventTouch::EventCode::MOVED, 2, Vec2(50, 70));
    // From -100 the two moves lead to -40, still within bounds, and then to 30, so only the second
    // leaves a gap at the bottom: report {1, 30}.
    view->handleTouch(engine::EventTouch::EventCode::MOVED, 2, Vec2(50, 140));
    view->handleTouch(engine::EventTouch::EventCode::ENDED, 2, Vec2(50, 140));
    EXPECT_EQ(reports, (std::vector<std::pair<int, float>>{{0, 30}, {1, 30}}));
}
