#pragma once
// Picture files as the engine's texture loader takes them: PNG and JPEG whose header gives a
// size, WebP and TIFF by their signature.
#include <string>

namespace engine {

class Image {
  public:
    enum class Format { UNKNOWN, PNG, JPG, WEBP, TIFF };

    bool initWithImageFile(const std::string& path);
    Format getFileType() const { return m_format; }
    // 0 for the formats known by signature only.
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

  private:
    Format m_format = Format::UNKNOWN;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace engine
