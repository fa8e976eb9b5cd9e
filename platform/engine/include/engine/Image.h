#pragma once
// Picture files as the engine's texture loader sees them: PNG, JPEG, WebP and TIFF. A file
// loads when its header is whole and names a picture of positive size.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class Image {
public:
    enum class Format { UNKNOWN, PNG, JPG, WEBP, TIFF };

    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const uint8_t* data, size_t length);
    Format getFileType() const { return m_format; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

private:
    Format m_format = Format::UNKNOWN;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace engine
