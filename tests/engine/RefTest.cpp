/*
 * Follows reference counts across a frame: a created node sits in the autorelease pool until
 * frame() drains it, so it outlives the frame through a retain() or through a parent that holds
 * it.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace engine;

using RefTest = EngineTest;

TEST_F(RefTest, AutoreleaseDrainsAtEndOfFrame) {
    Node* kept = Node::create();
    kept->retain();
    Node* dropped = Node::create();
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(dropped));
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    frame();
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_FALSE(AutoreleasePool::getInstance()->contains(kept));
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
    kept->release();
}

TEST_F(RefTest, ChildKeptByParentOutlivesTheFrame) {
    Node* parent = Node::create();
    parent->retain();
    Node* child = Node::create();
    parent->addChild(child);
    // The frame takes the pool's reference away; the one left on the child is its parent's.
    frame();
    ASSERT_EQ(parent->getChildrenCount(), 1);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    parent->release();
}
