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
    // The stored part of the picture (a trimmed frame), rows from the top.
    const float sx0 = p.trimmed.getMinX(), sx1 = p.trimmed.getMaxX();
    const float sy0 = ph - p.trimmed.getMaxY(), sy1 = ph - p.trimmed.getMinY();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float sw = cx[col + 1] - cx[col], sh = cy[row + 1] - cy[row];
            const float dw = tx[col + 1] - tx[col], dh = ty[row] - ty[row + 1];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            // The slice's stored part, and where it lands in the slice's target.
            const float u0 = std::max(cx[col], sx0), u1 = std::min(cx[col + 1], sx1);
            const float v0 = std::max(cy[row], sy0), v1 = std::min(cy[row + 1], sy1);
            if (u1 <= u0 || v1 <= v0) continue;
            const float x0 = tx[col] + (u0 - cx[col]) / sw * dw;
            const float x1 = tx[col] + (u1 - cx[col]) / sw * dw;
            const float yTop = ty[row] - (v0 - cy[row]) / sh * dh;
            const float yBottom = ty[row] - (v1 - cy[row]) / sh * dh;
            const Rect dst(x0, yBottom, x1 - x0, yTop - yBottom);
            // Offsets inside the stored part; a frame stored turned clockwise keeps the
            // picture's columns in its rows, the picture's top row in its right column.
            const float a0 = u0 - sx0, a1 = u1 - sx0, b0 = v0 - sy0, b1 = v1 - sy0;
            const Rect src =
                p.rotated
                    ? Rect(p.region.getMaxX() - b1, p.region.getMinY() + a0, b1 - b0, a1 - a0)
                    : Rect(p.region.getMinX() + a0, p.region.getMinY() + b0, a1 - a0, b1 - b0);
            renderer->drawQuad(p.texture, src, p.rotated, dst, t, color);
        }
    }
}

}  // namespace engine::ui
