#pragma once
// Widgets: nodes that take touches and report them to one callback.
#include <functional>
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace engine::ui {

class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;

    // The layout kind this widget was made from ("Widget", "Panel", "Button", ...).
    virtual std::string getDescription() const { return "Widget"; }

    void addTouchEventListener(const TouchCallback& callback) { m_touchCallback = callback; }
    bool hasTouchEventListener() const { return static_cast<bool>(m_touchCallback); }

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setBright(bool bright) { m_bright = bright; }
    bool isBright() const { return m_bright; }
    void setHighlighted(bool h) { m_highlighted = h; }
    bool isHighlighted() const { return m_highlighted; }
    void setSwallowTouches(bool swallow);
    // Clipping parents limit where a child can be hit.
    void setClippingEnabled(bool c) { m_clipping = c; }
    bool isClippingEnabled() const { return m_clipping; }

    // True when the world point lies in the widget's rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;

    // Touch phases, also callable by tests and by the key handling of screens.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    // A clipping widget cuts its children at its rectangle.
    using Node::visit;
    void visit(Renderer* renderer, const AffineTransform& parentToTarget,
               uint8_t parentOpacity) override;

  public:
    Widget();

  protected:
    void releaseUpEvent();
    void emit(TouchEventType type);
    bool isClippedOut(const Vec2& worldPoint) const;

    TouchCallback m_touchCallback;
    EventListenerTouchOneByOne* m_touchListener = nullptr;
    bool m_touchEnabled = false;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_swallow = true;
    bool m_clipping = false;
};

// A plain container ("Panel" in layout files); bottom-left anchor.
class Layout : public Widget {
  public:
    static Layout* create();
    std::string getDescription() const override { return "Panel"; }
    void setBackGroundImage(const std::string& file) { m_backGroundImage = file; }
    const std::string& getBackGroundImage() const { return m_backGroundImage; }
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;

  public:
    Layout();

  protected:
    std::string m_backGroundImage;
};

class ImageView : public Widget {
  public:
    static ImageView* create();
    static ImageView* create(const std::string& file);
    std::string getDescription() const override { return "ImageView"; }
    void loadTexture(const std::string& file) { m_texture = file; }
    const std::string& getTextureFile() const { return m_texture; }
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;

  public:
    ImageView() = default;

  protected:
    std::string m_texture;
};

class Text : public Widget {
  public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    std::string getDescription() const override { return "Text"; }
    void setString(const std::string& text) { m_text = text; }
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& name) { m_fontName = name; }
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size) { m_fontSize = size; }
    float getFontSize() const { return m_fontSize; }
    void setTextColor(const Color3B& c) { m_textColor = c; }
    const Color3B& getTextColor() const { return m_textColor; }
    // Without an area the text keeps its own size, placed by the anchor; with one it wraps to
    // the area's width and aligns inside it.
    void setTextAreaSize(const Size& size) { m_areaSize = size; }
    const Size& getTextAreaSize() const { return m_areaSize; }
    void setTextHorizontalAlignment(TextHAlignment h) { m_hAlign = h; }
    TextHAlignment getTextHorizontalAlignment() const { return m_hAlign; }
    void setTextVerticalAlignment(TextVAlignment v) { m_vAlign = v; }
    TextVAlignment getTextVerticalAlignment() const { return m_vAlign; }
    // The size the text draws at.
    Size getTextSize() const;
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;

  public:
    Text() = default;

  protected:
    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 20;
    Color3B m_textColor;
    Size m_areaSize;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
};

class Button : public Widget {
  public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;
    std::string getDescription() const override { return "Button"; }
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled);
    const std::string& getNormalTexture() const { return m_normal; }
    const std::string& getPressedTexture() const { return m_pressed; }
    const std::string& getDisabledTexture() const { return m_disabled; }
    void setTitleText(const std::string& text) { m_title = text; }
    const std::string& getTitleText() const { return m_title; }
    void setTitleFontName(const std::string& name) { m_titleFont = name; }
    const std::string& getTitleFontName() const { return m_titleFont; }
    void setTitleFontSize(float size) { m_titleFontSize = size; }
    float getTitleFontSize() const { return m_titleFontSize; }
    void setTitleColor(const Color3B& c) { m_titleColor = c; }
    const Color3B& getTitleColor() const { return m_titleColor; }
    // The picture the button shows now: disabled, pressed while highlighted, else normal.
    const std::string& getShownTexture() const;
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;

  public:
    Button() = default;

  protected:
    std::string m_normal, m_pressed, m_disabled, m_title;
    std::string m_titleFont;
    float m_titleFontSize = 24;
    Color3B m_titleColor;
};

// Finds the widget of that name in root's tree (root included), depth first; null if none.
Widget* seekWidgetByName(Widget* root, const std::string& name);
Widget* seekWidgetByTag(Widget* root, int tag);

}  // namespace engine::ui
