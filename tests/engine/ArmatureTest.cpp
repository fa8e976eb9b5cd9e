#include <android/LogCapture.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Armature.h"
#include "engine/SceneReader.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

// One armature "flag": a pole and a cloth under it, three movements.
const char* kDescription = R"({ "armatures": [ { "name": "flag", "fps": 60,
  "bones": [
    { "name": "pole", "x": 0, "y": 0, "displays": [ { "frame": "pole.png" } ] },
    { "name": "cloth", "parent": "pole", "x": 10, "y": 50,
      "displays": [ { "frame": "red.png" }, { "frame": "black.png" } ] } ],
  "movements": [
    { "name": "wave", "duration": 30, "loop": false,
      "bones": { "cloth": [ { "frame": 0, "x": 10 }, { "frame": 30, "x": 40 } ],
                 "pole": [ { "frame": 0, "opacity": 255, "tween": false }, { "frame": 20, "opacity": 0 } ] },
      "events": [ { "frame": 12, "bone": "cloth", "name": "showArrow" } ] },
    { "name": "spin", "duration": 30, "loop": true,
      "bones": { "cloth": [ { "frame": 0, "display": 0 }, { "frame": 15, "display": 1 } ] },
      "events": [ { "frame": 0, "bone": "pole", "name": "round" } ] },
    { "name": "count", "duration": 270 } ] } ] })";

class ArmatureTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFromJson(kDescription, "flag"));
        scene = Scene::create();
        director()->runWithScene(scene);
        frame(0);
        flag = Armature::create("flag");
        scene->addChild(flag);
        flag->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType t, const std::string& id) {
                const char* names[] = {"start", "complete", "loop"};
                events.push_back(std::string(names[static_cast<int>(t)]) + " " + id + " @" +
                                 std::to_string(frames));
            });
        flag->getAnimation()->setFrameEventCallFunc(
            [this](Bone* bone, const std::string& name, int origin, int) {
                events.push_back(name + " " + (bone ? bone->getName() : "-") + " " +
                                 std::to_string(origin) + " @" + std::to_string(frames));
            });
    }
    void TearDown() override {
        EngineTest::TearDown();
        ArmatureDataManager::destroyInstance();
        SceneReader::destroyInstance();
    }
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            ++frames;
            frame();
        }
    }
    Scene* scene = nullptr;
    Armature* flag = nullptr;
    std::vector<std::string> events;
    int frames = 0;
};

TEST_F(ArmatureTest, EventsFireOnTheirFrames) {
    struct Case {
        const char* movement;
        int loop;
        int steps;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"wave", -1, 40, {"start wave @1", "showArrow cloth 12 @12", "complete wave @30"}},
        {"spin",
         -1,
         61,
         {"start spin @1", "round pole 0 @1", "loop spin @30", "round pole 0 @30", "loop spin @60",
          "round pole 0 @60"}},
        {"wave", 1, 31, {"start wave @1", "showArrow cloth 12 @12", "loop wave @30"}},
        {"spin", 0, 45, {"start spin @1", "round pole 0 @1", "complete spin @30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement);
        events.clear();
        frames = 0;
        flag->getAnimation()->play(c.movement, -1, c.loop);
        step(c.steps);
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(ArmatureTest, KeyframesTweenAndSwitchDisplays) {
    Bone* cloth = flag->getBone("cloth");
    Bone* pole = flag->getBone("pole");
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->getParentBone(), pole);
    flag->getAnimation()->play("wave");
    step(15);
    EXPECT_FLOAT_EQ(cloth->getPositionX(), 25);
    EXPECT_EQ(pole->getOpacity(), 255);  // no tween towards the next key
    step(5);
    EXPECT_EQ(pole->getOpacity(), 0);
    step(10);
    EXPECT_FLOAT_EQ(cloth->getPositionX(), 40);
    EXPECT_TRUE(flag->getAnimation()->isComplete());
    step(5);
    EXPECT_FLOAT_EQ(cloth->getPositionX(), 40);  // holds the last frame

    flag->getAnimation()->play("spin");
    EXPECT_EQ(cloth->getCurrentDisplayIndex(), 0);
    step(15);
    EXPECT_EQ(cloth->getCurrentDisplayIndex(), 1);
    EXPECT_EQ(cloth->getDisplayRenderNode()->getName(), "black.png");
}

TEST_F(ArmatureTest, GotoAndPlayOrPauseAndStop) {
    ArmatureAnimation* anim = flag->getAnimation();
    anim->playWithIndex(2);  // "count", 270 frames
    anim->gotoAndPlay(240);
    step(29);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(anim->getCurrentFrameIndex(), 269);
    step(1);
    EXPECT_EQ(events.back(), "complete count @30");

    anim->play("wave", -1, 0);
    anim->gotoAndPause(0);
    step(20);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
    EXPECT_FLOAT_EQ(flag->getBone("cloth")->getPositionX(), 10);
    anim->resume();
    step(3);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 3);
    anim->stop();
    step(3);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 3);
    EXPECT_EQ(anim->getMovementCount(), 3);
    EXPECT_TRUE(anim->hasMovement("spin"));
}

TEST_F(ArmatureTest, CallbacksMayReplayOrRemoveTheArmature) {
    int completes = 0;
    flag->getAnimation()->setMovementEventCallFunc(
        [&](Armature* a, MovementEventType t, const std::string&) {
            if (t != MovementEventType::COMPLETE) return;
            if (++completes == 1)
                a->getAnimation()->play("wave");  // once more
            else
                a->removeFromParent();
        });
    flag->retain();
    flag->getAnimation()->play("wave");
    step(30);
    EXPECT_EQ(completes, 1);
    step(30);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(flag->getParent(), nullptr);
    step(5);
    EXPECT_EQ(completes, 2);  // off stage: no longer stepped
    flag->release();
}

TEST_F(ArmatureTest, BonesTakeNodesAsDisplaysAndNewBonesGoUnderTheirParent) {
    ui::Widget* card = ui::Widget::create();
    card->setName("card");
    Bone* self = Bone::create("self");
    self->setPosition(-283, -70);
    self->addDisplay(card, 0);
    self->changeDisplayWithIndex(0, true);
    self->setIgnoreMovementBoneData(true);
    self->setLocalZOrder(3);
    flag->addBone(self, "cloth");
    EXPECT_EQ(flag->getBone("self"), self);
    EXPECT_EQ(self->getParentBone(), flag->getBone("cloth"));
    EXPECT_EQ(self->getDisplayRenderNode(), card);
    EXPECT_EQ(card->getParent(), self);

    // Replacing display 0 while it shows puts the new node on show.
    Node* other = Node::create();
    self->addDisplay(other, 0);
    EXPECT_EQ(self->getDisplayRenderNode(), other);
    EXPECT_EQ(card->getParent(), nullptr);
    flag->getAnimation()->play("wave");
    step(30);
    EXPECT_EQ(self->getPosition(), Vec2(-283, -70));

    flag->removeBone(self);
    EXPECT_EQ(flag->getBone("self"), nullptr);
}

TEST_F(ArmatureTest, DataManagerRegistersPurgesAndUnknownNamesGiveEmptyArmatures) {
    Armature* empty = Armature::create("nothing");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getBoneDic().empty());
    empty->getAnimation()->play("any");
    empty->getAnimation()->playWithIndex(0);
    EXPECT_FALSE(empty->getAnimation()->isPlaying());

    // An armature keeps its data when the manager forgets it.
    flag->getAnimation()->play("spin");
    ArmatureDataManager::destroyInstance();
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("flag"), nullptr);
    step(40);
    EXPECT_EQ(flag->getAnimation()->getCurrentMovementID(), "spin");

    struct Bad {
        const char* json;
        const char* why;
    };
    const Bad bad[] = {
        {"[]", "no \"armatures\""},
        {R"({"armatures":[{"bones":[]}]})", "no name"},
        {R"({"armatures":[{"name":"a","bones":[{"name":"b","parent":"c"}]}]})",
         "before its parent"},
        {R"({"armatures":[{"name":"a","bones":[{"name":"b"},{"name":"b"}]}]})", "twice"},
        {R"({"armatures":[{"name":"a","movements":[{"name":"m","bones":{"x":[{"frame":0}]}}]}]})",
         "no bone \"x\""},
        {R"({"armatures":[{"name":"a","bones":[{"name":"b"}],"movements":[{"name":"m","bones":{"b":[]}}]}]})",
         "bad keyframes"},
    };
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(
            ArmatureDataManager::getInstance()->addArmatureFromJson(b.json, "bad", &error));
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
    }
}

const char* kScene = R"({ "scene": { "name": "board", "children": [
    { "name": "piece_parent", "zOrder": 5, "children": [
      { "name": "xq14_1", "tag": 10014, "x": 44, "y": 44,
        "components": [ { "kind": "Armature", "name": "flag" } ] } ] },
    { "name": "shadow", "tag": 10070, "components": [ { "kind": "Armature", "name": "flag",
      "play": "spin" } ] },
    { "name": "mark", "tag": 7, "components": [ { "kind": "Sprite", "file": "none.png" } ] } ] } })";

TEST_F(ArmatureTest, SceneFilesGiveTaggedNodesWithArmatures) {
    Node* root = SceneReader::getInstance()->createNodeWithSceneString(kScene, "game.json");
    ASSERT_NE(root, nullptr) << SceneReader::getInstance()->getLastError();
    Node* parent = root->getChildByName("piece_parent");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->getLocalZOrder(), 5);
    Armature* piece = SceneReader::armatureOfChild(parent, 10014);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getArmatureName(), "flag");
    EXPECT_EQ(piece->getParent()->getTag(), 10014);
    EXPECT_EQ(SceneReader::armatureOfChild(root, 7), nullptr);
    Armature* shadow = SceneReader::armatureOfChild(root, 10070);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getAnimation()->getCurrentMovementID(), "spin");

    androidlog::ScopedCapture log;
    EXPECT_EQ(SceneReader::getInstance()->createNodeWithSceneString(
                  R"({"scene": {"components": [{"kind": "Particle"}]}})", "odd.json"),
              nullptr);
    EXPECT_NE(SceneReader::getInstance()->getLastError().find("odd.json"), std::string::npos);
    EXPECT_TRUE(log.contains("unknown component kind"));
    EXPECT_EQ(SceneReader::getInstance()->createNodeWithSceneFile("missing/game.json"), nullptr);
    frame();
}

}  // namespace
