#pragma once
// A scrolling multi-line text (a chat log): paragraphs appended at the end, each wrapped to
// the view's width, the oldest dropped past a maximum. While the reader is at the end the view
// follows new text; scrolled back, it stays where it is. Only the paragraphs in view draw.
#include <string>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class TextArea : public ListView {
  public:
    static TextArea* create();
    bool init() override;
    std::string getDescription() const override { return "TextArea"; }

    // The paragraph as one item (a Text); null for empty text.
    Text* appendText(const std::string& text, const Color3B& color = Color3B(255, 255, 255));
    void clear() { removeAllItems(); }
    size_t getParagraphCount() const { return m_items.size(); }
    // At least 1; the oldest paragraphs leave when there are more.
    void setMaxParagraphs(size_t n);
    size_t getMaxParagraphs() const { return m_max; }
    void setFontName(const std::string& name) { m_fontName = name; }
    void setFontSize(float size) { m_fontSize = size; }
    // Whether the end of the text is in view.
    bool isAtEnd() const;

  public:
    TextArea() = default;

  protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    std::string m_fontName;
    float m_fontSize = 24;
    size_t m_max = 200;
};

}  // namespace engine::ui
