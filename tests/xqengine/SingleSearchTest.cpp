#include <gtest/gtest.h>

#include <memory>

#include "TestSearchClock.h"
#include "engine/Director.h"
#include "single/DanjiGameScene.h"
#include "single/SingleBaseGame.h"
#include "xqengine/CXQAI.h"

namespace {

class SingleSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CXQAI::pos.InitZobrist();
        CXQAI::Search.bookCount = 0;
        CXQAI::SetDifficulty(AI_DIFFICULTY_2);
        CXQAI::AIStart(false);
    }
    void TearDown() override {
        CXQAI::WaitWorkerIdle();
        engine::Director::destroyInstance();
    }
};

}  // namespace

TEST_F(SingleSearchTest, SceneReadsTheAnswerFromItsFlag) {
    ScopedManualClock scoped;
    auto* scene = new SingleBaseGame();
    EXPECT_FALSE(scene->getResponseMove());
    CXQAI::RequestAISearch(scene);
    scoped.clock.WaitForPauses(1);
    EXPECT_FALSE(scene->getResponseMove());
    scoped.clock.Advance(SEARCH_MIN_MS);
    CXQAI::WaitWorkerIdle();
    EXPECT_TRUE(scene->getResponseMove());
    EXPECT_TRUE(CXQAI::pos.LegalMove(CXQAI::Search.bestMove));
    scene->release();
}

TEST_F(SingleSearchTest, SceneThatIsGoneIsNotReported) {
    ScopedManualClock scoped;
    auto* scene = new SingleBaseGame();
    CXQAI::RequestAISearch(scene);
    scoped.clock.WaitForPauses(1);
    scene->release();  // destroyed while its worker waits out the second
    scoped.clock.Advance(SEARCH_MIN_MS);
    CXQAI::WaitWorkerIdle();  // a report would touch freed memory
    EXPECT_FALSE(CXQAI::s_threadNeedQuit.load());
}

TEST_F(SingleSearchTest, SceneThatLeftTheStageIsNotReported) {
    ScopedManualClock scoped;
    auto* scene = new SingleBaseGame();
    scene->init(nullptr);
    scene->autorelease();
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->mainLoop(0.1f);
    CXQAI::RequestAISearch(scene);
    scoped.clock.WaitForPauses(1);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    scene->retain();  // keep it to look at once it has left
    engine::Director::getInstance()->mainLoop(0.1f);
    scoped.clock.Advance(SEARCH_MIN_MS);
    CXQAI::WaitWorkerIdle();
    EXPECT_FALSE(scene->getResponseMove());
    scene->release();
}

// Free play's "new game" while the engine still searches the last one: the hash tables that
// the search reads are not written again (ThreadSanitizer reports the write otherwise).
TEST_F(SingleSearchTest, NewFreePlayGameWhileTheEngineSearches) {
    DanjiGameScene::InitZobrist();  // the first game's set-up
    ScopedManualClock scoped;
    auto* scene = new SingleBaseGame();
    CXQAI::RequestAISearch(scene);
    scoped.clock.WaitForReads(2);  // inside the deepening loop; the clock stands still
    DanjiGameScene::InitZobrist();
    CXQAI::AIStart(false);  // waits for a search still inside the position
    // A search that was already over waits out its second on the clock.
    scoped.clock.Advance(SEARCH_MIN_MS);
    CXQAI::WaitWorkerIdle();
    auto fresh = std::make_unique<PositionStruct>();
    fresh->InitZobrist();
    fresh->Startup();
    EXPECT_EQ(CXQAI::pos.m_zobrist.key, fresh->m_zobrist.key) << "the start position's key";
    EXPECT_EQ(CXQAI::pos.m_zobrist.lock0, fresh->m_zobrist.lock0);
    scene->release();
}
