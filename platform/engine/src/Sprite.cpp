/*
 * Shows one rectangular region of a texture as a node and lets that region be replaced by file,
 * texture or sprite frame. Each loading route passes through setTexture, which takes the reference
 * and resets the rect to the whole texture; a wanted region is applied afterwards by the
 * three-argument setTextureRect, which derives the draw offset and content size. draw hands that
 * stored state to the renderer. m_tex and m_frame are owned references, while m_texture is the
 * file name, which setTexture clears, so it has to be written after that call.
 */
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
// The new sprite belongs to this function until init accepts it. On success the autorelease pool
// takes over; on failure it is deleted here and the caller gets null.
template <typename F>
Sprite* make(F&& init) {
    auto* s = new Sprite();
    if (init(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}
}  // namespace

Sprite::Sprite() {
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Sprite::~Sprite() {
    if (m_tex) m_tex->release();
    if (m_frame) m_frame->release();
}

Sprite* Sprite::create() {
    return createWithInit<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return make([&](Sprite* s) {
        Texture2D* t = Director::getInstance()->getTextureCache()->addImage(file);
        if (!t || !s->initWithTexture(t, rect, false)) return false;
        s->m_texture = file;
        return true;
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(
        texture, Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

bool Sprite::init() {
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* t = Director::getInstance()->getTextureCache()->addImage(file);
    if (!t) return false;
    setTexture(t);
    m_texture = file;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    setTexture(texture);
    // Passing the rect's own size as the untrimmed size makes the offset zero.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTextureFile(const std::string& file) {
    Texture2D* t =
        file.empty() ? nullptr : Director::getInstance()->getTextureCache()->addImage(file);
    if (t) setTexture(t);
    // Recorded even when nothing was loaded; the sprite then keeps showing its previous texture.
    m_texture = file;
}

void Sprite::setTexture(Texture2D* texture) {
    // Setting the texture already in use leaves the rect, the frame and the file name as they are.
    if (texture == m_tex) return;
    if (texture) texture->retain();
    if (m_tex) m_tex->release();
    m_tex = texture;
    // The frame describes a region of the old texture, so it goes together with it.
    if (m_frame) {
        m_frame->release();
        m_frame = nullptr;
    }
    m_texture.clear();
    if (m_tex)
        setTextureRect(Rect(0, 0, m_tex->getContentSize().width, m_tex->getContentSize().height));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    // The region sits centred in the untrimmed picture; a later content size leaves it there.
    m_offset = Vec2((untrimmedSize.width - rect.size.width) / 2,
                    (untrimmedSize.height - rect.size.height) / 2);
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Retained before anything is released: when frame is already m_frame, the release below could
    // otherwise drop its last reference while it is still being read.
    frame->retain();
    setTexture(frame->getTexture());
    // Still set only when the texture stayed the same and setTexture returned early; otherwise the
    // old frame is gone already.
    if (m_frame) m_frame->release();
    m_frame = frame;
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // The frame's offset is added to the centred one. A 40x40 region in a 100x60 picture is
    // centred at (30, 10), and a frame offset of (5, -2) moves it to (35, 8).
    m_offset = m_offset + frame->getOffset();
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    if (!m_tex || !renderer) return;
    // A trimmed region sits at its offset inside the untrimmed picture.
    const float x = m_offset.x, y = m_offset.y;
    // m_rect keeps the upright size, but a rotated region lies in the texture with its sides
    // swapped: a 30x50 sprite reads a 50x30 area, while the target quad below stays 30x50.
    const Rect region = m_rectRotated ? Rect(m_rect.origin.x, m_rect.origin.y, m_rect.size.height,
                                             m_rect.size.width)
                                      : m_rect;
    renderer->drawQuad(m_tex, region, m_rectRotated,
                       Rect(x, y, m_rect.size.width, m_rect.size.height), t,
                       Color4B(m_color, opacity), m_flippedX, m_flippedY);
}

}  // namespace engine
