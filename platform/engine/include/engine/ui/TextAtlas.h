#pragma once
// Text drawn from a picture of glyphs in a row (digits, mostly): glyph k of the picture
// shows the character startChar + k; every glyph is itemWidth x itemHeight.
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextAtlas : public Widget {
  public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startChar);
    std::string getDescription() const override { return "TextAtlas"; }
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;
    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                     int itemHeight, const std::string& startChar);
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setStringValue(const std::string& text) { setString(text); }
    const std::string& getStringValue() const { return m_text; }
    ssize_t getStringLength() const { return static_cast<ssize_t>(m_text.size()); }
    const std::string& getCharMapFile() const { return m_charMap; }
    int getItemWidth() const { return m_itemWidth; }
    int getItemHeight() const { return m_itemHeight; }
    char getStartChar() const { return m_startChar; }
    // The glyph index of each character of the text; -1 for one outside the picture's range.
    int glyphIndex(char c) const { return c < m_startChar ? -1 : c - m_startChar; }

  public:
    TextAtlas() = default;

  protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    std::string m_text, m_charMap;
    int m_itemWidth = 0, m_itemHeight = 0;
    char m_startChar = '0';
};
using LabelAtlas = TextAtlas;

}  // namespace engine::ui
