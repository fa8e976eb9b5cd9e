/*
 * Checks that picture sizes can be read from PNG and JPEG headers alone, and that a masked sprite
 * takes its size from the mask while keeping the source's picture. The files come from helpers
 * that write into a folder on the search path, so sprites are created by bare name.
 */
#include <gtest/gtest.h>

#include "../support/ImageFiles.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ImageHeader.h"
#include "engine/MaskedSprite.h"

using namespace engine;

namespace {

class MaskedSpriteTest : public testing::Test {
  protected:
    void TearDown() override {
        // The pool lets go of its sprites first, while the director still exists.
        AutoreleasePool::getInstance()->clear();
        Director::destroyInstance();
    }
    std::string path(const std::string& name) const { return m_files.path(name); }

    // Each test gets its own fixture and so its own folder, and files of one test cannot be found
    // by another.
    zorotest::ScopedSearchDir m_files;
};

TEST_F(MaskedSpriteTest, PictureSizeComesFromPngAndJpegHeaders) {
    zorotest::writePngHeader(path("a.png"), 64, 48);
    zorotest::writeJpegHeader(path("b.jpg"), 640, 360);
    zorotest::writeBytes(path("c.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    zorotest::writeBytes(path("d.jpg"),
                         {0xFF, 0xD8, 0xFF, 0xC0, 0x00});  // cut inside the frame header

    Size s;
    ASSERT_TRUE(readImageSize(path("a.png"), s));
    EXPECT_EQ(s, Size(64, 48));
    ASSERT_TRUE(readImageSize(path("b.jpg"), s));
    EXPECT_EQ(s, Size(640, 360));
    EXPECT_FALSE(readImageSize(path("c.png"), s));
    EXPECT_FALSE(readImageSize(path("d.jpg"), s));
    EXPECT_FALSE(readImageSize(path("missing.png"), s));

    Sprite* sprite = Sprite::create("b.jpg");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(640, 360));
}

TEST_F(MaskedSpriteTest, TakesTheMaskSizeAndFailsWithoutSourceOrMask) {
    // The two pictures differ in size, so the expected 90 x 90 can only have come from the mask.
    zorotest::writePngHeader(path("face.png"), 200, 150);
    zorotest::writePngHeader(path("mask.png"), 90, 90);
    Sprite* face = Sprite::create("face.png");
    ASSERT_NE(face, nullptr);

    MaskedSprite* masked = MaskedSprite::create(face, "mask.png");
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->getContentSize(), Size(90, 90));
    EXPECT_EQ(masked->getTextureFile(), "face.png");
    EXPECT_EQ(masked->getMaskFile(), "mask.png");

    EXPECT_EQ(MaskedSprite::create(nullptr, "mask.png"), nullptr);
    EXPECT_EQ(MaskedSprite::create(Sprite::create(), "mask.png"), nullptr);  // no picture
    EXPECT_EQ(MaskedSprite::create(face, "nomask.png"), nullptr);
}

}  // namespace
