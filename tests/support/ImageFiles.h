#pragma once
// Picture files for tests: whole PNG and JPEG pictures of a given size (the engine decodes what
// it loads), raw bytes, and a folder of their own that the engine searches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/ImageCodec.h"
#include "engine/Types.h"

namespace zorotest {

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A header alone for sizes no picture can have (the engine must refuse it).
inline void writePngHeaderOnly(const std::string& path, uint32_t width, uint32_t height) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    writeBytes(path, b);
}

// A picture of one colour (straight RGBA).
inline engine::PixelData solidPixels(int width, int height, engine::Color4B c) {
    engine::PixelData p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = c.r;
        p.rgba[i + 1] = c.g;
        p.rgba[i + 2] = c.b;
        p.rgba[i + 3] = c.a;
    }
    return p;
}

inline void writePng(const std::string& path, const engine::PixelData& pixels) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::encodePng(pixels, bytes)) << path;
    writeBytes(path, bytes);
}

// A whole grey PNG of that size (a header alone when a side is 0).
inline void writePngHeader(const std::string& path, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return writePngHeaderOnly(path, width, height);
    writePng(path,
             solidPixels(static_cast<int>(width), static_cast<int>(height), {128, 128, 128, 255}));
}

// A whole grey JPEG of that size.
inline void writeJpegHeader(const std::string& path, uint16_t width, uint16_t height) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::encodeJpeg(solidPixels(width, height, {128, 128, 128, 255}), 90, bytes));
    writeBytes(path, bytes);
}

// A fresh folder that is the engine's only search path while the object lives.
class ScopedSearchDir {
  public:
    ScopedSearchDir() {
        m_dir = std::filesystem::temp_directory_path() /
                ("zoro_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_oldPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.string()});
    }
    ~ScopedSearchDir() {
        engine::FileUtils::getInstance()->setSearchPaths(m_oldPaths);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    ScopedSearchDir(const ScopedSearchDir&) = delete;
    ScopedSearchDir& operator=(const ScopedSearchDir&) = delete;
    std::string path(const std::string& name) const { return (m_dir / name).string(); }

  private:
    std::filesystem::path m_dir;
    std::vector<std::string> m_oldPaths;
};

}  // namespace zorotest
