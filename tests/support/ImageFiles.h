#pragma once
// Picture files for tests that only need a picture's size (the header of a PNG or a JPEG),
// in a folder of their own that the engine searches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"

namespace zorotest {

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline void writePngHeader(const std::string& path, uint32_t width, uint32_t height) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    writeBytes(path, b);
}

// Start of image, an application segment, then a baseline frame header.
inline void writeJpegHeader(const std::string& path, uint16_t width, uint16_t height) {
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F',
                              'I',  'F',  0xFF, 0xC0, 0x00, 0x11, 8};
    b.push_back(static_cast<uint8_t>(height >> 8));
    b.push_back(static_cast<uint8_t>(height));
    b.push_back(static_cast<uint8_t>(width >> 8));
    b.push_back(static_cast<uint8_t>(width));
    b.insert(b.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1, 0xFF, 0xD9});
    writeBytes(path, b);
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
