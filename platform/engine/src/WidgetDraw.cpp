// How the basic widgets draw: pictures stretched over their content size, text through the
// glyph cache, clipping for clipping containers.
#include "TextLayout.h"
#include "engine/Picture.h"
#include "engine/Renderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

Rect box(const Size& content, const Picture& p) {
    // A widget without a size of its own shows the picture at the picture's size.
    if (content.width > 0 && content.height > 0) return Rect(0, 0, content.width, content.height);
    return Rect(0, 0, p.size.width, p.size.height);
}

void drawNamed(Renderer* r, const AffineTransform& t, const std::string& name, const Size& content,
               const Color4B& color) {
    Picture p;
    if (findPicture(name, p)) drawPicture(r, t, p, box(content, p), color);
}

Color4B textColor(const Color3B& text, const Color3B& node, uint8_t opacity) {
    return Color4B(static_cast<uint8_t>(text.r * node.r / 255),
                   static_cast<uint8_t>(text.g * node.g / 255),
                   static_cast<uint8_t>(text.b * node.b / 255), opacity);
}

}  // namespace

void Widget::visit(Renderer* renderer, const AffineTransform& parentToTarget,
                   uint8_t parentOpacity) {
    if (!m_clipping || !m_visible) return Node::visit(renderer, parentToTarget, parentOpacity);
    renderer->pushClip(Rect(0, 0, m_contentSize.width, m_contentSize.height),
                       parentToTarget.concat(getNodeToParentTransform()));
    Node::visit(renderer, parentToTarget, parentOpacity);
    renderer->popClip();
}

void Layout::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    if (!m_backGroundImage.empty())
        drawNamed(renderer, t, m_backGroundImage, m_contentSize, Color4B(m_color, opacity));
}

void ImageView::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    drawNamed(renderer, t, m_texture, m_contentSize, Color4B(m_color, opacity));
}

Size Text::getTextSize() const {
    text::Laid laid;
    text::layout(m_text, GlyphCache::getInstance()->atlasFor(m_fontName, m_fontSize),
                 m_areaSize.width, laid);
    if (m_areaSize.width > 0)
        return Size(m_areaSize.width, m_areaSize.height > 0 ? m_areaSize.height : laid.height());
    return Size(static_cast<float>(laid.width()), static_cast<float>(laid.height()));
}

void Text::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    if (m_text.empty()) return;
    text::Laid laid;
    text::layout(m_text, GlyphCache::getInstance()->atlasFor(m_fontName, m_fontSize),
                 m_areaSize.width, laid);
    Size size =
        m_areaSize.width > 0
            ? Size(m_areaSize.width,
                   m_areaSize.height > 0 ? m_areaSize.height : static_cast<float>(laid.height()))
            : Size(static_cast<float>(laid.width()), static_cast<float>(laid.height()));
    // The text's own box sits on the content box so that both share the anchor point.
    const Rect area(m_anchorPoint.x * (m_contentSize.width - size.width),
                    m_anchorPoint.y * (m_contentSize.height - size.height), size.width,
                    size.height);
    text::draw(renderer, t, laid, area, m_hAlign, m_vAlign,
               textColor(m_textColor, m_color, opacity));
}

const std::string& Button::getShownTexture() const {
    if (!m_enabled && !m_disabled.empty()) return m_disabled;
    if (m_highlighted && !m_pressed.empty()) return m_pressed;
    return m_normal;
}

void Button::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    drawNamed(renderer, t, getShownTexture(), m_contentSize, Color4B(m_color, opacity));
    if (m_title.empty()) return;
    text::Laid laid;
    text::layout(m_title, GlyphCache::getInstance()->atlasFor(m_titleFont, m_titleFontSize), 0,
                 laid);
    text::draw(renderer, t, laid, Rect(0, 0, m_contentSize.width, m_contentSize.height),
               TextHAlignment::CENTER, TextVAlignment::CENTER,
               textColor(m_titleColor, m_color, opacity));
}

}  // namespace engine::ui
