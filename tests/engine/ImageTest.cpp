/*
 * Writes small files into a scoped folder and checks how Image judges them by their bytes.
 * Accepted files must report the expected format and size, with 0 x 0 for the WebP and TIFF
 * samples. Refused or absent files must make the load return false and leave the format at
 * UNKNOWN.
 */
#include <gtest/gtest.h>

#include "../support/ImageFiles.h"
#include "engine/Image.h"

using engine::Image;

namespace {

TEST(Image, KnowsPicturesByTheirHeaders) {
    zorotest::ScopedSearchDir dir;
    zorotest::writePngHeader(dir.path("a.png"), 4, 3);
    zorotest::writeJpegHeader(dir.path("b.jpg"), 5, 7);
    // The file stops right after the WEBP tag, before any chunk that could hold a size, yet the
    // load must still succeed.
    zorotest::writeBytes(dir.path("c.webp"), {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'});
    zorotest::writeBytes(dir.path("d.tif"), {'I', 'I', 0x2A, 0, 8, 0, 0, 0});
    struct Case {
        const char* name;
        Image::Format format;
        int w, h;
    } cases[] = {{"a.png", Image::Format::PNG, 4, 3},
                 {"b.jpg", Image::Format::JPG, 5, 7},
                 {"c.webp", Image::Format::WEBP, 0, 0},
                 {"d.tif", Image::Format::TIFF, 0, 0}};
    for (const Case& c : cases) {
        // A new Image for each case keeps a format or size from the previous file out of the
        // checks.
        Image img;
        ASSERT_TRUE(img.initWithImageFile(dir.path(c.name))) << c.name;
        EXPECT_EQ(img.getFileType(), c.format) << c.name;
        EXPECT_EQ(img.getWidth(), c.w) << c.name;
        EXPECT_EQ(img.getHeight(), c.h) << c.name;
    }
}

TEST(Image, RefusesBrokenOrForeignFiles) {
    zorotest::ScopedSearchDir dir;
    zorotest::writeBytes(dir.path("empty"), {});
    zorotest::writeBytes(dir.path("gif"), {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0});
    // The eight signature bytes are complete, but only two bytes of the first chunk follow, so a
    // matching signature alone must not be enough.
    zorotest::writeBytes(dir.path("cut.png"), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0});
    // The start marker is followed at once by the end marker, so there is no frame header to take
    // a size from.
    zorotest::writeBytes(dir.path("noframe.jpg"), {0xFF, 0xD8, 0xFF, 0xD9});
    zorotest::writePngHeader(dir.path("zero.png"), 0, 3);
    zorotest::writeBytes(dir.path("text"), std::vector<uint8_t>(64, 'A'));
    for (const char* name :
         {"empty", "gif", "cut.png", "noframe.jpg", "zero.png", "text", "missing"}) {
        Image img;
        EXPECT_FALSE(img.initWithImageFile(dir.path(name))) << name;
        EXPECT_EQ(img.getFileType(), Image::Format::UNKNOWN) << name;
    }
}

}  // namespace
