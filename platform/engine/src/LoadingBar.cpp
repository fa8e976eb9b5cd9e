/*
 * A progress bar that shows part of a picture according to a percentage. Drawing clips to the
 * filled share of the bar and paints the whole picture behind that clip, so progress uncovers the
 * picture and does not stretch it.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/Picture.h"
#include "engine/Renderer.h"

namespace engine::ui {

LoadingBar* LoadingBar::create() {
    return createWithInit<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& texture, float percentage) {
    return create(texture, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& texture, TextureResType type, float percentage) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(texture, type);
    bar->setPercent(percentage);
    return bar;
}

// The picture's size is taken over just when the bar has no usable size yet, so a size set earlier
// survives a change of texture.
void LoadingBar::loadTexture(const std::string& texture, TextureResType type) {
    m_texture = texture;
    m_texType = type;
    Picture p;
    if ((m_contentSize.width <= 0 || m_contentSize.height <= 0) && findPicture(texture, p))
        setContentSize(p.size);
}

void LoadingBar::setPercent(float percent) {
    m_percent = std::clamp(percent, 0.0f, 100.0f);
}

// At 25 percent a bar 200 wide fills 50: from x 0 with LEFT, from x 150 with any other direction.
Rect LoadingBar::getFilledRect() const {
    const float w = m_contentSize.width * m_percent / 100.0f;
    const float x = m_direction == Direction::LEFT ? 0 : m_contentSize.width - w;
    return Rect(x, 0, w, m_contentSize.height);
}

void LoadingBar::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    // Leaving here, before pushClip, keeps the clip calls in pairs.
    if (!renderer || m_percent <= 0 || m_texture.empty()) return;
    const Color4B color(m_color, opacity);
    // The picture stays put over the whole bar; only the filled part of it shows.
    renderer->pushClip(getFilledRect(), t);
    if (m_scale9) {
        drawNineSliced(renderer, t, m_texture, m_capInsets, color);
    } else {
        Picture p;
        if (findPicture(m_texture, p))
            drawPicture(renderer, t, p, Rect(0, 0, m_contentSize.width, m_contentSize.height),
                        color);
    }
    renderer->popClip();
}

Widget* LoadingBar::createCloneInstance() {
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(Widget* model) {
    auto* m = dynamic_cast<LoadingBar*>(model);
    if (!m) return;
    // Fields are copied directly, since loadTexture could also change the content size.
    m_texture = m->m_texture;
    m_texType = m->m_texType;
    m_percent = m->m_percent;
    m_direction = m->m_direction;
    m_scale9 = m->m_scale9;
    m_capInsets = m->m_capInsets;
}

}  // namespace engine::ui
