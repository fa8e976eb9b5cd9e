/*
 * Drives the engine's event dispatcher through whole frames and through the view's key and touch
 * entry points, and checks which listeners run and in what order. Several tests let their
 * listeners append names to one list in the fixture and compare the whole list at the end, so a
 * missing, extra or misplaced call fails alike. The dispatcher is reached through the director,
 * which the base fixture replaces around each test, so listener counts start afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

class EventDispatcherTest : public EngineTest {
  protected:
    EventDispatcher* events() { return director()->getEventDispatcher(); }
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(EventDispatcherTest, AfterVisitCarriesTheRunningSceneOncePerDrawnFrame) {
    std::vector<void*> seen;
    events()->addCustomEventListener(Director::EVENT_AFTER_VISIT,
                                     [&](EventCustom* e) { seen.push_back(e->getUserData()); });
    frame();  // nothing to draw yet
    EXPECT_TRUE(seen.empty());
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    frame();
    frame();
    EXPECT_EQ(seen, (std::vector<void*>{scene, scene}));
    // Two frames were drawn with the scene running, so the list holds two entries; a third would
    // mean that a stopped director still visits its scene.
    director()->stopAnimation();  // in the background nothing is drawn
    frame();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringADispatchIsNotCalled) {
    // Declared ahead of the lambda that captures it by reference. It is still null when that
    // lambda is built and is filled in before the first dispatch; a capture by value would keep
    // the null.
    EventListenerCustom* second = nullptr;
    EventListenerCustom* first = events()->addCustomEventListener("e", [&](EventCustom*) {
        calls.push_back("first");
        events()->removeEventListener(second);
        events()->removeEventListener(first);  // itself, too
    });
    second =
        events()->addCustomEventListener("e", [&](EventCustom*) { calls.push_back("second"); });
    events()->addCustomEventListener("e", [&](EventCustom*) { calls.push_back("third"); });
    events()->addCustomEventListener("other", [&](EventCustom*) { calls.push_back("other"); });
    // The first dispatch runs "first", which removes "second" before its turn, and still reaches
    // "third". The second dispatch finds "third" alone under this name.
    events()->dispatchCustomEvent("e");
    events()->dispatchCustomEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
    // "third" and "other" remain: a listener counts even if its event was never sent.
    EXPECT_EQ(events()->getListenerCount(), 2u);
}

TEST_F(EventDispatcherTest, KeyboardListenersRunByFixedPriority) {
    auto add = [&](int priority, const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        // The name is copied because the listener runs after add() has returned.
        l->onKeyReleased = [&, name](EventKeyboard::KeyCode code, Event*) {
            if (code == EventKeyboard::KeyCode::KEY_BACK) calls.push_back(name);
        };
        events()->addEventListenerWithFixedPriority(l, priority);
    };
    // Added out of order, so that order of arrival cannot pass for priority: -3, -1, 5 is
    // expected.
    add(5, "late");
    add(-1, "controller");
    add(-3, "early");
    director()->setOpenGLView(GLView::create("test"));
    director()->getOpenGLView()->handleKey(EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "controller", "late"}));
}

TEST_F(EventDispatcherTest, TouchGoesToTheFrontMostWidgetAndFollowsItsClaim) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    director()->setOpenGLView(GLView::create("test"));
    frame();
    auto make = [&](const std::string& name, int z) {
        ui::Widget* w = ui::Widget::create();
        w->setName(name);
        w->setContentSize(Size(100, 100));
        w->setPosition(100, 100);
        w->setTouchEnabled(true);
        w->addTouchEventListener([&, name](Ref*, ui::Widget::TouchEventType t) {
            // Indexed by the enum's value, so the words must stay in the order of TouchEventType.
            static const char* phase[] = {"began", "moved", "ended", "cancelled"};
            calls.push_back(name + " " + phase[static_cast<int>(t)]);
        });
        scene->addChild(w, z);
        return w;
    };
    // Both widgets have the same place and size, so only z order and arrival tell them apart.
    make("back", 0);
    ui::Widget* front = make("front", 1);
    GLView* view = director()->getOpenGLView();
    view->handleTouch(EventTouch::EventCode::BEGAN, 1, Vec2(100, 100));
    view->handleTouch(EventTouch::EventCode::MOVED, 1, Vec2(110, 100));
    view->handleTouch(EventTouch::EventCode::ENDED, 1, Vec2(110, 100));
    front->setVisible(false);  // a hidden widget takes no touch
    view->handleTouch(EventTouch::EventCode::BEGAN, 2, Vec2(100, 100));
    // Touch 2 began on "back" and ends far from it without a move between, which gives "cancelled"
    // and not "ended".
    view->handleTouch(EventTouch::EventCode::ENDED, 2, Vec2(300, 300));  // released outside
    view->handleTouch(EventTouch::EventCode::BEGAN, 3, Vec2(500, 500));  // misses both
    view->handleTouch(EventTouch::EventCode::ENDED, 3, Vec2(500, 500));
    EXPECT_EQ(calls, (std::vector<std::string>{"front began", "front moved", "front ended",
                                               "back began", "back cancelled"}));
}

TEST_F(EventDispatcherTest, DestroyedNodeTakesItsListenersAlong) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    frame();
    ui::Widget* w = ui::Widget::create();
    w->setTouchEnabled(true);
    scene->addChild(w);
    EXPECT_EQ(events()->getListenerCount(), 1u);
    w->removeFromParent();
    frame();
    EXPECT_EQ(events()->getListenerCount(), 0u);
}
