/*
 * Shows text in one of two ways: laid out with a font, or as cells cut from a character map
 * texture. A non-null m_charMap selects the second way in measuring, line counting and drawing
 * alike. The setters store their value and call updateContent, which refreshes the content size
 * that draw later uses as the box for aligning font text. LabelAtlas is the character map form
 * with its text given at creation.
 */
#include "engine/Label.h"

#include "TextLayout.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

Label::Label() {
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Label::~Label() {
    if (m_charMap) m_charMap->release();
}

Label* Label::create() {
    return createWithInit<Label>();
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    Label* l = create();
    l->m_font = font;
    l->m_fontSize = fontSize;
    l->m_dimensions = dimensions;
    l->m_hAlign = h;
    l->m_vAlign = v;
    // The fields above are assigned directly and setString comes last, so the text is measured
    // once, with all settings in place.
    l->setString(text);
    return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return createWithSystemFont(text, fontFile, fontSize, dimensions, h, v);
}

Label* Label::createWithCharMap(const std::string& file, int itemWidth, int itemHeight,
                                int startCharMap) {
    // Built by hand instead of through create, so a failed load can delete the label and return
    // null. On success the autorelease pool holds the reference, and a caller keeping the label
    // must retain it.
    auto* l = new Label();
    if (!l->initWithCharMap(file, itemWidth, itemHeight, startCharMap)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Label::initWithCharMap(const std::string& file, int itemWidth, int itemHeight,
                            int startCharMap) {
    if (itemWidth <= 0 || itemHeight <= 0) return false;
    Texture2D* t = Director::getInstance()->getTextureCache()->addImage(file);
    // The texture must hold at least one whole cell, so draw has at least one column and row. A
    // failure here leaves any earlier map in use.
    if (!t || t->getPixelsWide() < itemWidth || t->getPixelsHigh() < itemHeight) return false;
    // Retained before the old map is released, because both may be the same texture.
    t->retain();
    if (m_charMap) m_charMap->release();
    m_charMap = t;
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startChar = startCharMap;
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    m_text = text;
    updateContent();
}

void Label::setSystemFontName(const std::string& font) {
    m_font = font;
    updateContent();
}

void Label::setSystemFontSize(float size) {
    m_fontSize = size;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    m_dimensions = Size(width, height);
    updateContent();
}

int Label::getStringNumLines() const {
    // A character map label never wraps or breaks, so any text is one line.
    if (m_charMap) return m_text.empty() ? 0 : 1;
    const text::Laid& laid =
        text::cached(m_laid).get(m_text, m_font, m_fontSize, m_dimensions.width);
    return static_cast<int>(laid.lines.size());
}

void Label::updateContent() {
    if (m_charMap) {
        // One cell per byte: "123" with cells 12 wide measures 36. m_dimensions plays no part
        // here.
        setContentSize(Size(static_cast<float>(m_itemWidth) * static_cast<float>(m_text.size()),
                            m_text.empty() ? 0.0f : static_cast<float>(m_itemHeight)));
        return;
    }
    // The arguments match those in draw, so the measured size belongs to the same layout that is
    // drawn.
    const text::Laid& laid =
        text::cached(m_laid).get(m_text, m_font, m_fontSize, m_dimensions.width);
    Size size(static_cast<float>(laid.width()),
              m_text.empty() ? 0.0f : static_cast<float>(laid.height()));
    // A positive dimension overrides the measured one, even for empty text; zero leaves that side
    // to the layout.
    if (m_dimensions.width > 0) size.width = m_dimensions.width;
    if (m_dimensions.height > 0) size.height = m_dimensions.height;
    setContentSize(size);
}

void Label::draw(Renderer* renderer, const AffineTransform& t, uint8_t opacity) {
    if (!renderer || m_text.empty()) return;
    if (m_charMap) {
        const int cols = m_charMap->getPixelsWide() / m_itemWidth;
        const int rows = m_charMap->getPixelsHigh() / m_itemHeight;
        const Color4B color(m_color, opacity);
        for (size_t i = 0; i < m_text.size(); ++i) {
            // The cast keeps bytes from 0x80 up from turning negative where char is signed. With a
            // start character of 48, '7' (55) gives index 7; at 5 columns that is column 2, row 1.
            const int index = static_cast<unsigned char>(m_text[i]) - m_startChar;
            // A character outside the map is skipped but still takes up its cell, since the
            // position comes from i.
            if (index < 0 || index >= cols * rows) continue;
            const Rect region(static_cast<float>(index % cols * m_itemWidth),
                              static_cast<float>(index / cols * m_itemHeight),
                              static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
            renderer->drawQuad(
                m_charMap, region, false,
                Rect(static_cast<float>(i) * m_itemWidth, 0, static_cast<float>(m_itemWidth),
                     static_cast<float>(m_itemHeight)),
                t, color);
        }
        return;
    }
    const text::Laid& laid =
        text::cached(m_laid).get(m_text, m_font, m_fontSize, m_dimensions.width);
    // The text colour is tinted by the node colour, with 255 leaving a channel unchanged: 200 and
    // 128 give 100. Alpha is rounded instead of truncated, so 100 at opacity 130 gives 51, not 50.
    const Color4B color(static_cast<uint8_t>(m_textColor.r * m_color.r / 255),
                        static_cast<uint8_t>(m_textColor.g * m_color.g / 255),
                        static_cast<uint8_t>(m_textColor.b * m_color.b / 255),
                        static_cast<uint8_t>((m_textColor.a * opacity + 127) / 255));
    text::draw(renderer, t, laid, Rect(0, 0, m_contentSize.width, m_contentSize.height), m_hAlign,
               m_vAlign, color);
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, int startCharMap) {
    auto* l = new LabelAtlas();
    if (!l->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile,
                                int itemWidth, int itemHeight, int startCharMap) {
    // The map is loaded before the text is set, so setString measures in cells rather than laying
    // the text out with a font.
    if (!initWithCharMap(charMapFile, itemWidth, itemHeight, startCharMap)) return false;
    setString(text);
    return true;
}

}  // namespace engine
