/*
 * Reads a picture's width and height from its header without decoding any pixels. readImageSize
 * looks at the first two bytes, rewinds, and hands the file to the PNG or JPEG reader, which
 * expects to start at offset zero. The size is written only on success.
 */
#include "engine/ImageHeader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

bool readPng(FILE* f, Size& size) {
    // Signature, then the IHDR chunk: length, type, width, height (big-endian).
    uint8_t h[24];
    if (std::fread(h, 1, sizeof h, f) != sizeof h) return false;
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    auto be32 = [](const uint8_t* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) |
               uint32_t(p[3]);
    };
    // Width is at offset 16 and height at 20, after the signature, chunk length and type. Bytes 00
    // 00 01 00 give 256.
    uint32_t w = be32(h + 16), ht = be32(h + 20);
    if (w == 0 || ht == 0 || w > 0x7fffffff || ht > 0x7fffffff) return false;
    size = Size(static_cast<float>(w), static_cast<float>(ht));
    return true;
}

bool readJpeg(FILE* f, Size& size) {
    // Walks the marker segments up to the first start-of-frame.
    for (;;) {
        int c = std::fgetc(f);
        if (c == EOF) return false;
        if (c != 0xFF) return false;
        int marker;
        // Extra 0xFF bytes may pad the space before a marker, so they are skipped.
        do {
            marker = std::fgetc(f);
        } while (marker == 0xFF);
        if (marker == EOF) return false;
        // These markers, among them the start-of-image that opens the file, carry no length field.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        if (marker == 0xD9 || marker == 0xDA) return false;  // end or scan before any frame
        uint8_t len[2];
        if (std::fread(len, 1, 2, f) != 2) return false;
        // The length counts its own two bytes: 00 10 means 16, leaving 14 to skip. Below 2 the
        // seek would go backwards.
        unsigned segment = (unsigned(len[0]) << 8) | len[1];
        if (segment < 2) return false;
        // C4, C8 and CC lie within the start-of-frame range but are not frames.
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            uint8_t s[5];
            if (segment < 7 || std::fread(s, 1, 5, f) != 5) return false;
            // s[0] is the sample precision. Height precedes width, so 01 E0 in s[1] and s[2] is a
            // height of 480.
            unsigned ht = (unsigned(s[1]) << 8) | s[2], w = (unsigned(s[3]) << 8) | s[4];
            if (w == 0 || ht == 0) return false;
            size = Size(static_cast<float>(w), static_cast<float>(ht));
            return true;
        }
        if (std::fseek(f, static_cast<long>(segment) - 2, SEEK_CUR) != 0) return false;
    }
}

}  // namespace

bool readImageSize(const std::string& fullPath, Size& size) {
    if (fullPath.empty()) return false;
    // Closes the file on every return below.
    std::unique_ptr<FILE, FileCloser> f(std::fopen(fullPath.c_str(), "rb"));
    if (!f) return false;
    uint8_t first[2];
    if (std::fread(first, 1, 2, f.get()) != 2) return false;
    std::rewind(f.get());
    if (first[0] == 0x89 && first[1] == 'P') return readPng(f.get(), size);
    if (first[0] == 0xFF && first[1] == 0xD8) return readJpeg(f.get(), size);
    return false;
}

}  // namespace engine
