#pragma once
// A 24-bit BMP held in memory becomes a baseline JPEG file: fixed tables (quality as the
// picture cache needs it), 4:4:4, one pass.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ImageConverter {
  public:
    // Width and height beyond this are refused: a JPEG frame header cannot state more.
    static constexpr int kMaxSide = 65535;

    // Writes the JPEG of the BMP in data[0, length) to outPath. False, with nothing written,
    // for a BMP that is not 24-bit, has a size that is not positive or above kMaxSide, or
    // claims more rows than length holds; also when outPath cannot be opened.
    static bool Bmp2Jpeg(const unsigned char* data, size_t length, const char* outPath);
    // Reads the BMP file at path and writes path + ".jpg".
    static bool Bmp2Jpeg(const char* path);
    // The same encoding into memory.
    static bool EncodeBmp(const unsigned char* data, size_t length, std::vector<uint8_t>& jpeg);
};
