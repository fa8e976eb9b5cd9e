#pragma once
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Node.h"

// Every engine test starts with a fresh director and leaves none behind.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Director::destroyInstance(); }
    void TearDown() override { engine::Director::destroyInstance(); }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frame(float dt = 1.0f / 60) { director()->mainLoop(dt); }
};

// An off-screen target with an empty scene running, for the tests that draw and read pixels.
class OffscreenSceneTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(director()->startOffscreenRendering());
        m_scene = engine::Scene::create();
        director()->runWithScene(m_scene);
    }
    engine::Scene* m_scene = nullptr;
};
