/*
 * Checks the node tree: child order, lookups, removal, transforms, and the order in which scenes
 * enter, exit and are destroyed. Probed nodes write each event with their name into a log, which
 * the tests compare as a whole. The director changes scenes only inside frame(), so the tests look
 * at the state both before and after that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "EngineTestSupport.h"

using namespace engine;

namespace {

// Points at the running test's log and is null outside a test, in which case a probe records
// nothing.
std::vector<std::string>* g_log = nullptr;

// A node (or scene) that logs its life on stage.
template <typename Base>
class Probed : public Base {
  public:
    static Probed* make(const std::string& name) {
        auto* p = new Probed();
        p->init();
        // The name must be set before the probe goes on stage, as each log entry reads it at the
        // time of the event.
        p->setName(name);
        p->autorelease();
        return p;
    }
    // This body runs before the base class is destroyed, so the name can still be read. It also
    // puts a parent's entry before those of children that are released by the base destructor.
    ~Probed() override { note("dtor"); }
    void onEnter() override {
        // The base class brings the children on stage first, so a child's entry comes before its
        // parent's. onExit() notes before calling the base, which gives the opposite order.
        Base::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Base::onEnterTransitionDidFinish();
        // Scenes leave this event out of the log, so only plain nodes show a finish entry.
        if (!std::is_base_of_v<Scene, Base>) note("finish");
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }

  private:
    void note(const char* what) {
        if (g_log) g_log->push_back(std::string(what) + " " + this->getName());
    }
};
using Probe = Probed<Node>;
using ProbeScene = Probed<Scene>;

class NodeTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        // Nodes destroyed during the base teardown may still write to the log, so the pointer is
        // cleared afterwards, but before the vector itself goes away.
        EngineTest::TearDown();
        g_log = nullptr;
    }
    std::vector<std::string> log;
};

std::vector<std::string> names(const Node* n) {
    std::vector<std::string> out;
    for (const Node* c : n->getChildren()) out.push_back(c->getName());
    return out;
}

}  // namespace

TEST_F(NodeTest, ChildrenOrderedByZThenArrival) {
    Node* root = Node::create();
    root->addChild(Probe::make("a"), 1);
    root->addChild(Probe::make("b"), 0);
    root->addChild(Probe::make("c"), 1);
    root->addChild(Probe::make("d"), -1);
    // The lower z comes first, and a and c, both at 1, keep the order in which they were added.
    EXPECT_EQ(names(root), (std::vector<std::string>{"d", "b", "a", "c"}));
    root->getChildByName("b")->setLocalZOrder(1);  // a new arrival among the z = 1 children
    EXPECT_EQ(names(root), (std::vector<std::string>{"d", "a", "c", "b"}));
}

TEST_F(NodeTest, LookupsAndRemoval) {
    Node* root = Node::create();
    Node* a = Probe::make("a");
    root->addChild(a, 0, 7);
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByName("a"), a);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(root->getChildByName(""), nullptr);
    EXPECT_EQ(a->getParent(), root);
    root->addChild(a);  // already has a parent: ignored
    EXPECT_EQ(root->getChildrenCount(), 1);
    a->removeFromParent();
    EXPECT_EQ(root->getChildrenCount(), 0);
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTest, RemovalWithCleanupStopsScheduledCallbacks) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    frame();
    Node* child = Node::create();
    scene->addChild(child);
    int calls = 0;
    // With an interval of 0 the callback runs once in each frame, so one frame makes one call.
    child->schedule([&](float) { ++calls; }, 0.0f, "tick");
    frame();
    EXPECT_EQ(calls, 1);
    // The extra reference keeps the child alive after its removal, so it can still be asked about
    // its schedule. The release at the end balances it.
    child->retain();
    child->removeFromParentAndCleanup(true);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(child->isScheduled("tick"));
    child->release();
}

TEST_F(NodeTest, ReplacedSceneLeavesBeforeTheNewOneEntersAtTheNextFrame) {
    ProbeScene* first = ProbeScene::make("first");
    first->addChild(Probe::make("child"));
    director()->runWithScene(first);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frame();
    EXPECT_EQ(director()->getRunningScene(), first);
    // The child enters before its scene, and the finish event follows once both have entered.
    EXPECT_EQ(log, (std::vector<std::string>{"enter child", "enter first", "finish child"}));
    log.clear();

    ProbeScene* second = ProbeScene::make("second");
    director()->replaceScene(second);
    EXPECT_EQ(director()->getRunningScene(), first);  // not before the next frame
    frame();
    EXPECT_EQ(director()->getRunningScene(), second);
    // The old scene exits and is destroyed completely before the new one enters, so two scenes are
    // never on stage together here.
    EXPECT_EQ(log, (std::vector<std::string>{"exit first", "exit child", "dtor first", "dtor child",
                                             "enter second"}));
}

TEST_F(NodeTest, ChildAddedToARunningParentEnters) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    frame();
    scene->addChild(Probe::make("late"));
    // No frame runs between adding the node and this check, so both events must happen within
    // addChild().
    EXPECT_EQ(log, (std::vector<std::string>{"enter late", "finish late"}));
}

TEST_F(NodeTest, WorldTransformHonoursAnchorScaleAndParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(20, 20);
    parent->addChild(child);
    Vec2 corner = child->convertToWorldSpace(Vec2(0, 0));
    // The child is 10 x 10 with its centre at (20, 20), so its corner is at (15, 15) in the
    // parent. Doubled and moved by (100, 50) this gives (130, 80).
    EXPECT_FLOAT_EQ(corner.x, 100 + 2 * 15);
    EXPECT_FLOAT_EQ(corner.y, 50 + 2 * 15);
    Vec2 back = child->convertToNodeSpace(corner);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    Rect box = child->getBoundingBox();
    // The bounding box is in the parent's coordinates, so the parent's scale is left out and the
    // box runs from 15 to 25.
    EXPECT_FLOAT_EQ(box.getMinX(), 15);
    EXPECT_FLOAT_EQ(box.getMaxY(), 25);
}

TEST_F(NodeTest, EndTearsTheSceneDownAtTheNextFrame) {
    director()->runWithScene(ProbeScene::make("only"));
    frame();
    // Drops the entry logged on entering, so only the events of the shutdown are compared.
    log.clear();
    director()->end();
    frame();
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"exit only", "dtor only"}));
}
