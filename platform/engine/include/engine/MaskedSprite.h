#pragma once
// A sprite seen through the shape of another picture: the source shows only where the mask
// is opaque. Headless: it keeps both texture names and takes the mask's size.
#include <string>

#include "engine/Sprite.h"

namespace engine {

class MaskedSprite : public Sprite {
  public:
    // Null when the source is null or has no texture, or the mask file is not found.
    static MaskedSprite* create(Sprite* source, const std::string& maskFile);
    const std::string& getMaskFile() const { return m_mask; }

  protected:
    bool initWithMask(Sprite* source, const std::string& maskFile);
    std::string m_mask;
};

}  // namespace engine
