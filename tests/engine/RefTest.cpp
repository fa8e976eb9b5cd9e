#include <gtest/gtest.h>

#include "engine/Director.h"

using namespace engine;

TEST(Ref, AutoreleaseDrainsAtEndOfFrame) {
    Node* n = Node::create();
    n->retain();
    EXPECT_EQ(n->getReferenceCount(), 2u);
    Director::getInstance()->mainLoop(0.016f);
    EXPECT_EQ(n->getReferenceCount(), 1u);
    n->release();
    Director::destroyInstance();
}
