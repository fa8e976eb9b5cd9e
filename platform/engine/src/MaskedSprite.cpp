/*
 * Builds a sprite whose picture is a source sprite's region cut out by the alpha of a mask image.
 * The work is done once, on the CPU: for each mask pixel the matching place in the source is
 * sampled, its alpha is scaled by the mask's, and the result becomes a new texture. The output has
 * the mask's pixel size, so the source region is stretched to fit it.
 */
#include "engine/MaskedSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Bilinear sample of straight RGBA at a continuous texture position (pixel centres at +0.5),
// weighted by alpha so that transparent neighbours do not darken the edge.
void sample(const Texture2D* t, float x, float y, float out[4]) {
    // Moves from pixel edges to pixel centres: x = 2.0 lies between pixels 1 and 2, giving x0 = 1
    // and ax = 0.5, an equal blend.
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float ax = fx - x0, ay = fy - y0;
    float acc[4] = {0, 0, 0, 0};
    const int maxX = t->getPixelsWide() - 1, maxY = t->getPixelsHigh() - 1;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const float w = (i ? ax : 1 - ax) * (j ? ay : 1 - ay);
            // Neighbours beyond the border repeat the edge pixel.
            Color4B c = t->getPixel(std::clamp(x0 + i, 0, maxX), std::clamp(y0 + j, 0, maxY));
            const float a = c.a * w;
            acc[0] += c.r * a;
            acc[1] += c.g * a;
            acc[2] += c.b * a;
            acc[3] += a;
        }
    // Dividing by the summed alpha undoes the weighting; fully transparent spots become black
    // instead of dividing by zero.
    for (int k = 0; k < 3; ++k) out[k] = acc[3] > 0 ? acc[k] / acc[3] : 0;
    out[3] = acc[3];
}

}  // namespace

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
    if (!source || !source->getTexture()) return false;
    Texture2D* mask = Director::getInstance()->getTextureCache()->addImage(maskFile);
    if (!mask) return false;
    Texture2D* src = source->getTexture();
    const Rect& r = source->getTextureRect();
    const bool rotated = source->isTextureRectRotated();
    const int w = mask->getPixelsWide(), h = mask->getPixelsHigh();
    PixelData out;
    out.width = w;
    out.height = h;
    // Widened before multiplying so that the product is not computed in int.
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The mask pixel's place in the unit square (y up), then in the source's region.
            const float nx = (x + 0.5f) / w, ny = 1 - (y + 0.5f) / h;
            float tx, ty;
            // A rotated region lies a quarter turn round in the texture, so the picture's width
            // runs along the texture's y. For a 40 by 20 region at the origin, nx 0.25 and ny 0.75
            // give (15, 10), against (10, 5) unrotated.
            if (rotated) {
                tx = r.getMinX() + ny * r.size.height;
                ty = r.getMinY() + nx * r.size.width;
            } else {
                tx = r.getMinX() + nx * r.size.width;
                ty = r.getMinY() + (1 - ny) * r.size.height;
            }
            float c[4];
            sample(src, tx, ty, c);
            const Color4B m = mask->getPixel(x, y);
            uint8_t* p = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(std::lround(c[0]));
            p[1] = static_cast<uint8_t>(std::lround(c[1]));
            p[2] = static_cast<uint8_t>(std::lround(c[2]));
            // The mask's colours play no part. Alpha 200 under mask alpha 128 gives 100.4, stored
            // as 100.
            p[3] = static_cast<uint8_t>(std::lround(std::min(255.0f, c[3]) * m.a / 255));
        }
    }
    Texture2D* composed = Texture2D::createWithPixels(std::move(out));
    if (!composed) return false;
    setTexture(composed);
    m_texture = source->getTextureFile();
    m_mask = maskFile;
    return true;
}

}  // namespace engine
