#pragma once
// Shared by the utility tests: a scratch folder, BMP pictures and ZIP archives made on the spot.
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/ImageCodec.h"

namespace utiltest {

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zoro_util_XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        m_path = made ? std::string(made) + "/" : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    // Ends with "/".
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
};

struct Rgb {
    uint8_t r, g, b;
};

// A 24-bit BMP file image; pixel(x, y) with y = 0 at the top of the picture.
inline std::vector<uint8_t> makeBmp(int w, int h, const std::function<Rgb(int, int)>& pixel,
                                    int depth = 24) {
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> bmp(54 + stride * static_cast<size_t>(h), 0);
    auto put32 = [&](size_t off, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[off + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    bmp[0] = 'B', bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    bmp[26] = 1;
    bmp[28] = static_cast<uint8_t>(depth);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = bmp.data() + 54 + stride * static_cast<size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            Rgb c = pixel(x, y);
            row[3 * x] = c.b, row[3 * x + 1] = c.g, row[3 * x + 2] = c.r;
        }
    }
    return bmp;
}

// Entries in order; a name ending in "/" is a directory entry.
inline bool writeZip(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool ok = true;
    for (const auto& [name, content] : entries) {
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        ok = ok && (content.empty() ||
                    zipWriteInFileInZip(zf, content.data(),
                                        static_cast<unsigned>(content.size())) == ZIP_OK);
        ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The signature and IHDR of a PNG and nothing more: it reads well, and decodes not at all.
inline std::string pngHeaderOnly() {
    const unsigned char bytes[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0,
                                   13,   'I', 'H', 'D', 'R',  0,    0,    0,    4, 0, 0,
                                   0,    4,   8,   2,   0,    0,    0,    0,    0, 0};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A whole 4 x 4 PNG picture (the engine decodes the pictures it checks).
inline std::string pngHeader() {
    engine::PixelData p;
    p.width = p.height = 4;
    p.rgba.assign(4 * 4 * 4, 200);
    std::vector<uint8_t> bytes;
    engine::encodePng(p, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// A whole PNG picture of w x h grey pixels, as a real encoder writes it.
inline std::string makePng(uint32_t w, uint32_t h) {
    auto be32 = [](std::string& out, uint32_t v) {
        for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string png("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&](const char* type, const std::string& data) {
        be32(png, static_cast<uint32_t>(data.size()));
        std::string body = std::string(type, 4) + data;
        png += body;
        be32(png, static_cast<uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    };
    std::string ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, not interlaced
    chunk("IHDR", ihdr);
    std::string raw;
    for (uint32_t y = 0; y < h; ++y) raw += '\0' + std::string(3 * w, static_cast<char>(0x80));
    uLongf packedLen = compressBound(raw.size());
    std::string packed(packedLen, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedLen,
             reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    packed.resize(packedLen);
    chunk("IDAT", packed);
    chunk("IEND", "");
    return png;
}

inline bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

}  // namespace utiltest
