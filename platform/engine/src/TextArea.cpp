/*
 * Shows a scrolling list of coloured text paragraphs on top of a vertical ListView. appendText
 * adds a paragraph at the bottom, drops the oldest ones to stay within m_max, and then either
 * follows the new end or keeps the reader's place.
 */
#include "engine/ui/TextArea.h"

#include <algorithm>

namespace engine::ui {

TextArea* TextArea::create() {
    return createWithInit<TextArea>();
}

bool TextArea::init() {
    if (!ListView::init()) return false;
    setDirection(Direction::VERTICAL);
    setGravity(Gravity::LEFT);
    return true;
}

bool TextArea::isAtEnd() const {
    // The container's bottom at the view's bottom (or everything fits).
    return !m_inner || m_inner->getPositionY() >= -0.5f;
}

Text* TextArea::appendText(const std::string& text, const Color3B& color) {
    if (text.empty()) return nullptr;
    // Asked before the list changes, because a new paragraph moves the end. A reader who is
    // dragging is not pulled down.
    const bool follow = isAtEnd() && !isDragging();
    Text* t = Text::create(text, m_fontName, m_fontSize);
    t->setTextColor(color);
    t->setAnchorPoint(Vec2());
    t->setTextHorizontalAlignment(TextHAlignment::LEFT);
    t->setTextAreaSize(Size(m_contentSize.width, 0));
    // Keep what the reader looks at in place when the oldest paragraph goes.
    const float keepFromTop = m_inner->getContentSize().height + m_inner->getPositionY();
    while (m_items.size() >= m_max) removeItem(0);
    pushBackCustomItem(t);
    if (follow) {
        stopAutoScroll();
        jumpToBottom();
    } else {
        // With an inner height of 500 at y -100, keepFromTop is 400; once the height is 540, y
        // becomes -140 and the same text stays in view. The clamp keeps y between minInnerY and 0.
        m_inner->setPositionY(
            std::min(0.0f, std::max(minInnerY(), keepFromTop - m_inner->getContentSize().height)));
    }
    return t;
}

void TextArea::setMaxParagraphs(size_t n) {
    // At least one: with a limit of 0 the removal loop in appendText would go on with an empty
    // list.
    m_max = std::max<size_t>(1, n);
    while (m_items.size() > m_max) removeItem(0);
}

Widget* TextArea::createCloneInstance() {
    return TextArea::create();
}

void TextArea::copySpecialProperties(Widget* model) {
    ListView::copySpecialProperties(model);
    auto* m = dynamic_cast<TextArea*>(model);
    if (!m) return;
    m_fontName = m->m_fontName;
    m_fontSize = m->m_fontSize;
    m_max = m->m_max;
}

}  // namespace engine::ui
