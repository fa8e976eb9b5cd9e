#pragma once
#include <gtest/gtest.h>

#include "engine/Director.h"

// Every engine test starts with a fresh director and leaves none behind.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Director::destroyInstance(); }
    void TearDown() override { engine::Director::destroyInstance(); }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frame(float dt = 1.0f / 60) { director()->mainLoop(dt); }
};
