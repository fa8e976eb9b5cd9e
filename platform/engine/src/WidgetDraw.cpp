// How the widgets draw (when the director has a renderer).
#include "WidgetImage.h"
#include "engine/Director.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TextAtlas.h"

namespace engine::ui {

WidgetImage::~WidgetImage() {
    clear();
}

void WidgetImage::clear() {
    if (m_texture) m_texture->release();
    m_texture = nullptr;
    m_size = Size();
}

bool WidgetImage::load(const std::string& name, TextureResType type) {
    clear();
    if (name.empty()) return false;
    if (type == TextureResType::PLIST) {
        SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!f || !f->getTexture()) return false;
        m_texture = f->getTexture();
        m_region = f->getTextureRegion();
        m_rotated = f->isRotated();
        m_size = f->getRect().size;
    } else {
        Texture2D* t = Director::getInstance()->getTextureCache()->addImage(name);
        if (!t) return false;
        m_texture = t;
        m_region = Rect(0, 0, t->getContentSize().width, t->getContentSize().height);
        m_rotated = false;
        m_size = t->getContentSize();
    }
    m_texture->retain();
    return true;
}

void WidgetImage::draw(Renderer* r, const Rect& quad, const AffineTransform& t, const Color4B& c,
                       bool flipX, bool flipY) const {
    if (!m_texture || !r) return;
    r->drawQuad(m_texture, m_region, m_rotated, quad, t, c, flipX, flipY);
}

Color4B widgetColour(const Widget* w, uint8_t opacity, bool greyWhenDim) {
    Color3B c = w->getColor();
    if (greyWhenDim && !w->isBright())
        c = Color3B(static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
                    static_cast<uint8_t>(c.b / 2));
    return Color4B(c, opacity);
}

namespace {
Rect whole(const Size& s) {
    return Rect(0, 0, s.width, s.height);
}
}  // namespace

void Widget::visit(Renderer* renderer, const AffineTransform& parentToTarget, uint8_t opacity) {
    if (!m_clipping || !renderer || !m_visible)
        return Node::visit(renderer, parentToTarget, opacity);
    renderer->pushClip(whole(m_contentSize), parentToTarget.concat(getNodeToParentTransform()));
    Node::visit(renderer, parentToTarget, opacity);
    renderer->popClip();
}

void Layout::draw(Renderer* r, const AffineTransform& t, uint8_t opacity) {
    if (m_colorType != BackGroundColorType::NONE) {
        auto o = static_cast<uint8_t>((m_backGroundOpacity * opacity + 127) / 255);
        if (m_colorType == BackGroundColorType::SOLID) {
            r->drawSolidRect(whole(m_contentSize), t, Color4B(m_backGroundColor, o));
        } else {
            // Top to bottom, as four corners of two triangles.
            DrawVertex v[4];
            const Size& s = m_contentSize;
            Vec2 corners[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
            for (int i = 0; i < 4; ++i) {
                v[i].pos = t.apply(corners[i]);
                v[i].color = Color4B(i < 2 ? m_backGroundEndColor : m_backGroundColor, o);
            }
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            r->drawTriangles(nullptr, v, 4, idx, 6);
        }
    }
    if (!m_backGroundImage.empty()) {
        if (!m_bgImage || m_bgLoaded != m_backGroundImage) {
            if (!m_bgImage) m_bgImage = std::make_unique<WidgetImage>();
            m_bgImage->load(m_backGroundImage, m_backGroundResType);
            m_bgLoaded = m_backGroundImage;
        }
        m_bgImage->draw(r, whole(m_contentSize), t, widgetColour(this, opacity, true));
    }
}

void ImageView::draw(Renderer* r, const AffineTransform& t, uint8_t opacity) {
    if (m_image)
        m_image->draw(r, whole(m_contentSize), t, widgetColour(this, opacity, true), m_flippedX,
                      m_flippedY);
}

void Button::draw(Renderer* r, const AffineTransform& t, uint8_t opacity) {
    const std::string& file = getCurrentTexture();
    if (!m_image || m_imageLoaded != file) {
        if (!m_image) m_image = std::make_unique<WidgetImage>();
        m_image->load(file, m_texType);
        m_imageLoaded = file;
    }
    // Without a disabled picture a dim button is drawn greyed.
    bool grey = !m_bright && m_disabled.empty();
    Rect quad = whole(m_contentSize);
    if (m_pressedAction && m_highlighted && m_bright) {
        // A little larger while pressed, about the centre.
        float dx = m_contentSize.width * 0.05f, dy = m_contentSize.height * 0.05f;
        quad = Rect(-dx, -dy, m_contentSize.width + 2 * dx, m_contentSize.height + 2 * dy);
    }
    m_image->draw(r, quad, t, widgetColour(this, opacity, grey), m_flippedX, m_flippedY);
}

void CheckBox::draw(Renderer* r, const AffineTransform& t, uint8_t opacity) {
    const bool dim = !m_bright || !m_enabled;
    const std::string& back = dim && !m_backGroundDisabled.empty()          ? m_backGroundDisabled
                              : m_selected && !m_backGroundSelected.empty() ? m_backGroundSelected
                                                                            : m_backGround;
    const std::string& cross = dim && !m_crossDisabled.empty() ? m_crossDisabled : m_cross;
    WidgetImage img;
    if (img.load(back, m_texType))
        img.draw(r, whole(m_contentSize), t, widgetColour(this, opacity, false));
    if (m_selected && img.load(cross, m_texType))
        img.draw(r, whole(m_contentSize), t, widgetColour(this, opacity, false));
}

void TextAtlas::draw(Renderer* r, const AffineTransform& t, uint8_t opacity) {
    if (m_itemWidth <= 0 || m_itemHeight <= 0 || m_text.empty()) return;
    Texture2D* tex = Director::getInstance()->getTextureCache()->addImage(m_charMap);
    if (!tex) return;
    const int columns = std::max(1, tex->getPixelsWide() / m_itemWidth);
    const Color4B c = widgetColour(this, opacity, false);
    for (size_t i = 0; i < m_text.size(); ++i) {
        int g = glyphIndex(m_text[i]);
        if (g < 0) continue;
        Rect region(static_cast<float>((g % columns) * m_itemWidth),
                    static_cast<float>((g / columns) * m_itemHeight),
                    static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
        if (region.getMaxY() > tex->getPixelsHigh()) continue;
        r->drawQuad(tex, region, false,
                    Rect(static_cast<float>(i) * m_itemWidth, 0, static_cast<float>(m_itemWidth),
                         static_cast<float>(m_itemHeight)),
                    t, c);
    }
}

}  // namespace engine::ui
