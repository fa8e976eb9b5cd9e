/*
 * Encodes generated BMP pictures with ImageConverter and judges the JPEG in two ways: by decoding
 * it with libjpeg and by reading its marker segments byte by byte. encode() and decode() form the
 * round trip, diff() measures the loss per pixel, and the limits allow for JPEG being lossy. Other
 * tests cover the header fields that must be refused and the variants that write to a file.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "UtilTestSupport.h"
#include "util/ImageConverter.h"

using namespace utiltest;

namespace {

// Rows are stored top to bottom, three bytes per pixel with no padding. In a picture 16 wide,
// pixel (4, 2) starts at byte (2 * 16 + 4) * 3 = 108. at() does not check its range.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Rgb at(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

struct JpegErr {
    // Must stay the first member: libjpeg hands back a pointer to this part, and onJpegError()
    // casts it to the whole struct.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
// libjpeg requires that error_exit does not return, so this jumps back to the setjmp() in
// decode().
void onJpegError(j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegErr*>(c->err)->jump, 1);
}

// Decodes with libjpeg; false on any error or warning (a corrupt scan shows as a warning).
bool decode(const std::vector<uint8_t>& jpeg, Decoded& out) {
    jpeg_decompress_struct cinfo{};
    JpegErr err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    // Set after jpeg_std_error(), which fills in all handlers and would overwrite it. The default
    // handler ends the process.
    err.mgr.error_exit = onJpegError;
    // Must be armed before the first libjpeg call that can fail. After a jump, setjmp() returns 1
    // and the decoder is released here.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Belongs between these two calls: reading the header sets a default colour space, and
    // starting the decoder fixes the choice.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    // jpeg_read_scanlines() advances output_scanline itself, which moves both the loop and the row
    // address.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &out.rgb[static_cast<size_t>(cinfo.output_scanline) * out.width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    // Read after the last scanline so that warnings from the entire scan are counted.
    bool clean = err.mgr.num_warnings == 0;
    jpeg_destroy_decompress(&cinfo);
    return clean;
}

// A failed encoding is reported here but does not stop the test. The vector then stays empty, and
// decode() refuses it.
std::vector<uint8_t> encode(const std::vector<uint8_t>& bmp) {
    std::vector<uint8_t> jpeg;
    EXPECT_TRUE(ImageConverter::EncodeBmp(bmp.data(), bmp.size(), jpeg));
    return jpeg;
}

// The largest difference in any one channel, so an error in a single colour is not averaged away.
int diff(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A gentle gradient that loses little in compression. The limits of 255 are not reached at the
// sizes used here: pixel (63, 47) gives 189, 188 and 170.
Rgb smooth(int x, int y) {
    return {static_cast<uint8_t>(std::min(x * 3, 255)), static_cast<uint8_t>(std::min(y * 4, 255)),
            static_cast<uint8_t>(std::min(60 + x + y, 255))};
}

TEST(ImageConverter, WhitePictureDecodesWhite) {
    auto bmp = makeBmp(16, 16, [](int, int) { return Rgb{255, 255, 255}; });
    Decoded d;
    ASSERT_TRUE(decode(encode(bmp), d));
    ASSERT_EQ(d.width, 16);
    ASSERT_EQ(d.height, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_LE(diff(d.at(x, y), {255, 255, 255}), 2) << x << "," << y;
}

// BMP stores its bottom row first, so an encoder that forgot to flip the rows would swap the
// colours. The change at row 8 falls on a block edge, which keeps each block in one colour.
TEST(ImageConverter, TopOfThePictureStaysOnTop) {
    auto bmp = makeBmp(16, 16, [](int, int y) { return y < 8 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; });
    Decoded d;
    ASSERT_TRUE(decode(encode(bmp), d));
    EXPECT_LE(diff(d.at(4, 2), {255, 0, 0}), 12);
    EXPECT_LE(diff(d.at(4, 13), {0, 0, 255}), 12);
}

TEST(ImageConverter, PixelsSurviveWithinSmallError) {
    // Sizes that are no multiple of 8 need padded blocks: 13 x 11 takes two by two blocks, and 1 x
    // 1 is almost entirely padding.
    struct Size {
        int w, h;
    } sizes[] = {{64, 48}, {13, 11}, {1, 1}, {9, 17}, {8, 1}};
    for (Size s : sizes) {
        auto bmp = makeBmp(s.w, s.h, smooth);
        Decoded d;
        ASSERT_TRUE(decode(encode(bmp), d)) << s.w << "x" << s.h;
        ASSERT_EQ(d.width, s.w);
        ASSERT_EQ(d.height, s.h);
        long total = 0;
        int worst = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                int e = diff(d.at(x, y), smooth(x, y));
                total += e;
                worst = std::max(worst, e);
            }
        // The mean reveals a general shift in colour, while the worst pixel reveals a single
        // damaged block that the mean would hide.
        EXPECT_LT(static_cast<double>(total) / (s.w * s.h), 6.0) << s.w << "x" << s.h;
        EXPECT_LT(worst, 40) << s.w << "x" << s.h;
    }
}

TEST(ImageConverter, BusyPicturesDecodeCleanly) {
    // A one-pixel checkerboard ends its blocks with a non-zero last coefficient (no EOB); the
    // highest cosine of the block leaves only DC and coefficient 63 (runs of zeros past 16,
    // ZRL); a wrong code there corrupts the scan.
    auto wave = [](int x, int y) {
        // The pattern repeats every 8 pixels so that each block is the same. The product of the
        // two cosines stays within 0.97 either way, so the grey values run from 32 to 224 and
        // nothing is clipped.
        auto c = [](int v) { return std::cos((2 * (v % 8) + 1) * 7 * M_PI / 16); };
        auto g = static_cast<uint8_t>(std::lround(128 + 100 * c(x) * c(y)));
        return Rgb{g, g, g};
    };
    auto checker = [](int x, int y) { return (x + y) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; };
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    std::vector<Rgb> noise(32 * 24);
    for (Rgb& c : noise) {
        seed = seed * 1103515245u + 12345u;
        // The lowest byte of the seed is left out because the low bits of such a generator repeat
        // after short periods.
        c = {static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
             static_cast<uint8_t>(seed >> 8)};
    }
    struct Case {
        const char* what;
        std::function<Rgb(int, int)> pixel;
        // Highest mean difference allowed. It grows with the fine detail in the picture, since
        // quantization discards most from noise.
        double meanError;
    } cases[] = {
        {"checkerboard", checker, 8},
        {"wave", wave, 4},
        {"noise", [&](int x, int y) { return noise[static_cast<size_t>(y) * 32 + x]; }, 40},
    };
    for (const Case& c : cases) {
        auto bmp = makeBmp(32, 24, c.pixel);
        Decoded d;
        ASSERT_TRUE(decode(encode(bmp), d)) << c.what;
        ASSERT_EQ(d.width, 32);
        ASSERT_EQ(d.height, 24);
        long total = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) total += diff(d.at(x, y), c.pixel(x, y));
        EXPECT_LT(static_cast<double>(total) / (32 * 24), c.meanError) << c.what;
    }
}

// Walks the marker segments up to the scan.
struct Segment {
    uint8_t marker;
    size_t offset;  // of the length field
    // Counts its own two bytes but not the two marker bytes before it.
    int length;
};
std::vector<Segment> segments(const std::vector<uint8_t>& j, size_t& scanStart) {
    std::vector<Segment> out;
    // Skips the two bytes of the start marker, which has no length field.
    size_t p = 2;
    // Four bytes must remain, so that both marker and length can be read.
    while (p + 4 <= j.size() && j[p] == 0xFF) {
        uint8_t m = j[p + 1];
        int len = j[p + 2] << 8 | j[p + 3];
        out.push_back({m, p + 2, len});
        // With the first segment at 2 and its length 16, the next marker is at 2 + 2 + 16 = 20.
        p += 2 + static_cast<size_t>(len);
        // Coded data without a length follows this segment, so the walk ends and p is the start of
        // the scan.
        if (m == 0xDA) break;
    }
    scanStart = p;
    return out;
}

TEST(ImageConverter, SegmentsInOrderWithTheirLengths) {
    auto jpeg = encode(makeBmp(24, 16, smooth));
    ASSERT_GE(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    size_t scan = 0;
    auto segs = segments(jpeg, scan);
    std::vector<std::pair<int, int>> got;
    for (auto& s : segs) got.emplace_back(s.marker, s.length);
    // The table lengths follow from their contents: 2 + 2 * (1 + 64) = 132 for quantization and 2
    // + 2 * (1 + 16 + 12) + 2 * (1 + 16 + 162) = 418 for the Huffman codes.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{
                       {0xE0, 16}, {0xDB, 132}, {0xC0, 17}, {0xC4, 418}, {0xDA, 12}}));
    // The code below indexes all five segments, so it must not run with fewer.
    ASSERT_EQ(segs.size(), 5u);

    const uint8_t* app0 = &jpeg[segs[0].offset + 2];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(app0), 5), std::string("JFIF\0", 5));
    EXPECT_EQ(app0[5], 1);
    EXPECT_EQ(app0[6], 1);

    const uint8_t* dqt = &jpeg[segs[1].offset + 2];
    EXPECT_EQ(dqt[0], 0);
    // Table values are scaled to half and rounded: (50 x 16 + 50) / 100 is 8, and 11 and 12 both
    // give 6. The second table starts at 65, after one id byte and 64 values.
    EXPECT_EQ(dqt[1], 8);
    EXPECT_EQ(dqt[2], 6);
    EXPECT_EQ(dqt[3], 6);
    EXPECT_EQ(dqt[65], 1);
    EXPECT_EQ(dqt[66], 9);  // (50 x 17 + 50) / 100

    // Height comes before width, each as two bytes with the high one first. The 0x11 entries mean
    // that no colour channel is stored at reduced size.
    const uint8_t* sof = &jpeg[segs[2].offset + 2];
    EXPECT_EQ(std::vector<uint8_t>(sof, sof + 15),
              (std::vector<uint8_t>{8, 0, 16, 0, 24, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1}));

    // Each table is an id, 16 code counts and its symbols, 12 for DC and 162 for AC. The four ids
    // therefore lie at offsets 0, 29, 208 and 237.
    const uint8_t* dht = &jpeg[segs[3].offset + 2];
    EXPECT_EQ(dht[0], 0x00);
    EXPECT_EQ(dht[1 + 16 + 12], 0x10);
    EXPECT_EQ(dht[(1 + 16 + 12) + (1 + 16 + 162)], 0x01);
    EXPECT_EQ(dht[2 * (1 + 16 + 12) + (1 + 16 + 162)], 0x11);

    const uint8_t* sos = &jpeg[segs[4].offset + 2];
    EXPECT_EQ(std::vector<uint8_t>(sos, sos + 10),
              (std::vector<uint8_t>{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}));

    // Scan data: every 0xFF is stuffed, and EOI ends the file.
    ASSERT_GE(jpeg.size(), scan + 2);
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    EXPECT_EQ(jpeg.back(), 0xD9);
    // The bound leaves out the end marker, whose own 0xFF is not stuffed.
    for (size_t i = scan; i + 2 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF) {
            ASSERT_EQ(jpeg[i + 1], 0x00) << i;
        }
    }
}

TEST(ImageConverter, WritesTheFileAtALongPath) {
    TempDir tmp;
    std::string dir = tmp.path();
    // Three directory names of 100 characters push the path past 300, which would expose a short
    // fixed buffer for the file name.
    for (int i = 0; i < 3; ++i) dir += std::string(100, static_cast<char>('a' + i)) + "/";
    std::filesystem::create_directories(dir);
    std::string path = dir + "picture.jpg";
    ASSERT_GT(path.size(), 300u);
    auto bmp = makeBmp(8, 8, smooth);
    ASSERT_TRUE(ImageConverter::Bmp2Jpeg(bmp.data(), bmp.size(), path.c_str()));
    std::string text = readText(path);
    std::vector<uint8_t> onDisk(text.begin(), text.end());
    // The file must hold the same bytes as the encoding in memory.
    EXPECT_EQ(onDisk, encode(bmp));
    EXPECT_FALSE(
        ImageConverter::Bmp2Jpeg(bmp.data(), bmp.size(), (tmp.path() + "no/dir/x.jpg").c_str()));
}

TEST(ImageConverter, RefusesBadHeaders) {
    TempDir tmp;
    auto good = makeBmp(16, 8, smooth);
    // Overwrites one 32-bit header field in a copy, low byte first as BMP stores it. Offset 18 is
    // the width and 22 the height.
    auto withField = [&](size_t off, int32_t v) {
        auto b = good;
        for (int i = 0; i < 4; ++i)
            b[off + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return b;
    };
    // Most cases declare more pixels than the data holds: 9 rows need 48 bytes more than the 8
    // rows present. With the huge height, a size computed in 32 bits would wrap to -48 and seem to
    // fit.
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"32-bit depth", makeBmp(16, 8, smooth, 32)},
        {"8-bit depth", makeBmp(16, 8, smooth, 8)},
        {"zero width", withField(18, 0)},
        {"negative width", withField(18, -16)},
        {"top-down height", withField(22, -8)},
        {"too wide", withField(18, 70000)},
        {"too many rows", withField(22, 9)},
        {"huge height", withField(22, 0x7FFFFFFF)},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 54)},
        {"cut header", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
    };
    for (const Case& c : cases) {
        std::string path = tmp.path() + "out.jpg";
        EXPECT_FALSE(ImageConverter::Bmp2Jpeg(c.data.data(), c.data.size(), path.c_str()))
            << c.what;
        // The input must be refused before the output is opened. As the cases share one path, a
        // file left by one would also fail those after it.
        EXPECT_FALSE(exists(path)) << c.what;
    }
    EXPECT_FALSE(ImageConverter::Bmp2Jpeg(nullptr, 100, (tmp.path() + "x.jpg").c_str()));
    EXPECT_FALSE(ImageConverter::Bmp2Jpeg(good.data(), good.size(), nullptr));
}

TEST(ImageConverter, ConvertsAFileBesideItself) {
    TempDir tmp;
    auto bmp = makeBmp(8, 8, smooth);
    std::string path = tmp.path() + "in.bmp";
    writeText(path, std::string(bmp.begin(), bmp.end()));
    // This overload takes the path of a BMP file and appends to the full name, so in.bmp becomes
    // in.bmp.jpg.
    ASSERT_TRUE(ImageConverter::Bmp2Jpeg(path.c_str()));
    EXPECT_TRUE(exists(path + ".jpg"));
}

}  // namespace
