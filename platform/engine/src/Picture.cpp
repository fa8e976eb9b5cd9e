/*
 * Resolves a name to a texture region with its untrimmed size, and draws that region scaled into a
 * rectangle. Both steps share the Picture record, whose trimmed rectangle says where the visible
 * pixels lie within the full size.
 */
#include "engine/Picture.h"

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

bool findPicture(const std::string& name, Picture& out) {
    out = Picture();
    if (name.empty()) return false;
    // Sprite frames are tried first, so a frame hides an image file of the same name.
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->findSpriteFrame(name)) {
        out.texture = f->getTexture();
        out.region = f->getTextureRegion();
        out.rotated = f->isRotated();
        out.size = f->getOriginalSize();
        const Rect& r = f->getRect();
        // The offset is measured between centres. For an original size of 100 by 80, a frame of 60
        // by 40 and an offset of (5, -10), the result starts at (25, 10).
        out.trimmed = Rect((out.size.width - r.size.width) / 2 + f->getOffset().x,
                           (out.size.height - r.size.height) / 2 + f->getOffset().y, r.size.width,
                           r.size.height);
        return true;
    }
    Texture2D* t = Director::getInstance()->getTextureCache()->addImage(name);
    if (!t) return false;
    out.texture = t;
    out.size = t->getContentSize();
    out.region = Rect(0, 0, out.size.width, out.size.height);
    out.trimmed = out.region;
    return true;
}

void drawPicture(Renderer* renderer, const AffineTransform& t, const Picture& p, const Rect& rect,
                 const Color4B& color) {
    if (!renderer || !p.texture || p.size.width <= 0 || p.size.height <= 0) return;
    const float sx = rect.size.width / p.size.width, sy = rect.size.height / p.size.height;
    // The trimmed margins scale with the picture: drawn at twice its width, a left margin of 25
    // becomes 50.
    const Rect quad(rect.getMinX() + p.trimmed.getMinX() * sx,
                    rect.getMinY() + p.trimmed.getMinY() * sy, p.trimmed.size.width * sx,
                    p.trimmed.size.height * sy);
    renderer->drawQuad(p.texture, p.region, p.rotated, quad, t, color);
}

}  // namespace engine
