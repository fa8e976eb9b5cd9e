/*
 * Creates a node that holds a retained texture and a capacity, from an image file loaded through
 * the texture cache or from a given texture, and releases the texture when destroyed.
 */
#include "engine/SpriteBatchNode.h"

#include "engine/Director.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, ssize_t capacity) {
    return createWithTexture(Director::getInstance()->getTextureCache()->addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, ssize_t capacity) {
    if (!texture) return nullptr;
    auto* b = new SpriteBatchNode();
    texture->retain();
    b->m_texture = texture;
    // A capacity of zero or less falls back to 29.
    b->m_capacity = capacity > 0 ? capacity : 29;
    b->autorelease();
    return b;
}

SpriteBatchNode::~SpriteBatchNode() {
    if (m_texture) m_texture->release();
}

}  // namespace engine
