#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace engine::ui {

Scale9Sprite::Scale9Sprite() {
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    if (!s->initWithFile(file, capInsets)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets) {
    return create(name, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
    Picture p;
    if (!findPicture(file, p)) return false;
    m_picture = p;
    m_file = file;
    m_insets = capInsets;
    // The picture holds a texture that the cache or a sheet keeps; the sprite keeps its own.
    setContentSize(p.size);
    return true;
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    // The cache may have dropped the texture since: look the picture up again.
    Picture p;
    if (!renderer || !findPicture(m_file, p)) return;
    const Color4B color(m_color, opacity);
    const float W = m_contentSize.width, H = m_contentSize.height;
    if (p.rotated || p.trimmed.size.width != p.size.width ||
        p.trimmed.size.height != p.size.height) {
        // Trimmed or turned sheet frames are stretched whole.
        drawPicture(renderer, t, p, Rect(0, 0, W, H), color);
        return;
    }
    const float pw = p.size.width, ph = p.size.height;
    Rect in = m_insets;
    if (in.size.width <= 0 || in.size.height <= 0) in = Rect(pw / 3, ph / 3, pw / 3, ph / 3);
    // Picture columns and rows (rows from the top), and the matching target ones (y up).
    const float cx[4] = {0, std::clamp(in.getMinX(), 0.0f, pw), std::clamp(in.getMaxX(), 0.0f, pw),
                         pw};
    const float cy[4] = {0, std::clamp(in.getMinY(), 0.0f, ph), std::clamp(in.getMaxY(), 0.0f, ph),
                         ph};
    float left = cx[1], right = pw - cx[2], top = cy[1], bottom = ph - cy[2];
    // A target smaller than the corners shrinks them in proportion.
    const float kx = left + right > W && left + right > 0 ? W / (left + right) : 1;
    const float ky = top + bottom > H && top + bottom > 0 ? H / (top + bottom) : 1;
    left *= kx;
    right *= kx;
    top *= ky;
    bottom *= ky;
    const float tx[4] = {0, left, W - right, W};
    const float ty[4] = {H, H - top, bottom, 0};  // top of each picture row, y up
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect src(p.region.getMinX() + cx[col], p.region.getMinY() + cy[row],
                           cx[col + 1] - cx[col], cy[row + 1] - cy[row]);
            const Rect dst(tx[col], ty[row + 1], tx[col + 1] - tx[col], ty[row] - ty[row + 1]);
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 ||
                dst.size.height <= 0)
                continue;
            renderer->drawQuad(p.texture, src, false, dst, t, color);
        }
    }
}

}  // namespace engine::ui
