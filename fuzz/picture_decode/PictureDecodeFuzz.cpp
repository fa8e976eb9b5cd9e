// Arbitrary bytes as a PNG or JPEG picture: the decoder must refuse or decode within its
// bounds, never read past the bytes, and give a buffer of exactly the size it reports.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    engine::PixelData p;
    const bool ok = engine::decodePicture(bytes.data(), bytes.size(), p);
    if (ok && (p.width <= 0 || p.height <= 0 || p.width > engine::kMaxPictureSide ||
               p.height > engine::kMaxPictureSide ||
               p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4))
        std::abort();
    if (!ok && !p.empty()) std::abort();
    // What decodes encodes again and decodes to the same pixels (PNG is lossless).
    if (ok && static_cast<long>(p.width) * p.height <= 256 * 256) {
        std::vector<uint8_t> png;
        engine::PixelData again;
        if (!engine::encodePng(p, png) || !engine::decodePicture(png.data(), png.size(), again) ||
            again.rgba != p.rgba)
            std::abort();
    }
    return 0;
}
