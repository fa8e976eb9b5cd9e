// Arbitrary bytes as a BMP file image; the encoder must never read past them. Pictures are
// kept small so that each run stays quick.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "util/ImageConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that any over-read meets the end of the allocation.
    std::vector<uint8_t> bmp(data, data + size);
    if (size >= 26) {
        const uint32_t w =
            bmp[18] | bmp[19] << 8 | bmp[20] << 16 | static_cast<uint32_t>(bmp[21]) << 24;
        const uint32_t h =
            bmp[22] | bmp[23] << 8 | bmp[24] << 16 | static_cast<uint32_t>(bmp[25]) << 24;
        if (static_cast<uint64_t>(w) * h > 1u << 20 && w <= 65535 && h <= 65535) return 0;
    }
    std::vector<uint8_t> jpeg;
    const bool ok = ImageConverter::EncodeBmp(bmp.data(), bmp.size(), jpeg);
    if (ok && (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8 || jpeg.back() != 0xD9))
        std::abort();
    if (!ok && !jpeg.empty()) std::abort();
    return 0;
}
