#pragma once
// A sprite seen through the shape of another picture: the source, scaled to the mask's size,
// shows only where the mask is opaque (its alpha times the mask's). The picture is composed
// once, into a texture of its own.
#include <string>

#include "engine/Sprite.h"

namespace engine {

class MaskedSprite : public Sprite {
  public:
    // Null when the source is null or has no texture, or the mask does not load.
    static MaskedSprite* create(Sprite* source, const std::string& maskFile);
    const std::string& getMaskFile() const { return m_mask; }

  protected:
    bool initWithMask(Sprite* source, const std::string& maskFile);
    std::string m_mask;
};

}  // namespace engine
