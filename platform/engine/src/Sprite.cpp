#include "engine/Sprite.h"

#include "engine/FileUtils.h"
#include "engine/ImageHeader.h"

namespace engine {

Sprite::Sprite() {
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Sprite* Sprite::create() {
    return createWithInit<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    if (s->initWithFile(file)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Sprite::init() {
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) return false;
    m_texture = file;
    Size size;
    if (readImageSize(path, size)) setContentSize(size);
    return true;
}

}  // namespace engine
