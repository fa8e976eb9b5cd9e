#pragma once
// A widget that draws a row of elements: text runs and pictures.
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class RichElement : public Ref {
  public:
    enum class Type { TEXT, IMAGE };
    Type getType() const { return m_type; }
    int getTag() const { return m_tag; }
    const Color3B& getColor() const { return m_color; }
    uint8_t getOpacity() const { return m_opacity; }

  protected:
    RichElement(Type type, int tag, const Color3B& color, uint8_t opacity)
        : m_type(type), m_tag(tag), m_color(color), m_opacity(opacity) {}

    Type m_type;
    int m_tag;
    Color3B m_color;
    uint8_t m_opacity;
};

class RichElementText : public RichElement {
  public:
    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity,
                                   const std::string& text, const std::string& fontName,
                                   float fontSize);
    const std::string& getText() const { return m_text; }
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }

  private:
    RichElementText(int tag, const Color3B& color, uint8_t opacity, std::string text,
                    std::string fontName, float fontSize)
        : RichElement(Type::TEXT, tag, color, opacity),
          m_text(std::move(text)),
          m_fontName(std::move(fontName)),
          m_fontSize(fontSize) {}

    std::string m_text;
    std::string m_fontName;
    float m_fontSize;
};

class RichElementImage : public RichElement {
  public:
    static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity,
                                    const std::string& filePath,
                                    TextureResType texType = TextureResType::LOCAL);
    const std::string& getFilePath() const { return m_filePath; }
    TextureResType getTextureType() const { return m_texType; }

  private:
    RichElementImage(int tag, const Color3B& color, uint8_t opacity, std::string filePath,
                     TextureResType texType)
        : RichElement(Type::IMAGE, tag, color, opacity),
          m_filePath(std::move(filePath)),
          m_texType(texType) {}

    std::string m_filePath;
    TextureResType m_texType;
};

class RichText : public Widget {
  public:
    static RichText* create();
    ~RichText() override;
    std::string getDescription() const override { return "RichText"; }

    // The widget holds a reference to each of its elements.
    void pushBackElement(RichElement* element);
    void insertElement(RichElement* element, int index);
    void removeElement(int index);
    void removeElement(RichElement* element);
    void removeAllElements();
    int getElementCount() const { return static_cast<int>(m_elements.size()); }
    // Null when the index is out of range.
    RichElement* getElement(int index) const;
    // Rows of elements wrapped at the content width (no wrapping at width 0), bottoms of a
    // row aligned. The size the elements take up.
    Size getLaidOutSize() const;
    // Without a width of its own the widget takes the laid-out size.
    void formatText();
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;

  public:
    RichText();

  private:
    struct Flow;
    // The rows, flowed again only when the elements, the width or the glyph cache changed, or
    // a picture's size did (or one that was missing is there now).
    const Flow& flowed() const;
    void elementsChanged();

    std::vector<RichElement*> m_elements;
    mutable std::unique_ptr<Flow> m_flow;
};

}  // namespace engine::ui
