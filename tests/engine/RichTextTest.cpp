/*
 * Checks who holds what in RichText and Array: both keep their objects in order, ignore null,
 * answer null for an index out of range and hold a reference to each object. Where a test runs
 * mainLoop(), the autorelease pool lets go of the new objects, so those still readable afterwards
 * live by the container's reference. The containers themselves are retained first for the same
 * reason.
 */
#include <gtest/gtest.h>

#include "engine/Array.h"
#include "engine/Director.h"
#include "engine/String.h"
#include "engine/ui/RichText.h"

using namespace engine;
using namespace engine::ui;

namespace {

class RichTextTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Director::destroyInstance();
        // A test that runs no frame leaves its created objects in the pool; clearing it keeps them
        // out of the next test.
        AutoreleasePool::getInstance()->clear();
    }
};

}  // namespace

TEST_F(RichTextTest, ElementsAreHeldInOrder) {
    RichText* rt = RichText::create();
    auto* a = RichElementText::create(1, Color3B(1, 2, 3), 200, "a", "微软雅黑", 28);
    auto* img = RichElementImage::create(2, Color3B(), 255, "xitong_01.png", TextureResType::PLIST);
    auto* b = RichElementText::create(3, Color3B(), 255, "b", "微软雅黑", 28);
    rt->pushBackElement(a);
    rt->pushBackElement(b);
    // Index 1 puts the image between a and b, though it is added last.
    rt->insertElement(img, 1);
    // Adding null is ignored, so the count below stays 3.
    rt->pushBackElement(nullptr);
    ASSERT_EQ(rt->getElementCount(), 3);
    EXPECT_EQ(rt->getElement(0), a);
    EXPECT_EQ(rt->getElement(1), img);
    EXPECT_EQ(rt->getElement(2), b);
    EXPECT_EQ(rt->getElement(3), nullptr);
    EXPECT_EQ(rt->getElement(-1), nullptr);
    EXPECT_EQ(a->getType(), RichElement::Type::TEXT);
    EXPECT_EQ(img->getType(), RichElement::Type::IMAGE);
    EXPECT_EQ(a->getOpacity(), 200);
    EXPECT_EQ(a->getColor(), Color3B(1, 2, 3));

    // Removal works by pointer and by index; index 7 is past the end and changes nothing.
    rt->removeElement(img);
    rt->removeElement(7);
    EXPECT_EQ(rt->getElementCount(), 2);
    EXPECT_EQ(rt->getElement(1), b);
    rt->removeAllElements();
    EXPECT_EQ(rt->getElementCount(), 0);
}

TEST_F(RichTextTest, ElementsOutliveTheFrameWhileHeld) {
    RichText* rt = RichText::create();
    rt->retain();
    auto* e = RichElementText::create(0, Color3B(), 255, "kept", "微软雅黑", 28);
    rt->pushBackElement(e);
    Director::getInstance()->mainLoop(0.016f);
    // The pool's reference is gone, and the one left belongs to rt.
    EXPECT_EQ(e->getReferenceCount(), 1u);
    EXPECT_EQ(static_cast<RichElementText*>(rt->getElement(0))->getText(), "kept");
    rt->release();
}

TEST_F(RichTextTest, ArrayHoldsItsElements) {
    Array* a = Array::createWithCapacity(10);
    a->retain();
    // The requested capacity is a lower bound; the array may reserve more.
    EXPECT_GE(a->capacity(), 10);
    a->addObject(String::create("x"));
    a->addObject(String::create("y"));
    a->addObject(nullptr);
    Director::getInstance()->mainLoop(0.016f);
    ASSERT_EQ(a->count(), 2);
    EXPECT_STREQ(static_cast<String*>(a->getObjectAtIndex(1))->getCString(), "y");
    EXPECT_EQ(a->getObjectAtIndex(2), nullptr);
    // Removal closes the gap: "y" moves from index 1 to index 0.
    a->removeObjectAtIndex(0);
    EXPECT_EQ(static_cast<String*>(a->getObjectAtIndex(0))->getString(), "y");
    a->release();
}
