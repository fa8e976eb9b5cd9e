#include "engine/ui/ScrollView.h"

#include <algorithm>

namespace engine::ui {

ScrollView::ScrollView() {
    m_clipping = true;
}

ScrollView* ScrollView::create() {
    return createWithInit<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    m_inner = Layout::create();
    insertChild(m_inner, 1);  // not through our addChild, which forwards to the container
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    if (m_inner) {
        Size inner = m_inner->getContentSize();
        setInnerContainerSize(
            Size(std::max(inner.width, size.width), std::max(inner.height, size.height)));
    }
}

void ScrollView::setInnerContainerSize(const Size& size) {
    if (!m_inner) return;
    Size s(std::max(size.width, m_contentSize.width), std::max(size.height, m_contentSize.height));
    m_inner->setContentSize(s);
    // Show the top of the content.
    m_inner->setPosition(Vec2(0, m_contentSize.height - s.height));
}

const Size& ScrollView::getInnerContainerSize() const {
    return m_inner ? m_inner->getContentSize() : Size::ZERO;
}

void ScrollView::setInnerContainerPosition(const Vec2& pos) {
    if (m_inner) m_inner->setPosition(pos);
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return m_inner ? m_inner->getPosition() : Vec2();
}

void ScrollView::jumpToTop() {
    if (m_inner) m_inner->setPositionY(m_contentSize.height - m_inner->getContentSize().height);
}

void ScrollView::jumpToBottom() {
    if (m_inner) m_inner->setPositionY(0);
}

void ScrollView::addChild(Node* child) {
    addChild(child, child ? child->getLocalZOrder() : 0);
}
void ScrollView::addChild(Node* child, int z) {
    addChild(child, z, child ? child->getTag() : INVALID_TAG);
}
void ScrollView::addChild(Node* child, int z, int tag) {
    if (m_inner) m_inner->addChild(child, z, tag);
}
void ScrollView::addChild(Node* child, int z, const std::string& name) {
    if (m_inner) m_inner->addChild(child, z, name);
}
void ScrollView::removeAllChildren() {
    if (m_inner) m_inner->removeAllChildren();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    bool hit = Layout::onTouchBegan(touch, event);
    if (hit) m_dragging = true;
    return hit;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch->getDelta());
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic();
}

void ScrollView::handleMoveLogic(const Vec2& delta) {
    if (!m_inner) return;
    Vec2 p = m_inner->getPosition();
    if (m_direction == Direction::VERTICAL || m_direction == Direction::BOTH) p.y += delta.y;
    if (m_direction == Direction::HORIZONTAL || m_direction == Direction::BOTH) p.x += delta.x;
    m_inner->setPosition(p);
    if (m_scrollCallback) m_scrollCallback(this, EventType::SCROLLING);
}

void ScrollView::handleReleaseLogic() {
    m_dragging = false;
    clampInner();
}

void ScrollView::clampInner() {
    if (!m_inner) return;
    Vec2 p = m_inner->getPosition();
    const Size& in = m_inner->getContentSize();
    float minY = m_contentSize.height - in.height, minX = m_contentSize.width - in.width;
    bool top = p.y <= minY, bottom = p.y >= 0;
    p.y = std::clamp(p.y, minY, 0.0f);
    p.x = std::clamp(p.x, minX, 0.0f);
    m_inner->setPosition(p);
    if (m_scrollCallback && m_direction == Direction::VERTICAL) {
        if (top) m_scrollCallback(this, EventType::SCROLL_TO_TOP);
        if (bottom) m_scrollCallback(this, EventType::SCROLL_TO_BOTTOM);
    }
}

ListView* ListView::create() {
    return createWithInit<ListView>();
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<ssize_t>(m_items.size()));
}

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item || item->getParent()) return;
    index = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(m_items.size()));
    m_items.insert(m_items.begin() + index, item);
    ScrollView::addChild(item);
    refreshView();
}

void ListView::removeItem(ssize_t index) {
    if (index < 0 || index >= static_cast<ssize_t>(m_items.size())) return;
    Widget* item = m_items[static_cast<size_t>(index)];
    m_items.erase(m_items.begin() + index);
    if (m_inner) m_inner->removeChild(item, true);
    refreshView();
}

void ListView::removeLastItem() {
    removeItem(static_cast<ssize_t>(m_items.size()) - 1);
}

void ListView::removeAllItems() {
    std::vector<Widget*> items;
    items.swap(m_items);
    for (Widget* w : items)
        if (m_inner) m_inner->removeChild(w, true);
    refreshView();
}

void ListView::removeAllChildren() {
    removeAllItems();
}

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= static_cast<ssize_t>(m_items.size())) return nullptr;
    return m_items[static_cast<size_t>(index)];
}

ssize_t ListView::getIndex(Widget* item) const {
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : it - m_items.begin();
}

void ListView::setItemsMargin(float margin) {
    m_margin = margin;
    refreshView();
}

void ListView::refreshView() {
    if (!m_inner) return;
    if (m_direction == Direction::HORIZONTAL) {
        float total = 0;
        for (size_t i = 0; i < m_items.size(); ++i)
            total += m_items[i]->getContentSize().width + (i ? m_margin : 0);
        setInnerContainerSize(Size(total, m_contentSize.height));
        float x = 0;
        for (Widget* w : m_items) {
            const Size& s = w->getContentSize();
            w->setPosition(
                Vec2(x + w->getAnchorPoint().x * s.width, w->getAnchorPoint().y * s.height));
            x += s.width + m_margin;
        }
        return;
    }
    float total = 0;
    for (size_t i = 0; i < m_items.size(); ++i)
        total += m_items[i]->getContentSize().height + (i ? m_margin : 0);
    setInnerContainerSize(Size(m_contentSize.width, total));
    float top = m_inner->getContentSize().height;
    for (Widget* w : m_items) {
        const Size& s = w->getContentSize();
        w->setPosition(Vec2(w->getAnchorPoint().x * s.width,
                            top - s.height + w->getAnchorPoint().y * s.height));
        top -= s.height + m_margin;
    }
}

}  // namespace engine::ui
