#pragma once
// Widgets: nodes that take touches and report them to one callback. A touch a widget takes is
// also handed up to the widgets above it (interceptTouchEvent), so that a scroll view scrolls
// while the finger is on a button inside it, and a list learns which item was picked.
#include <functional>
#include <memory>
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace engine::text {
class CachedLayout;
}

namespace engine::ui {

// Where a picture comes from: a file, or a frame of a loaded sprite sheet.
enum class TextureResType { LOCAL, PLIST };

// Where a widget sits in a relative layout (kept for the screens that read it back).
class LayoutParameter : public Ref {
  public:
    struct Margin {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    static LayoutParameter* create();
    bool init() { return true; }
    void setMargin(const Margin& m) { m_margin = m; }
    const Margin& getMargin() const { return m_margin; }
    // Alignment in a relative layout (0 none, 1 top left, ...).
    void setAlign(int align) { m_align = align; }
    int getAlign() const { return m_align; }

  private:
    Margin m_margin;
    int m_align = 0;
};
using RelativeLayoutParameter = LayoutParameter;
using Margin = LayoutParameter::Margin;

class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class PositionType { ABSOLUTE, PERCENT };
    enum class SizeType { ABSOLUTE, PERCENT };
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;

    // The layout kind this widget was made from ("Widget", "Panel", "Button", ...).
    virtual std::string getDescription() const { return "Widget"; }

    void addTouchEventListener(const TouchCallback& callback) { m_touchCallback = callback; }
    bool hasTouchEventListener() const { return static_cast<bool>(m_touchCallback); }
    const TouchCallback& getTouchEventListener() const { return m_touchCallback; }
    // Called after a touch that ends on the widget.
    void addClickEventListener(const ClickCallback& callback) { m_clickCallback = callback; }

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Not bright: drawn greyed (a button shows its disabled picture).
    virtual void setBright(bool bright);
    bool isBright() const { return m_bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return m_brightStyle; }
    virtual void setHighlighted(bool h);
    bool isHighlighted() const { return m_highlighted; }
    // A widget inside a scroll view that gains the focus is scrolled into view.
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    void setFocusEnabled(bool e) { m_focusEnabled = e; }
    bool isFocusEnabled() const { return m_focusEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallow; }
    // Hand touches up to the parent widgets (on by default).
    void setPropagateTouchEvents(bool p) { m_propagate = p; }
    bool isPropagateTouchEvents() const { return m_propagate; }
    // Clipping parents limit where a child can be hit.
    virtual void setClippingEnabled(bool c) { m_clipping = c; }
    bool isClippingEnabled() const { return m_clipping; }

    // --- geometry
    void setPosition(const Vec2& pos) override;
    using Node::setPosition;
    // Position as a share of the parent's size; kept in step with the position.
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent();
    void setPositionType(PositionType t) { m_positionType = t; }
    PositionType getPositionType() const { return m_positionType; }
    void setSizeType(SizeType t) { m_sizeType = t; }
    SizeType getSizeType() const { return m_sizeType; }
    void setSizePercent(const Vec2& percent);
    const Vec2& getSizePercent() const { return m_sizePercent; }
    void setSize(const Size& size) { setContentSize(size); }
    const Size& getSize() const { return getContentSize(); }
    Size getCustomSize() const { return getContentSize(); }
    // The size follows the content (texture, text) when on; a set size holds when off.
    virtual void ignoreContentAdaptWithSize(bool ignore) { m_ignoreSize = ignore; }
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
    // World position of the anchor point.
    Vec2 getWorldPosition() const;
    float getLeftBoundary() const;
    float getBottomBoundary() const;
    float getRightBoundary() const;
    float getTopBoundary() const;
    void setFlippedX(bool f) { m_flippedX = f; }
    bool isFlippedX() const { return m_flippedX; }
    void setFlippedY(bool f) { m_flippedY = f; }
    bool isFlippedY() const { return m_flippedY; }
    void setLayoutParameter(LayoutParameter* p);
    LayoutParameter* getLayoutParameter() const { return m_layoutParameter; }
    // The layout key "userData": free text for the screens.
    void setCallbackName(const std::string& s) { m_callbackName = s; }
    const std::string& getCallbackName() const { return m_callbackName; }

    // A deep copy: the same kind, properties, names, tags and touch listeners, and copies of
    // the widget children. Actions, schedules and non-widget children are not copied.
    Widget* clone();

    // True when the world point lies in the widget's rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Every parent that clips holds the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    // Touch phases, also callable by tests and by the key handling of screens.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A touch that a descendant took, handed up.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    const Vec2& getTouchBeganPosition() const { return m_touchBegan; }
    const Vec2& getTouchMovePosition() const { return m_touchMoved; }
    const Vec2& getTouchEndPosition() const { return m_touchEnded; }

    void onEnter() override;
    // Clipping widgets clip their children to their rectangle.
    void visit(Renderer* renderer, const AffineTransform& parentToTarget,
               uint8_t parentOpacity) override;
    using Node::visit;

  public:
    Widget();

  protected:
    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* model);
    virtual void copyClonedWidgetChildren(Widget* model);
    void copyProperties(Widget* model);
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    void propagateTouchEvent(TouchEventType event, Touch* touch);
    void releaseUpEvent();
    void cancelUpEvent();
    void emit(TouchEventType type);
    bool isClippedOut(const Vec2& worldPoint) const {
        return !isClippingParentContainsPoint(worldPoint);
    }
    bool parentSize(Size& out) const;

    TouchCallback m_touchCallback;
    ClickCallback m_clickCallback;
    EventListenerTouchOneByOne* m_touchListener = nullptr;
    LayoutParameter* m_layoutParameter = nullptr;
    std::string m_callbackName;
    Vec2 m_positionPercent;
    Vec2 m_sizePercent;
    Vec2 m_touchBegan, m_touchMoved, m_touchEnded;
    PositionType m_positionType = PositionType::ABSOLUTE;
    SizeType m_sizeType = SizeType::ABSOLUTE;
    BrightStyle m_brightStyle = BrightStyle::NONE;
    bool m_touchEnabled = false;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_focused = false;
    bool m_focusEnabled = true;
    bool m_swallow = true;
    bool m_propagate = true;
    bool m_clipping = false;
    bool m_ignoreSize = false;
    bool m_flippedX = false;
    bool m_flippedY = false;
    // Draws a picture cut in nine (corners keep their size) over the content size.
    void drawNineSliced(Renderer* renderer, const AffineTransform& t, const std::string& file,
                        const Rect& capInsets, const Color4B& color);
    Node* m_nineSlice = nullptr;  // the 9-slice sprite of the picture last drawn so, retained
    std::string m_nineSliceFile;
};

// A plain container ("Panel" in layout files); bottom-left anchor.
class Layout : public Widget {
  public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Layout* create();
    ~Layout() override;
    std::string getDescription() const override { return "Panel"; }
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;
    void setBackGroundImage(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImage() const { return m_backGroundImage; }
    TextureResType getBackGroundImageResType() const { return m_backGroundResType; }
    void removeBackGroundImage() { m_backGroundImage.clear(); }
    void setBackGroundImageScale9Enabled(bool e) { m_backGroundScale9 = e; }
    // The centre slice in the picture's pixels (y from the top); zero: thirds.
    void setBackGroundImageCapInsets(const Rect& r) { m_backGroundCapInsets = r; }
    const Rect& getBackGroundImageCapInsets() const { return m_backGroundCapInsets; }
    bool isBackGroundImageScale9Enabled() const { return m_backGroundScale9; }
    void setBackGroundColorType(BackGroundColorType t) { m_colorType = t; }
    BackGroundColorType getBackGroundColorType() const { return m_colorType; }
    void setBackGroundColor(const Color3B& c) { m_backGroundColor = c; }
    void setBackGroundColor(const Color3B& start, const Color3B& end) {
        m_backGroundColor = start;
        m_backGroundEndColor = end;
    }
    const Color3B& getBackGroundColor() const { return m_backGroundColor; }
    const Color3B& getBackGroundEndColor() const { return m_backGroundEndColor; }
    void setBackGroundColorOpacity(uint8_t o) { m_backGroundOpacity = o; }
    uint8_t getBackGroundColorOpacity() const { return m_backGroundOpacity; }
    void setLayoutType(Type t) { m_layoutType = t; }
    Type getLayoutType() const { return m_layoutType; }

  public:
    Layout();

  protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    std::string m_backGroundImage;
    TextureResType m_backGroundResType = TextureResType::LOCAL;
    bool m_backGroundScale9 = false;
    Rect m_backGroundCapInsets;
    BackGroundColorType m_colorType = BackGroundColorType::NONE;
    Color3B m_backGroundColor;
    Color3B m_backGroundEndColor;
    uint8_t m_backGroundOpacity = 255;
    Type m_layoutType = Type::ABSOLUTE;
};

class ImageView : public Widget {
  public:
    static ImageView* create();
    static ImageView* create(const std::string& file, TextureResType type = TextureResType::LOCAL);
    ~ImageView() override;
    std::string getDescription() const override { return "ImageView"; }
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;
    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return m_texture; }
    TextureResType getTextureResType() const { return m_texType; }
    void setScale9Enabled(bool e) { m_scale9 = e; }
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& r) { m_capInsets = r; }
    const Rect& getCapInsets() const { return m_capInsets; }

  public:
    ImageView();

  protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    std::string m_texture;
    TextureResType m_texType = TextureResType::LOCAL;
    bool m_scale9 = false;
    Rect m_capInsets;
};

class Text : public Widget {
  public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    std::string getDescription() const override { return "Text"; }
    // Without a size of its own (none set, or ignoreContentAdaptWithSize(true)) the text's
    // content size follows what it draws, so that it can be hit and placed.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // Characters, not bytes.
    ssize_t getStringLength() const;
    void setText(const std::string& text) { setString(text); }
    const std::string& getStringValue() const { return m_text; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setTextColor(const Color3B& c) { m_textColor = c; }
    const Color3B& getTextColor() const { return m_textColor; }
    void setTextHorizontalAlignment(TextHAlignment a) { m_hAlign = a; }
    TextHAlignment getTextHorizontalAlignment() const { return m_hAlign; }
    void setTextVerticalAlignment(TextVAlignment a) { m_vAlign = a; }
    TextVAlignment getTextVerticalAlignment() const { return m_vAlign; }
    // The box the text is laid out in; zero: one line as long as the text.
    void setTextAreaSize(const Size& s) {
        m_areaSize = s;
        adaptSize();
    }
    const Size& getTextAreaSize() const { return m_areaSize; }
    void enableOutline(const Color3B& c, int size) {
        m_outlineColor = c;
        m_outlineSize = size;
    }
    int getOutlineSize() const { return m_outlineSize; }
    const Color3B& getOutlineColor() const { return m_outlineColor; }
    void enableShadow(bool on = true) { m_shadow = on; }
    bool isShadowEnabled() const { return m_shadow; }
    // The size the text draws at.
    Size getTextSize() const;
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;

  public:
    Text();
    ~Text() override;

  protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 20;
    Color3B m_textColor;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    Size m_areaSize;
    Color3B m_outlineColor;
    int m_outlineSize = 0;
    bool m_shadow = false;
    bool m_adaptSize = true;
    bool m_adapting = false;
    mutable std::unique_ptr<text::CachedLayout> m_laid;  // made on first use

  public:
    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore) override;

  private:
    void adaptSize();
};

class Button : public Widget {
  public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;
    ~Button() override;
    std::string getDescription() const override { return "Button"; }
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& f, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& f, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& f, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalTexture() const { return m_normal; }
    const std::string& getPressedTexture() const { return m_pressed; }
    const std::string& getDisabledTexture() const { return m_disabled; }
    TextureResType getTextureResType() const { return m_texType; }
    // The picture the button shows now: disabled when not bright, pressed while highlighted.
    const std::string& getCurrentTexture() const;
    const std::string& getShownTexture() const { return getCurrentTexture(); }
    void setTitleText(const std::string& text) { m_title = text; }
    const std::string& getTitleText() const { return m_title; }
    void setTitleFontSize(float s) { m_titleFontSize = s; }
    float getTitleFontSize() const { return m_titleFontSize; }
    void setTitleFontName(const std::string& n) { m_titleFontName = n; }
    const std::string& getTitleFontName() const { return m_titleFontName; }
    void setTitleColor(const Color3B& c) { m_titleColor = c; }
    const Color3B& getTitleColor() const { return m_titleColor; }
    // Grows a little while pressed.
    void setPressedActionEnabled(bool e) { m_pressedAction = e; }
    bool isPressedActionEnabled() const { return m_pressedAction; }
    void setScale9Enabled(bool e) { m_scale9 = e; }
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& r) { m_capInsets = r; }
    const Rect& getCapInsets() const { return m_capInsets; }

  public:
    Button();

  protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void adoptTextureSize();

    std::string m_normal, m_pressed, m_disabled, m_title, m_titleFontName;
    TextureResType m_texType = TextureResType::LOCAL;
    float m_titleFontSize = 24;
    Color3B m_titleColor;
    bool m_pressedAction = false;
    bool m_scale9 = false;
    Rect m_capInsets;
    std::unique_ptr<text::CachedLayout> m_titleLaid;  // made on first use
};

// Finds the widget of that name in root's tree (root included), depth first; null if none.
// Scroll views are searched through their inner container.
Widget* seekWidgetByName(Widget* root, const std::string& name);
Widget* seekWidgetByTag(Widget* root, int tag);

class Helper {
  public:
    static Widget* seekWidgetByName(Widget* root, const std::string& name) {
        return ui::seekWidgetByName(root, name);
    }
    static Widget* seekWidgetByTag(Widget* root, int tag) { return ui::seekWidgetByTag(root, tag); }
    // Any node of the tree (widgets or not), depth first.
    static Node* seekNodeByName(Node* root, const std::string& name);
    static Node* seekNodeByTag(Node* root, int tag);
};

}  // namespace engine::ui
