// How the widgets draw: pictures (sheet frames, else files) stretched over their content
// size, text through the glyph cache, clipping for clipping containers.
#include "TextLayout.h"
#include "engine/Director.h"
#include "engine/Picture.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

// Both sides must be set: a content size of 0 by 40 with a 64 by 64 picture gives 64 by 64, not a
// mix of the two.
Rect box(const Size& content, const Picture& p) {
    // A widget without a size of its own shows the picture at the picture's size.
    if (content.width > 0 && content.height > 0) return Rect(0, 0, content.width, content.height);
    return Rect(0, 0, p.size.width, p.size.height);
}

void drawNamed(Renderer* r, const AffineTransform& t, const std::string& name, const Size& content,
               const Color4B& color) {
    Picture p;
    // A name that findPicture does not know draws nothing and reports nothing.
    if (findPicture(name, p)) drawPicture(r, t, p, box(content, p), color);
}

Color4B textColor(const Color3B& text, const Color3B& node, uint8_t opacity) {
    // Each channel is scaled by the node's, so a white node leaves the text colour as it is; 200
    // under 128 gives 100, the fraction being dropped.
    return Color4B(static_cast<uint8_t>(text.r * node.r / 255),
                   static_cast<uint8_t>(text.g * node.g / 255),
                   static_cast<uint8_t>(text.b * node.b / 255), opacity);
}

// The widget's colour and opacity, halved when it is dimmed (not bright).
Color4B tint(const Widget* w, uint8_t opacity, bool dim) {
    Color3B c = w->getColor();
    // Only the colour is halved, 255 becoming 127; the opacity passes through, so a dim widget is
    // darker but no more transparent.
    if (dim)
        c = Color3B(static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
                    static_cast<uint8_t>(c.b / 2));
    return Color4B(c, opacity);
}

Rect whole(const Size& s) {
    return Rect(0, 0, s.width, s.height);
}

}  // namespace

void Widget::drawNineSliced(Renderer* renderer, const AffineTransform& t, const std::string& file,
                            const Rect& capInsets, const Color4B& color) {
    // One sprite is kept per widget and made again only when the file changes, or on each draw
    // while creating it fails. A button that swaps pictures on a press therefore makes a new one
    // at each swap.
    if (!m_nineSlice || m_nineSliceFile != file) {
        if (m_nineSlice) m_nineSlice->release();
        m_nineSlice = Scale9Sprite::create(file, capInsets);
        if (m_nineSlice) m_nineSlice->retain();
        m_nineSliceFile = file;
    }
    // The cast is unchecked, so m_nineSlice must hold nothing but a Scale9Sprite.
    auto* nine = static_cast<Scale9Sprite*>(m_nineSlice);
    if (!nine) return;
    // Passed on at every draw, because the widget's size, insets or colour may have changed while
    // the file stayed the same. The sprite is drawn by hand with the widget's transform, and
    // opacity goes in as a separate argument.
    nine->setCapInsets(capInsets);
    nine->setContentSize(m_contentSize);
    nine->setColor(Color3B(color.r, color.g, color.b));
    nine->draw(renderer, t, color.a);
}

void Widget::visit(Renderer* renderer, const AffineTransform& parentToTarget,
                   uint8_t parentOpacity) {
    if (!m_clipping || !renderer || !m_visible)
        return Node::visit(renderer, parentToTarget, parentOpacity);
    // The clip needs this widget's own transform, which Node::visit would otherwise work out only
    // inside. Each push must meet its pop, so nothing may return between the two.
    renderer->pushClip(whole(m_contentSize), parentToTarget.concat(getNodeToParentTransform()));
    Node::visit(renderer, parentToTarget, parentOpacity);
    renderer->popClip();
}

void Layout::draw(Renderer* r, const AffineTransform& t, uint8_t opacity) {
    if (m_colorType != BackGroundColorType::NONE) {
        // Adding 127 rounds to the nearest value instead of down: 200 with 200 gives 157, where
        // plain division gives 156.
        auto o = static_cast<uint8_t>((m_backGroundOpacity * opacity + 127) / 255);
        if (m_colorType == BackGroundColorType::SOLID) {
            r->drawSolidRect(whole(m_contentSize), t, Color4B(m_backGroundColor, o));
        } else {
            // From the top colour down to the end colour.
            DrawVertex v[4];
            const Size& s = m_contentSize;
            const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
            for (int i = 0; i < 4; ++i) {
                // drawTriangles is given no transform, so the corners are transformed here. The
                // first two lie on the bottom edge, at y 0, and take the end colour.
                v[i].pos = t.apply(corners[i]);
                v[i].color = Color4B(i < 2 ? m_backGroundEndColor : m_backGroundColor, o);
            }
            // Two triangles that share the diagonal from corner 0 to corner 2.
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            r->drawTriangles(nullptr, v, 4, idx, 6);
        }
    }
    // The image comes after the colour and so covers it; m_backGroundOpacity applies to the colour
    // alone.
    if (m_backGroundImage.empty()) return;
    if (m_backGroundScale9)
        drawNineSliced(r, t, m_backGroundImage, m_backGroundCapInsets,
                       tint(this, opacity, !m_bright));
    else
        drawNamed(r, t, m_backGroundImage, m_contentSize, tint(this, opacity, !m_bright));
}

void ImageView::draw(Renderer* r, const AffineTransform& t, uint8_t opacity) {
    if (m_scale9)
        drawNineSliced(r, t, m_texture, m_capInsets, tint(this, opacity, !m_bright));
    else
        drawNamed(r, t, m_texture, m_contentSize, tint(this, opacity, !m_bright));
}

Text::Text() = default;
Text::~Text() = default;

Size Text::getTextSize() const {
    const text::Laid& laid =
        text::cached(m_laid).get(m_text, m_fontName, m_fontSize, m_areaSize.width);
    // The area's height counts only along with a width: an area of 200 by 0 with text 36 high
    // gives 200 by 36, and one of 0 by 50 is ignored.
    if (m_areaSize.width > 0)
        return Size(m_areaSize.width, m_areaSize.height > 0 ? m_areaSize.height : laid.height());
    return Size(static_cast<float>(laid.width()), static_cast<float>(laid.height()));
}

void Text::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    if (m_text.empty()) return;
    // Same arguments as in getTextSize; if they differed, the drawn text would no longer match the
    // size the widget took from it.
    const text::Laid& laid =
        text::cached(m_laid).get(m_text, m_fontName, m_fontSize, m_areaSize.width);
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

Button::~Button() = default;

void Button::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    // Without a disabled picture a dim button is drawn greyed.
    const bool dim = !m_bright || !m_enabled;
    Rect quad = whole(m_contentSize);
    if (m_pressedAction && m_highlighted && !dim) {
        // A little larger while pressed, about the centre.
        float dx = m_contentSize.width * 0.05f, dy = m_contentSize.height * 0.05f;
        quad = Rect(-dx, -dy, m_contentSize.width + 2 * dx, m_contentSize.height + 2 * dy);
    }
    Picture p;
    const Color4B c = tint(this, opacity, dim && m_disabled.empty());
    // Nine-slicing needs a width to fill; without one the button shows the plain picture at its
    // own size. The enlarged quad serves only the plain picture.
    if (m_scale9 && m_contentSize.width > 0)
        drawNineSliced(renderer, t, getCurrentTexture(), m_capInsets, c);
    else if (findPicture(getCurrentTexture(), p))
        drawPicture(renderer, t, p, m_contentSize.width > 0 ? quad : box(m_contentSize, p), c);
    if (m_title.empty()) return;
    const text::Laid& laid =
        text::cached(m_titleLaid).get(m_title, m_titleFontName, m_titleFontSize, 0);
    // Centred on the content box and not on the enlarged quad, so the title keeps its place and
    // size during a press.
    text::draw(renderer, t, laid, whole(m_contentSize), TextHAlignment::CENTER,
               TextVAlignment::CENTER, textColor(m_titleColor, m_color, opacity));
}

void CheckBox::draw(Renderer* r, const AffineTransform& t, uint8_t opacity) {
    const bool dim = !m_bright || !m_enabled;
    // The disabled picture goes before the selected one, and each falls back to the plain
    // background when it has no name. No grey tint is used here, so the dim state shows only
    // through disabled pictures.
    const std::string& back = dim && !m_backGroundDisabled.empty()          ? m_backGroundDisabled
                              : m_selected && !m_backGroundSelected.empty() ? m_backGroundSelected
                                                                            : m_backGround;
    const std::string& cross = dim && !m_crossDisabled.empty() ? m_crossDisabled : m_cross;
    drawNamed(r, t, back, m_contentSize, tint(this, opacity, false));
    if (m_selected) drawNamed(r, t, cross, m_contentSize, tint(this, opacity, false));
}

void TextField::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    // The place holder, lighter, while empty; a password as dots.
    const bool empty = m_text.empty();
    // Assigned, not made anew: the string keeps its room from frame to frame.
    if (!empty && m_password)
        m_shown.assign(static_cast<size_t>(getStringLength()), '*');
    else
        m_shown.assign(empty ? m_placeHolder : m_text);
    if (m_shown.empty()) return;
    const Size area = m_areaSize.width > 0 ? m_areaSize : m_contentSize;
    // Laid out from m_shown, so that stars or place holder are measured and not the hidden text.
    const text::Laid& laid = text::cached(m_laid).get(m_shown, m_fontName, m_fontSize, area.width);
    Color4B c = textColor(m_textColor, m_color, opacity);
    // Half of the current opacity, so the place holder still fades along with the widget.
    if (empty) c.a = static_cast<uint8_t>(c.a / 2);
    text::draw(renderer, t, laid, whole(area), m_hAlign, m_vAlign, c);
}

void TextAtlas::draw(Renderer* r, const AffineTransform& t, uint8_t opacity) {
    if (m_itemWidth <= 0 || m_itemHeight <= 0 || m_text.empty()) return;
    Texture2D* tex = Director::getInstance()->getTextureCache()->addImage(m_charMap);
    if (!tex) return;
    // At least one column, since a map narrower than one item would give 0 and the remainder below
    // would divide by it.
    const int columns = std::max(1, tex->getPixelsWide() / m_itemWidth);
    const Color4B c = tint(this, opacity, false);
    for (size_t i = 0; i < m_text.size(); ++i) {
        int g = glyphIndex(m_text[i]);
        // The character is left out but i still counts it, which leaves an empty cell in the row.
        if (g < 0) continue;
        // Items are numbered row by row: with 10 columns and items of 20 by 30, item 13 is in
        // column 3 of row 1, at (60, 30).
        Rect region(static_cast<float>((g % columns) * m_itemWidth),
                    static_cast<float>((g / columns) * m_itemHeight),
                    static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
        // An item that would reach past the lower edge of the map is not drawn.
        if (region.getMaxY() > tex->getPixelsHigh()) continue;
        r->drawQuad(tex, region, false,
                    Rect(static_cast<float>(i) * m_itemWidth, 0, static_cast<float>(m_itemWidth),
                         static_cast<float>(m_itemHeight)),
                    t, c);
    }
}

}  // namespace engine::ui
