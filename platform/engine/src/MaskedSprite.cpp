#include "engine/MaskedSprite.h"

#include "engine/FileUtils.h"
#include "engine/ImageHeader.h"

namespace engine {

MaskedSprite* MaskedSprite::create(Sprite* source, const std::string& maskFile) {
    auto* s = new MaskedSprite();
    if (s->initWithMask(source, maskFile)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool MaskedSprite::initWithMask(Sprite* source, const std::string& maskFile) {
    if (!source || source->getTextureFile().empty()) return false;
    std::string maskPath = FileUtils::getInstance()->fullPathForFilename(maskFile);
    if (maskPath.empty()) return false;
    Size size;
    if (!readImageSize(maskPath, size)) size = source->getContentSize();
    m_texture = source->getTextureFile();
    m_mask = maskFile;
    setContentSize(size);
    return true;
}

}  // namespace engine
