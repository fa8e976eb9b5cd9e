#pragma once
// Text drawn with FreeType: a system or TTF font at a pixel size, a colour, horizontal and
// vertical alignment inside fixed dimensions (lines wrapped to the width), or without
// dimensions the text's own measured size. Also the character-map form: the characters of
// the string are cells of a picture of equal items, from a start character on.
#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {

namespace text {
class CachedLayout;
}

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
  public:
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font,
                                       float fontSize, const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null when the picture does not load or an item size is not positive.
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                    int startCharMap);
    Label();
    ~Label() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return m_font; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return m_fontSize; }
    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }
    // Zero width: no wrapping; zero height: as high as the lines.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return m_dimensions; }
    void setWidth(float width) { setDimensions(width, m_dimensions.height); }
    void setHorizontalAlignment(TextHAlignment h) { m_hAlign = h; }
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    void setVerticalAlignment(TextVAlignment v) { m_vAlign = v; }
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        m_hAlign = h;
        m_vAlign = v;
    }
    int getStringNumLines() const;

    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;

  protected:
    bool initWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                         int startCharMap);
    void updateContent();

    std::string m_text;
    std::string m_font;
    float m_fontSize = 12;
    Color4B m_textColor{255, 255, 255, 255};
    Size m_dimensions;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    // Character map.
    Texture2D* m_charMap = nullptr;
    int m_itemWidth = 0, m_itemHeight = 0, m_startChar = 0;
    mutable std::unique_ptr<text::CachedLayout> m_laid;  // made on first use
};

// The numeral atlas label: a character map made from its string at once.
class LabelAtlas : public Label {
  public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, int startCharMap);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, int startCharMap);
};

}  // namespace engine
