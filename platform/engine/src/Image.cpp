/*
 * Recognises a picture file by its leading bytes, whatever its extension, and takes the dimensions
 * of PNG and JPEG from their headers. WEBP and TIFF are recognised too, but their width and height
 * stay zero.
 */
#include "engine/Image.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/FileUtils.h"
#include "engine/ImageHeader.h"

namespace engine {

bool Image::initWithImageFile(const std::string& path) {
    m_format = Format::UNKNOWN;
    m_width = m_height = 0;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return false;
    uint8_t head[12] = {};
    FILE* f = std::fopen(full.c_str(), "rb");
    if (!f) return false;
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);

    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Format format = Format::UNKNOWN;
    // Each test first checks that enough bytes were read. WEBP needs all 12, because its tag sits
    // at offset 8, after "RIFF" and a four-byte length.
    if (n >= 8 && std::memcmp(head, png, 8) == 0)
        format = Format::PNG;
    else if (n >= 2 && head[0] == 0xFF && head[1] == 0xD8)
        format = Format::JPG;
    else if (n >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0)
        format = Format::WEBP;
    else if (n >= 8 &&
             (std::memcmp(head, "II\x2A\x00", 4) == 0 || std::memcmp(head, "MM\x00\x2A", 4) == 0))
        format = Format::TIFF;
    if (format == Format::UNKNOWN) return false;

    if (format == Format::PNG || format == Format::JPG) {
        Size size;
        if (!readImageSize(full, size)) return false;
        m_width = static_cast<int>(size.width);
        m_height = static_cast<int>(size.height);
    }
    // Set last, so that a failure above leaves the format UNKNOWN.
    m_format = format;
    return true;
}

}  // namespace engine
