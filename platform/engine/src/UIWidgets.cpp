/*
 * Implements three small widgets on top of Widget: a box that toggles on touch, an editable line
 * of UTF-8 text, and text measured in fixed cells. Check box and text field change their own state
 * first and then call the callback, holding a reference to themselves meanwhile. Text fields share
 * s_attached, so at most one has the input focus. Copies are made from createCloneInstance, which
 * gives an empty widget, and copySpecialProperties, which fills it from the model.
 */
#include "TextLayout.h"
// The smaller widget kinds: check box, text field, numeral atlas text.
#include "engine/Utf8.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

namespace engine::ui {

// ---------------------------------------------------------------- CheckBox

CheckBox* CheckBox::create() {
    return createWithInit<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& cross,
                           TextureResType type) {
    CheckBox* c = create();
    if (c) c->loadTextures(backGround, "", cross, "", "", type);
    return c;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    m_backGround = backGround;
    m_backGroundSelected = backGroundSelected;
    m_cross = cross;
    m_backGroundDisabled = backGroundDisabled;
    m_crossDisabled = crossDisabled;
    m_texType = type;
}

void CheckBox::onTouchEnded(Touch* touch, Event* event) {
    // The state turns before the touch listener hears of the end, as the box shows it.
    bool hit = m_highlighted && hitTest(touch->getLocation());
    // A touch that ends outside the box, or while it is not highlighted, leaves the state alone.
    if (hit) releaseUpEventCheck();
    Widget::onTouchEnded(touch, event);
}

// The state turns even when no callback is set.
void CheckBox::releaseUpEventCheck() {
    m_selected = !m_selected;
    if (!m_callback) return;
    // The callback may drop the last outside reference to this box, and release below must still
    // find it alive.
    retain();
    // Called through a copy, so that a callback which replaces m_callback does not destroy the
    // function being run.
    Callback cb = m_callback;
    cb(this, m_selected ? EventType::SELECTED : EventType::UNSELECTED);
    release();
}

Widget* CheckBox::createCloneInstance() {
    return CheckBox::create();
}

// A model of another type changes nothing. The state is copied directly, so no SELECTED event is
// sent.
void CheckBox::copySpecialProperties(Widget* model) {
    auto* m = dynamic_cast<CheckBox*>(model);
    if (!m) return;
    loadTextures(m->m_backGround, m->m_backGroundSelected, m->m_cross, m->m_backGroundDisabled,
                 m->m_crossDisabled, m->m_texType);
    m_selected = m->m_selected;
    m_callback = m->m_callback;
    setContentSize(m->getContentSize());
}

// ---------------------------------------------------------------- TextField

TextField* TextField::s_attached = nullptr;

namespace {
// Counts code points, not bytes: "é1" has three bytes and gives 2. Each decode moves i by at least
// one byte, so broken text ends the loop too, with each bad byte counted as one character.
int countChars(const std::string& s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++n) decodeUtf8(s, i);
    return n;
}
// The first n characters of s.
std::string firstChars(const std::string& s, int n) {
    // i stops on a character boundary, so the cut never splits a sequence: one character of "é1"
    // is its first two bytes. An n of zero or less gives an empty string.
    size_t i = 0;
    for (int k = 0; k < n && i < s.size(); ++k) decodeUtf8(s, i);
    return s.substr(0, i);
}
}  // namespace

TextField* TextField::create() {
    return createWithInit<TextField>();
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName,
                             float fontSize) {
    TextField* t = create();
    if (t) {
        t->setPlaceHolder(placeholder);
        t->setFontName(fontName);
        t->setFontSize(fontSize);
    }
    return t;
}

TextField::TextField() = default;

// Clears the shared pointer so that the next attachWithIME does not call into a dead field.
TextField::~TextField() {
    if (s_attached == this) s_attached = nullptr;
}

bool TextField::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

// Text over the limit is cut silently, and no event is sent.
void TextField::setString(const std::string& text) {
    m_text = m_maxLengthEnabled ? firstChars(text, m_maxLength) : text;
}

int TextField::getStringLength() const {
    return countChars(m_text);
}

// Holds a reference and a copy of the callback, because the callback may release this field or set
// another callback.
void TextField::send(EventType type) {
    if (!m_callback) return;
    retain();
    Callback cb = m_callback;
    cb(this, type);
    release();
}

bool TextField::attachWithIME() {
    if (s_attached == this) return true;
    // The field that had the focus hears of its loss before this one hears of its gain.
    if (s_attached) s_attached->detachWithIME();
    // Set before the event, so the callback already sees this field as attached.
    s_attached = this;
    send(EventType::ATTACH_WITH_IME);
    return true;
}

// False means that this field did not have the focus; no event is sent then.
bool TextField::detachWithIME() {
    if (s_attached != this) return false;
    s_attached = nullptr;
    send(EventType::DETACH_WITH_IME);
    return true;
}

void TextField::insertText(const std::string& text) {
    std::string add = text;
    // Only the room left is filled: with a limit of 5 and 3 characters present, "abc" adds "ab".
    // The lower bound of 0 covers text already over the limit. INSERT_TEXT is sent even when
    // nothing fits.
    if (m_maxLengthEnabled) add = firstChars(text, std::max(0, m_maxLength - getStringLength()));
    m_text += add;
    send(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
    if (m_text.empty()) return;
    // Removes one whole character, which may be several bytes.
    m_text = firstChars(m_text, getStringLength() - 1);
    send(EventType::DELETE_BACKWARD);
}

void TextField::onTouchEnded(Touch* touch, Event* event) {
    // Taken before the base handler, which may change the highlight. The focus follows after it,
    // so the touch is dealt with before ATTACH_WITH_IME is sent.
    bool hit = m_highlighted && hitTest(touch->getLocation());
    Widget::onTouchEnded(touch, event);
    if (hit) attachWithIME();
}

Widget* TextField::createCloneInstance() {
    return TextField::create();
}

// The focus is not copied: a clone of the attached field starts detached.
void TextField::copySpecialProperties(Widget* model) {
    auto* m = dynamic_cast<TextField*>(model);
    if (!m) return;
    m_placeHolder = m->m_placeHolder;
    m_fontName = m->m_fontName;
    m_fontSize = m->m_fontSize;
    m_textColor = m->m_textColor;
    m_maxLength = m->m_maxLength;
    m_maxLengthEnabled = m->m_maxLengthEnabled;
    m_password = m->m_password;
    m_areaSize = m->m_areaSize;
    m_hAlign = m->m_hAlign;
    m_vAlign = m->m_vAlign;
    m_callback = m->m_callback;
    m_text = m->m_text;
    setContentSize(m->getContentSize());
}

// ---------------------------------------------------------------- TextAtlas

TextAtlas* TextAtlas::create() {
    return createWithInit<TextAtlas>();
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startChar) {
    TextAtlas* t = create();
    if (t) t->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
    return t;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startChar) {
    m_charMap = charMapFile;
    m_itemWidth = std::max(itemWidth, 0);
    m_itemHeight = std::max(itemHeight, 0);
    // Only the first byte of startChar counts; an empty one means '0'.
    m_startChar = startChar.empty() ? '0' : startChar[0];
    // Comes last, as the content size is worked out from the cell sizes set above.
    setString(text);
}

// One cell per byte of text: "123" with cells 10 wide gives a width of 30.
void TextAtlas::setString(const std::string& text) {
    m_text = text;
    setContentSize(Size(static_cast<float>(m_itemWidth) * static_cast<float>(text.size()),
                        static_cast<float>(m_itemHeight)));
}

Widget* TextAtlas::createCloneInstance() {
    return TextAtlas::create();
}

void TextAtlas::copySpecialProperties(Widget* model) {
    auto* m = dynamic_cast<TextAtlas*>(model);
    if (!m) return;
    m_charMap = m->m_charMap;
    m_itemWidth = m->m_itemWidth;
    m_itemHeight = m->m_itemHeight;
    m_startChar = m->m_startChar;
    // Through setString rather than a plain copy, so that the size follows from the cell sizes
    // just taken over.
    setString(m->m_text);
}

}  // namespace engine::ui
