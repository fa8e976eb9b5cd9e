/*
 * Plays skeletal animations from small JSON descriptions and checks their events, bone poses,
 * displays and loading. Data goes from a description into ArmatureDataManager, from there by name
 * into an Armature, and its animation moves the bones as frames pass; SceneReader builds whole
 * node trees whose components name such armatures. A description therefore has to be registered
 * before anything creates an armature from it. The fixture writes down each event as text with the
 * number of the frame it came on, so that a test can compare a whole run at once. The manager and
 * the reader are shared singletons and are destroyed after each test.
 */
#include <android/LogCapture.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../support/ImageFiles.h"
#include "EngineTestSupport.h"
#include "engine/Armature.h"
#include "engine/FileUtils.h"
#include "engine/SceneReader.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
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

// Holds one "flag" armature on a running scene. Its movements are "wave" (30 frames, once), "spin"
// (30 frames, looping) and "count" (270 frames, with no keys), and tests rely on these lengths and
// on this order.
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
                // Indexed by the enum's value, so the order of these names has to follow that of
                // MovementEventType.
                const char* names[] = {"start", "complete", "loop"};
                events.push_back(std::string(names[static_cast<int>(t)]) + " " + id + " @" +
                                 std::to_string(frames));
            });
        // The text holds the event's name, its bone, the frame the description gives it and the
        // frame it came on, such as "showArrow cloth 12 @12". An event without a bone shows "-".
        flag->getAnimation()->setFrameEventCallFunc(
            [this](Bone* bone, const std::string& name, int origin, int) {
                events.push_back(name + " " + (bone ? bone->getName() : "-") + " " +
                                 std::to_string(origin) + " @" + std::to_string(frames));
            });
    }
    // Without this, descriptions registered by one test would still be known in the next. Asking
    // for the manager again makes an empty one, which SetUp then fills.
    void TearDown() override {
        EngineTest::TearDown();
        ArmatureDataManager::destroyInstance();
        SceneReader::destroyInstance();
    }
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            // Raised before the frame runs, so an event fired within the first frame is noted as
            // @1.
            ++frames;
            frame();
        }
    }
    Scene* scene = nullptr;
    Armature* flag = nullptr;
    std::vector<std::string> events;
    // Frames stepped since the test began or since it last set this to 0. It is not the
    // animation's own frame index: after a jump to frame 240 the two differ.
    int frames = 0;
};

TEST_F(ArmatureTest, EventsFireOnTheirFrames) {
    struct Case {
        const char* movement;
        // Passed to play: -1 keeps the movement's own "loop" setting, 0 plays it once and 1
        // repeats it. So "wave" completes at 30 with -1 but loops there with 1, and "spin" does
        // the reverse with 0.
        int loop;
        int steps;
        std::vector<std::string> expected;
    };
    // The start event comes with the first step, not with the call to play. An event at frame 0
    // fires again in the very frame that loops, after the loop event, which is why "round" is at
    // 1, 30 and 60. When "spin" plays just once, frame 30 brings its completion and no further
    // "round".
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
    // Half way from 10 to 40 is 25. A key's x takes the place of the bone's own x of 10; if it
    // were added, this would be 35.
    EXPECT_FLOAT_EQ(cloth->getPositionX(), 25);
    EXPECT_EQ(pole->getOpacity(), 255);  // no tween towards the next key
    step(5);
    // Frame 20 is the pole's second key: with "tween" off, the opacity stays at 255 up to here and
    // then drops to 0 at once.
    EXPECT_EQ(pole->getOpacity(), 0);
    step(10);
    EXPECT_FLOAT_EQ(cloth->getPositionX(), 40);
    EXPECT_TRUE(flag->getAnimation()->isComplete());
    step(5);
    EXPECT_FLOAT_EQ(cloth->getPositionX(), 40);  // holds the last frame

    flag->getAnimation()->play("spin");
    // Read before any step: play itself puts the bones into the movement's first pose.
    EXPECT_EQ(cloth->getCurrentDisplayIndex(), 0);
    // Displays switch at their key and do not blend; the second key of "spin" is at frame 15.
    step(15);
    EXPECT_EQ(cloth->getCurrentDisplayIndex(), 1);
    EXPECT_EQ(cloth->getDisplayRenderNode()->getName(), "black.png");
}

TEST_F(ArmatureTest, GotoAndPlayOrPauseAndStop) {
    ArmatureAnimation* anim = flag->getAnimation();
    anim->playWithIndex(2);  // "count", 270 frames
    // 270 - 240 leaves 30 frames, so 29 steps reach frame 269 and one more completes it. The event
    // says @30 because the fixture counts steps.
    anim->gotoAndPlay(240);
    step(29);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(anim->getCurrentFrameIndex(), 269);
    step(1);
    EXPECT_EQ(events.back(), "complete count @30");

    anim->play("wave", -1, 0);
    // Jumps and holds: 20 steps leave the frame index at 0 and the cloth at its first key, x = 10.
    // After resume, counting goes on from there.
    anim->gotoAndPause(0);
    step(20);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
    EXPECT_FLOAT_EQ(flag->getBone("cloth")->getPositionX(), 10);
    anim->resume();
    step(3);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 3);
    // Stopping keeps the frame reached; it does not go back to 0.
    anim->stop();
    step(3);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 3);
    EXPECT_EQ(anim->getMovementCount(), 3);
    EXPECT_TRUE(anim->hasMovement("spin"));
}

TEST_F(ArmatureTest, CallbacksMayReplayOrRemoveTheArmature) {
    int completes = 0;
    // Takes the place of the fixture's handler, so movement events no longer reach the events list
    // in this test. Both reactions happen while the animation is being stepped: the first
    // completion starts the movement again, the second takes the armature off the stage.
    flag->getAnimation()->setMovementEventCallFunc(
        [&](Armature* a, MovementEventType t, const std::string&) {
            if (t != MovementEventType::COMPLETE) return;
            if (++completes == 1)
                a->getAnimation()->play("wave");  // once more
            else
                a->removeFromParent();
        });
    // Needed because the callback removes the armature from its parent, while the checks below
    // still read it. The release at the end gives this reference back.
    flag->retain();
    flag->getAnimation()->play("wave");
    step(30);
    EXPECT_EQ(completes, 1);
    // The replay began inside the frame that completed the first run, so exactly 30 more steps
    // complete the second.
    step(30);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(flag->getParent(), nullptr);
    step(5);
    EXPECT_EQ(completes, 2);  // off stage: no longer stepped
    flag->release();
}

// Any node can be a bone's display, and the one on show becomes the bone's child. The new bone
// names its parent by name, and that parent must already be in the armature for the lookup below
// to find it.
TEST_F(ArmatureTest, BonesTakeNodesAsDisplaysAndNewBonesGoUnderTheirParent) {
    ui::Widget* card = ui::Widget::create();
    card->setName("card");
    Bone* self = Bone::create("self");
    self->setPosition(-283, -70);
    self->addDisplay(card, 0);
    self->changeDisplayWithIndex(0, true);
    // Keeps movements from setting this bone's pose; after all of "wave" its position is still the
    // one given above.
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
    // An unknown name gives an armature without bones or movements, not null, and playing on it
    // does nothing. Callers can't tell a wrong name from the pointer alone.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getBoneDic().empty());
    empty->getAnimation()->play("any");
    empty->getAnimation()->playWithIndex(0);
    EXPECT_FALSE(empty->getAnimation()->isPlaying());

    // An armature keeps its data when the manager forgets it.
    flag->getAnimation()->play("spin");
    // Done while "spin" is playing. The 40 steps that follow go past its loop at frame 30, so the
    // movement's data is still needed after the manager has dropped it.
    ArmatureDataManager::destroyInstance();
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("flag"), nullptr);
    step(40);
    EXPECT_EQ(flag->getAnimation()->getCurrentMovementID(), "spin");

    struct Bad {
        const char* json;
        // A piece of the error text that addArmatureFromJson has to give for this description.
        const char* why;
    };
    // The rules a description has to keep: an "armatures" list, a name for each armature, parents
    // listed ahead of their children, no bone name used twice, and movement keys that are not
    // empty and belong to a known bone.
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

// A sprite sheet list with a single 8x8 frame at the top left of its texture, neither trimmed nor
// rotated. Both names go into the XML as they are, so they must not contain characters such as &
// or <.
std::string sheetPlist(const std::string& frame, const std::string& texture) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>frames</key><dict><key>" +
           frame +
           "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
           "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceColorRect</key><string>{{0,0},{8,8}}</string>"
           "<key>sourceSize</key><string>{8,8}</string></dict></dict>"
           "<key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           texture + "</string></dict></dict></plist>";
}

TEST_F(ArmatureTest, OneDescriptionWithTwoSheetsFindsFramesOfBoth) {
    // The process number keeps test runs going on at the same time out of each other's files.
    std::string dir = ::testing::TempDir() + "armature_sheets_" + std::to_string(::getpid());
    ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
    zorotest::writePng(dir + "/two0.png", zorotest::solidPixels(8, 8, Color4B(255, 0, 0, 255)));
    zorotest::writePng(dir + "/two1.png", zorotest::solidPixels(8, 8, Color4B(0, 0, 255, 255)));
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the manager reads them.
    std::ofstream(dir + "/two0.plist") << sheetPlist("a.png", "two0.png");
    std::ofstream(dir + "/two1.plist") << sheetPlist("b.png", "two1.png");
    std::ofstream(dir + "/two.ExportJson") << R"({"armatures": [{"name": "two", "bones": [
        {"name": "x", "displays": [{"frame": "a.png"}]},
        {"name": "y", "displays": [{"frame": "b.png"}]}]}]})";
    FileUtils::getInstance()->addSearchPath(dir);
    ArmatureDataManager* m = ArmatureDataManager::getInstance();
    EXPECT_TRUE(m->addArmatureFileInfo("two0.png", "two0.plist", "two.ExportJson"));
    // The description is already known by now, but the second sheet must still be loaded: b.png,
    // which bone "y" shows, is in that sheet alone.
    EXPECT_TRUE(m->addArmatureFileInfo("two1.png", "two1.plist", "two.ExportJson"));
    Armature* two = Armature::create("two");
    for (const char* bone : {"x", "y"}) {
        auto* s = dynamic_cast<Sprite*>(two->getBone(bone)->getDisplayRenderNode());
        ASSERT_NE(s, nullptr) << bone;
        EXPECT_NE(s->getSpriteFrame(), nullptr) << bone;
    }
    // Forgetting the description leaves no armature of that name to create.
    m->removeArmatureFileInfo("two.ExportJson");
    EXPECT_EQ(m->getArmatureData("two"), nullptr);
    EXPECT_FALSE(m->addArmatureFileInfo("missing.ExportJson"));
    // The search paths belong to a shared object, so the directory added above would stay in use
    // after this test.
    FileUtils::getInstance()->setSearchPaths({});
}

// Three ways to carry a component: an armature on a nested, tagged node, an armature that starts
// playing "spin" as it is built, and a sprite on a node that has no armature.
const char* kScene = R"({ "scene": { "name": "board", "children": [
    { "name": "piece_parent", "zOrder": 5, "children": [
      { "name": "xq14_1", "tag": 10014, "x": 44, "y": 44,
        "components": [ { "kind": "Armature", "name": "flag" } ] } ] },
    { "name": "shadow", "tag": 10070, "components": [ { "kind": "Armature", "name": "flag",
      "play": "spin" } ] },
    { "name": "mark", "tag": 7, "components": [ { "kind": "Sprite", "file": "none.png" } ] } ] } })";

TEST_F(ArmatureTest, SceneFilesGiveTaggedNodesWithArmatures) {
    // The armature components look up "flag" by name, as registered in SetUp. The second argument
    // names the source in error messages, as the "odd.json" check below shows.
    Node* root = SceneReader::getInstance()->createNodeWithSceneString(kScene, "game.json");
    ASSERT_NE(root, nullptr) << SceneReader::getInstance()->getLastError();
    Node* parent = root->getChildByName("piece_parent");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->getLocalZOrder(), 5);
    // The tag belongs to the child node and the armature hangs below it, which is why the parent
    // of the result has tag 10014.
    Armature* piece = SceneReader::armatureOfChild(parent, 10014);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getArmatureName(), "flag");
    EXPECT_EQ(piece->getParent()->getTag(), 10014);
    // The child with tag 7 exists but holds a sprite, so the answer is null.
    EXPECT_EQ(SceneReader::armatureOfChild(root, 7), nullptr);
    Armature* shadow = SceneReader::armatureOfChild(root, 10070);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getAnimation()->getCurrentMovementID(), "spin");

    androidlog::ScopedCapture log;
    // One unknown component makes the whole scene fail: the result is null, the error names the
    // source and the log names the cause.
    EXPECT_EQ(SceneReader::getInstance()->createNodeWithSceneString(
                  R"({"scene": {"components": [{"kind": "Particle"}]}})", "odd.json"),
              nullptr);
    EXPECT_NE(SceneReader::getInstance()->getLastError().find("odd.json"), std::string::npos);
    EXPECT_TRUE(log.contains("unknown component kind"));
    EXPECT_EQ(SceneReader::getInstance()->createNodeWithSceneFile("missing/game.json"), nullptr);
    frame();
}

}  // namespace

namespace {

TEST_F(ArmatureTest, BlendFramesMoveTheBonesFromThePoseTheyHad) {
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFromJson(
        R"({ "armatures": [ { "name": "slide", "fps": 60,
          "bones": [ { "name": "b", "x": 0 } ],
          "movements": [
            { "name": "left", "duration": 10, "bones": { "b": [ { "frame": 0, "x": -100 } ] } },
            { "name": "right", "duration": 60, "durationTo": 10,
              "bones": { "b": [ { "frame": 0, "x": 100, "opacity": 0 } ] } } ] } ] })",
        "slide"));
    Armature* a = Armature::create("slide");
    scene->addChild(a);
    Bone* b = a->getBone("b");
    ASSERT_NE(b, nullptr);
    a->getAnimation()->play("left");
    step(1);
    EXPECT_FLOAT_EQ(b->getPositionX(), -100);
    // The movement's own blend time: half way after 5 of its 10 frames.
    a->getAnimation()->play("right");
    // With a blend time, play leaves the bone where it was; the move starts with the first step.
    EXPECT_FLOAT_EQ(b->getPositionX(), -100);
    step(5);
    // From -100 to 100 over 10 frames, 5 frames give -100 + 200 * 0.5 = 0. The opacity blends as
    // well, from 255 to 0, and is then about 128.
    EXPECT_NEAR(b->getPositionX(), 0, 0.01);
    EXPECT_NEAR(b->getOpacity(), 128, 1);
    step(5);
    EXPECT_FLOAT_EQ(b->getPositionX(), 100);
    EXPECT_EQ(b->getOpacity(), 0);
    // A blend time given to play wins; 0 jumps.
    a->getAnimation()->play("left", 20);
    step(10);
    // Now 20 frames from 100 to -100, so 10 of them are half way.
    EXPECT_NEAR(b->getPositionX(), 0, 0.01);
    a->getAnimation()->play("right", 0);
    // No step in between: with a blend time of 0 the new pose is there when play returns, even
    // though the blend before it was only half done and "right" has a blend time of its own.
    EXPECT_FLOAT_EQ(b->getPositionX(), 100);
}

}  // namespace
