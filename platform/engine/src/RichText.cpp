#include "engine/ui/RichText.h"

#include <algorithm>

namespace engine::ui {

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity,
                                         const std::string& text, const std::string& fontName,
                                         float fontSize) {
    auto* e = new RichElementText(tag, color, opacity, text, fontName, fontSize);
    e->autorelease();
    return e;
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, uint8_t opacity,
                                           const std::string& filePath, TextureResType texType) {
    auto* e = new RichElementImage(tag, color, opacity, filePath, texType);
    e->autorelease();
    return e;
}

RichText* RichText::create() {
    return createWithInit<RichText>();
}

RichText::~RichText() {
    removeAllElements();
}

void RichText::pushBackElement(RichElement* element) {
    if (!element) return;
    element->retain();
    m_elements.push_back(element);
}

void RichText::insertElement(RichElement* element, int index) {
    if (!element) return;
    index = std::clamp(index, 0, getElementCount());
    element->retain();
    m_elements.insert(m_elements.begin() + index, element);
}

void RichText::removeElement(int index) {
    if (index < 0 || index >= getElementCount()) return;
    RichElement* e = m_elements[static_cast<size_t>(index)];
    m_elements.erase(m_elements.begin() + index);
    e->release();
}

void RichText::removeElement(RichElement* element) {
    auto it = std::find(m_elements.begin(), m_elements.end(), element);
    if (it != m_elements.end()) removeElement(static_cast<int>(it - m_elements.begin()));
}

void RichText::removeAllElements() {
    std::vector<RichElement*> old;
    old.swap(m_elements);
    for (RichElement* e : old) e->release();
}

RichElement* RichText::getElement(int index) const {
    if (index < 0 || index >= getElementCount()) return nullptr;
    return m_elements[static_cast<size_t>(index)];
}

}  // namespace engine::ui
