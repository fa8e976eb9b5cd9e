#pragma once
// A one-line text input. The host's keyboard (input method) is attached by a touch or by
// attachWithIME; while attached, the host hands typed text to insertText and deleteBackward.
#include <functional>

#include "engine/ui/Widget.h"

namespace engine::ui {

class TextField : public Widget {
  public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using Callback = std::function<void(Ref*, EventType)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName,
                             float fontSize);
    ~TextField() override;
    bool init() override;
    std::string getDescription() const override { return "TextField"; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setText(const std::string& text) { setString(text); }
    const std::string& getStringValue() const { return m_text; }
    // Characters, not bytes.
    int getStringLength() const;
    void setPlaceHolder(const std::string& s) { m_placeHolder = s; }
    const std::string& getPlaceHolder() const { return m_placeHolder; }
    void setFontName(const std::string& n) { m_fontName = n; }
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float s) { m_fontSize = s; }
    float getFontSize() const { return m_fontSize; }
    void setTextColor(const Color3B& c) { m_textColor = c; }
    const Color3B& getTextColor() const { return m_textColor; }
    void setMaxLengthEnabled(bool e) { m_maxLengthEnabled = e; }
    bool isMaxLengthEnabled() const { return m_maxLengthEnabled; }
    void setMaxLength(int n) { m_maxLength = n; }
    int getMaxLength() const { return m_maxLength; }
    void setPasswordEnabled(bool e) { m_password = e; }
    bool isPasswordEnabled() const { return m_password; }
    void setTextAreaSize(const Size& s) { m_areaSize = s; }
    const Size& getTextAreaSize() const { return m_areaSize; }
    void setTextHorizontalAlignment(TextHAlignment a) { m_hAlign = a; }
    TextHAlignment getTextHorizontalAlignment() const { return m_hAlign; }
    void setTextVerticalAlignment(TextVAlignment a) { m_vAlign = a; }
    TextVAlignment getTextVerticalAlignment() const { return m_vAlign; }
    void addEventListener(const Callback& cb) { m_callback = cb; }
    void addEventListenerTextField(Ref*, const Callback& cb) { m_callback = cb; }

    // The keyboard: at most one field has it.
    bool attachWithIME();
    bool detachWithIME();
    void didNotSelectSelf() { detachWithIME(); }
    bool getAttachWithIME() const { return s_attached == this; }
    bool getDetachWithIME() const { return s_attached != this; }
    static TextField* getAttachedField() { return s_attached; }
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;

    // Typed text; beyond the maximum length the rest is dropped. An insert event is sent
    // also when nothing fitted, so that the screen can tell the player.
    void insertText(const std::string& text);
    void deleteBackward();

  public:
    TextField();

  protected:
    void onTouchEnded(Touch* touch, Event* event) override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void send(EventType type);

    static TextField* s_attached;
    std::string m_text, m_placeHolder, m_fontName;
    float m_fontSize = 24;
    Color3B m_textColor;
    int m_maxLength = 10;
    bool m_maxLengthEnabled = false;
    bool m_password = false;
    Size m_areaSize;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    Callback m_callback;
    std::string m_shown;  // what the last frame showed: the text, the place holder or dots
    std::unique_ptr<text::CachedLayout> m_laid;  // made on first use
};

}  // namespace engine::ui
