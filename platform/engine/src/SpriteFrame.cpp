/*
 * Describes a region of a texture, with its rotation, trim offset and untrimmed size, and keeps
 * the texture alive through a reference held until destruction. Creation without a texture gives
 * null.
 */
#include "engine/SpriteFrame.h"

#include "engine/Director.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    return createWithTexture(Director::getInstance()->getTextureCache()->addImage(file), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // An untrimmed frame: no offset, and the original size is the rect's own.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    texture->retain();
    f->m_texture = texture;
    f->m_rect = rect;
    f->m_rotated = rotated;
    f->m_offset = offset;
    f->m_originalSize = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() {
    if (m_texture) m_texture->release();
}

// m_rect holds the upright size, so a rotated frame at (10, 20) sized 30x50 covers a 50x30 area of
// the texture from the same origin.
Rect SpriteFrame::getTextureRegion() const {
    if (!m_rotated) return m_rect;
    return Rect(m_rect.origin.x, m_rect.origin.y, m_rect.size.height, m_rect.size.width);
}

}  // namespace engine
