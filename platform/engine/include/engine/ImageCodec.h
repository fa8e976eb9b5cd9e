#pragma once
// Decoding and encoding of PNG and JPEG pictures (libpng, libjpeg). Pixels are RGBA, 8 bits a
// channel, straight (not premultiplied) alpha, rows from the top.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PixelData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Largest picture decoded: each side and the whole area are bounded, so that a header cannot
// ask for more memory than a screen's worth of sheets needs.
constexpr int kMaxPictureSide = 8192;
constexpr long kMaxPicturePixels = 4096L * 4096L;

// False (and an empty picture, with the reason in error) for anything that is not a whole PNG
// or JPEG within the bounds.
bool decodePicture(const uint8_t* data, size_t size, PixelData& out, std::string* error = nullptr);
bool encodePng(const PixelData& pixels, std::vector<uint8_t>& out);
// The alpha channel is dropped; quality 1..100.
bool encodeJpeg(const PixelData& pixels, int quality, std::vector<uint8_t>& out);
// By the file's extension: ".png" as PNG, everything else as JPEG.
bool savePicture(const PixelData& pixels, const std::string& path);

}  // namespace engine
