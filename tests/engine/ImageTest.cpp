#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>

#include "../util/UtilTestSupport.h"
#include "engine/Image.h"

using engine::Image;

namespace {

std::vector<uint8_t> tinyJpeg() {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = 5;
    c.image_height = 3;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(15, 128);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

TEST(Image, KnowsPicturesByTheirHeaders) {
    Image img;
    std::string png = utiltest::pngHeader();
    ASSERT_TRUE(img.initWithImageData(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    EXPECT_EQ(img.getFileType(), Image::Format::PNG);
    EXPECT_EQ(img.getWidth(), 4);

    auto jpg = tinyJpeg();
    ASSERT_TRUE(img.initWithImageData(jpg.data(), jpg.size()));
    EXPECT_EQ(img.getFileType(), Image::Format::JPG);
    EXPECT_EQ(img.getWidth(), 5);
    EXPECT_EQ(img.getHeight(), 3);
}

TEST(Image, RefusesBrokenOrForeignData) {
    Image img;
    std::string png = utiltest::pngHeader();
    auto jpg = tinyJpeg();
    std::vector<std::vector<uint8_t>> bad = {
        {},
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},
        std::vector<uint8_t>(png.begin(), png.begin() + 20),
        std::vector<uint8_t>(jpg.begin(), jpg.begin() + 10),
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0},
        std::vector<uint8_t>(64, 0x41),
    };
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_FALSE(img.initWithImageData(bad[i].data(), bad[i].size())) << i;
    EXPECT_FALSE(img.initWithImageData(nullptr, 10));
    // A zero-sized PNG is no picture.
    std::string zero = png;
    zero[19] = 0;
    EXPECT_FALSE(img.initWithImageData(reinterpret_cast<const uint8_t*>(zero.data()), zero.size()));
}

}  // namespace
